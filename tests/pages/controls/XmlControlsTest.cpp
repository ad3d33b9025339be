/*
 * Tests the check box, number field and combo box that are tied to a stored setting. Each is
 * wrapped in a type that keeps the setting in a variable and records the writes, so no settings
 * file is involved. Activation reads the setting into the control; a user's input then goes
 * through the control's handler to a write and a message to the sheet. The tests follow that path
 * in both directions, including Windows calls that fail.
 */
#include "pages/controls/XmlControls.h"

#include "support/Hook.h"
#include "support/LivePage.h"
#include "support/Thrown.h"

using namespace testing;

namespace {

// Bound to a variable, and remembering what has been written.
template <typename Base, typename Value>
struct Bound : Base {
    using Base::Base;

    Value ReadSetting() override { return setting; }
    // Updates the variable and records the value in one step, so repeated writes of the same value
    // stay visible in the list.
    void WriteSetting(Value value) override { writes.push_back(setting = value); }

    Value setting = {};
    std::vector<Value> writes;
};

class XmlControls : public Test {
protected:
    using Check = Bound<CUICtrlXmlCheck, bool>;
    using Edit = Bound<CUICtrlXmlEditNum, int>;
    using Combo = Bound<CUICtrlXmlCombo, std::string>;

    // Runs after the member initialisers below, so the dialog and its up-down control already
    // exist.
    XmlControls() { live.Send(IDC_TEST_UPDOWN, UDM_SETRANGE32, 0, 128); }

    TestPage page;
    // The controls are owned through the page and have to be added before the last member opens
    // the dialog on it.
    Check& check = *page.Add<Check>(IDC_TEST_CHECK, nullptr, "Box", IDC_TEST_CHECK, 0);
    Edit& edit =
        *page.Add<Edit>(IDC_TEST_EDIT, nullptr, "Size", IDC_TEST_EDIT, 0, 128, IDC_TEST_UPDOWN);
    Combo& combo = *page.Add<Combo>(IDC_TEST_COMBO, nullptr, "Pick", IDC_TEST_COMBO, 0);
    LivePage live{page};
};

TEST_F(XmlControls, LogUnderTheirOwnNamesOnceConstructed)
{
    EXPECT_THAT(TakeLog(), IsSupersetOf({"CUIControl(XmlCheckControl, 0, 902) constructed",
                                         "CUICtrlXmlCheck constructor: debugName=Box",
                                         "EditNum constructor for GPD=XmlEditNum",
                                         "CUICtrlXmlEditNum constructor: debugName=Size",
                                         "CUIControl(XmlComboControl, 0, 905) constructed",
                                         "CUIControl::OnInit  for gpd=Pick: idString is NULL"}));
}

TEST_F(XmlControls, ACheckBoxStoresEveryClickAndKnowsWhenItIsBackWhereItWas)
{
    // Before activation this has no effect: the box stays clear and nothing is written.
    check.SetValue(true);
    EXPECT_FALSE(live.IsChecked(IDC_TEST_CHECK));
    check.setting = true;
    live.Activate();
    EXPECT_TRUE(live.IsChecked(IDC_TEST_CHECK));

    live.Click(IDC_TEST_CHECK);
    EXPECT_EQ(TakeLog().back(), "XmlCheck::OnBnClicked: gpd=Box, value=0");
    live.Click(IDC_TEST_CHECK);
    // Changes the box from code, which neither writes the setting nor tells the sheet. Only the
    // two clicks appear below.
    check.SetValue(false);
    EXPECT_FALSE(live.IsChecked(IDC_TEST_CHECK));
    EXPECT_THAT(check.writes, ElementsAre(false, true));
    EXPECT_THAT(live.TakeSheetMessages(), ElementsAre(PSM_CHANGED, PSM_UNCHANGED));
}

TEST_F(XmlControls, AnEditStoresEachNewNumber)
{
    edit.setting = 12;
    edit.SetValue(12);
    live.Activate();
    EXPECT_EQ(live.Text(IDC_TEST_EDIT), "12");
    // Filling the field on activation must not be taken for an edit, although it changes the text.
    EXPECT_THAT(edit.writes, IsEmpty());

    live.Overtype(IDC_TEST_EDIT, L"13");
    EXPECT_EQ(live.Send(IDC_TEST_UPDOWN, UDM_GETPOS32), 13);
    // Not a number, so the handler logs it and writes nothing.
    live.Overtype(IDC_TEST_EDIT, L"x");
    EXPECT_EQ(TakeLog().back(), "CUICtrlXmlEditNum::OnEnChange: failed to get position");

    edit.SetValue(20); // once through EN_CHANGE, once directly
    EXPECT_THAT(edit.writes, ElementsAre(1, 13, 20, 20));
    // There are four writes but only three messages.
    EXPECT_EQ(live.TakeSheetMessages(), std::vector<UINT>(3, PSM_CHANGED));
}

TEST_F(XmlControls, ANumberOutsideTheArrowsRangeIsShownAndStoredAsTyped)
{
    live.Activate();
    live.Overtype(IDC_TEST_EDIT, L"5001");
    EXPECT_EQ(live.Text(IDC_TEST_EDIT), "5001");
    live.Overtype(IDC_TEST_EDIT, L"-7");
    EXPECT_EQ(live.Text(IDC_TEST_EDIT), "-7");
    // Each key that leaves a number in the field causes a write, so 5001 gives four. A minus sign
    // alone is no number, so -7 gives one.
    EXPECT_THAT(edit.writes, ElementsAre(5, 50, 500, 5001, -7));
}

TEST_F(XmlControls, AWindowsCallThatFailsWithoutAnErrorIsStillAFailure)
{
    // Both calls fail with a last error of 0, which taken as it stands would convert to S_OK.
    const auto box = MAKE_FAIL(CheckDlgButton, FALSE, 0);
    const auto text = MAKE_FAIL(SetDlgItemTextW, FALSE, 0);
    check.setting = true;
    EXPECT_EQ(check.OnActivate(live.Dialog()), E_FAIL);
    // A failed activation must not leave the control holding the value it could not show.
    EXPECT_FALSE(check.GetValue());
    check.SetValue(true);
    EXPECT_EQ(TakeLog().back(), "  CheckDlgButton failed: HRESULT=-2147467259");

    EXPECT_EQ(edit.OnActivate(live.Dialog()), E_FAIL);
    // Here the failure is thrown, while the check box above only logs it. The write that would
    // follow is not reached.
    EXPECT_EQ(THROWN_BY(edit.SetValue(3)), E_FAIL);
    EXPECT_THAT(edit.writes, IsEmpty());
}

TEST_F(XmlControls, AComboSelectsTheExactMatchOrElseTheFirstItem)
{
    // An empty combo box has no first item to fall back on and no selection to read.
    EXPECT_EQ(combo.OnActivate(live.Dialog()), E_FAIL);
    EXPECT_EQ(combo.OnSelChange(live.Dialog()), E_FAIL);
    // Café is also the beginning of Café noir, so matching by prefix could choose the wrong item.
    for (const wchar_t* item : {L"first", L"Caf\u00E9 noir", L"Caf\u00E9"})
        combo.AddString(live.Dialog(), item);

    // The second row differs in case alone, which is enough to be no match, so the first item is
    // chosen.
    const std::pair<const char*, const char*> cases[] = {
        {"Café", "Café"}, {"café", "first"}, {"Café noir", "Café noir"}, {"", "first"}};
    for (const auto& [setting, chosen] : cases) {
        combo.setting = setting;
        EXPECT_EQ(combo.OnActivate(live.Dialog()), S_OK);
        EXPECT_EQ(live.ChosenItem(IDC_TEST_COMBO), chosen) << setting;
    }

    live.Choose(IDC_TEST_COMBO, "Café");
    // Choosing the same item again is stored and reported once more.
    live.Choose(IDC_TEST_COMBO, "Café");
    EXPECT_THAT(combo.writes, ElementsAre("Café", "Café"));
    EXPECT_THAT(live.TakeSheetMessages(), ElementsAre(PSM_CHANGED, PSM_CHANGED));
}

TEST_F(XmlControls, AComboItemOf256UnitsIsNotRead)
{
    // The two lengths lie on either side of the limit: with its terminating null, the shorter text
    // takes exactly 256 units.
    const std::string fits(255, 'x'), tooLong(256, 'x');
    for (const std::wstring& item : {std::wstring(255, L'x'), std::wstring(256, L'x')})
        combo.AddString(live.Dialog(), item.c_str());

    live.Choose(IDC_TEST_COMBO, fits.c_str());
    live.Choose(IDC_TEST_COMBO, tooLong.c_str());
    EXPECT_THAT(combo.writes, ElementsAre(fits));
    EXPECT_EQ(TakeLog().back(), "CUICtrlXmlCombo::OnSelChange: CB_GETLBTEXT failed");

    // The setting equals the long item, but that item is not read for the comparison either, so
    // the first one is selected.
    combo.setting = tooLong;
    EXPECT_EQ(combo.OnActivate(live.Dialog()), S_OK);
    EXPECT_THAT(TakeLog(),
                Contains("XmlCombo::OnActivate: GETLBTEXT returned 256, selecting default"));
}

} // namespace
