/*
 * Checks how a property page joins a sheet, owns its controls and passes window messages on to
 * them. Spy controls write each call and their own deletion into a shared trace, so a test can
 * read off which controls were reached, in what order, and where a dispatcher stopped. A recording
 * sheet plays the host's side, and a live dialog supplies real windows where messages are needed.
 * Initialising a page needs the driver interface first, so tests that expect it to succeed publish
 * that before they call it.
 */
#include "core/sheet/DocPropPage.h"

#include "core/sheet/PageCommon.h"
#include "core/support/Module.h"
#include "host/HostObject.h"
#include "support/LivePage.h"
#include "support/Memory.h"
#include "support/RecordingSheet.h"

using namespace testing;

namespace {

// Writes every call into the page's trace, and answers what `answer` does.
class SpyControl : public CUIControl {
public:
    SpyControl(Texts* trace, const char* name) : CUIControl(name, 0, 0), trace(*trace) {}
    // Runs when the owning page lets go of the control, so the trace must outlive the page.
    ~SpyControl() override { trace.push_back(std::string(gpdName) + " deleted"); }

    HRESULT OnActivate(HWND) override { return Called("activate"); }
    HRESULT OnInit(HWND) override { return Called("init"); }
    HRESULT OnCommand(HWND, int code) override { return Called("command " + std::to_string(code)); }
    HRESULT OnNotify(HWND, const NMHDR*) override { return Called("notify"); }

    std::function<HRESULT()> answer = [] { return S_OK; };

private:
    HRESULT Called(const std::string& what)
    {
        // Recorded before the answer is asked for, so a control that fails or throws still appears
        // in the trace.
        trace.push_back(gpdName + (" " + what));
        return answer();
    }

    Texts& trace;
};

class DocPropPage : public Test {
protected:
    // Empties the trace as it hands it over, so the next expectation covers only later calls.
    Texts TakeTrace() { return std::exchange(trace, {}); }

    Texts trace;
    HostObject driverUi{IID_IPrintOemDriverUI};
    RecordingSheet sheet;
    PROPSHEETUI_INFO info = sheet.Info();
    TestPage page;
    // Key 20 is added before key 10 on purpose: traces that read "a" before "b" prove that
    // controls are visited by key and not in order of adding. Both pointers are only borrowed, as
    // the page deletes the controls.
    SpyControl* second = page.Add<SpyControl>(20, &trace, "b");
    SpyControl* first = page.Add<SpyControl>(10, &trace, "a");
};

TEST_F(DocPropPage, JoinsTheSheetWithAFullRecordAndSharesTheDriverInterface)
{
    EXPECT_EQ(page.PropPageInit(&info), E_PENDING);
    EXPECT_EQ(page.SetUIProperties(nullptr), E_POINTER);
    HostObject earlier(IID_IPrintOemDriverUI);
    // Publishing a second object must release the first, and publishing the same one twice must
    // not count twice: the references end at 0 and 1.
    for (HostObject* published : {&earlier, &driverUi, &driverUi})
        EXPECT_EQ(page.SetUIProperties(published), S_OK);
    EXPECT_EQ(std::pair(earlier.References(), driverUi.References()), std::pair(0, 1));

    ASSERT_EQ(page.PropPageInit(&info), S_OK);
    // One reference is the page's and one belongs to each of the two controls; deleting the
    // controls below brings the count from 3 back to 1.
    EXPECT_EQ(driverUi.References(), 3);
    ASSERT_THAT(sheet.pages, SizeIs(1));
    using Words = std::array<UINT_PTR, 14>;
    // Comparing the whole record as words catches stray values in fields nobody set. The size of
    // 56 is 14 words of 4 bytes, and the words left out of the list are zero.
    EXPECT_EQ(std::bit_cast<Words>(sheet.pages[0]),
              (Words{56, PSP_USETITLE, UINT_PTR(ModuleHandle), IDD_TEST, 0, 42,
                     UINT_PTR(DocPropPageDlgProc), UINT_PTR(&page)}));
    EXPECT_EQ(page.GetPageHandle(), HANDLE(RecordingSheet::kFirstPage));
    EXPECT_EQ(page.GetPropSheetHandle(), &sheet);

    page.DeleteControls();
    // The second call must find nothing left to delete, so the trace holds each deletion once.
    page.DeleteControls();
    EXPECT_THAT(TakeTrace(), ElementsAre("a deleted", "b deleted"));
    EXPECT_EQ(driverUi.References(), 1);
    EXPECT_EQ(page.PropPageInit(&info), E_POINTER);
}

TEST_F(DocPropPage, ReportsAHostThatGivesNoCallbackOrNoHandle)
{
    page.SetUIProperties(&driverUi);
    EXPECT_EQ(page.PropPageInit(nullptr), E_POINTER);

    // A refused page yields E_HANDLE, yet the callback is already stored by then, while the sheet
    // handle stays null.
    sheet.refusesPages = true;
    PFNCOMPROPSHEET callback = nullptr;
    EXPECT_EQ(page.PropPageInit(&info), E_HANDLE);
    EXPECT_EQ(page.GetPropSheetCallback(&callback), S_OK);
    EXPECT_EQ(callback, info.pfnComPropSheet);
    EXPECT_EQ(page.GetPropSheetHandle(), nullptr);

    info.pfnComPropSheet = nullptr;
    EXPECT_EQ(page.PropPageInit(&info), E_POINTER);
}

TEST_F(DocPropPage, AControlThatCannotBeRegisteredStaysTheCallers)
{
    std::unique_ptr<CUIControl> control = std::make_unique<SpyControl>(&trace, "c");
    TakeLog();
    HRESULT hr = S_OK;
    RunWithShortage({1}, [&] { hr = page.AddUIControl(30, std::move(control)); });
    EXPECT_EQ(hr, E_FAIL);
    // Ownership passes only on success: after the failed registration the caller's pointer is
    // still set, although it was given with std::move.
    EXPECT_NE(control, nullptr);
    EXPECT_EQ(page.AddUIControl(40, nullptr), E_POINTER);
    EXPECT_THAT(
        TakeLog(),
        ElementsAre(EndsWith(") failed: std::bad_alloc"),
                    "CDocPropPage::AddUIControl(40, 00000000) failed: pUiControl was NULL"));
}

TEST_F(DocPropPage, ItsWindowIsDestroyedWhileItIsCreatedEvenWithoutMemory)
{
    PageCommon owner;
    const LivePage parent(owner);
    // Builds the record a property sheet would pass at creation, with the page in lParam, so the
    // dialog procedure can be tested without a sheet.
    const auto createWindowFor = [&](CDocPropPage* target) {
        PROPSHEETPAGEW record = {};
        record.lParam = reinterpret_cast<LPARAM>(target);
        return CreateDialogParamW(ModuleHandle, MAKEINTRESOURCEW(IDD_TEST), parent.Sheet(),
                                  DocPropPageDlgProc, reinterpret_cast<LPARAM>(&record));
    };

    EXPECT_FALSE(IsWindow(createWindowFor(&page)));
    // The window is gone when creation returns, but both controls were initialised before that.
    EXPECT_THAT(TakeTrace(), ElementsAre("a init", "b init"));

    HWND window = nullptr;
    EXPECT_TRUE(RunWithShortage({1, true}, [&] { window = createWindowFor(&page); }));
    EXPECT_FALSE(IsWindow(window));

    // Starts out non-null, so the null found afterwards must have been written by the call. A
    // window without a page is a success with no page, whereas a null window is an error.
    CDocPropPage* attached = &page;
    EXPECT_EQ(GetPageFromDialog(createWindowFor(nullptr), &attached), S_OK);
    EXPECT_EQ(attached, nullptr);
    EXPECT_EQ(GetPageFromDialog(nullptr, nullptr), E_HANDLE);
}

TEST_F(DocPropPage, OnlySomeMessagesReachTheControls)
{
    LivePage live(page);
    TakeTrace();
    const auto command = [&](WORD code) {
        return DocPropPageDlgProc(live.Dialog(), WM_COMMAND, MAKEWPARAM(20, code), 0);
    };
    // The code travels in the high word and control id 20 in the low word. Code 0x200 is answered
    // with TRUE and never reaches the control; 0x300 does and shows up in the trace as 768.
    EXPECT_THAT((std::array{command(0), command(1), command(0x300), command(0x200)}),
                ElementsAre(FALSE, FALSE, FALSE, TRUE));
    // Only three of these five codes get through to the control, and the dialog procedure answers
    // FALSE either way.
    for (const UINT code : {NM_CLICK, NM_RETURN, UDN_DELTAPOS, NM_DBLCLK, PSN_KILLACTIVE})
        EXPECT_EQ(live.Notify(10, code), FALSE);
    EXPECT_EQ(DocPropPageDlgProc(live.Dialog(), WM_NOTIFY, 0, 0), FALSE);
    EXPECT_THAT(TakeTrace(), ElementsAre("b command 0", "b command 1", "b command 768", "a notify",
                                         "a notify", "a notify"));

    // From here on the window no longer leads to the page, so the next command must leave the
    // trace empty.
    DocPropPageDlgProc(live.Dialog(), WM_NCDESTROY, 0, 0);
    command(0);
    EXPECT_THAT(TakeTrace(), IsEmpty());
}

TEST_F(DocPropPage, ActivationPassesOverUnknownItemsButStopsAtAFailure)
{
    const LivePage live(page);
    TakeTrace();
    TakeLog();
    // Key 15 lies between the two controls. The first activation then meets an entry without a
    // control, logs it and still goes on to "b".
    EXPECT_EQ(page.SendCommand(live.Dialog(), 15), E_POINTER);
    EXPECT_EQ(page.SendSetActive(live.Dialog()), S_OK);
    // Now "a" fails at key 10, so neither the empty entry nor "b" is visited again. The logged hr
    // of -2147467259 is E_FAIL, 0x80004005, read as a signed number.
    first->answer = [] { return E_FAIL; };
    EXPECT_EQ(page.SendSetActive(live.Dialog()), E_FAIL);

    EXPECT_THAT(TakeTrace(), ElementsAre("a activate", "b activate", "a activate"));
    EXPECT_THAT(
        TakeLog(),
        ElementsAre("CDocPropPage::SendCommand(ptr, 15) invoked", "   control not found",
                    "CDocPropPage::SendSetActive: ptr-check failed one control is NULL.",
                    "CDocPropPage::SendSetActive: onActivate  Failed: hr=-2147467259, key=10"));
}

TEST_F(DocPropPage, NoExceptionOfAControlLeavesADispatcher)
{
    const LivePage live(page);
    const NMHDR notification = {nullptr, 10, NM_CLICK};
    // An exception that carries a result keeps it; a standard exception, or a thrown value of any
    // other type, becomes E_FAIL.
    const std::pair<std::function<HRESULT()>, HRESULT> cases[] = {
        {[]() -> HRESULT { throw CKVException(E_OUTOFMEMORY); }, E_OUTOFMEMORY},
        {[]() -> HRESULT { throw std::range_error("bad conversion"); }, E_FAIL},
        {[]() -> HRESULT { throw 42; }, E_FAIL}};
    for (const auto& [thrower, result] : cases) {
        first->answer = thrower;
        EXPECT_THAT((std::array{page.SendInit(nullptr), page.SendSetActive(live.Dialog()),
                                page.SendCommand(live.Dialog(), 10),
                                page.SendNotify(live.Dialog(), &notification)}),
                    Each(result));
    }
}

TEST_F(DocPropPage, ApplyReportsSuccessOnceThePageIsOnASheet)
{
    LivePage live(page);
    EXPECT_EQ(live.Notify(0, PSN_APPLY), TRUE);
    EXPECT_THAT(live.TakeSheetMessages(), IsEmpty());

    page.SetUIProperties(&driverUi);
    page.PropPageInit(&info);
    // Set to a refusal first, so that PSNRET_NOERROR at the end proves the page wrote its answer.
    SetWindowLongW(live.Dialog(), DWL_MSGRESULT, PSNRET_INVALID);
    for (int round = 0; round < 2; ++round) {
        // SetWindowLong returns the previous value, which in the second round is PSNRET_NOERROR,
        // or 0. That looks like a failure when an old last error is still standing, so the page
        // must not be misled by this one.
        SetLastError(ERROR_ACCESS_DENIED);
        EXPECT_EQ(live.Notify(0, PSN_APPLY), TRUE);
    }
    EXPECT_EQ(GetWindowLongW(live.Dialog(), DWL_MSGRESULT), PSNRET_NOERROR);
    EXPECT_THAT(live.TakeSheetMessages(), ElementsAre(PSM_UNCHANGED, PSM_UNCHANGED));
    EXPECT_THAT(sheet.results, AllOf(SizeIs(2), Each(Pair(RecordingSheet::kFirstPage, CPSUI_OK))));
}

} // namespace
