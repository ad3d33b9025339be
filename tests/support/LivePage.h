#pragma once

#include "core/sheet/DocPropPage.h"
#include "support/Profile.h"
#include "support/TestDialog.h"

// A page on the test dialog, to which a test adds the controls that it needs.
class TestPage : public CDocPropPage {
public:
    using CDocPropPage::Add;

    HRESULT InitDlgBox(DWORD* templateId, DWORD* titleId) override
    {
        return NameResources(templateId, IDD_TEST, titleId, 42);
    }
};

// Gives a page a real window that lives on, which the product never does: it initialises the
// controls itself, hands every later message to the product's dialog procedure, and stands in for
// the property sheet as the window's parent.
class LivePage {
public:
    explicit LivePage(CDocPropPage& page);
    LivePage(const LivePage&) = delete;
    ~LivePage();

    HWND Dialog() const { return dialog; }
    HWND Sheet() const { return sheet; }

    // The PSM_ messages that the sheet has got since the last call.
    std::vector<UINT> TakeSheetMessages() { return std::exchange(sheetMessages, {}); }

    // What the sheet does.
    void Activate() { Notify(0, PSN_SETACTIVE); }
    INT_PTR Notify(int id, UINT code);

    // What a user does.
    void Click(int id);
    void Type(int id, const wchar_t* keys);
    void Overtype(int id, const wchar_t* keys);
    void Press(int id, UINT key);
    void Choose(int id, const char* item);

    // What a user sees.
    std::string Text(int id) const;
    bool IsChecked(int id) const { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
    Texts Items(int id) const;
    std::string ChosenItem(int id) const;

    LRESULT Send(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return SendDlgItemMessageW(dialog, id, message, wParam, lParam);
    }

private:
    static LRESULT CALLBACK SheetProcedure(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR self);
    bool IsCombo(int id) const;

    HWND sheet;
    HWND dialog;
    std::vector<UINT> sheetMessages;
};
