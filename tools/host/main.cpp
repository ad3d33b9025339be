// Plays the print system against the built DLL. Without an argument it walks through everything
// that the plug-in does; with a file name it filters that PrintTicket or PrintCapabilities.

#include "core/support/ProductFiles.h"
#include "core/support/Utf8.h"
#include "host/DocumentProperties.h"
#include "host/Files.h"
#include "host/HostObject.h"
#include "host/PluginModule.h"
#include "host/Requests.h"
#include "host/Require.h"
#include "host/SettingsProgram.h"
#include "host/XmlDocument.h"
#include "platform/Bstr.h"

#include <fcntl.h>
#include <io.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <span>

namespace fs = std::filesystem;

namespace {

void Heading(const char* title)
{
    std::printf("\n%s\n", title);
}

// Pads the label to 12 columns so that the values line up; a longer label pushes its value to the
// right.
void Show(const char* label, const std::string& value)
{
    std::printf("  %-12s %s\n", label, value.c_str());
}

std::string List(const std::vector<std::string>& items)
{
    std::string list;
    for (const std::string& item : items)
        list += (list.empty() ? "" : ", ") + item;
    return list;
}

// Does the installer's part, and clears away the files of the last run.
fs::path PrepareUserFolder()
{
    // Asking for the log's path and taking its parent gives the folder that the later checks read
    // from.
    const auto log = ProductFilePath(CSIDL_LOCAL_APPDATA, L"log.db");
    Require(log.has_value(), "the user has no local application-data folder");
    fs::path folder = fs::path(*log).parent_path();
    create_directories(folder);
    // A missing file is no error for remove, so a first run passes. Without the removal, TellFiles
    // could accept what an earlier run had written.
    remove(folder / L"log.db");
    remove(folder / L"session.tmp");
    return folder;
}

fs::path ProgramFiles()
{
    // The shell allocates the path and leaves the caller to free it; the return value is a copy
    // made before that happens.
    UniqueTaskMemory<wchar_t> folder;
    RequireOk(SHGetKnownFolderPath(FOLDERID_ProgramFilesX86, 0, nullptr, folder.Put()),
              "looking for Program Files");
    return folder.Get();
}

void TellIdentity(IPrintOemUI2* ui)
{
    DWORD signature = 0;
    DWORD version = 0;
    DWORD needed = 0;
    RequireOk(ui->GetInfo(OEMGI_GETSIGNATURE, &signature, sizeof signature, &needed), "GetInfo");
    RequireOk(ui->GetInfo(OEMGI_GETVERSION, &version, sizeof version, &needed), "GetInfo");

    // Takes the bytes from the highest down, each cast keeping the low 8 bits: 0x4B56524E gives
    // 4B, 56, 52, 4E, which is "KVRN".
    const std::string letters = {char(signature >> 24), char(signature >> 16), char(signature >> 8),
                                 char(signature)};
    Heading("Plug-in");
    Show("signature", letters);
    Show("version", std::to_string(version));
    Require(letters == "KVRN" && version == 1, "this is not our plug-in");
}

std::string Describe(const OEMPrivateDevmode& block)
{
    // snprintf cuts the text off at 199 bytes, so a long watermark shortens the description but
    // cannot overrun it.
    char text[200];
    std::snprintf(text, sizeof text, "scale %lu x %lu %%, watermark \"%s\" at %ld pt, %ld degrees",
                  block.PageScalingScaleWidth, block.PageScalingScaleHeight,
                  WideToUtf8(block.PageWatermarkTextText).c_str(), block.PageWatermarkTextFontSize,
                  block.PageWatermarkTextAngle);
    return text;
}

void TellDevmode(IPrintOemUI2* ui)
{
    // Goes in zeroed, and the plug-in answers in cbBufSize. The comparison below notices when the
    // host and the DLL disagree about the structure's layout.
    OEMDMPARAM size = {};
    RequireOk(ui->DevMode(OEMDM_SIZE, &size), "asking for the block's size");
    Heading("Private DEVMODE block");
    Show("size", std::to_string(size.cbBufSize) + " bytes");
    Require(size.cbBufSize == sizeof(OEMPrivateDevmode), "the block has the wrong size");

    OEMPrivateDevmode block = {};
    RequireOk(CallDevMode(ui, OEMDM_DEFAULT, nullptr, &block), "asking for the defaults");
    Show("defaults", Describe(block));
    // The std::wstring makes this a comparison of characters, not of addresses.
    Require(block.PageScalingScaleHeight == 100 && block.PageWatermarkTextFontSize == 72 &&
                block.PageWatermarkTextText == std::wstring(L"CONFIDENTIAL"),
            "the defaults are wrong");

    // One value for the plug-in to reject and one to accept: a width of 5000 must come back as
    // 100, while the angle of 45 must survive. The output block still holds the defaults when it
    // goes in.
    OEMPrivateDevmode given = block;
    given.PageScalingScaleWidth = 5000;
    given.PageWatermarkTextAngle = 45;
    RequireOk(CallDevMode(ui, OEMDM_MERGE, &given, &block), "merging");
    Show("given", Describe(given));
    Show("merged", Describe(block));
    Require(block.PageScalingScaleWidth == 100 && block.PageWatermarkTextAngle == 45,
            "the merge should reset the scale and keep the angle");
}

void TellDocumentProperties(IPrintOemUI2* ui, IUnknown* driverUi)
{
    // Must be in place before the sheet opens, because the plug-in starts the program while the
    // sheet is being shown.
    const SettingsProgram settingsProgram(ProgramFiles());
    RequireOk(ui->PublishDriverInterface(driverUi), "PublishDriverInterface");
    RequireOk(ui->HideStandardUI(OEMCUIP_DOCPROP), "HideStandardUI");
    Heading("Document properties");
    Show("hidden", "the driver's standard pages");

    const SheetReport sheet = ShowDocumentProperties(ui);
    RequireOk(sheet.initResult, "opening the sheet");
    Show("tabs",
         List(sheet.tabs) + " (" + std::to_string(sheet.pageWindows) + " page windows left open)");
    // One tab was there, yet no page window remained when the sheet was inspected: the page had
    // closed itself.
    Require(sheet.tabs.size() == 1 && sheet.pageWindows == 0,
            "the sheet should have one page, which closes itself");
    // The mailslot has kept the process id since the program started, so asking only now loses
    // nothing. This throws if the plug-in started nothing.
    Show("started", "VorlaneSettingsManager.exe (a stand-in), process " +
                        std::to_string(settingsProgram.WaitForRun()));
}

// Changes the document in place. The root element decides which call is made, and anything but
// PrintCapabilities is treated as a PrintTicket.
void Filter(IPrintOemPrintTicketProvider* provider, IXMLDOMDocument2* document)
{
    ComPtr<IXMLDOMElement> root;
    Bstr rootName;
    RequireOk(document->get_documentElement(&root), "looking for the root element");
    // The base name has no namespace prefix, so the comparison holds whichever prefix the document
    // uses.
    RequireOk(root->get_baseName(rootName.Put()), "reading the root element's name");

    const HRESULT hr = rootName.View() == L"PrintCapabilities"
                           ? provider->CompletePrintCapabilities(nullptr, document)
                           : FilterTicket(provider, document);
    // Only S_FALSE passes here; even S_OK counts as a refusal.
    RequireResult(hr, S_FALSE, "the document was refused: the plug-in");
}

void TellFiltering(IPrintOemPrintTicketProvider* provider, const char* title, const wchar_t* sample)
{
    const auto document = LoadXml(BuildFolder() / L"samples" / sample);
    // Starts as all the features and loses those that are still there after filtering. With A and
    // ns0000:B before and A after, removed is ns0000:B and kept is A. The names must be read
    // before Filter changes the document.
    std::vector<std::string> removed = NamesOf(document.Get(), L"Feature");
    Filter(provider, document.Get());
    const std::vector<std::string> kept = NamesOf(document.Get(), L"Feature");
    std::erase_if(removed, [&](const auto& name) { return std::ranges::count(kept, name) > 0; });

    Heading(title);
    Show("removed", List(removed));
    Show("kept", List(kept));
    // Compares the prefix as plain text, so the samples must use ns0000 for the private namespace.
    const auto isPrivate = [](const std::string& name) { return name.starts_with("ns0000:"); };
    Require(std::ranges::all_of(removed, isPrivate) && std::ranges::none_of(kept, isPrivate),
            "exactly the private features should have been removed");
}

void TellFiles(const fs::path& folder)
{
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    const std::string written = ReadWholeFile(folder / L"session.tmp");
    Heading("Files in %LOCALAPPDATA%\\Vorlane");
    Show("session.tmp", written);
    // The file must hold the decimal session number and nothing else, not even a line break.
    Require(written == std::to_string(session), "session.tmp names another session");

    constexpr size_t kShown = 5;
    const auto rows = QueryColumn(folder / L"log.db", "select text from messages order by rowid");
    // Has to come before last(kShown), which is undefined on a span of fewer than 5 rows.
    Require(rows.size() >= kShown, "the log is all but empty");
    Show("log.db", std::to_string(rows.size()) + " rows, ending with");
    for (const std::string& row : std::span(rows).last(kShown))
        std::printf("    | %s\n", row.c_str());
}

void TellStory()
{
    // Comes before the plug-in is loaded, so that the files checked at the end are from this run.
    const fs::path userFolder = PrepareUserFolder();
    // Declared before the plug-in, so it is destroyed after it, even when a step throws. The
    // plug-in may hold a pointer to it until then.
    HostObject driverUi(IID_IPrintOemDriverUI);
    // Optional, so that the DLL can be unloaded in the middle of the function and its absence
    // checked.
    std::optional<PluginModule> plugin(std::in_place);

    auto ui = plugin->CreateUi();
    TellIdentity(ui.Get());
    TellDevmode(ui.Get());
    TellDocumentProperties(ui.Get(), &driverUi);
    // The provider is a temporary and is released at the end of the statement. That leaves ui as
    // the only plug-in object held here when unloading is tested.
    TellFiltering(plugin->CreateProvider().Get(), "PrintTicket", L"ticket.xml");
    TellFiltering(plugin->CreateProvider().Get(), "PrintCapabilities", L"capabilities.xml");
    TellFiles(userFolder);

    Heading("Unloading");
    RequireResult(plugin->CanUnloadNow(), S_FALSE, "with an object alive, DllCanUnloadNow");
    Show("in use", "DllCanUnloadNow answers S_FALSE");
    // Must come before plugin.reset(), since releasing the object runs code in the DLL.
    ui.Reset();
    RequireOk(plugin->CanUnloadNow(), "with everything released, DllCanUnloadNow");
    // The count starts at 0, not at 1, so 0 means that each AddRef has been matched by a Release.
    Require(driverUi.References() == 0, "the plug-in has kept a reference on the host");
    plugin.reset();
    // A handle would still be found if anything else in the process had loaded the DLL and kept
    // it.
    Require(!GetModuleHandleW(L"kovrincf.dll"), "the DLL is still loaded");
    Show("released", "DllCanUnloadNow answers S_OK, and the DLL is gone");
}

void FilterFile(const fs::path& file)
{
    const auto document = LoadXml(file);
    const PluginModule plugin;
    // The provider is gone by the end of this statement, well before the plug-in is unloaded on
    // return.
    Filter(plugin.CreateProvider().Get(), document.Get());
    std::string markup = MarkupOf(document.Get());
    // Turns CR LF line ends into LF; stdout is in binary mode and adds none back.
    std::erase(markup, '\r');
    std::printf("%s", markup.c_str());
}

} // namespace

int wmain(int argumentCount, wchar_t** arguments)
{
    // The output goes to a Unix terminal or file.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    try {
        // S_FALSE, for a thread that is already initialized, would end the program as well.
        RequireOk(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), "CoInitializeEx");
        if (argumentCount > 1)
            FilterFile(arguments[1]);
        else
            TellStory();
        return 0;
    } catch (const std::exception& error) {
        // Writes out the buffered story first, so that the complaint follows it when both streams
        // go to the same place.
        std::fflush(stdout);
        std::fprintf(stderr, "printhost: %s\n", error.what());
        return 1;
    }
}
