/*
 * Implements what the default controls have in common. Each OnCommand passes one notification code
 * on to its handler and answers E_NOTIMPL to the rest. Strings for combo and list boxes all go
 * through AddString, whether they come from a resource or from UTF-8 text.
 */
#include "pages/controls/DefaultControls.h"

#include "core/support/Results.h"
#include "core/support/Utf8.h"
#include "platform/ReturnIf.h"

#include <algorithm>

template <UINT AddMessage>
HRESULT ChoiceControl<AddMessage>::AddString(HWND dialog, const wchar_t* text, int* position) const
{
    // The check below tests only the list box constants, so the combo box ones must have the same
    // values.
    static_assert(CB_ERR == LB_ERR && CB_ERRSPACE == LB_ERRSPACE);
    const LRESULT answer = SendToItem(dialog, AddMessage, 0, reinterpret_cast<LPARAM>(text));
    RETURN_IF(answer == LB_ERR || answer == LB_ERRSPACE, E_FAIL);
    if (position)
        *position = answer;
    return S_OK;
}

template <UINT AddMessage>
HRESULT ChoiceControl<AddMessage>::AddResourceString(HWND dialog, HINSTANCE module, UINT id) const
{
    wchar_t text[kTextCapacity];
    // LoadStringW gives 0 for a missing string. LastFailure makes sure that this is returned as a
    // failure even if no error was set.
    RETURN_IF(LoadStringW(module, id, text, kTextCapacity) <= 0, LastFailure());
    return AddString(dialog, text);
}

// The member bodies are defined here, so the two kinds of box are instantiated here for other
// source files to link to.
template class ChoiceControl<CB_ADDSTRING>;
template class ChoiceControl<LB_ADDSTRING>;

HRESULT CUICtrlDefaultBtn::OnCommand(HWND dialog, int code)
{
    return code == BN_CLICKED ? OnBnClicked(dialog) : E_NOTIMPL;
}

HRESULT CUICtrlDefaultCheck::OnCommand(HWND dialog, int code)
{
    return code == BN_CLICKED ? OnBnClicked(dialog) : E_NOTIMPL;
}

HRESULT CUICtrlDefaultCombo::OnCommand(HWND dialog, int code)
{
    return code == CBN_SELCHANGE ? OnSelChange(dialog) : E_NOTIMPL;
}

CUICtrlDefaultCombo::ItemText CUICtrlDefaultCombo::ReadItem(HWND dialog, int index) const
{
    // CB_GETLBTEXT takes no buffer size.
    ItemText item;
    // The length comes first, and WasRead decides from it whether the text is fetched at all.
    item.length = SendToItem(dialog, CB_GETLBTEXTLEN, index);
    if (item.WasRead())
        item.length = SendToItem(dialog, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(item.text));
    return item;
}

CUICtrlDefaultEditNum::CUICtrlDefaultEditNum(const char* gpdName, int editId, int minimum,
                                             int maximum, int upDownId, UINT stringId)
    : ItemControl(gpdName, editId, stringId, editId), upDownId(upDownId), minimum(minimum),
      maximum(maximum)
{
    LogMessage("EditNum constructor for GPD=%s", gpdName);
}

HRESULT CUICtrlDefaultEditNum::OnCommand(HWND dialog, int code)
{
    LogMessage("DefaultEditNum::OnCommand(%p, %d) for gpd=%s", dialog, code, gpdName);
    return code == EN_CHANGE ? OnEnChange(dialog) : E_NOTIMPL;
}

// The minimum is applied last, so it wins if the limits ever cross. With limits 0 and 128, 200
// becomes 128 and -5 becomes 0.
HRESULT CUICtrlDefaultEditNum::ClampValue(int* value)
{
    RETURN_IF_NULL(value, E_POINTER);
    *value = std::max(std::min(*value, maximum), minimum);
    return S_OK;
}

HRESULT CUICtrlDefaultEditText::OnCommand(HWND dialog, int code)
{
    return code == EN_CHANGE ? OnEnChange(dialog) : E_NOTIMPL;
}

HRESULT CUICtrlDefaultList::OnCommand(HWND dialog, int code)
{
    return code == LBN_SELCHANGE ? OnSelChange(dialog) : E_NOTIMPL;
}

HRESULT CUICtrlDefaultList::AddUtf8String(HWND dialog, const std::string& text, int* position) const
{
    // Malformed UTF-8 throws here, before anything is added to the box.
    const std::wstring wide = Utf8ToWide(text);
    const HRESULT hr = AddString(dialog, wide.c_str(), position);
    if (hr != S_OK)
        LogMessage("FontList::OnInit: failed to add string %ls, hr=%d", wide.c_str(), hr);
    return hr;
}
