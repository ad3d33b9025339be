#pragma once

#include "core/sheet/DocPropPage.h"

// The statistics page. Only its label has a control: the list stays empty and the buttons idle.
class PageStats final : public CDocPropPage {
public:
    // Throws CKVException.
    PageStats();

    HRESULT InitDlgBox(DWORD* templateId, DWORD* titleId) override;
};
