#pragma once

// The controls of the Fonts page. Only the list talks to the settings object: it gives the other
// three the selected font's values to show, and they hand every change back to it.

#include "pages/controls/XmlControls.h"
#include "pages/stores/XmlSettings.h"

class FontList;

template <typename Base>
class FontField : public Base {
public:
    using Base::Base;

    void SetFontList(FontList* list) { fontList = list; }

protected:
    FontList* fontList = nullptr;
};

class DisableCheck final : public FontField<CUICtrlXmlCheck> {
public:
    using FontField::FontField;

    bool ReadSetting() override { return GetValue(); }
    void WriteSetting(bool checked) override;
};

class FontSizeMin final : public FontField<CUICtrlXmlEditNum> {
public:
    using FontField::FontField;

    int ReadSetting() override { return GetValue(); }
    void WriteSetting(int value) override;
};

class FontSizeMax final : public FontField<CUICtrlXmlEditNum> {
public:
    using FontField::FontField;

    int ReadSetting() override { return GetValue(); }
    void WriteSetting(int value) override;
};

class FontList final : public CUICtrlDefaultList {
public:
    // The range of the arrows, in points.
    static constexpr int kSmallestSize = 0;
    static constexpr int kLargestSize = 128;

    // `listId` must be lower than the ids of the three controls, so that the list is activated
    // first and they have something to show.
    FontList(XmlSettings* settings, DisableCheck* disableBox, FontSizeMin* minEdit,
             FontSizeMax* maxEdit, int listId);

    HRESULT OnInit(HWND dialog) override;

    // Selects the first item, whatever was selected before.
    HRESULT OnActivate(HWND dialog) override;
    HRESULT OnSelChange(HWND dialog) override;

    // `index` is a position in the settings' list of names, not in the list box, which sorts.
    void OnFontChange(int index);

    // These store nothing while no font is selected. A bound that crosses the other drags it along.
    void SetCurrentMin(int value);
    void SetCurrentMax(int value);
    void SetCurrentEnable(bool enable);

private:
    int FontAt(HWND dialog, int position) const;
    bool StoreCurrentEntry();

    XmlSettings* const settings;
    DisableCheck* const disableBox;
    FontSizeMin* const minEdit;
    FontSizeMax* const maxEdit;
    std::optional<std::string> currentName;
    FontEntry currentEntry;
    std::optional<int> currentIndex;
};
