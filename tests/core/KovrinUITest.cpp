// The UI object, through the built DLL.

#include "core/support/Results.h"
#include "host/DocumentProperties.h"
#include "host/HostObject.h"
#include "host/PluginModule.h"
#include "host/Requests.h"
#include "host/SettingsProgram.h"
#include "support/Folders.h"
#include "support/RecordingSheet.h"

using namespace testing;

namespace {

class KovrinUI : public Test {
protected:
    // The members are built before this body runs, so it discards the rows written by loading the
    // DLL and creating the object. Tests then see just their own rows.
    KovrinUI() { TakeLog(); }

    // Sends one reason to the sheet method with a fresh info. Result starts at 77, so a test can
    // tell an answer written by the plugin from a field it left alone; info is a member so that it
    // can be read afterwards.
    HRESULT Tell(WORD reason, LPARAM lParam = 0)
    {
        info = sheet.Info(reason);
        info.Result = 77;
        return ui->DocumentPropertySheets(&info, lParam);
    }

    // The order of these members matters, because they are destroyed in reverse. The UI object
    // goes first, while the DLL with its code is still loaded and the driver interface it may hold
    // a reference on still exists.
    HostObject driverUi{IID_IPrintOemDriverUI};
    PluginModule plugin;
    // The call inside decltype is not evaluated and just names the return type. The real
    // redirection is the one made with the plugin's handle.
    decltype(RedirectProgramFiles(nullptr)) programFiles = RedirectProgramFiles(plugin.Handle());
    ComPtr<IPrintOemUI2> ui = plugin.CreateUi();
    RecordingSheet sheet;
    PROPSHEETUI_INFO info = {};
};

TEST_F(KovrinUI, GetInfoAnswersSignatureAndVersion)
{
    // The value 77 marks an output left untouched. Mode 5 is known but not implemented, and its
    // size is still checked first: 3 bytes give error 122 with 4 needed, 4 bytes give E_NOTIMPL.
    // Modes 2 and 4 are refused before the size is looked at, so size 0 gives 87 and not 122.
    const struct {
        DWORD mode, size;
        std::tuple<HRESULT, DWORD, DWORD, DWORD> resultValueNeededError;
    } cases[] = {
        {1, 4, {S_OK, 0x4B56524E, 4, 0}},   {3, 8, {S_OK, 1, 4, 0}},
        {5, 4, {E_NOTIMPL, 77, 0, 0}},      {5, 3, {kInsufficientBuffer, 77, 4, 122}},
        {2, 4, {E_INVALIDARG, 77, 77, 87}}, {4, 0, {E_INVALIDARG, 77, 77, 87}},
    };
    for (const auto& [mode, size, expected] : cases) {
        DWORD value = 77, needed = 77;
        // Clearing the error shows that the cases expecting 0 leave it alone. It is read straight
        // after the call, before anything else can change it.
        SetLastError(0);
        const HRESULT hr = ui->GetInfo(mode, &value, size, &needed);
        const DWORD error = GetLastError();
        EXPECT_EQ(std::tuple(hr, value, needed, error), expected) << "mode " << mode;
    }
    DWORD word = 0;
    // A missing buffer counts as one that is too small, so callers can ask for the size this way.
    // The pointer that receives the size is mandatory.
    EXPECT_EQ(ui->GetInfo(1, nullptr, 4, &word), kInsufficientBuffer);
    EXPECT_EQ(ui->GetInfo(1, &word, 4, nullptr), E_INVALIDARG);
}

TEST_F(KovrinUI, OnlyAMergeValidatesTheBlock)
{
    OEMDMPARAM size = {};
    EXPECT_EQ(ui->DevMode(OEMDM_SIZE, &size), S_OK);
    EXPECT_EQ(size.cbBufSize, 108u);

    OEMPrivateDevmode input = {}, output = {};
    ASSERT_EQ(CallDevMode(ui.Get(), OEMDM_DEFAULT, nullptr, &input), S_OK);
    output = input;
    // The largest valid angle is 360. CONVERT passes 361 through unchanged, while MERGE resets it
    // to the default 0.
    input.PageWatermarkTextAngle = 361;
    EXPECT_EQ(CallDevMode(ui.Get(), OEMDM_CONVERT, &input, &output), S_OK);
    EXPECT_EQ(output.PageWatermarkTextAngle, 361);
    EXPECT_EQ(CallDevMode(ui.Get(), OEMDM_MERGE, &input, &output), S_OK);
    EXPECT_EQ(output.PageWatermarkTextAngle, 0);

    // A null parameter is reported before the unknown mode 9, and the unknown mode before the
    // missing blocks. MERGE needs an input block, whereas DEFAULT worked above without one.
    EXPECT_EQ(ui->DevMode(9, nullptr), E_POINTER);
    EXPECT_EQ(CallDevMode(ui.Get(), 9, nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(CallDevMode(ui.Get(), OEMDM_DEFAULT, &input, nullptr), E_POINTER);
    EXPECT_EQ(CallDevMode(ui.Get(), OEMDM_MERGE, nullptr, &output), E_POINTER);
}

TEST_F(KovrinUI, HoldsOneReferenceOnTheFirstDriverInterface)
{
    HostObject other(IID_IPrintCoreHelperUni);
    EXPECT_EQ(ui->PublishDriverInterface(nullptr), E_POINTER);
    // The refused object is not kept, or the next call could not succeed.
    EXPECT_EQ(ui->PublishDriverInterface(&other), E_NOINTERFACE);
    EXPECT_EQ(ui->PublishDriverInterface(&driverUi), S_OK);
    // The same null pointer gave E_POINTER at first. Once an interface is held, that is checked
    // earlier and every further offer fails.
    EXPECT_EQ(ui->PublishDriverInterface(nullptr), E_FAIL);
    EXPECT_EQ(driverUi.References(), 1);
    ui.Reset();
    EXPECT_EQ(driverUi.References(), 0);
}

TEST_F(KovrinUI, TakesOverOnlyTheDocumentProperties)
{
    wchar_t name[] = L"Caf\u00E9";
    OEMCUIPPARAM unnamed = {}, named = {};
    named.pPrinterName = name;
    EXPECT_THAT(
        (std::array{ui->HideStandardUI(1), ui->HideStandardUI(2), ui->CommonUIProp(1, &named),
                    ui->CommonUIProp(1, &unnamed), ui->CommonUIProp(1, nullptr),
                    ui->CommonUIProp(2, nullptr), ui->CommonUIProp(3, nullptr),
                    ui->DevicePropertySheets(nullptr, 0)}),
        ElementsAre(S_OK, E_NOTIMPL, S_OK, S_OK, E_POINTER, E_NOTIMPL, E_INVALIDARG, E_NOTIMPL));
    // The rest of this row holds a pointer that changes from run to run. A null parameter prints
    // as 00000000 and can be compared in full.
    const auto entry = StartsWith("CKovrinUI::CommonUIProp(1, ");
    // Mode 1 writes a second row with the name, but with a null parameter stops after the entry
    // row. DevicePropertySheets leaves no row at all.
    EXPECT_THAT(TakeLog(), ElementsAre("CKovrinUI::HideStandardUI(1) returning S_OK",
                                       "CKovrinUI::HideStandardUI(2) returning NOTIMPL", entry,
                                       "CKovrinUI::CommonUIProp(_DOCPROP, ...): name=Café", entry,
                                       "CKovrinUI::CommonUIProp(_DOCPROP, ...): name=NULL", entry,
                                       "CKovrinUI::CommonUIProp(2, 00000000)",
                                       "CKovrinUI::CommonUIProp(3, 00000000)",
                                       "CKovrinUI::CommonUIProp(3, 00000000) called"));
}

TEST_F(KovrinUI, SupportsThreeDocumentEvents)
{
    for (int escape = 0; escape <= 5; ++escape) {
        // The result starts at -1, so both answers must really be written: 1 for events 1 to 3, 0
        // for events 0, 4 and 5. An unsupported event is still S_OK, and the result alone tells
        // them apart.
        INT result = -1;
        EXPECT_EQ(ui->DocumentEvent(nullptr, nullptr, escape, 0, nullptr, 0, nullptr, &result),
                  S_OK);
        EXPECT_EQ(result, escape >= 1 && escape <= 3) << escape;
    }
    EXPECT_EQ(ui->DocumentEvent(nullptr, nullptr, 1, 0, nullptr, 0, nullptr, nullptr), E_POINTER);
}

TEST_F(KovrinUI, TheRealSheetGetsAPageThatClosesItselfAndStartsTheSettingsProgram)
{
    // The program must be in place before the sheet opens, because the plugin starts it while
    // handling reason 0.
    const SettingsProgram program(ScratchFolder());
    ui->PublishDriverInterface(&driverUi);

    const SheetReport first = ShowDocumentProperties(ui.Get());
    const std::string pid = std::to_string(program.WaitForRun());
    EXPECT_EQ(first.initResult, S_OK);
    EXPECT_THAT(first.tabs, ElementsAre("Common"));
    // The tab was added, yet no page window remains, as the page closes itself.
    EXPECT_EQ(first.pageWindows, 0);

    Texts log = TakeLog();
    // There is one such row for each process found, so their number depends on the machine. They
    // are removed before the exact comparison, after checking that there was at least one.
    EXPECT_GT(std::erase_if(log, [](auto& row) { return row.starts_with("Found process "); }), 0u);
    // The order is part of the check: the settings program is started before the page is built,
    // and the page is initialised before reason 1 arrives.
    const std::vector<Matcher<std::string>> expected = {
        EndsWith("reason=0"),
        "Calling Vorlane Settings Manager from kovrincf",
        StartsWith("Own process has process id "),
        StartsWith("Console session id: "),
        StartsWith("OpenProcess returned 0X"),
        StartsWith("OpenProcessToken returned 0X"),
        "Program files folder path: " + ScratchFolder().string(),
        EndsWith("\\Vorlane\\VorlaneSettingsManager.exe"),
        HasSubstr(", flags=1040, environment="),
        "Created new Vorlane Settings Manager process; pid: " + pid,
        "CKovrinUI::CreatePropertyPages",
        "  before PageCommon constructor",
        "PageCommon constructor",
        "  PageCommon constructed",
        StartsWith("PageCommon added: "),
        "PageCommon::InitDlgBox",
        "  iter incremented: iter=00000000",
        EndsWith("reason=1"),
        "DocPropPage::SendInit",
        EndsWith("reason=2"),
        "CKovrinUI::DocumentPropertySheets: destroy done"};
    EXPECT_THAT(log, ElementsAreArray(expected));

    // The first page outlives its sheet and joins the next.
    EXPECT_THAT(ShowDocumentProperties(ui.Get()).tabs, ElementsAre("Common", "Common"));
    // The second sheet starts the program again, so this run has to be awaited as well.
    program.WaitForRun();
    ui.Reset();
    EXPECT_EQ(driverUi.References(), 0);
}

TEST_F(KovrinUI, InitNeedsTheDriverInterfaceButNotTheSettingsProgram)
{
    // No settings program is installed in this test, so starting it fails. The attempt is made
    // even without a driver interface, and the error comes from the missing interface.
    EXPECT_EQ(Tell(PROPSHEETUI_REASON_INIT), E_POINTER);
    EXPECT_THAT(sheet.pages, IsEmpty());
    EXPECT_THAT(TakeLog(),
                Contains(StartsWith("Could not create Vorlane Settings Manager process; error: ")));

    ui->PublishDriverInterface(&driverUi);
    EXPECT_EQ(Tell(PROPSHEETUI_REASON_INIT), S_OK);
    // One successful INIT delivers two pages, because this is the object's second INIT and pages
    // of earlier ones are kept, as with the second real sheet.
    ASSERT_THAT(sheet.pages, SizeIs(2));
    EXPECT_EQ(sheet.pages[0].hInstance, plugin.Handle());

    sheet.refusesPages = true;
    EXPECT_EQ(Tell(PROPSHEETUI_REASON_INIT), E_HANDLE);
}

TEST_F(KovrinUI, TheOtherReasonsOnlyAnswerTheHost)
{
    SETRESULT_INFO result = {};
    result.Result = 5;
    // The columns are the reason, the argument, the return code and the Result left behind. Reason
    // 3 hands on the 5 from its argument, and where the call fails Result keeps the 77 set by
    // Tell.
    const std::tuple<WORD, void*, HRESULT, LONG_PTR> cases[] = {
        {1, nullptr, S_OK, 1},       {2, nullptr, S_OK, 1}, {3, &result, S_OK, 5},
        {3, nullptr, E_POINTER, 77}, {4, nullptr, S_OK, 0}, {5, nullptr, E_FAIL, 77}};
    for (const auto& [reason, argument, hr, answer] : cases) {
        EXPECT_EQ(Tell(reason, reinterpret_cast<LPARAM>(argument)), hr) << reason;
        EXPECT_EQ(LONG_PTR(info.Result), answer) << reason;
    }
    EXPECT_THAT(TakeLog(), Contains(EndsWith("), reason=SET_RESULT, calling save")));

    info = sheet.Info();
    // A wrong version and a null info must be refused alike. TakeLog has just emptied the log, so
    // the last check shows that both are refused before a row is written.
    info.Version = 0x101;
    for (PROPSHEETUI_INFO* bad : {&info, static_cast<PROPSHEETUI_INFO*>(nullptr)}) {
        SetLastError(0);
        const HRESULT hr = ui->DocumentPropertySheets(bad, 0);
        const DWORD error = GetLastError();
        EXPECT_EQ(std::pair(hr, error), std::pair(E_INVALIDARG, 87ul));
    }
    EXPECT_THAT(TakeLog(), IsEmpty());
}

} // namespace
