/*
 * Gives dialog items their captions and supplies the answers a control falls back on when it
 * handles no message itself. Both OnInit versions end in SetCaption, one with a string resource
 * and the other with text held by the object.
 */
#include "pages/controls/UIControl.h"

#include "core/support/Module.h"
#include "platform/ReturnIf.h"

CUIControl::CUIControl(const char* gpdName, UINT stringId, int controlId)
    : gpdName(gpdName), controlId(controlId), stringId(stringId)
{
    // A NamedControl logs a provisional name here, because its own is put in place only after this
    // base is built.
    LogMessage("CUIControl(%s, %d, %d) constructed", gpdName, stringId, controlId);
}

HRESULT CUIControl::SetUIProperties(IUnknown* hostInterface)
{
    RETURN_IF_NULL(hostInterface, E_POINTER);
    Hold(driverUi, hostInterface);
    return S_OK;
}

HRESULT CUIControl::OnInit(HWND dialog)
{
    if (stringId == 0) {
        LogMessage("CUIControl::OnInit  for gpd=%s: idString is NULL", gpdName);
        return S_OK;
    }

    LogMessage("CUIControl::OnInit for gpd=%s: retrieving ID %d", gpdName, stringId);
    wchar_t caption[kTextCapacity];
    // A missing resource yields 0 and fails; a longer one is cut to 255 characters and the
    // terminator.
    RETURN_IF(LoadStringW(ModuleHandle, stringId, caption, kTextCapacity) <= 0, E_FAIL);
    return SetCaption(dialog, caption, "          setting to '%ls', result=%d");
}

HRESULT CUIControl::OnCommand(HWND, int)
{
    return S_OK;
}

HRESULT CUIControl::OnNotify(HWND, const NMHDR*)
{
    return S_OK;
}

HRESULT CUIControl::SetCaption(HWND dialog, const wchar_t* text, const char* logFormat) const
{
    const LRESULT answer =
        SendDlgItemMessageW(dialog, controlId, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    LogMessage(logFormat, text, answer);
    return answer == TRUE ? S_OK : E_FAIL;
}

HRESULT CUIStaticControl::OnInit(HWND dialog)
{
    if (ownText.empty())
        return CUIControl::OnInit(dialog);
    LogMessage("CUIStaticControl::OnInit for gpd=%s, setting string", gpdName);
    return SetCaption(dialog, ownText.c_str(), "          set to '%ls', result=%d");
}
