/*
 * Keeps the font list, the disable box and the two size edits in step with the font settings.
 * Selecting a font makes OnFontChange load its entry and set the three fields. A change in a field
 * goes through its WriteSetting to one of the SetCurrent methods, which updates currentEntry and
 * stores it whole under currentName. The box shows the opposite of the stored enable flag.
 */
#include "pages/FontControls.h"

#include "core/support/FlagText.h"
#include "platform/ReturnIf.h"
#include "res/resource.h"

#include <commctrl.h>

void DisableCheck::WriteSetting(bool checked)
{
    fontList->SetCurrentEnable(!checked);
}

void FontSizeMin::WriteSetting(int value)
{
    fontList->SetCurrentMin(value);
}

void FontSizeMax::WriteSetting(int value)
{
    fontList->SetCurrentMax(value);
}

FontList::FontList(XmlSettings* settings, DisableCheck* disableBox, FontSizeMin* minEdit,
                   FontSizeMax* maxEdit, int listId)
    : CUICtrlDefaultList("XmlFontList", listId, 0, listId), settings(settings),
      disableBox(disableBox), minEdit(minEdit), maxEdit(maxEdit)
{
    // The fields' WriteSetting goes through this pointer, which is null until it is set here.
    disableBox->SetFontList(this);
    minEdit->SetFontList(this);
    maxEdit->SetFontList(this);
}

HRESULT FontList::OnInit(HWND dialog)
{
    // The page joins every later sheet, and each new window starts with no font selected.
    currentName.reset();
    currentIndex.reset();

    CUIControl::OnInit(dialog);
    LogMessage("FontList::OnInit started");
    // UDM_SETRANGE wants the maximum in the low word and the minimum in the high word, hence the
    // largest size first.
    for (const int upDown : {IDC_FONT_MIN_UPDOWN, IDC_FONT_MAX_UPDOWN})
        SendDlgItemMessageW(dialog, upDown, UDM_SETRANGE, 0,
                            MAKELPARAM(kLargestSize, kSmallestSize));

    const std::vector<std::string>& names = settings->GetFontNames();
    for (size_t index = 0; index < names.size(); ++index) {
        int position = 0;
        RETURN_UNLESS_OK(AddUtf8String(dialog, names[index], &position));
        // Sorting moves items, so each one carries its index in `names`. With the names "B" and
        // "A", item 0 shows "A" and carries 1.
        SendToItem(dialog, LB_SETITEMDATA, position, index);
    }
    return S_OK;
}

HRESULT FontList::OnActivate(HWND dialog)
{
    // Fails on an empty list too. A selection made by message sends no LBN_SELCHANGE, so
    // OnFontChange has to be called below.
    if (SendToItem(dialog, LB_SETCURSEL, 0) == LB_ERR) {
        LogMessage("FontList::OnActivate: LB_SETCURSEL failed");
        return E_FAIL;
    }
    LogMessage("FontList::OnActivate: calling OnFontChange(0)");
    OnFontChange(FontAt(dialog, 0));
    return S_OK;
}

HRESULT FontList::OnSelChange(HWND dialog)
{
    RETURN_IF_NULL(dialog, E_FAIL);
    const int position = SendToItem(dialog, LB_GETCURSEL);
    if (position == LB_ERR) {
        LogMessage("FontList::OnSelChange: GETCURSEL failed with hr=");
        return E_FAIL;
    }
    // An empty currentIndex differs from every index, so the first selection always counts as a
    // change.
    if (const int index = FontAt(dialog, position); index != currentIndex)
        OnFontChange(index);
    return S_OK;
}

int FontList::FontAt(HWND dialog, int position) const
{
    return SendToItem(dialog, LB_GETITEMDATA, position);
}

void FontList::OnFontChange(int index)
{
    const std::vector<std::string>& names = settings->GetFontNames();
    // The cast makes a negative index, such as an LB_ERR from FontAt, huge, so one test covers
    // both ends.
    if (static_cast<size_t>(index) >= names.size()) {
        LogMessage("FontList::OnFontChange(%d): larger than list of fonts", index);
        return;
    }

    // Name and entry must change before the fields are set. The fields write back through
    // StoreCurrentEntry, which would otherwise store the new values under the previous font.
    currentName = names[index];
    currentEntry = settings->GetFontSettings(*currentName);
    LogMessage("FontList::OnFontChange(%d): setting %s to %s, %d ,%d", index, currentName->c_str(),
               FlagText(!currentEntry.enable), currentEntry.max, currentEntry.min);
    disableBox->SetValue(!currentEntry.enable);
    minEdit->SetValue(currentEntry.min);
    maxEdit->SetValue(currentEntry.max); // which the line above may just have raised
    currentIndex = index;
}

// The dragged edit comes back to the opposite operation with an equal bound, which ends the drag.
void FontList::SetCurrentMin(int value)
{
    currentEntry.min = value;
    // With bounds 10 and 20, a minimum of 30 is stored first, then maxEdit is set to 30 and
    // SetCurrentMax stores 30 and 30.
    if (StoreCurrentEntry() && currentEntry.max < value) {
        LogMessage("FontList::SetCurrentMin: updating max-size");
        maxEdit->SetValue(value);
    }
}

void FontList::SetCurrentMax(int value)
{
    currentEntry.max = value;
    if (StoreCurrentEntry() && currentEntry.min > value) {
        LogMessage("FontList::SetCurrentMax: updating min-size");
        minEdit->SetValue(value);
    }
}

void FontList::SetCurrentEnable(bool enable)
{
    currentEntry.enable = enable;
    StoreCurrentEntry();
}

bool FontList::StoreCurrentEntry()
{
    // Without a selected font the result is false, which also keeps one bound from dragging the
    // other.
    if (currentName)
        settings->SetFontSettings(*currentName, currentEntry);
    return currentName.has_value();
}
