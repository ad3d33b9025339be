#pragma once

#include "pages/controls/UIControl.h"

// A SysLink that opens, through the shell, the address in the markup of its dialog template.
class SyslinkControl final : public NamedControl<CUIControl> {
public:
    explicit SyslinkControl(std::string debugName);

    HRESULT OnActivate(HWND) override { return S_OK; }
    HRESULT OnInit(HWND) override { return S_OK; }
    HRESULT OnNotify(HWND dialog, const NMHDR* notification) override;
};
