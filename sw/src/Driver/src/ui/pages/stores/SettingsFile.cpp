// The file side of XmlSettings.

#include "core/support/FlagText.h"
#include "core/support/Log.h"
#include "pages/stores/ReplaceFile.h"
#include "pages/stores/XmlOutput.h"
#include "pages/stores/XmlSettings.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr char kRoot[] = "VorlaneSettings";
constexpr char kFontSettings[] = "FontSettings";
constexpr char kFont[] = "Font";

// Exact and case-sensitive: "True" and "1" both read as false.
bool IsTrue(std::string_view text)
{
    return text == "true";
}

// The failures that say nothing about what the file holds.
bool IsUnreadable(pugi::xml_parse_status status)
{
    return status == pugi::status_file_not_found || status == pugi::status_io_error ||
           status == pugi::status_out_of_memory;
}

void WriteFont(pugi::xml_node parent, const std::string& name, const FontEntry& entry)
{
    pugi::xml_node font = AppendElement(parent, kFont);
    AppendAttribute(font, "name", name);
    AppendAttribute(font, "min", std::to_string(entry.min));
    AppendAttribute(font, "max", std::to_string(entry.max));
    AppendAttribute(font, "enable", FlagText(entry.enable));
}

} // namespace

bool XmlSettings::LoadFile()
{
    return Load() == LoadResult::Loaded;
}

XmlSettings::LoadResult XmlSettings::Load()
{
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_file(path.c_str(), pugi::parse_default, pugi::encoding_auto);
    if (!parsed) {
        LogMessage("XmlSettings failed to load file: %s", parsed.description());
        return IsUnreadable(parsed.status) ? LoadResult::Unreadable : LoadResult::Unusable;
    }

    const pugi::xml_node root = document.child(kRoot);
    if (!root) {
        LogMessage("root tag not found");
        return LoadResult::Unusable;
    }
    if (!ReadFields(root))
        return LoadResult::Unusable;

    // Reached only once ReadFields has accepted the file, so a rejected one adds no fonts.
    ReadFonts(root.child(kFontSettings));
    // Memory and file now agree: Save has nothing to do until something changes, and may then
    // replace the file without force.
    unsavedChanges = fileIsUnread = false;
    return LoadResult::Loaded;
}

bool XmlSettings::ReadFields(pugi::xml_node root)
{
    // An empty language is not taken over: saved again, it would fail every later load too.
    const char* localization = root.child_value("Localization");
    if (*localization)
        Localization = localization;
    // This and the next field are taken over even when the file is rejected further down; the
    // flags change only after the check has passed.
    PrinterDefaultSelection = root.child_value("PrinterDefaultSelection");
    OwnPrinterName = root.child_value("OwnPrinterName");
    LogMessage("XmlSettings::LoadFile(): localization=%s, selection=%s", localization,
               PrinterDefaultSelection.c_str());

    // child_value gives an empty string, not null, for a missing element, so a missing and an
    // empty field look alike below. The pointers lead into the document that Load holds.
    const char* messages = root.child_value("ShowMessages");
    const char* savingOptions = root.child_value("ShowSavingOptions");
    const char* statistics = root.child_value("GatherStatistics");
    const char* grayscale = root.child_value("PrintInGrayscale");
    const char* images = root.child_value("PrintImages");
    // PrinterDefaultSelection, OwnPrinterName and ReadOnlySettings are not required: the first two
    // may be empty, and without the last the settings are writable.
    if (!*localization || !*messages || !*savingOptions || !*statistics || !*grayscale ||
        !*images) {
        LogMessage("XmlSettings::LoadFile: Missing a field: Localization=%s, selection=%s, "
                   "showMessages=%s, showSavingOptions=%s, gatherStatistics=%s, textGrayscale=%s, "
                   "imagesOption=%s",
                   localization, PrinterDefaultSelection.c_str(), messages, savingOptions,
                   statistics, grayscale, images);
        return false;
    }

    ShowMessages = IsTrue(messages);
    ShowSavingOptions = IsTrue(savingOptions);
    GatherStatistics = IsTrue(statistics);
    PrintInGrayscale = IsTrue(grayscale);
    ReadOnlySettings = IsTrue(root.child_value("ReadOnlySettings"));
    PrintImages = IsTrue(images);
    return true;
}

void XmlSettings::ReadFonts(pugi::xml_node parent)
{
    for (const pugi::xml_node font : parent.children(kFont)) {
        // Of two entries with one name the later wins, and fonts the file does not mention keep
        // their values. A font without attributes gets 3, 15 and enabled, for only the exact text
        // "false" disables it.
        fonts[font.attribute("name").as_string()] = {
            .min = font.attribute("min").as_int(3),
            .max = font.attribute("max").as_int(15),
            .enable = std::string_view(font.attribute("enable").as_string()) != "false",
        };
    }
}

void XmlSettings::Save(bool force)
{
    // Tested before `force`, which therefore never writes unchanged settings.
    if (!unsavedChanges) {
        LogMessage("XmlSettings::Save(): no unsaved changes");
        return;
    }
    if (ReadOnlySettings && !force) {
        LogMessage("XmlSettings::Save(): settings are readonly");
        return;
    }
    LogMessage("XmlSettings::Save() invoked, saving changes");

    // Built from nothing rather than from the old file, so elements that WriteFields and
    // WriteFonts don't write disappear on saving.
    pugi::xml_document document;
    const pugi::xml_node root = AppendElement(document, kRoot);
    WriteFields(root);
    WriteFonts(AppendElement(root, kFontSettings));

    xml_string_writer writer;
    document.save(writer, "\t", pugi::format_indent, pugi::encoding_auto);
    // While fileIsUnread is set, only a forced save may touch the file. After a failure both flags
    // stay as they are, so a later Save tries again.
    if ((fileIsUnread && !force) || !ReplaceFileContent(path, writer.text)) {
        LogMessage("  Failed to save file");
        return;
    }
    unsavedChanges = fileIsUnread = false;
    LogMessage("   Saving completed");
}

void XmlSettings::WriteFields(pugi::xml_node root) const
{
    // Written for other readers of the file; ReadFields does not look at it.
    SetElementText(root, "DriverVersion", "1.5.0");
    SetElementText(root, "ShowMessages", FlagText(ShowMessages));
    SetElementText(root, "ShowSavingOptions", FlagText(ShowSavingOptions));
    SetElementText(root, "GatherStatistics", FlagText(GatherStatistics));
    SetElementText(root, "OwnPrinterName", OwnPrinterName);
    SetElementText(root, "PrinterDefaultSelection", PrinterDefaultSelection);
    SetElementText(root, "PrintInGrayscale", FlagText(PrintInGrayscale));
    SetElementText(root, "PrintImages", FlagText(PrintImages));
    SetElementText(root, "Localization", Localization);
    // Written as false whatever the member holds. After a forced save of read-only settings the
    // next load finds them writable, while this object still refuses an unforced Save.
    SetElementText(root, "ReadOnlySettings", FlagText(false));
}

void XmlSettings::WriteFonts(pugi::xml_node parent) const
{
    // Every name in fontNames needs an entry in `fonts`, or at() throws. These fonts come first,
    // in the order of that list.
    for (const std::string& name : fontNames)
        WriteFont(parent, name, fonts.at(name));

    // Then those known only from the file, which would otherwise be lost.
    for (const auto& [name, entry] : fonts) {
        // An entry read from a Font without a name has an empty key and is dropped here; names
        // already written above are skipped, so none appears twice.
        if (!name.empty() && std::ranges::find(fontNames, name) == fontNames.end())
            WriteFont(parent, name, entry);
    }
}
