/*
 * Tests the pages of the property sheet from outside: their resource ids, construction when memory
 * runs short, and the behaviour of their controls in a live dialog. The savings page is checked
 * against a settings object, the help page against a hooked ShellExecuteW, and the statistics page
 * against a database filled by its fixture. Clicks pass through the dialog to the controls, and
 * the results are read from the stores, the log or the sheet's messages.
 */
#include "core/sheet/PageCommon.h"
#include "core/support/Utf8.h"
#include "pages/PageFonts.h"
#include "pages/PageHelp.h"
#include "pages/PageSavingsOptions.h"
#include "pages/PageStats.h"
#include "pages/StatsList.h"
#include "pages/stores/XmlSettings.h"
#include "res/resource.h"
#include "support/LivePage.h"
#include "support/Memory.h"
#include "support/StatisticsFixture.h"
#include "support/Thrown.h"

#include <shellapi.h>

using namespace testing;

namespace {

TEST(Pages, NameTheirTemplatesAndTitles)
{
    const auto resourcesOf = [](CDocPropPage&& page) {
        std::pair<DWORD, DWORD> ids;
        // A null second pointer must be noticed before the first id is written, so the first keeps
        // its zero.
        EXPECT_EQ(page.InitDlgBox(&ids.first, nullptr), E_POINTER);
        EXPECT_EQ(ids.first, 0u);
        EXPECT_EQ(page.InitDlgBox(&ids.first, &ids.second), S_OK);
        return ids;
    };
    EXPECT_THAT(resourcesOf(PageCommon()), Pair(7, 131));
    EXPECT_THAT(resourcesOf(PageFonts(nullptr)), Pair(101, 132));
    EXPECT_THAT(resourcesOf(PageSavingsOptions(nullptr)), Pair(102, 135));
    EXPECT_THAT(resourcesOf(PageHelp()), Pair(104, 133));
    EXPECT_THAT(resourcesOf(PageStats()), Pair(106, 136));
}

TEST(Pages, AConstructorThatRunsOutOfMemoryThrowsAndLeavesNothing)
{
    HRESULT hr = S_OK;
    const std::function<void()> construct = [&] { hr = THROWN_BY(PageHelp()); };
    // A first run without shortage makes allocations that happen just once, so that they are
    // already part of the usage measured next.
    construct();
    const Usage before = Usage::Now();
    // Makes the first allocation fail, then the second, and so on, until RunWithShortage returns
    // false.
    for (int request = 1; RunWithShortage({request}, construct); ++request)
        ASSERT_THAT(hr, AnyOf(E_OUTOFMEMORY, E_FAIL)) << "allocation " << request;
    const Usage after = Usage::Now();

    EXPECT_EQ(after, before);
    // The number in the second line is E_OUTOFMEMORY, 0x8007000E, printed as a signed decimal.
    EXPECT_THAT(TakeLog(),
                IsSupersetOf({"PageHelp constructor: bad_alloc encountered: std::bad_alloc",
                              "PageHelp constructor failed, hr=-2147024882, destroying UI"}));
}

TEST(SavingsOptionsPage, StoresEachChoiceAndTellsTheSheet)
{
    XmlSettings settings(SettingsPath());
    PageSavingsOptions page(&settings);
    LivePage live(page);
    live.Activate();
    EXPECT_EQ(live.Text(IDC_TEXT_GREYSCALE), "Print all text and tables in black and white");
    EXPECT_TRUE(live.IsChecked(IDC_IMAGES_WITH));
    EXPECT_FALSE(live.IsChecked(IDC_IMAGES_WITHOUT) || live.IsChecked(IDC_TEXT_GREYSCALE));

    // Rows build on each other, starting from images on and greyscale off. A click that moves a
    // setting away from its value at activation sends PSM_CHANGED, and one that brings it back
    // sends PSM_UNCHANGED. The third row clicks an item that changes neither setting and sends
    // nothing.
    const struct {
        int item;
        bool greyscale, images;
        std::vector<UINT> messages;
    } clicks[] = {
        {IDC_TEXT_GREYSCALE, true, true, {PSM_CHANGED}},
        {IDC_IMAGES_WITHOUT, true, false, {PSM_CHANGED}},
        {IDC_IMAGES_GREYSCALE, true, false, {}},
        {IDC_IMAGES_WITH, true, true, {PSM_UNCHANGED}},
        {IDC_TEXT_GREYSCALE, false, true, {PSM_UNCHANGED}},
    };
    for (const auto& [item, greyscale, images, messages] : clicks) {
        live.Click(item);
        EXPECT_EQ(std::tuple(settings.GetPrintInGrayscale(), settings.GetPrintImages(),
                             live.TakeSheetMessages()),
                  std::tuple(greyscale, images, messages))
            << "item " << item;
    }

    // Changed behind the page's back, so the controls can only show this after reading the
    // settings again on activation.
    settings.SetPrintInGrayscale(true);
    settings.SetPrintImages(false);
    live.Activate();
    EXPECT_TRUE(live.IsChecked(IDC_IMAGES_WITHOUT) && live.IsChecked(IDC_TEXT_GREYSCALE));
    EXPECT_FALSE(live.IsChecked(IDC_IMAGES_WITH));
}

TEST(HelpPage, ALinkOpensTheAddressInItsMarkup)
{
    Texts opened;
    // Takes the place of the real call, so no browser is started and the requests can be compared
    // in order.
    const auto shell =
        HOOK(ShellExecuteW, [&](auto, HWND, const wchar_t* verb, const wchar_t* file, auto...) {
            opened.push_back(WideToUtf8(verb) + " " + WideToUtf8(file));
            return HINSTANCE{};
        });
    PageHelp page;
    LivePage live(page);
    live.Activate();

    live.Click(IDC_FAQ_LINK);
    live.Click(IDC_UPDATES_LINK);
    // Enter acts on the link that has the focus, so the focus has to be moved there first.
    SetFocus(GetDlgItem(live.Dialog(), IDC_MANUAL_LINK));
    live.Press(IDC_MANUAL_LINK, VK_RETURN);
    // This notification belongs to up-down controls. The link must log its code, -722, and open
    // nothing.
    live.Notify(IDC_FAQ_LINK, UDN_DELTAPOS);

    EXPECT_THAT(opened, ElementsAre("open https://vorlane.example/faq",
                                    "open https://vorlane.example/updates",
                                    "open https://vorlane.example/manual"));
    EXPECT_THAT(TakeLog(),
                IsSupersetOf(
                    {"SyslinkControl::OnNotify for GPD=HelpLink1, link=https://vorlane.example/faq",
                     "SyslinkControl::OnNotify: unexpected code: -722"}));
}

using StatisticsPage = StatisticsFixture;

TEST_F(StatisticsPage, OnlyAStatsListFillsTheListBox)
{
    // Puts lines in the database, so that the empty list below is not due to a lack of data.
    CountSomething();
    PageStats page;
    LivePage live(page);
    live.Activate();
    live.Click(IDC_STATS_UPDATE);
    live.Click(IDC_STATS_RESET);
    EXPECT_EQ(live.Text(IDC_STATS_LABEL), "Transformation statistics:");
    EXPECT_THAT(live.Items(IDC_STATS_LIST), IsEmpty());

    StatsList list("Stats", IDC_STATS_LIST, 0, IDC_STATS_LIST);
    EXPECT_EQ(list.OnInit(live.Dialog()), S_OK);
    // The list box sorts its items, which puts Café ahead of Verdana although the statistics give
    // Verdana first.
    EXPECT_THAT(live.Items(IDC_STATS_LIST),
                ElementsAre("Font Café: -3", "Font Verdana: 120", "pages: 7"));

    list.Clear();
    list.AddLine(std::string(300, 'x'));
    EXPECT_THAT(live.Items(IDC_STATS_LIST), ElementsAre(SizeIs(300)));

    // Each line now fails to be added. The log ends with the last one, so a failure does not stop
    // the loop, and OnInit still returns S_OK.
    const auto full = MAKE_FAIL(SendDlgItemMessageW, LB_ERRSPACE, 0);
    EXPECT_EQ(list.OnInit(live.Dialog()), S_OK);
    EXPECT_EQ(TakeLog().back(), "FontList::OnInit: failed to add string pages: 7, hr=-2147467259");
}

} // namespace
