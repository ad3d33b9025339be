#pragma once

// Controls for the general settings. PageCommon creates none of them, and its template has no
// items for them.

#include "pages/controls/XmlControls.h"

#include <map>

// Offers "None" and the installed printers for the preselected printer.
class PrinterCombo final : public CUICtrlXmlCombo {
public:
    // The printer called exactly `excludedName` is not offered.
    PrinterCombo(XmlSettings* settings, int controlId, UINT stringId, std::wstring excludedName);

    HRESULT OnInit(HWND dialog) override;
    std::string ReadSetting() override;
    void WriteSetting(std::string text) override;

private:
    HRESULT OfferPrinter(HWND dialog, DWORD index, const wchar_t* name) const;

    const std::wstring excludedName;
};

// Shows the names of languages and stores their codes. The combo box must not sort its items.
// An unknown code reads as an empty name, and an unknown name is stored as an empty code.
class CUICtrlLanguageCombo final : public CUICtrlXmlCombo {
public:
    CUICtrlLanguageCombo(XmlSettings* settings, int controlId, UINT stringId);

    HRESULT OnInit(HWND dialog) override;
    std::string ReadSetting() override;
    void WriteSetting(std::string text) override;

private:
    std::map<std::string, std::string> codeOfName;
    std::map<std::string, std::string> nameOfCode;
};

class ShowMessagesCheck final : public CUICtrlXmlCheck {
public:
    ShowMessagesCheck(XmlSettings* settings, int controlId, UINT stringId);

    bool ReadSetting() override;
    void WriteSetting(bool checked) override;
};

class ShowSavingsOptionsCheck final : public CUICtrlXmlCheck {
public:
    ShowSavingsOptionsCheck(XmlSettings* settings, int controlId, UINT stringId);

    bool ReadSetting() override;
    void WriteSetting(bool checked) override;
};
