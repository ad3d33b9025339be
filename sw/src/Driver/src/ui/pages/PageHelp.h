#pragma once

#include "core/sheet/DocPropPage.h"

// Three links to the product's web site. The addresses are in the dialog template.
class PageHelp final : public CDocPropPage {
public:
    // Throws CKVException.
    PageHelp();

    HRESULT InitDlgBox(DWORD* templateId, DWORD* titleId) override;
};
