#pragma once

#include "core/support/Log.h"
#include "platform/ComPtr.h"

#include <string>
#include <utility>

// The room, with the terminator, for a caption or a combo-box item.
inline constexpr int kTextCapacity = 256;

// Drives one item of a page's dialog. The page owns it and forwards the dialog's messages to it.
class CUIControl {
public:
    // `gpdName` names the control in the log and must outlive it. `stringId` is the caption that
    // OnInit gives the item `controlId`, or 0 for none.
    CUIControl(const char* gpdName, UINT stringId, int controlId);
    CUIControl(const CUIControl&) = delete;
    CUIControl& operator=(const CUIControl&) = delete;
    virtual ~CUIControl() = default;

    // Keeps a reference on the host's driver-UI interface.
    virtual HRESULT SetUIProperties(IUnknown* hostInterface);

    // Each time the page comes to the front.
    virtual HRESULT OnActivate(HWND dialog) = 0;

    virtual HRESULT OnInit(HWND dialog);
    virtual HRESULT OnCommand(HWND dialog, int code);
    virtual HRESULT OnNotify(HWND dialog, const NMHDR* notification);

protected:
    // `logFormat` takes the text and the answer to WM_SETTEXT.
    HRESULT SetCaption(HWND dialog, const wchar_t* text, const char* logFormat) const;

    const char* gpdName;

private:
    ComPtr<IUnknown> driverUi;
    int controlId;
    UINT stringId;
};

// A label.
class CUIStaticControl : public CUIControl {
public:
    using CUIControl::CUIControl;

    HRESULT OnActivate(HWND) override { return S_OK; }
    HRESULT OnInit(HWND dialog) override;

protected:
    // When not empty, shown instead of the string resource.
    std::wstring ownText;
};

// A control that owns the name under which it logs, once its base has been constructed.
template <typename Base>
class NamedControl : public Base {
protected:
    template <typename... BaseArguments>
    NamedControl(const char* className, std::string name, BaseArguments... baseArguments)
        : Base(baseArguments...), debugName(std::move(name))
    {
        this->gpdName = debugName.c_str();
        LogMessage("%s constructor: debugName=%s", className, this->gpdName);
    }

private:
    const std::string debugName;
};
