/*
 * Runs the printer, language and check box controls against a settings file on disk and, where a
 * window matters, against a live dialog. A test either adds a control to the page and lets the
 * dialog drive it, or builds one on the stack and calls its methods directly. The settings object
 * is what joins both ends: a choice made in the dialog must turn up there, and a value written
 * there must come back through the control. The log rows stand in as evidence for steps that leave
 * no other trace.
 */
#include "core/sheet/CommonControls.h"

#include "pages/stores/XmlSettings.h"
#include "support/Folders.h"
#include "support/LivePage.h"

using namespace testing;

namespace {

class CommonControls : public Test {
protected:
    // Declared before the page, so it is destroyed after it: controls added to the page are given
    // a pointer to these settings.
    XmlSettings settings{SettingsPath()};
    TestPage page;
};

// The names are captured by value in a mutable lambda, so the pointers put into the records stay
// valid as long as the returned hook lives.
auto InstallPrinters(std::vector<std::wstring> names, bool readable = true)
{
    return HOOK(EnumPrintersW, [=](auto, DWORD flags, wchar_t*, DWORD level, BYTE* buffer,
                                   DWORD size, DWORD* needed, DWORD* count) mutable {
        // Level 2 is the one whose records are PRINTER_INFO_2W, the type filled in below.
        EXPECT_EQ(std::pair(flags, level), std::pair(6ul, 2ul));
        *needed = names.size() * sizeof(PRINTER_INFO_2W);
        *count = size < *needed || !readable ? 0 : names.size();
        for (DWORD index = 0; index < *count; ++index)
            reinterpret_cast<PRINTER_INFO_2W*>(buffer)[index].pPrinterName = names[index].data();
        // An empty list succeeds, since 0 equals 0. A buffer that is too small gives a count of 0
        // and FALSE, but the needed size is already set for a second call.
        return *count == names.size();
    });
}

TEST_F(CommonControls, PrinterComboOffersEveryPrinterButTheExcludedOne)
{
    const auto printers = InstallPrinters({L"vorlane", L"Vorlane", L"B\u00FCro"});
    settings.SetPrinterDefaultSelection("Büro");
    // The exclusion is by exact case: "Vorlane" at index 1 goes and "vorlane" stays. The log still
    // counts 3 printers and keeps the original indexes 0 and 2.
    page.Add<PrinterCombo>(IDC_TEST_COMBO, &settings, IDC_TEST_COMBO, 0, L"Vorlane");
    TakeLog();
    LivePage live(page);
    EXPECT_THAT(live.Items(IDC_TEST_COMBO), ElementsAre("None", "vorlane", "Büro"));
    EXPECT_THAT(TakeLog(), ElementsAre("PrinterCombo: onInit",
                                       "PrinterCombo: number of installed printers on this pc = 3",
                                       "   Printer 0=vorlane", "   Printer 2=Büro",
                                       EndsWith(", returning 0")));

    live.Activate();
    EXPECT_EQ(live.ChosenItem(IDC_TEST_COMBO), "Büro");
    live.Choose(IDC_TEST_COMBO, "vorlane");
    EXPECT_EQ(settings.GetPrinterDefaultSelection(), "vorlane");
}

TEST_F(CommonControls, PrinterComboCopesWithNoListOfPrinters)
{
    PrinterCombo combo(&settings, IDC_TEST_COMBO, 0, L"");
    const LivePage live(page);
    {
        const auto none = InstallPrinters({});
        EXPECT_EQ(combo.OnInit(live.Dialog()), S_OK);
        EXPECT_EQ(TakeLog().back(), "PrinterCombo: no printers listed");
    }
    // With readable set to false even a large enough buffer yields no records, so the second call
    // fails too, unlike the empty list above.
    const auto unreadable = InstallPrinters({L"A"}, false);
    EXPECT_EQ(combo.OnInit(live.Dialog()), E_FAIL);
    EXPECT_EQ(TakeLog().back(), "PrinterCombo: failed to obtain list");
    EXPECT_THAT(live.Items(IDC_TEST_COMBO), Each("None"));
}

TEST_F(CommonControls, LanguageComboShowsNamesAndStoresCodes)
{
    auto* combo = page.Add<CUICtrlLanguageCombo>(IDC_TEST_COMBO, &settings, IDC_TEST_COMBO, 0);
    LivePage live(page);
    EXPECT_EQ(combo->ReadSetting(), ""); // the default, "English", is no code

    Texts pairs;
    for (const std::string& name : live.Items(IDC_TEST_COMBO)) {
        live.Choose(IDC_TEST_COMBO, name.c_str());
        // Choosing by display name must store the code, and reading must turn that code back into
        // the name, so each pair shows both directions.
        pairs.push_back(settings.GetLocalization() + " " + combo->ReadSetting());
    }
    EXPECT_THAT(pairs, ElementsAre("en English", "de Deutsch", "es Español", "fr Français",
                                   "it Italiano", "nl Nederlands", "pt Português", "tr Türkçe"));
    combo->WriteSetting("Klingon");
    EXPECT_EQ(settings.GetLocalization(), "");
}

TEST_F(CommonControls, ALanguageItemThatIsTooLongGetsNoCode)
{
    CUICtrlLanguageCombo combo(&settings, IDC_TEST_COMBO, 0);
    const LivePage live(page);
    // Added before OnInit, so the long text is item 0, the one named in the log row.
    combo.AddString(live.Dialog(), std::wstring(5000, L'x').c_str());
    EXPECT_EQ(combo.OnInit(live.Dialog()), S_OK);
    EXPECT_EQ(TakeLog().back(), "CUICtrlLanguageCombo::OnInit: failed to obtain displayed string "
                                "for item 0: returned length was 5000");
    combo.WriteSetting("");
    EXPECT_EQ(settings.GetLocalization(), "");
}

TEST_F(CommonControls, EachCheckBoxHasItsOwnFlag)
{
    ShowMessagesCheck messages(&settings, IDC_TEST_CHECK, 0);
    ShowSavingsOptionsCheck savings(&settings, IDC_TEST_CHECK, 0);
    // Both controls share one settings object; clearing the first flag must leave the second at
    // true.
    messages.WriteSetting(false);
    EXPECT_FALSE(settings.GetShowMessages() || messages.ReadSetting());
    EXPECT_TRUE(savings.ReadSetting());
    savings.WriteSetting(false);
    EXPECT_FALSE(settings.GetShowSavingsOptions() || savings.ReadSetting());
}

} // namespace
