#pragma once

// Controls that show one value of the settings object when their page comes to the front, store
// every change in it at once, and tell the property sheet. They never save the file.

#include "pages/controls/DefaultControls.h"

#include <optional>

class XmlSettings;

template <typename Base>
class SettingControl : public NamedControl<Base> {
protected:
    template <typename... Arguments>
    explicit SettingControl(XmlSettings* settings, Arguments... arguments)
        : NamedControl<Base>(std::move(arguments)...), settings(settings)
    {
    }

    XmlSettings* const settings;
};

// A control that can also be set from code, for which it remembers the dialog that shows it.
template <typename Base>
class SettableControl : public SettingControl<Base> {
public:
    HRESULT OnInit(HWND dialog) override
    {
        activeDialog = nullptr; // of an earlier sheet
        return Base::OnInit(dialog);
    }

protected:
    using SettingControl<Base>::SettingControl;

    // Only an activation gives a control its first dialog.
    void FollowDialog(HWND given, const char* className)
    {
        if (activeDialog && activeDialog != given) {
            LogMessage("%s::OnBnClicked: hDlg is different! %p!=%p", className, given,
                       activeDialog);
            activeDialog = given;
        }
    }

    HWND activeDialog = nullptr;
};

class CUICtrlXmlCheck : public SettableControl<CUICtrlDefaultCheck> {
public:
    CUICtrlXmlCheck(XmlSettings* settings, std::string debugName, int controlId, UINT stringId);

    HRESULT OnActivate(HWND dialog) override;
    HRESULT OnBnClicked(HWND dialog) override;

    virtual bool ReadSetting() = 0;
    virtual void WriteSetting(bool checked) = 0;

    // Shows the state without storing it or telling the sheet.
    void SetValue(bool checked);

    // The state at activation or from SetValue. Clicks don't change it: it is what they are
    // compared with to choose between PSM_CHANGED and PSM_UNCHANGED.
    bool GetValue() const { return cachedValue; }

private:
    HRESULT ShowState(bool checked) const;

    bool cachedValue = false;
};

// A typed number is stored as it is; the range bounds only the arrows.
class CUICtrlXmlEditNum : public SettableControl<CUICtrlDefaultEditNum> {
public:
    CUICtrlXmlEditNum(XmlSettings* settings, std::string debugName, int editId, int minimum,
                      int maximum, int upDownId);

    HRESULT OnActivate(HWND dialog) override;
    HRESULT OnEnChange(HWND dialog) override;

    virtual int ReadSetting() = 0;
    virtual void WriteSetting(int value) = 0;

    // Before a window's first activation this only remembers the value. After it, it shows the
    // value, which re-enters OnEnChange, and stores it. Throws CKVException.
    void SetValue(int value);

    // The value stored last.
    int GetValue() const { return cachedValue; }

private:
    std::optional<int> ReadNumber(HWND dialog) const;
    HRESULT ShowNumber(HWND dialog, int value) const;
    void MoveUpDown(HWND dialog, int value);
    void Store(int value);

    int cachedValue = 0;
    bool movingUpDown = false;
};

// Selects the item that equals a UTF-8 setting, or else the first one.
class CUICtrlXmlCombo : public SettingControl<CUICtrlDefaultCombo> {
public:
    CUICtrlXmlCombo(XmlSettings* settings, std::string debugName, int controlId, UINT stringId);

    HRESULT OnActivate(HWND dialog) override;
    HRESULT OnSelChange(HWND dialog) override;

    virtual std::string ReadSetting() = 0;
    virtual void WriteSetting(std::string text) = 0;

private:
    std::optional<int> FindItem(HWND dialog, const std::wstring& wanted) const;
    HRESULT Select(HWND dialog, int index) const;
};
