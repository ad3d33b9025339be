#pragma once

#include "core/sheet/DocPropPage.h"

class XmlSettings;

// Sets whether text prints in greyscale and whether images print at all. The template's third
// radio button, for images in greyscale, has no control and no setting.
class PageSavingsOptions final : public CDocPropPage {
public:
    // The settings must outlive the page. Throws CKVException or std::bad_alloc.
    explicit PageSavingsOptions(XmlSettings* settings);

    HRESULT InitDlgBox(DWORD* templateId, DWORD* titleId) override;
};
