/*
 * Puts a page's dialog in a hidden parent window and turns a test's clicks, keys and choices into
 * messages to its controls. The constructor creates the parent and the dialog, then attaches the
 * page and initialises its controls, since each step needs the one before. SheetProcedure records
 * the change messages that reach the parent, while Text, Items and ChosenItem read back what the
 * controls show.
 */
#include "support/LivePage.h"

#include "core/support/Module.h"
#include "core/support/Utf8.h"
#include "host/Require.h"

#include <algorithm>

namespace {

// CreateDialogW sends WM_INITDIALOG before it returns, when the page isn't attached yet. FALSE
// keeps the system from setting the focus.
INT_PTR CALLBACK AllButInit(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return message == WM_INITDIALOG ? FALSE : DocPropPageDlgProc(dialog, message, wParam, lParam);
}

} // namespace

LivePage::LivePage(CDocPropPage& page)
{
    // Hidden: without a window manager, Wine takes two seconds to withdraw a visible window.
    sheet = CreateWindowExW(0, WC_STATICW, L"", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr,
                            nullptr);
    SetWindowSubclass(sheet, SheetProcedure, 0, reinterpret_cast<DWORD_PTR>(this));

    DWORD templateId = 0;
    DWORD titleId = 0;
    RequireOk(page.InitDlgBox(&templateId, &titleId), "InitDlgBox");
    dialog = CreateDialogW(ModuleHandle, MAKEINTRESOURCEW(templateId), sheet, AllButInit);
    Require(dialog, "cannot create the page's dialog");
    ShowWindow(dialog, SW_SHOW);

    CDocPropPage::ControlMap* controls = nullptr;
    RequireOk(page.AttachToDialog(dialog), "AttachToDialog");
    RequireOk(page.GetControlMap(&controls), "GetControlMap");
    for (const auto& [id, control] : *controls)
        EXPECT_EQ(control ? control->OnInit(dialog) : S_OK, S_OK) << "OnInit of item " << id;
}

LivePage::~LivePage()
{
    DestroyWindow(sheet);
}

LRESULT CALLBACK LivePage::SheetProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR, DWORD_PTR self)
{
    if (message == PSM_CHANGED || message == PSM_UNCHANGED) {
        auto* live = reinterpret_cast<LivePage*>(self);
        EXPECT_EQ(reinterpret_cast<HWND>(wParam), live->dialog);
        live->sheetMessages.push_back(message);
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

INT_PTR LivePage::Notify(int id, UINT code)
{
    // Calls the procedure directly, so the result is its own return value; SendMessageW would give
    // the dialog's DWLP_MSGRESULT.
    NMHDR notification = {GetDlgItem(dialog, id), static_cast<UINT_PTR>(id), code};
    return DocPropPageDlgProc(dialog, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&notification));
}

void LivePage::Click(int id)
{
    Send(id, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    Send(id, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
}

void LivePage::Type(int id, const wchar_t* keys)
{
    for (; *keys; ++keys)
        Send(id, WM_CHAR, *keys);
}

void LivePage::Overtype(int id, const wchar_t* keys)
{
    // Selects the whole text, which the first character then replaces; with no keys the old text
    // stays.
    Send(id, EM_SETSEL, 0, -1);
    Type(id, keys);
}

void LivePage::Press(int id, UINT key)
{
    Send(id, WM_KEYDOWN, key);
    Send(id, WM_KEYUP, key);
}

void LivePage::Choose(int id, const char* item)
{
    const Texts items = Items(id);
    const auto found = std::ranges::find(items, item);
    Require(found != items.end(), std::string("there is no item ") + item);
    // Neither message makes the control notify its parent, so the WM_COMMAND is sent by hand.
    // LBN_SELCHANGE serves both kinds of control, as CBN_SELCHANGE has the same value, 1.
    Send(id, IsCombo(id) ? CB_SETCURSEL : LB_SETCURSEL, found - items.begin());
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

std::string LivePage::Text(int id) const
{
    wchar_t text[512] = {};
    GetDlgItemTextW(dialog, id, text, std::size(text));
    return WideToUtf8(text);
}

Texts LivePage::Items(int id) const
{
    const bool combo = IsCombo(id);
    Texts items;
    for (int index = 0; index < Send(id, combo ? CB_GETCOUNT : LB_GETCOUNT); ++index) {
        // The length leaves out the terminator, which the control writes over the one that the
        // string keeps behind its last character.
        std::wstring text(Send(id, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, index), L'\0');
        Send(id, combo ? CB_GETLBTEXT : LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
        items.push_back(WideToUtf8(text));
    }
    return items;
}

std::string LivePage::ChosenItem(int id) const
{
    // Without a selection the index is -1, which at() takes as a huge number and answers with an
    // exception.
    return Items(id).at(Send(id, IsCombo(id) ? CB_GETCURSEL : LB_GETCURSEL));
}

bool LivePage::IsCombo(int id) const
{
    wchar_t className[32] = {};
    GetClassNameW(GetDlgItem(dialog, id), className, std::size(className));
    return lstrcmpiW(className, WC_COMBOBOXW) == 0;
}
