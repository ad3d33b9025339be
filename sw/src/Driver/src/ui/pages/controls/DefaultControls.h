#pragma once

// One base class for each kind of Windows control. Each hands the one WM_COMMAND code that matters
// for its kind to a handler of the derived class, and answers E_NOTIMPL to every other code.

#include "pages/controls/UIControl.h"

// A control that works on the dialog item `itemId`, which need not be the one with its caption.
class ItemControl : public CUIControl {
public:
    ItemControl(const char* gpdName, int itemId, UINT stringId, int controlId)
        : CUIControl(gpdName, stringId, controlId), itemId(itemId)
    {
    }

protected:
    LRESULT SendToItem(HWND dialog, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return SendDlgItemMessageW(dialog, itemId, message, wParam, lParam);
    }

    const int itemId;
};

// What a combo box and a list box have in common.
template <UINT AddMessage>
class ChoiceControl : public ItemControl {
public:
    using ItemControl::ItemControl;

    // `position` receives the place of the new item, which a sorting box chooses itself.
    HRESULT AddString(HWND dialog, const wchar_t* text, int* position = nullptr) const;
    HRESULT AddResourceString(HWND dialog, HINSTANCE module, UINT id) const;
};

class CUICtrlDefaultBtn : public ItemControl {
public:
    using ItemControl::ItemControl;

    HRESULT OnActivate(HWND) override { return S_OK; }
    HRESULT OnCommand(HWND dialog, int code) override;

    virtual HRESULT OnBnClicked(HWND dialog) = 0;
};

// A check box or a radio button.
class CUICtrlDefaultCheck : public ItemControl {
public:
    CUICtrlDefaultCheck(const char* gpdName, int controlId, UINT stringId)
        : ItemControl(gpdName, controlId, stringId, controlId)
    {
    }

    HRESULT OnCommand(HWND dialog, int code) override;

    virtual HRESULT OnBnClicked(HWND dialog) = 0;
    virtual HRESULT EnableDependentCtrls(HWND, BOOL /*checked*/) { return S_OK; }
};

class CUICtrlDefaultCombo : public ChoiceControl<CB_ADDSTRING> {
public:
    CUICtrlDefaultCombo(const char* gpdName, int controlId, UINT stringId)
        : ChoiceControl(gpdName, controlId, stringId, controlId)
    {
    }

    HRESULT OnCommand(HWND dialog, int code) override;

    virtual HRESULT OnSelChange(HWND dialog) = 0;
    virtual HRESULT EnableDependentCtrls(HWND, LONG /*selection*/) { return S_OK; }

protected:
    struct ItemText {
        LRESULT length = CB_ERR;
        wchar_t text[kTextCapacity] = {};

        // False when there is no such item or it is too long; only `length` is known then.
        bool WasRead() const { return length >= 0 && length < kTextCapacity; }
    };

    ItemText ReadItem(HWND dialog, int index) const;
};

// A number edit with an up-down buddy.
class CUICtrlDefaultEditNum : public ItemControl {
public:
    CUICtrlDefaultEditNum(const char* gpdName, int editId, int minimum, int maximum, int upDownId,
                          UINT stringId);

    HRESULT OnCommand(HWND dialog, int code) override;

    // Where the minimum lies above the maximum, the minimum wins.
    virtual HRESULT ClampValue(int* value);
    virtual HRESULT OnEnChange(HWND dialog) = 0;

protected:
    const int upDownId;

private:
    const int minimum;
    const int maximum;
};

class CUICtrlDefaultEditText : public ItemControl {
public:
    // `tag` is kept for derived classes, to mean what they like.
    CUICtrlDefaultEditText(const char* gpdName, int tag, int itemId, UINT stringId, int controlId)
        : ItemControl(gpdName, itemId, stringId, controlId), tag(tag)
    {
    }

    HRESULT OnCommand(HWND dialog, int code) override;

    virtual HRESULT OnEnChange(HWND dialog) = 0;

protected:
    const int tag;
};

class CUICtrlDefaultList : public ChoiceControl<LB_ADDSTRING> {
public:
    using ChoiceControl::ChoiceControl;

    HRESULT OnCommand(HWND dialog, int code) override;

    virtual HRESULT EnableDependentCtrls(HWND, LONG /*selection*/) { return S_OK; }
    virtual HRESULT OnSelChange(HWND dialog) = 0;

protected:
    // AddString for a UTF-8 text of any length, with a log row when the list box refuses it.
    HRESULT AddUtf8String(HWND dialog, const std::string& text, int* position = nullptr) const;
};
