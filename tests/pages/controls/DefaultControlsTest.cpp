/*
 * Tests the base classes of the dialog controls: which command each kind handles, how numbers are
 * clamped, where a caption comes from and how failures to add items are reported. Routing and
 * clamping are called directly, without a window. The caption and list tests use a live test page,
 * because they need real child controls and the module's string table.
 */
#include "pages/controls/DefaultControls.h"

#include "core/support/Module.h"
#include "res/resource.h"
#include "support/Hook.h"
#include "support/LivePage.h"

using namespace testing;

namespace {

// Differs from S_OK and E_NOTIMPL, so seeing it proves that the handler itself was reached.
constexpr HRESULT kHandled = 77;

// Supplies whichever handlers its base leaves open.
template <typename Base>
struct Concrete : Base {
    using Base::Base;
    // None of these is marked override, because a given base declares just some of them and the
    // others would then not compile.
    HRESULT OnActivate(HWND) { return S_OK; }
    HRESULT OnBnClicked(HWND) { return kHandled; }
    HRESULT OnSelChange(HWND) { return kHandled; }
    HRESULT OnEnChange(HWND) { return kHandled; }
};

TEST(DefaultControls, EachKindRoutesOneCommand)
{
    // Sends the codes BN_CLICKED (0), LBN_SELCHANGE or CBN_SELCHANGE (1) and EN_CHANGE (0x300).
    // They are told apart by number alone, so each control has to refuse the codes of other kinds.
    const auto routed = [](CUIControl&& control) {
        return std::array{control.OnCommand(nullptr, 0), control.OnCommand(nullptr, 1),
                          control.OnCommand(nullptr, 0x300)};
    };
    const auto click = ElementsAre(kHandled, E_NOTIMPL, E_NOTIMPL);
    const auto selection = ElementsAre(E_NOTIMPL, kHandled, E_NOTIMPL);
    const auto change = ElementsAre(E_NOTIMPL, E_NOTIMPL, kHandled);
    EXPECT_THAT(routed(Concrete<CUICtrlDefaultBtn>("", 1, 0, 1)), click);
    EXPECT_THAT(routed(Concrete<CUICtrlDefaultCheck>("", 1, 0)), click);
    EXPECT_THAT(routed(Concrete<CUICtrlDefaultCombo>("", 1, 0)), selection);
    EXPECT_THAT(routed(Concrete<CUICtrlDefaultList>("", 1, 0, 1)), selection);
    EXPECT_THAT(routed(Concrete<CUICtrlDefaultEditNum>("", 1, 0, 9, 2, 0)), change);
    EXPECT_THAT(routed(Concrete<CUICtrlDefaultEditText>("", 0, 1, 0, 1)), change);
    EXPECT_THAT(routed(CUIStaticControl("", 0, 1)), Each(S_OK));
}

TEST(DefaultControls, ClampValuePrefersTheMinimum)
{
    // Each row holds minimum, maximum, value and result. In the last one the bounds are reversed:
    // 7 is above 5 and below 10, and the minimum decides.
    const std::array<int, 4> cases[] = {
        {0, 128, 200, 128}, {0, 128, -5, 0}, {0, 128, 64, 64}, {10, 5, 7, 10}};
    for (auto [minimum, maximum, value, clamped] : cases) {
        Concrete<CUICtrlDefaultEditNum> edit("", 1, minimum, maximum, 2, 0);
        EXPECT_EQ(edit.ClampValue(&value), S_OK);
        EXPECT_EQ(value, clamped);
        EXPECT_EQ(edit.ClampValue(nullptr), E_POINTER);
    }
}

TEST(DefaultControls, ACaptionComesFromTheOwnTextOrTheStringTableOrTheTemplate)
{
    struct OwnLabel : CUIStaticControl {
        // Gives a valid string id as well, to show that the own text wins over the string table.
        OwnLabel() : CUIStaticControl("own", IDS_COLOR, IDC_TEST_LABEL) { ownText = L"mine"; }
    };
    TestPage page;
    const LivePage live(page);
    const auto init = [&](CUIControl&& label) {
        // Kept as a separate statement, since the text and the log have to be read after OnInit
        // has run.
        const HRESULT hr = label.OnInit(live.Dialog());
        return std::tuple(hr, live.Text(IDC_TEST_LABEL), TakeLog().back());
    };

    EXPECT_THAT(
        init(CUIStaticControl("L", 0, IDC_TEST_LABEL)),
        FieldsAre(S_OK, "from the template", "CUIControl::OnInit  for gpd=L: idString is NULL"));
    EXPECT_THAT(init(CUIStaticControl("L", 9999, IDC_TEST_LABEL)),
                FieldsAre(E_FAIL, _, "CUIControl::OnInit for gpd=L: retrieving ID 9999"));
    EXPECT_THAT(init(CUIStaticControl("L", IDS_FRENCH, IDC_TEST_LABEL)),
                FieldsAre(S_OK, "Français", "          setting to 'Français', result=1"));
    // The string exists but the control does not, so the label keeps the text of the case before.
    // These cases share one label and depend on their order.
    EXPECT_THAT(init(CUIStaticControl("L", IDS_COLOR, 9999)), FieldsAre(E_FAIL, "Français", _));
    EXPECT_THAT(init(OwnLabel()), FieldsAre(S_OK, "mine", "          set to 'mine', result=1"));
}

TEST(DefaultControls, AnItemThatIsNotAddedIsAlwaysAFailure)
{
    TestPage page;
    const LivePage live(page);
    const Concrete<CUICtrlDefaultList> list("", IDC_TEST_LIST, 0, IDC_TEST_LABEL);
    EXPECT_EQ(list.AddResourceString(live.Dialog(), ModuleHandle, IDS_COLOR), S_OK);
    EXPECT_THAT(list.AddResourceString(live.Dialog(), ModuleHandle, 9999),
                HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND));
    {
        // The call fails while the last error is 0, which would convert to a success code. The
        // result must be E_FAIL all the same.
        const auto silent = MAKE_FAIL(LoadStringW, 0, 0);
        EXPECT_EQ(list.AddResourceString(live.Dialog(), ModuleHandle, IDS_COLOR), E_FAIL);
    }
    EXPECT_THAT(live.Items(IDC_TEST_LIST), ElementsAre("Color"));

    const auto full = MAKE_FAIL(SendDlgItemMessageW, LB_ERRSPACE, 0);
    EXPECT_EQ(list.AddString(live.Dialog(), L"x"), E_FAIL);
}

} // namespace
