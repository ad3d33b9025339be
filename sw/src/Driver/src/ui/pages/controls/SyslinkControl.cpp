/*
 * Hands the address of a clicked link to the shell, with neither a caption resource nor a control
 * id of its own.
 */
#include "pages/controls/SyslinkControl.h"

#include <commctrl.h>
#include <shellapi.h>

SyslinkControl::SyslinkControl(std::string debugName)
    : NamedControl("SyslinkControl", std::move(debugName), "SyslinkCtrl", 0u, 0)
{
}

HRESULT SyslinkControl::OnNotify(HWND, const NMHDR* notification)
{
    // Only these two codes bring an NMLINK, so the cast below relies on this test.
    if (notification->code != NM_CLICK && notification->code != NM_RETURN) {
        LogMessage("SyslinkControl::OnNotify: unexpected code: %d", notification->code);
        return S_OK;
    }

    const wchar_t* url = reinterpret_cast<const NMLINK*>(notification)->item.szUrl;
    LogMessage("SyslinkControl::OnNotify for GPD=%s, link=%ls", gpdName, url);
    ShellExecuteW(nullptr, L"open", url, nullptr, nullptr, SW_SHOW);
    return S_OK;
}
