/*
 * Builds the savings page, whose controls read and write the settings object directly. The check
 * box mirrors the grayscale flag, while two radio buttons share the one flag for printing images,
 * each standing for one of its values.
 */
#include "pages/PageSavingsOptions.h"

#include "pages/controls/XmlControls.h"
#include "pages/stores/XmlSettings.h"
#include "res/resource.h"

namespace {

class TextGreyscaleCheck final : public CUICtrlXmlCheck {
public:
    using CUICtrlXmlCheck::CUICtrlXmlCheck;

    bool ReadSetting() override { return settings->GetPrintInGrayscale(); }
    void WriteSetting(bool checked) override { settings->SetPrintInGrayscale(checked); }
};

// The radio button that stands for one value of PrintImages.
template <bool PrintImages>
class ImagesBtn final : public CUICtrlXmlCheck {
public:
    using CUICtrlXmlCheck::CUICtrlXmlCheck;

    // Exactly one of the two buttons reads as checked: when images are printed, ImagesBtn<true>
    // gives true and ImagesBtn<false> gives false.
    bool ReadSetting() override { return settings->GetPrintImages() == PrintImages; }

    void WriteSetting(bool checked) override
    {
        // Only the checked button may write. If the other one stored its value on being cleared,
        // it could overwrite the choice just made.
        if (checked)
            settings->SetPrintImages(PrintImages);
    }
};

using ImagesWithoutBtn = ImagesBtn<false>;
using ImagesWithBtn = ImagesBtn<true>;

} // namespace

PageSavingsOptions::PageSavingsOptions(XmlSettings* settings)
{
    Add<TextGreyscaleCheck>(IDC_TEXT_GREYSCALE, settings, "TextGreyscaleCheck", IDC_TEXT_GREYSCALE,
                            IDS_TEXT_GREYSCALE);
    Add<ImagesWithoutBtn>(IDC_IMAGES_WITHOUT, settings, "ImagesWithoutBtn", IDC_IMAGES_WITHOUT,
                          IDS_IMAGES_WITHOUT);
    Add<ImagesWithBtn>(IDC_IMAGES_WITH, settings, "ImagesWithBtn", IDC_IMAGES_WITH,
                       IDS_IMAGES_WITH);
    AddLabel(IDC_COLOR_GROUP, "SavingsLblColorBox", IDS_COLOR);
    AddLabel(IDC_IMAGES_GROUP, "SavingsLblImagesBox", IDS_IMAGES);
}

HRESULT PageSavingsOptions::InitDlgBox(DWORD* templateId, DWORD* titleId)
{
    return NameResources(templateId, IDD_SAVINGS_OPTIONS, titleId, IDS_SAVINGS_TITLE);
}
