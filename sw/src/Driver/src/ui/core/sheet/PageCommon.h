#pragma once

#include "core/sheet/DocPropPage.h"

// The one page that we add to the sheet. It is empty.
class PageCommon final : public CDocPropPage {
public:
    // Throws CKVException.
    PageCommon();

    HRESULT InitDlgBox(DWORD* templateId, DWORD* titleId) override;
};
