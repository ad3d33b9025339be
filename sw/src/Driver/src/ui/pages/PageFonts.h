#pragma once

#include "core/sheet/DocPropPage.h"

class XmlSettings;

// Sets, font by font, whether text is converted and within which point sizes.
class PageFonts final : public CDocPropPage {
public:
    // The settings must outlive the page. Throws CKVException.
    explicit PageFonts(XmlSettings* settings);

    HRESULT InitDlgBox(DWORD* templateId, DWORD* titleId) override;
};
