/*
 * Carries values between dialog items and the settings, which derived classes reach through
 * ReadSetting and WriteSetting. Activation reads a setting and shows it; input comes back through
 * OnBnClicked, OnEnChange or OnSelChange, is written at once and reported to the property sheet.
 * The check box and the number edit compare input with a cachedValue, and need an activation
 * before SetValue can reach a window. The combo box caches nothing and finds its item by text.
 */
#include "pages/controls/XmlControls.h"

#include "core/support/FlagText.h"
#include "core/support/KVException.h"
#include "core/support/Results.h"
#include "core/support/Utf8.h"
#include "platform/ReturnIf.h"

#include <commctrl.h>

namespace {

// The sheet is the parent of the page's dialog, and both PSM messages expect the page's window in
// wParam.
void TellSheet(HWND dialog, UINT message)
{
    SendMessageW(GetParent(dialog), message, reinterpret_cast<WPARAM>(dialog), 0);
}

void LogValueSetTooEarly(const char* gpdName)
{
    LogMessage("CUICtrlXmlCheck::SetValue gpd=%s: hDlg==NULL", gpdName);
}

} // namespace

CUICtrlXmlCheck::CUICtrlXmlCheck(XmlSettings* settings, std::string debugName, int controlId,
                                 UINT stringId)
    : SettableControl(settings, "CUICtrlXmlCheck", std::move(debugName), "XmlCheckControl",
                      controlId, stringId)
{
}

HRESULT CUICtrlXmlCheck::OnActivate(HWND dialog)
{
    // Must come before ShowState, which works on activeDialog rather than on a parameter.
    activeDialog = dialog;
    const bool checked = ReadSetting();
    LogMessage("CUICtrlXmlCheck::OnActivate, gpd=%s, value=%s", gpdName, FlagText(checked));
    RETURN_IF_FAILED(ShowState(checked));
    cachedValue = checked;
    return EnableDependentCtrls(dialog, checked);
}

HRESULT CUICtrlXmlCheck::OnBnClicked(HWND dialog)
{
    FollowDialog(dialog, "CUICtrlXmlCheck");
    // The indeterminate state of a three-state box counts as checked.
    const bool checked = IsDlgButtonChecked(dialog, itemId) != BST_UNCHECKED;
    const bool changed = checked != cachedValue;
    if (changed)
        LogMessage("XmlCheck::OnBnClicked: gpd=%s, value=%d", gpdName, checked);
    // With a box activated as checked, the first click clears it and sends PSM_CHANGED; the second
    // restores it and sends PSM_UNCHANGED. Both clicks are written, so the setting follows the box
    // either way.
    TellSheet(dialog, changed ? PSM_CHANGED : PSM_UNCHANGED);
    WriteSetting(checked);
    return EnableDependentCtrls(dialog, checked);
}

void CUICtrlXmlCheck::SetValue(bool checked)
{
    // Set before the test for a dialog, so GetValue answers with it even then. The next activation
    // replaces it with what ReadSetting returns.
    cachedValue = checked;
    if (!activeDialog) {
        LogValueSetTooEarly(gpdName);
        return;
    }

    LogMessage("CUICtrlXmlCheck::SetValue, gpd=%s, value=%s", gpdName, FlagText(checked));
    if (const HRESULT hr = ShowState(checked); FAILED(hr)) {
        LogMessage("  CheckDlgButton failed: HRESULT=%d", hr);
        return;
    }
    // CheckDlgButton raises no BN_CLICKED, so OnBnClicked does not run and the dependent controls
    // have to be updated from here.
    if (const HRESULT hr = EnableDependentCtrls(activeDialog, checked); hr != S_OK)
        LogMessage("  EnableDependentCtrls failed: HRESULT=%d", hr);
}

HRESULT CUICtrlXmlCheck::ShowState(bool checked) const
{
    const UINT state = checked ? BST_CHECKED : BST_UNCHECKED;
    return CheckDlgButton(activeDialog, itemId, state) ? S_OK : LastFailure();
}

CUICtrlXmlEditNum::CUICtrlXmlEditNum(XmlSettings* settings, std::string debugName, int editId,
                                     int minimum, int maximum, int upDownId)
    : SettableControl(settings, "CUICtrlXmlEditNum", std::move(debugName), "XmlEditNum", editId,
                      minimum, maximum, upDownId, 0u)
{
}

HRESULT CUICtrlXmlEditNum::OnActivate(HWND dialog)
{
    activeDialog = dialog;
    const int value = ReadSetting();
    LogMessage("CUICtrlXmlEditNum::OnActivate, gpd=%s, value=%d", gpdName, value);
    // Changing the text raises EN_CHANGE, so OnEnChange runs inside this call. That is how
    // cachedValue comes to hold the number, as nothing here assigns it.
    if (const HRESULT hr = ShowNumber(dialog, value); FAILED(hr)) {
        LogMessage("   Failed to set text: %d", hr);
        return hr;
    }
    MoveUpDown(dialog, value); // by itself it follows only a number within its range
    return S_OK;
}

HRESULT CUICtrlXmlEditNum::OnEnChange(HWND dialog)
{
    // UDM_SETPOS32 and ShowNumber change the edit while MoveUpDown runs. Without this guard a
    // clamped number would be stored, and MoveUpDown would be entered again.
    RETURN_IF(movingUpDown, S_OK);
    FollowDialog(dialog, "CUICtrlXmlEditNum");
    const std::optional<int> value = ReadNumber(dialog);
    // An emptied edit or a lone minus sign is no number yet; the value stored last stays in force
    // while the user types on.
    if (!value) {
        LogMessage("CUICtrlXmlEditNum::OnEnChange: failed to get position");
        return S_OK;
    }
    // Compares numbers, not text: with 7 stored, typing 07 neither writes nor tells the sheet.
    RETURN_IF(*value == cachedValue, S_OK);

    LogMessage("XmlEditNum::OnEnChange: stored=%d, iPos=%d", cachedValue, *value);
    MoveUpDown(dialog, *value);
    Store(*value);
    TellSheet(dialog, PSM_CHANGED);
    return S_OK;
}

void CUICtrlXmlEditNum::SetValue(int value)
{
    if (!activeDialog) {
        LogValueSetTooEarly(gpdName);
        cachedValue = value;
        return;
    }

    if (const HRESULT hr = ShowNumber(activeDialog, value); FAILED(hr)) {
        LogMessage("CUICtrlXmlEditNum::OnEnChange: Failed to set text: %d", hr);
        throw CKVException(hr);
    }
    // OnEnChange, run by ShowNumber, returns early for a number equal to cachedValue. This call
    // makes sure that such a value is written too.
    Store(value);
    cachedValue = value; // WriteSetting may have set this control in turn
}

std::optional<int> CUICtrlXmlEditNum::ReadNumber(HWND dialog) const
{
    BOOL isNumber = FALSE;
    const int value = GetDlgItemInt(dialog, itemId, &isNumber, TRUE);
    // Text beyond the range of an int counts as no number, like text without digits.
    return isNumber ? std::optional(value) : std::nullopt;
}

HRESULT CUICtrlXmlEditNum::ShowNumber(HWND dialog, int value) const
{
    // Room for the longest int: 11 characters and the terminator.
    wchar_t text[sizeof "-2147483648"];
    return SetDlgItemTextW(dialog, itemId, _itow(value, text, 10)) ? S_OK : LastFailure();
}

// The up-down clamps its position to its range and writes that back into the edit. That is no
// change by the user: it must not be stored, and the edit must go on showing what is.
void CUICtrlXmlEditNum::MoveUpDown(HWND dialog, int value)
{
    // Rewriting the text would move the caret while the user types, so the selection is taken
    // first and put back last.
    const LRESULT selection = SendToItem(dialog, EM_GETSEL);
    movingUpDown = true;
    SendDlgItemMessageW(dialog, upDownId, UDM_SETPOS32, 0, value);
    // With a range of 1 to 100 and 500 typed, the up-down writes 100 into the edit; the comparison
    // notices and 500 is shown again.
    if (ReadNumber(dialog) != value)
        ShowNumber(dialog, value);
    movingUpDown = false;
    SendToItem(dialog, EM_SETSEL, LOWORD(selection), HIWORD(selection));
}

void CUICtrlXmlEditNum::Store(int value)
{
    cachedValue = value;
    WriteSetting(value);
}

CUICtrlXmlCombo::CUICtrlXmlCombo(XmlSettings* settings, std::string debugName, int controlId,
                                 UINT stringId)
    : SettingControl(settings, "CUICtrlXmlCombo", std::move(debugName), "XmlComboControl",
                     controlId, stringId)
{
}

HRESULT CUICtrlXmlCombo::OnActivate(HWND dialog)
{
    LogMessage("XmlCombo::OnActivate for %s", gpdName);
    const std::string setting = ReadSetting();
    const auto match = setting.empty() ? std::nullopt : FindItem(dialog, Utf8ToWide(setting));
    if (!match) {
        LogMessage("XmlCombo::OnActivate, gpd=%s: selecting default", gpdName);
        // CB_SETCURSEL raises no CBN_SELCHANGE, so showing the first item leaves the unmatched
        // setting as it was.
        return Select(dialog, 0);
    }

    RETURN_IF_FAILED(Select(dialog, *match));
    LogMessage("XmlCombo::OnActivate: selected item %d=%s", *match, setting.c_str());
    return S_OK;
}

// Not CB_FINDSTRINGEXACT, which ignores case.
std::optional<int> CUICtrlXmlCombo::FindItem(HWND dialog, const std::wstring& wanted) const
{
    LogMessage("  searching for \"%ls\" for ID=%d", wanted.c_str(), itemId);
    const int count = SendToItem(dialog, CB_GETCOUNT);
    // CB_ERR is negative, so the loop below does not run and the search ends without a match.
    if (count == CB_ERR)
        LogMessage("XmlCombo::OnActivate: failed to get number of items of %s", gpdName);

    for (int index = 0; index < count; ++index) {
        const ItemText item = ReadItem(dialog, index);
        if (!item.WasRead()) {
            LogMessage("XmlCombo::OnActivate: GETLBTEXT returned %d, selecting default",
                       item.length);
            // One unreadable item ends the whole search, even if a later one would have matched.
            break;
        }
        if (item.text == wanted) {
            LogMessage("   match at %d", index);
            return index;
        }
    }
    return std::nullopt;
}

HRESULT CUICtrlXmlCombo::Select(HWND dialog, int index) const
{
    // Fails for an empty combo box, where even index 0 does not exist.
    RETURN_IF(SendToItem(dialog, CB_SETCURSEL, index) != CB_ERR, S_OK);
    LogMessage("XmlCombo::OnActivate: failed to select item 0, returned %d", CB_ERR);
    return E_FAIL;
}

HRESULT CUICtrlXmlCombo::OnSelChange(HWND dialog)
{
    const int index = SendToItem(dialog, CB_GETCURSEL);
    if (index == CB_ERR) {
        LogMessage("CUICtrlXmlCombo::OnSelChange: CB_GETCURSEL failed");
        return E_FAIL;
    }
    const ItemText item = ReadItem(dialog, index);
    if (!item.WasRead()) {
        LogMessage("CUICtrlXmlCombo::OnSelChange: CB_GETLBTEXT failed");
        return E_FAIL;
    }

    std::string text = WideToUtf8(item.text);
    LogMessage("XmlCombo::OnSelChange: gpd=%s, storing name: %s", gpdName, text.c_str());
    // The text is stored rather than the index, since FindItem looks for text at the next
    // activation. It is moved away here, so the log line has to come first.
    WriteSetting(std::move(text));
    TellSheet(dialog, PSM_CHANGED);
    return S_OK;
}
