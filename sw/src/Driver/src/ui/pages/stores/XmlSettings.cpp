/*
 * Holds the user's settings in memory, starting from defaults over which the constructor loads the
 * file. How opening and loading turn out decides whether the file is written anew at once or left
 * alone. Later changes go through Change, which marks the object for the next Save. Font entries
 * live in a map, with a separate list for the order of display.
 */
#include "pages/stores/XmlSettings.h"

#include "core/support/Log.h"
#include "core/support/Registry.h"
#include "core/support/Utf8.h"

#include <cerrno>
#include <cstdio>

namespace {

constexpr char kOwnPrinter[] = "Vorlane";

errno_t TryOpening(const std::string& path) noexcept
{
    // The file is closed again on return; only the error code matters. After a failure fopen_s
    // leaves a null pointer, which the owner does not close.
    UniqueResource<FILE*, CloseWith<std::fclose>> file;
    return fopen_s(file.Put(), path.c_str(), "r");
}

// Empty when the user has none.
std::string ReadDefaultPrinter()
{
    UniqueRegistryKey key;
    if (const LSTATUS error =
            OpenUserKey(L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows", key)) {
        LogMessage("ERROR opening key: %d", error);
        return {};
    }

    RegistryText device; // "printer,driver,port"
    if (const LSTATUS error = ReadRegistryText(key.Get(), L"Device", device)) {
        LogMessage("ERROR reading value: %d", error);
        return {};
    }
    // A pointer and a length: for "Laser,winspool,Ne01:" wcscspn gives 5, hence "Laser". Without a
    // comma it gives the whole length.
    return WideToUtf8({device, std::wcscspn(device, L",")});
}

} // namespace

bool FileExists(const std::string& path) noexcept
{
    return TryOpening(path) == 0;
}

XmlSettings::XmlSettings(std::string filePath) : path(std::move(filePath))
{
    // This comes first because loading goes over the defaults, and because a file that can't be
    // opened leaves nothing else to work with.
    LoadDefaults();

    LoadResult result;
    if (const errno_t error = TryOpening(path)) {
        LogMessage("XmlSettings constructor: couldn't find file %s", path.c_str());
        // Only ENOENT proves that there is no file to lose. After any other error, such as a
        // denied access, the file may hold good settings, so it must not be overwritten.
        result = error == ENOENT ? LoadResult::Unusable : LoadResult::Unreadable;
    } else {
        result = Load();
        LogMessage(result == LoadResult::Loaded
                       ? "XmlSettings constructor: file %s loaded"
                       : "XmlSettings constructor: file %s couldn't be loaded",
                   path.c_str());
    }

    fileIsUnread = result == LoadResult::Unreadable;
    // Save writes only what is marked as changed, and LoadDefaults has set that mark.
    if (result == LoadResult::Unusable)
        Save(true);
    else
        unsavedChanges = false; // mere defaults must not replace a file that we could not read
}

void XmlSettings::LoadDefaults()
{
    Localization = "English";
    OwnPrinterName = kOwnPrinter;
    ShowMessages = ShowSavingOptions = GatherStatistics = PrintImages = true;
    PrintInGrayscale = ReadOnlySettings = false;
    unsavedChanges = true;
    SetDefaultFonts();

    // The preselected printer is the one that we print on to, so never our own.
    PrinterDefaultSelection = ReadDefaultPrinter();
    // An exact comparison, case included. An empty selection then means that no printer is
    // preselected.
    if (PrinterDefaultSelection == kOwnPrinter)
        PrinterDefaultSelection.clear();
    LogMessage("Default printer: %s", PrinterDefaultSelection.c_str());
}

void XmlSettings::SetDefaultFonts()
{
    // The list is replaced as a whole, whereas entries already in the map under other names stay.
    fontNames = {"Arial", "Calibri", "Times New Roman", "Trebuchet MS", "Verdana"};
    for (const std::string& name : fontNames)
        fonts[name] = {.min = 3, .max = 48, .enable = true};
}

FontEntry XmlSettings::GetFontSettings(const std::string& name) const
{
    // A lookup with find, not with [], which would add an entry for an unknown name and is not
    // available in a const method.
    if (const auto font = fonts.find(name); font != fonts.end())
        return font->second;
    LogMessage("XmlSettings::GetFontSettings(%s): key not found, returning 0/0/false",
               name.c_str());
    return {};
}

void XmlSettings::SetFontSettings(const std::string& name, FontEntry entry)
{
    // Asked before fonts[name] below creates the entry. A name that has an entry but is not listed
    // counts as known, so it stays off the list.
    const bool isNew = !fonts.contains(name);
    if (isNew)
        LogMessage("XmlSettings::SetFontSettings: adding %s", name.c_str());

    // The entry first: should the list fail to grow, no listed name is left without one.
    Change(fonts[name], entry);
    if (isNew)
        fontNames.push_back(name);
}

template <typename Value>
void XmlSettings::Change(Value& field, Value value)
{
    // The mark is set even when the new value equals the old one.
    field = std::move(value);
    unsavedChanges = true;
}

void XmlSettings::SetLocalization(std::string localization)
{
    Change(Localization, std::move(localization));
    // Logs the field, since the parameter has been moved from. The other text setters do the same.
    LogMessage("XmlSettings::SetLocalization(%s)", Localization.c_str());
}

void XmlSettings::SetOwnPrinterName(std::string name)
{
    Change(OwnPrinterName, std::move(name));
    // Reading [0] is allowed for an empty name too; it gives the terminating null character.
    LogMessage("XmlSettings::SetOwnPrinterName(%s), first char: %c", OwnPrinterName.c_str(),
               OwnPrinterName[0]);
}

void XmlSettings::SetPrinterDefaultSelection(std::string name)
{
    Change(PrinterDefaultSelection, std::move(name));
    LogMessage("XmlSettings::SetPrinterDefaultSelection(%s)", PrinterDefaultSelection.c_str());
}

void XmlSettings::SetShowMessages(bool show)
{
    Change(ShowMessages, show);
    LogMessage("XmlSettings::SetShowMessages(%d)", show);
}

void XmlSettings::SetShowSavingsOptions(bool show)
{
    Change(ShowSavingOptions, show);
    LogMessage("XmlSettings::SetShowSavingsOptions(%d)", show);
}

void XmlSettings::SetPrintInGrayscale(bool grayscale)
{
    Change(PrintInGrayscale, grayscale);
}

void XmlSettings::SetPrintImages(bool print)
{
    Change(PrintImages, print);
}
