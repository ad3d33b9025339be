/*
 * Drives the fonts page through a live dialog and compares what the dialog shows with what the
 * settings object holds. A test stores font settings, opens a window on the page, activates it,
 * selects fonts and edits the box and the two sizes. Edits go straight into the settings object
 * that the fixture shares with the page, so they can be read back without saving. The log and the
 * messages to the property sheet show whether a step counted as a change.
 */
#include "pages/PageFonts.h"

#include "pages/FontControls.h"
#include "res/resource.h"
#include "support/Folders.h"
#include "support/LivePage.h"

using namespace testing;

namespace {

class FontsPage : public Test {
protected:
    // The box, then the two sizes.
    static auto Shown(const LivePage& live)
    {
        return std::tuple(live.IsChecked(IDC_FONT_DISABLE), live.Text(IDC_FONT_MIN),
                          live.Text(IDC_FONT_MAX));
    }

    // Has to stay above the page, which is given its address: members are built in this order and
    // destroyed in reverse.
    XmlSettings settings{SettingsPath()};
    PageFonts page{&settings};
};

TEST_F(FontsPage, ShowsTheSelectedFontAndStartsAtTheFirstEachTime)
{
    settings.SetFontSettings("Verdana", {60, 70, false});
    LivePage live(page);
    live.Activate();
    EXPECT_THAT(live.Items(IDC_FONT_LIST),
                ElementsAre("Arial", "Calibri", "Times New Roman", "Trebuchet MS", "Verdana"));
    EXPECT_EQ(live.Text(IDC_FONT_DISABLE), "Disabled");
    // The box is the reverse of the stored flag: Arial is enabled, so its box is clear, while
    // Verdana, stored with false, is shown checked.
    EXPECT_THAT(Shown(live), FieldsAre(false, "3", "48"));
    EXPECT_THAT(live.TakeSheetMessages(), IsEmpty());

    live.Choose(IDC_FONT_LIST, "Verdana");
    EXPECT_THAT(Shown(live), FieldsAre(true, "60", "70"));
    EXPECT_THAT(TakeLog(), Contains("FontList::OnFontChange(4): setting Verdana to true, 70 ,60"));
    // Selecting the font that is already selected must not run the change handler again.
    live.Choose(IDC_FONT_LIST, "Verdana");
    EXPECT_THAT(TakeLog(), Not(Contains(HasSubstr("OnFontChange"))));

    live.Activate();
    EXPECT_EQ(live.ChosenItem(IDC_FONT_LIST), "Arial");
    EXPECT_THAT(Shown(live), FieldsAre(false, "3", "48"));
    EXPECT_THAT(settings.GetFontSettings("Verdana"), FieldsAre(60, 70, false));
}

TEST_F(FontsPage, ALaterWindowStartsAsTheFirstDid)
{
    settings.SetFontSettings("Arial", {30, 20, false});
    // Both windows share one page object, so the second would start at Verdana if the selection
    // outlived the first window.
    for (int window = 0; window < 2; ++window) {
        LivePage live(page);
        live.Overtype(IDC_FONT_MIN, L"9"); // no font is selected yet
        live.TakeSheetMessages();
        EXPECT_EQ(page.SendSetActive(live.Dialog()), S_OK);
        EXPECT_THAT(Shown(live), FieldsAre(true, "30", "20"));
        EXPECT_THAT(live.TakeSheetMessages(), IsEmpty());
        live.Choose(IDC_FONT_LIST, "Verdana");
        EXPECT_THAT(Shown(live), FieldsAre(false, "3", "48"));
    }
    EXPECT_THAT(settings.GetFontSettings("Arial"), FieldsAre(30, 20, false));
    EXPECT_THAT(TakeLog(), Not(Contains(HasSubstr("failed"))));
}

TEST_F(FontsPage, EditsTheFontThatIsSelectedHoweverTheListSorts)
{
    const std::string longName(300, 'z');
    settings.SetFontSettings(longName, {1, 2, true});
    // Abadi sorts before Arial in the list box but was added to the settings after the default
    // fonts, so a position in the list is no position in the settings.
    settings.SetFontSettings("Abadi", {8, 9, true});
    LivePage live(page);
    live.Activate();
    EXPECT_THAT(Shown(live), FieldsAre(false, "8", "9"));
    live.Click(IDC_FONT_DISABLE);
    live.Choose(IDC_FONT_LIST, longName.c_str());
    live.Overtype(IDC_FONT_MAX, L"5");

    EXPECT_THAT(settings.GetFontSettings("Abadi"), FieldsAre(8, 9, false));
    EXPECT_THAT(settings.GetFontSettings(longName), FieldsAre(1, 5, true));
    EXPECT_THAT(settings.GetFontSettings("Arial"), FieldsAre(3, 48, true));

    live.Choose(IDC_FONT_LIST, "Abadi");
    live.Click(IDC_FONT_DISABLE);
    EXPECT_THAT(settings.GetFontSettings("Abadi"), FieldsAre(8, 9, true));
}

TEST_F(FontsPage, ABoundThatCrossesTheOtherDragsItAlong)
{
    LivePage live(page);
    live.Activate();
    live.Overtype(IDC_FONT_MIN, L"60");
    // 60 lies above the maximum of 48, so the maximum is raised to 60 as well.
    EXPECT_THAT(Shown(live), FieldsAre(false, "60", "60"));
    EXPECT_THAT(live.TakeSheetMessages(), AllOf(Not(IsEmpty()), Each(PSM_CHANGED)));

    // The first key stores 4, which is below the minimum of 60 and pulls it down to 4. The second
    // makes the maximum 40, and the minimum stays at 4.
    live.Overtype(IDC_FONT_MAX, L"40"); // by way of 4
    EXPECT_THAT(Shown(live), FieldsAre(false, "4", "40"));
    EXPECT_THAT(settings.GetFontSettings("Arial"), FieldsAre(4, 40, true));
}

TEST_F(FontsPage, TheArrowsStepWithinTheirRange)
{
    // One step takes each size to its end, 0 or 128, and the two further steps must not go past
    // it.
    settings.SetFontSettings("Arial", {1, 127, true});
    LivePage live(page);
    live.Activate();
    for (int step = 0; step < 3; ++step) {
        live.Press(IDC_FONT_MIN, VK_DOWN);
        live.Press(IDC_FONT_MAX, VK_UP);
    }
    EXPECT_THAT(settings.GetFontSettings("Arial"), FieldsAre(0, 128, true));
}

TEST_F(FontsPage, FromOutsideTheirRangeTheArrowsStepFromItsNearestEnd)
{
    settings.SetFontSettings("Arial", {100, 300, true});
    // Clears the mark for unsaved changes, so that the next save can prove that opening the page
    // changed nothing.
    settings.Save(false);
    LivePage live(page);
    live.Activate();
    EXPECT_THAT(Shown(live), FieldsAre(false, "100", "300"));
    settings.Save(false);
    EXPECT_EQ(TakeLog().back(), "XmlSettings::Save(): no unsaved changes");

    live.Press(IDC_FONT_MAX, VK_UP);
    EXPECT_THAT(settings.GetFontSettings("Arial"), FieldsAre(100, Ge(128), true));
    live.Press(IDC_FONT_MAX, VK_DOWN);
    // The step down counts from 128, the nearest end of the range, and not from 300.
    EXPECT_THAT(settings.GetFontSettings("Arial"), FieldsAre(100, 127, true));
}

TEST_F(FontsPage, SelectingAFontChangesItOnlyToPutItsBoundsInOrder)
{
    // These bounds lie outside the range of the arrows but are in order, so they stay. Verdana's
    // 30 and 20 are not, and its maximum is raised to 30.
    settings.SetFontSettings("Calibri", {200, 300, true});
    settings.SetFontSettings("Verdana", {30, 20, true});
    LivePage live(page);
    live.Activate();
    live.Choose(IDC_FONT_LIST, "Calibri");
    EXPECT_THAT(Shown(live), FieldsAre(false, "200", "300"));
    live.Choose(IDC_FONT_LIST, "Verdana");
    EXPECT_THAT(settings.GetFontSettings("Calibri"), FieldsAre(200, 300, true));
    EXPECT_THAT(settings.GetFontSettings("Verdana"), FieldsAre(30, 30, true));
}

TEST_F(FontsPage, StoresNothingWhileNoFontIsSelected)
{
    LivePage live(page);
    // With an empty list there is no first font to select, so activation fails.
    live.Send(IDC_FONT_LIST, LB_RESETCONTENT);
    EXPECT_EQ(page.SendSetActive(live.Dialog()), E_FAIL);

    CDocPropPage::ControlMap* controls = nullptr;
    page.GetControlMap(&controls);
    // Neither index names a font: the five defaults have 0 to 4, so 5 is the first one past the
    // end.
    for (const int index : {-1, 5})
        dynamic_cast<FontList&>(*controls->at(IDC_FONT_LIST)).OnFontChange(index);
    EXPECT_EQ(TakeLog().back(), "FontList::OnFontChange(5): larger than list of fonts");

    live.Overtype(IDC_FONT_MIN, L"9");
    live.Click(IDC_FONT_DISABLE);
    // Even a forced save finds nothing to write, which shows that neither the typing nor the click
    // reached the settings.
    settings.Save(true);
    EXPECT_EQ(TakeLog().back(), "XmlSettings::Save(): no unsaved changes");
}

} // namespace
