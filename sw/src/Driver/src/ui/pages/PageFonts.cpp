/*
 * Builds the Fonts page and names its dialog template and title. The disable box and the two size
 * edits are created first and handed to the font list, which runs them from then on.
 */
#include "pages/PageFonts.h"

#include "pages/FontControls.h"
#include "res/resource.h"

PageFonts::PageFonts(XmlSettings* settings)
{
    Construct("PageFonts", [&] {
        auto* disableBox = Add<DisableCheck>(IDC_FONT_DISABLE, settings, "FontDisableCheckbox",
                                             IDC_FONT_DISABLE, IDS_DISABLED);
        // Both edits take their limits from FontList, so they agree with the range it gives the
        // arrows.
        auto* minEdit =
            Add<FontSizeMin>(IDC_FONT_MIN, settings, "FontMinSizeEdit", IDC_FONT_MIN,
                             FontList::kSmallestSize, FontList::kLargestSize, IDC_FONT_MIN_UPDOWN);
        auto* maxEdit =
            Add<FontSizeMax>(IDC_FONT_MAX, settings, "FontMaxSizeEdit", IDC_FONT_MAX,
                             FontList::kSmallestSize, FontList::kLargestSize, IDC_FONT_MAX_UPDOWN);
        // Added after the three fields because its constructor needs their pointers.
        Add<FontList>(IDC_FONT_LIST, settings, disableBox, minEdit, maxEdit, IDC_FONT_LIST);
        AddLabel(IDC_FONT_LIST_LABEL, "FontsLblAvail", IDS_AVAILABLE_FONTS);
        AddLabel(IDC_FONT_MIN_LABEL, "FontsLblMinsize", IDS_MIN_SIZE);
        AddLabel(IDC_FONT_MAX_LABEL, "FonsLblMaxsize", IDS_MAX_SIZE);
    });
}

HRESULT PageFonts::InitDlgBox(DWORD* templateId, DWORD* titleId)
{
    return NameResources(templateId, IDD_FONTS, titleId, IDS_FONTS_TITLE);
}
