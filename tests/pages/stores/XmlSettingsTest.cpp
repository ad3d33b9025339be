/*
 * Tests how the settings are loaded from and saved to an XML file. Constructing the settings
 * already loads the file, and writes a default one when it is missing or malformed but not when it
 * merely cannot be read at the moment. Setters mark a change, and a save writes only when there is
 * one. Most tests therefore prepare the file, construct, change and save, and then compare the
 * whole file with the default text. Later tests use hooks and locks to force the second way of
 * writing, in place, and to make writes fail half-way.
 */
#include "pages/stores/XmlSettings.h"

#include "core/support/Log.h"
#include "host/Files.h"
#include "pages/stores/XmlOutput.h"
#include "platform/Handles.h"
#include "support/Folders.h"

#include <sddl.h>

#include <random>

using namespace testing;

namespace {

// Serves both as input and as the exact text expected after a save, so order, tabs and line ends
// all count.
constexpr char kDefaultFile[] = R"(<?xml version="1.0"?>
<VorlaneSettings>
	<DriverVersion>1.5.0</DriverVersion>
	<ShowMessages>true</ShowMessages>
	<ShowSavingOptions>true</ShowSavingOptions>
	<GatherStatistics>true</GatherStatistics>
	<OwnPrinterName>Vorlane</OwnPrinterName>
	<PrinterDefaultSelection></PrinterDefaultSelection>
	<PrintInGrayscale>false</PrintInGrayscale>
	<PrintImages>true</PrintImages>
	<Localization>English</Localization>
	<ReadOnlySettings>false</ReadOnlySettings>
	<FontSettings>
		<Font name="Arial" min="3" max="48" enable="true" />
		<Font name="Calibri" min="3" max="48" enable="true" />
		<Font name="Times New Roman" min="3" max="48" enable="true" />
		<Font name="Trebuchet MS" min="3" max="48" enable="true" />
		<Font name="Verdana" min="3" max="48" enable="true" />
	</FontSettings>
</VorlaneSettings>
)";

std::string DefaultFileWith(const std::string& original, const std::string& replacement)
{
    std::string file = kDefaultFile;
    // Replaces the first occurrence only. The text has to be present: otherwise find gives npos
    // and replace throws.
    return file.replace(file.find(original), original.size(), replacement);
}

// The constructor may rewrite the file, so afterwards it need not hold this content any more.
XmlSettings Loaded(const std::string& content)
{
    WriteWholeFile(SettingsPath(), content);
    return XmlSettings(SettingsPath());
}

std::string File()
{
    return ReadWholeFile(SettingsPath());
}

// Constructed while another program has the file to itself.
XmlSettings LockedOut()
{
    // Sharing mode 0 keeps everyone else out. The file has to exist already, and the lock ends on
    // return, after the settings have been constructed.
    const UniqueHandle lock(
        CreateFileA(SettingsPath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    return XmlSettings(SettingsPath());
}

// Another program's reader, beside which the file can be written but not replaced.
auto OpenForReading()
{
    // Files opened by fopen are shared for reading and writing but not for deletion, which is what
    // stops a replacement.
    return UniqueResource<FILE*, CloseWith<std::fclose>>(std::fopen(SettingsPath().c_str(), "rb"));
}

int EntriesIn(const fs::path& folder)
{
    // The empty braces become a default iterator, which marks the end of a folder.
    return std::distance(fs::directory_iterator(folder), {});
}

TEST(XmlSettings, AMissingOrMalformedFileIsWrittenAnew)
{
    EXPECT_FALSE(FileExists(SettingsPath()));
    XmlSettings settings(SettingsPath());
    EXPECT_EQ(File(), kDefaultFile);
    // Forced or not, a save without a change writes nothing, so the log shows just the one save
    // made by the constructor.
    settings.Save(true);
    EXPECT_THAT(TakeLog(),
                ElementsAre("ERROR opening key: 2", "Default printer: ",
                            "XmlSettings constructor: couldn't find file " + SettingsPath(),
                            "XmlSettings::Save() invoked, saving changes", "   Saving completed",
                            "XmlSettings::Save(): no unsaved changes"));

    // In turn: an empty file, an unclosed root, a root in the wrong case, an empty flag, an absent
    // element and an empty language. Each makes the load fail as a whole.
    for (const std::string& content :
         {std::string(), std::string("<VorlaneSettings>"), std::string("<vorlanesettings/>"),
          DefaultFileWith("<ShowMessages>true", "<ShowMessages>"),
          DefaultFileWith("<PrintInGrayscale>false</PrintInGrayscale>", ""),
          DefaultFileWith("<Localization>English", "<Localization>")}) {
        Loaded(content);
        EXPECT_EQ(File(), kDefaultFile) << content;
    }
}

TEST(XmlSettings, AFailedLoadStillTakesTheTexts)
{
    // The language from the incomplete file is kept, and the absent printer name becomes empty.
    // The flag is not taken over: images stay on although the file says false.
    const XmlSettings settings =
        Loaded("<VorlaneSettings><Localization>nl</Localization><PrintImages>false</PrintImages>"
               "</VorlaneSettings>");
    EXPECT_EQ(settings.GetLocalization(), "nl");
    EXPECT_EQ(settings.GetOwnPrinterName(), "");
    EXPECT_TRUE(settings.GetPrintImages());
    EXPECT_THAT(TakeLog(), Contains("XmlSettings::LoadFile: Missing a field: Localization=nl, "
                                    "selection=, showMessages=, showSavingOptions=, "
                                    "gatherStatistics=, textGrayscale=, imagesOption=false"));
}

TEST(XmlSettings, PreselectsTheUsersDefaultPrinterUnlessItIsOurOwn)
{
    // The value holds name, driver and port, and the part before the first comma counts. Our own
    // name is recognised only in its exact case, so the third row is kept. The last value is too
    // long to be read, which gives error 234, ERROR_MORE_DATA.
    const std::pair<std::wstring, const char*> cases[] = {{L"B\u00FCro,winspool,Ne01:", "Büro"},
                                                          {L"Vorlane,winspool,Ne00:", ""},
                                                          {L"vorlane", "vorlane"},
                                                          {L",winspool", ""},
                                                          {std::wstring(250, L'x'), ""}};
    for (const auto& [device, printer] : cases) {
        SetUserValue(L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows", L"Device",
                     device);
        // An empty file forces new defaults, and the printer is looked up for these.
        EXPECT_EQ(Loaded("").GetPrinterDefaultSelection(), printer);
    }
    EXPECT_THAT(TakeLog(), Contains("ERROR reading value: 234"));
}

TEST(XmlSettings, EveryChangeSurvivesTwoRoundsOfSavingAndLoading)
{
    XmlSettings first(SettingsPath());
    first.SetLocalization("tr");
    first.SetOwnPrinterName("<Own & \"quoted\">");
    first.SetPrinterDefaultSelection("Büro");
    first.SetShowMessages(false);
    first.SetPrintInGrayscale(true);
    // Sizes are stored as given, without being limited to what the arrows on the page can reach.
    first.SetFontSettings("Arial", {-1, 500, false});
    first.SetFontSettings("Added 中", {7, 9, true});
    EXPECT_THAT(first.GetFontNames(), ElementsAre("Arial", _, _, _, "Verdana", "Added 中"));
    first.Save(false);

    XmlSettings second(SettingsPath());
    // A font that is only known from the file is not added to the names, though its settings are
    // kept, as the third round shows.
    EXPECT_THAT(second.GetFontNames(), SizeIs(5));
    second.SetPrintImages(false);
    second.Save(false);

    const XmlSettings third(SettingsPath());
    EXPECT_THAT(std::tuple(third.GetLocalization(), third.GetOwnPrinterName(),
                           third.GetPrinterDefaultSelection(), third.GetShowMessages(),
                           third.GetShowSavingsOptions(), third.GetPrintInGrayscale(),
                           third.GetPrintImages()),
                FieldsAre("tr", "<Own & \"quoted\">", "Büro", false, true, true, false));
    EXPECT_THAT(third.GetFontSettings("Arial"), FieldsAre(-1, 500, false));
    EXPECT_THAT(third.GetFontSettings("Added 中"), FieldsAre(7, 9, true));
    // Names are compared with regard to case, and an unknown one gives zeros and false.
    EXPECT_THAT(third.GetFontSettings("arial"), FieldsAre(0, 0, false));
}

TEST(XmlSettings, EachFlagIsLoadedFromAndSavedToItsOwnElement)
{
    const std::pair<const char*, const char*> flips[] = {
        {"<ShowMessages>true", "<ShowMessages>false"},
        {"<ShowSavingOptions>true", "<ShowSavingOptions>false"},
        {"<GatherStatistics>true", "<GatherStatistics>false"},
        {"<PrintInGrayscale>false", "<PrintInGrayscale>true"},
        {"<PrintImages>true", "<PrintImages>false"}};
    for (const auto& [usual, flipped] : flips) {
        XmlSettings settings = Loaded(DefaultFileWith(usual, flipped));
        // With the file gone, the save has to write each element from memory.
        fs::remove(SettingsPath());
        // Sets the value it already has, which still counts as a change and lets the save go
        // ahead.
        settings.SetLocalization("English");
        settings.Save(false);
        EXPECT_EQ(File(), DefaultFileWith(usual, flipped));
    }
}

TEST(XmlSettings, FlagsMustBeSpeltExactlyAndFontsHaveTheirOwnDefaults)
{
    // Anything but the exact word is taken as false here, and the load does not fail.
    EXPECT_FALSE(
        Loaded(DefaultFileWith("<ShowMessages>true", "<ShowMessages>True")).GetShowMessages());

    XmlSettings settings = Loaded(
        DefaultFileWith("</FontSettings>",
                        "<Font name='Arial' min='' enable='False'/><Font name='B' enable='false'/>"
                        "<Font max='9'/></FontSettings>"));
    // The second Arial entry wins over the first. Its empty min becomes 0 and its missing max 15,
    // and since only the exact word false disables a font, False leaves it enabled.
    EXPECT_THAT(settings.GetFontSettings("Arial"), FieldsAre(0, 15, true));
    // A missing min gives 3, unlike the empty one above.
    EXPECT_THAT(settings.GetFontSettings("B"), FieldsAre(3, 15, false));
    EXPECT_THAT(settings.GetFontSettings(""), FieldsAre(3, 9, true));

    // Puts Arial back to its defaults, so that B is the only difference left. The entry without a
    // name is not written.
    settings.SetFontSettings("Arial", {3, 48, true});
    settings.Save(false);
    EXPECT_EQ(File(),
              DefaultFileWith("\t</FontSettings>",
                              "\t\t<Font name=\"B\" min=\"3\" max=\"15\" enable=\"false\" />\n"
                              "\t</FontSettings>"));
}

TEST(XmlSettings, ReadOnlySettingsYieldOnlyToForce)
{
    const std::string readOnly =
        DefaultFileWith("<ReadOnlySettings>false", "<ReadOnlySettings>true");
    XmlSettings settings = Loaded(readOnly);
    EXPECT_TRUE(settings.GetReadOnlySettings());
    settings.SetPrintImages(true); // no new value, but a change all the same
    settings.Save(false);
    EXPECT_EQ(File(), readOnly);
    settings.Save(true);
    // The forced save also sets the read-only flag back to false, so the result is the plain
    // default file.
    EXPECT_EQ(File(), kDefaultFile);
}

TEST(XmlSettings, AFileThatCannotBeReadJustNowIsLeftAlone)
{
    const std::string dutch = DefaultFileWith("English", "nl");
    WriteWholeFile(SettingsPath(), dutch);
    // The first save has no change to write and the second is refused, so the file stays as it
    // was. Memory holds the default language and not the one in the file.
    const auto expectLeftAlone = [&](const std::function<XmlSettings()>& construct) {
        XmlSettings settings = construct();
        settings.Save(true);
        settings.SetPrintImages(false);
        settings.Save(false);
        EXPECT_EQ(TakeLog().back(), "  Failed to save file");
        EXPECT_EQ(settings.GetLocalization(), "English");
        EXPECT_EQ(File(), dutch);
    };

    expectLeftAlone(LockedOut);

    // The file opens, but the parser has no memory to read it into.
    expectLeftAlone([] {
        // These functions are global to the parser, so the usual ones have to be back before
        // anything else uses it.
        pugi::set_memory_management_functions([](size_t) -> void* { return nullptr; }, std::free);
        XmlSettings settings(SettingsPath());
        pugi::set_memory_management_functions(std::malloc, std::free);
        return settings;
    });
}

TEST(XmlSettings, AnUnreadFileIsSavedOverOnlyOnceItIsLoadedOrByForce)
{
    WriteWholeFile(SettingsPath(), DefaultFileWith("English", "nl"));
    // Both objects start with defaults and without knowledge of the file, and then take the two
    // different ways out of that state.
    XmlSettings loaded = LockedOut(), forced = LockedOut();

    // Once the file has been read, an ordinary save is allowed and keeps what the file held.
    ASSERT_TRUE(loaded.LoadFile());
    loaded.SetLocalization("de");
    loaded.Save(false);
    EXPECT_EQ(File(), DefaultFileWith("English", "de"));

    forced.SetLocalization("fr");
    forced.Save(false);
    EXPECT_EQ(File(), DefaultFileWith("English", "de"));
    // Force overwrites the unread file with what is in memory. From then on the object knows the
    // file, and the ordinary save below succeeds.
    forced.Save(true);
    EXPECT_EQ(File(), DefaultFileWith("English", "fr"));
    forced.SetLocalization("it");
    forced.Save(false);
    EXPECT_EQ(File(), DefaultFileWith("English", "it"));
}

// Gives the access list as text, so that two states can be compared. The text is allocated by
// Windows and released through LocalFree.
std::string AccessRights()
{
    BYTE descriptor[1024];
    DWORD size = 0;
    UniqueResource<char*, CloseWith<LocalFree>> text;
    EXPECT_TRUE(GetFileSecurityA(SettingsPath().c_str(), DACL_SECURITY_INFORMATION, descriptor,
                                 sizeof descriptor, &size));
    ConvertSecurityDescriptorToStringSecurityDescriptorA(
        descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, text.Put(), nullptr);
    return text.Get();
}

TEST(XmlSettings, SavingReplacesTheFileAndKeepsItsAccessRights)
{
    XmlSettings settings(SettingsPath());
    const std::string usual = AccessRights();
    UniqueResource<void*, CloseWith<LocalFree>> everyone;
    // Describes an access list with one entry, full access for everyone.
    ConvertStringSecurityDescriptorToSecurityDescriptorA("D:(A;;FA;;;WD)", SDDL_REVISION_1,
                                                         everyone.Put(), nullptr);
    ASSERT_TRUE(
        SetFileSecurityA(SettingsPath().c_str(), DACL_SECURITY_INFORMATION, everyone.Get()));
    const std::string special = AccessRights();
    // If both were equal, the comparison at the end would prove nothing.
    ASSERT_NE(special, usual);

    BOOL replaced = FALSE;
    // Passes the call on and keeps its result, to show that the file was replaced and not written
    // in place. A replacement is a new file, so the old rights have to be carried over to it.
    const auto spy = HOOK(
        MoveFileExA, [&](auto real, auto... arguments) { return replaced = real(arguments...); });
    settings.SetLocalization("nl");
    settings.Save(false);
    EXPECT_TRUE(replaced);
    EXPECT_EQ(File(), DefaultFileWith("English", "nl"));
    EXPECT_EQ(AccessRights(), special);
}

TEST(XmlSettings, AFileThatCannotBeReplacedIsWrittenInPlace)
{
    XmlSettings settings(SettingsPath());
    // The parameter is never used: the argument is a lock or hook that lives until the call has
    // ended.
    const auto expectSavedWith = [&](const auto& /*obstacle*/) {
        for (const char* language : {"Portuguese", "nl"}) { // the file grows, then shrinks
            settings.SetLocalization(language);
            settings.Save(false);
            EXPECT_EQ(TakeLog().back(), "   Saving completed");
            EXPECT_EQ(File(), DefaultFileWith("English", language));
            // One entry is the settings file and the other is there without it, so no temporary
            // file has been left behind.
            EXPECT_EQ(EntriesIn(ScratchFolder()), 2);
        }
    };

    expectSavedWith(OpenForReading());
    expectSavedWith(MAKE_FAIL(MoveFileExA, FALSE, ERROR_SHARING_VIOLATION));
    // Only the settings file itself can still be opened. A new file beside it is refused, which
    // leaves writing in place as the only way.
    expectSavedWith(HOOK(CreateFileA, [](auto real, const char* path, auto... arguments) {
        SetLastError(ERROR_ACCESS_DENIED); // no new file in this folder
        return path == SettingsPath() ? real(path, arguments...) : INVALID_HANDLE_VALUE;
    }));
}

// The next write stops half-way. SQLite writes through this function too, but always at an offset.
auto CutTheNextWriteShort()
{
    return HOOK(WriteFile, [cut = false](auto real, HANDLE file, const void* data, DWORD size,
                                         DWORD* written, OVERLAPPED* offset) mutable {
        // A call with an offset passes untouched. The first one without finds the flag false and
        // sets it, so it writes half; later calls write everything. The shortened call still
        // succeeds, and only the count in written tells the difference.
        const bool whole = offset || std::exchange(cut, true);
        return real(file, data, whole ? size : size / 2, written, offset);
    });
}

TEST(XmlSettings, TheLongestPathIsCreatedAndSaved)
{
    std::string path = SettingsPath();
    // With the terminating null this fills MAX_PATH exactly, so a name made by adding to it would
    // be too long.
    path.resize(MAX_PATH - 1, 'x');
    {
        const auto diskFull = CutTheNextWriteShort();
        const XmlSettings unsaved(path);
        // The cut-off file must be removed again, leaving only the entry that was there before.
        EXPECT_EQ(EntriesIn(ScratchFolder()), 1);
    }

    // The hook ended with the block, so this second attempt can write the file in full.
    XmlSettings settings(path);
    EXPECT_EQ(ReadWholeFile(path), kDefaultFile);
    settings.SetLocalization("nl");
    settings.Save(false);
    EXPECT_EQ(ReadWholeFile(path), DefaultFileWith("English", "nl"));
}

TEST(XmlSettings, AFailedSaveLeavesTheOldFileAndCanBeRepeated)
{
    XmlSettings settings(SettingsPath());
    const std::string language(2000, 'x'); // half of the new file is more than all of the old
    settings.SetLocalization(language);
    // The change stays pending after each failure, so the same object can try again with the next
    // fault. In each case the old content has to be back in full, without a rest of the new one.
    const auto expectFailureWith = [&](const auto& /*fault*/) {
        settings.Save(false);
        EXPECT_EQ(TakeLog().back(), "  Failed to save file");
        EXPECT_EQ(File(), kDefaultFile);
        EXPECT_EQ(EntriesIn(ScratchFolder()), 2);
    };

    expectFailureWith(CutTheNextWriteShort());
    {
        // The reader prevents replacement, so the cut now hits the file itself and the old content
        // has to be restored.
        const auto reader = OpenForReading();
        expectFailureWith(CutTheNextWriteShort());
    }
    // The attribute is set before the function is entered and stays until it is cleared below; the
    // value passed is of no use.
    expectFailureWith(SetFileAttributesA(SettingsPath().c_str(), FILE_ATTRIBUTE_READONLY));

    SetFileAttributesA(SettingsPath().c_str(), FILE_ATTRIBUTE_NORMAL);
    // No setter is called again: the change that failed to be saved is still waiting.
    settings.Save(false);
    EXPECT_EQ(File(), DefaultFileWith("English", language));
}

TEST(XmlSettings, ACutOffOrGarbledFileAlwaysEndsAsOneThatLoads)
{
    LoggingDisabled = true; // thousands of rows
    const std::string whole = kDefaultFile;
    // A fixed seed gives the same damage in each run, so a failure can be repeated.
    std::mt19937 random(1);
    for (size_t length = 0; length < whole.size(); ++length) {
        std::string garbled = whole;
        garbled[length] = static_cast<char>(random());
        // Adds a second fault, one of seven characters that matter to a parser, including a null
        // byte in the middle.
        garbled[random() % whole.size()] = "<>&\"/\0\xFF"[random() % 7];
        // The constructor has either accepted the damaged file or written a new one, so loading it
        // again has to succeed in both cases.
        EXPECT_TRUE(Loaded(whole.substr(0, length)).LoadFile()) << length;
        EXPECT_TRUE(Loaded(garbled).LoadFile()) << garbled;
    }
}

TEST(XmlOutput, PrintsANodeIndentedWithTabs)
{
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("a");
    SetElementText(root, "b", "1 < 2");
    // An empty text is printed as a pair of tags and not as one self-closing tag.
    SetElementText(root, "c", "");
    EXPECT_EQ(NodeToString(root), "<a>\n\t<b>1 &lt; 2</b>\n\t<c></c>\n</a>\n");
}

} // namespace
