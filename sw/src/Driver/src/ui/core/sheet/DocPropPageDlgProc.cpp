// The tie between a page and its dialog window.

#include "core/sheet/DocPropPage.h"
#include "platform/ReturnIf.h"

namespace {

// The window property that points to the page.
constexpr ATOM kPageAtom = 1000;

// Null when the lookup fails as well as when the window has no page, so callers need to test just
// the pointer. A message that comes before WM_INITDIALOG has attached the page finds none.
CDocPropPage* PageOf(HWND dialog)
{
    CDocPropPage* page = nullptr;
    GetPageFromDialog(dialog, &page);
    return page;
}

INT_PTR OnInitDialog(HWND dialog, const PROPSHEETPAGEW* record)
{
    // For a property-sheet page, the lParam of WM_INITDIALOG points to the page's PROPSHEETPAGEW,
    // whose own lParam carries the page.
    auto* page = record ? reinterpret_cast<CDocPropPage*>(record->lParam) : nullptr;
    // Attach first: messages sent while SendInit destroys the window look the page up through the
    // property.
    if (page && SUCCEEDED(page->AttachToDialog(dialog)))
        page->SendInit(dialog);
    return TRUE;
}

INT_PTR OnCommand(HWND dialog, WPARAM wParam)
{
    // One comparison below serves combo boxes and list boxes, which holds only while the two codes
    // are equal.
    static_assert(CBN_SELCHANGE == LBN_SELCHANGE);
    const WORD code = HIWORD(wParam);
    if (code != BN_CLICKED && code != CBN_SELCHANGE && code != EN_CHANGE)
        return TRUE;

    if (CDocPropPage* page = PageOf(dialog))
        page->SendCommand(dialog, wParam);
    return FALSE;
}

INT_PTR OnNotify(HWND dialog, const NMHDR* notification)
{
    if (!notification)
        return FALSE;

    const UINT code = notification->code;
    if (CDocPropPage* page = PageOf(dialog)) {
        if (code == PSN_SETACTIVE)
            page->SendSetActive(dialog);
        else if (code == PSN_APPLY)
            page->Apply(dialog);
        else if (code == NM_CLICK || code == NM_RETURN || code == UDN_DELTAPOS)
            page->SendNotify(dialog, notification);
    }
    // TRUE for PSN_APPLY even without a page; other codes give FALSE, handled or not.
    return code == PSN_APPLY;
}

} // namespace

HRESULT CDocPropPage::AttachToDialog(HWND dialog) noexcept
{
    // An integer atom serves as the property's name and needs no registration. The window holds a
    // bare pointer, so the page must outlive it.
    return SetPropW(dialog, MAKEINTATOM(kPageAtom), this) ? S_OK : E_FAIL;
}

HRESULT GetPageFromDialog(HWND dialog, CDocPropPage** page) noexcept
{
    RETURN_IF_NULL(dialog, E_HANDLE);
    RETURN_IF_NULL(page, E_POINTER);
    *page = static_cast<CDocPropPage*>(GetPropW(dialog, MAKEINTATOM(kPageAtom)));
    return S_OK;
}

HRESULT DetachFromDialog(HWND dialog) noexcept
{
    RETURN_IF_NULL(dialog, E_HANDLE);
    RemovePropW(dialog, MAKEINTATOM(kPageAtom));
    return S_OK;
}

INT_PTR CALLBACK DocPropPageDlgProc(HWND dialog, UINT message, WPARAM wParam,
                                    LPARAM lParam) noexcept
{
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog(dialog, reinterpret_cast<const PROPSHEETPAGEW*>(lParam));
    case WM_COMMAND:
        return OnCommand(dialog, wParam);
    case WM_NOTIFY:
        return OnNotify(dialog, reinterpret_cast<const NMHDR*>(lParam));
    // The last message a window receives, and so the last chance to remove the property.
    case WM_NCDESTROY:
        DetachFromDialog(dialog);
        return FALSE;
    default:
        return FALSE;
    }
}
