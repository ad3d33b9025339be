#pragma once

#include "pages/controls/DefaultControls.h"

// A list box that shows the lines of the statistics database.
class StatsList final : public CUICtrlDefaultList {
public:
    using CUICtrlDefaultList::CUICtrlDefaultList;

    // Adds the lines to whatever the list box holds already.
    HRESULT OnInit(HWND dialog) override;
    HRESULT OnActivate(HWND) override { return S_OK; }
    HRESULT OnSelChange(HWND) override { return S_OK; }

    // These work on the dialog of the last OnInit. A line that is refused is only logged.
    void AddLine(const std::string& line);
    void Clear();

private:
    HWND ownDialog = nullptr;
};
