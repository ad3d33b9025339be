/*
 * Fills the combo boxes for the general settings and carries the values of all four controls to
 * and from XmlSettings. Each combo box loads its list in OnInit, and ReadSetting and WriteSetting
 * then exchange the text of one entry. For languages, OnInit also builds the two maps between
 * names and codes, so it must run before a setting is read or written; until then each lookup
 * gives an empty string.
 */
#include "core/sheet/CommonControls.h"

#include "core/support/Module.h"
#include "core/support/Utf8.h"
#include "pages/stores/XmlSettings.h"
#include "platform/Handles.h"
#include "platform/ReturnIf.h"
#include "res/resource.h"

#include <winspool.h>

#include <cstdlib>

namespace {

// The position in this table is also the position in the combo box, which OnInit relies on to
// match names with codes.
constexpr struct {
    UINT nameId;
    const char* code;
} kLanguages[] = {
    {IDS_ENGLISH, "en"}, {IDS_GERMAN, "de"}, {IDS_SPANISH, "es"},    {IDS_FRENCH, "fr"},
    {IDS_ITALIAN, "it"}, {IDS_DUTCH, "nl"},  {IDS_PORTUGUESE, "pt"}, {IDS_TURKISH, "tr"},
};

// `bytes` is the size of the buffer going in, and the size needed coming out.
bool ListPrinters(PRINTER_INFO_2W* printers, DWORD& bytes, DWORD& count)
{
    // Level 2 is what makes the system fill in PRINTER_INFO_2W records.
    return EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 2,
                         reinterpret_cast<BYTE*>(printers), bytes, &bytes, &count);
}

} // namespace

PrinterCombo::PrinterCombo(XmlSettings* settings, int controlId, UINT stringId,
                           std::wstring excludedName)
    : CUICtrlXmlCombo(settings, "PrinterCombo", controlId, stringId),
      excludedName(std::move(excludedName))
{
}

HRESULT PrinterCombo::OnInit(HWND dialog)
{
    LogMessage("PrinterCombo: onInit");
    // The entry for no printer comes first. Its result also starts the loop below, so no printer
    // is added unless this gave S_OK.
    HRESULT hr = AddResourceString(dialog, ModuleHandle, IDS_NO_PRINTER);

    DWORD bytes = 0;
    DWORD count = 0;
    // With no buffer this call can only report the size needed, so its result is ignored.
    ListPrinters(nullptr, bytes, count);
    if (bytes == 0) {
        LogMessage("PrinterCombo: no printers listed");
        return S_OK;
    }

    // The size is in bytes, not records, because the strings that the records point to lie in the
    // same buffer. They are valid only until it is freed at the end of this method.
    const UniqueResource<PRINTER_INFO_2W*, CloseWith<std::free>> printers(
        static_cast<PRINTER_INFO_2W*>(std::malloc(bytes)));
    if (!printers) {
        LogMessage("PrinterCombo: malloc failed");
        return E_OUTOFMEMORY;
    }
    // Fails too when the list has outgrown the buffer since the first call.
    if (!ListPrinters(printers.Get(), bytes, count)) {
        LogMessage("PrinterCombo: failed to obtain list");
        return E_FAIL;
    }

    LogMessage("PrinterCombo: number of installed printers on this pc = %i", count);
    for (DWORD index = 0; index < count && hr == S_OK; ++index)
        hr = OfferPrinter(dialog, index, printers.Get()[index].pPrinterName);
    LogMessage("   printers added for %p, returning %d", this, hr);
    return hr;
}

HRESULT PrinterCombo::OfferPrinter(HWND dialog, DWORD index, const wchar_t* name) const
{
    // The match is exact, including case. A skipped printer counts as success, so that the loop in
    // OnInit goes on.
    RETURN_IF(name == excludedName, S_OK);
    LogMessage("   Printer %i=%ls", index, name);
    const HRESULT hr = AddString(dialog, name);
    if (FAILED(hr))
        LogMessage("   ERROR: Failed to add Printer %ls", name);
    return hr;
}

std::string PrinterCombo::ReadSetting()
{
    return settings->GetPrinterDefaultSelection();
}

void PrinterCombo::WriteSetting(std::string text)
{
    settings->SetPrinterDefaultSelection(std::move(text));
}

CUICtrlLanguageCombo::CUICtrlLanguageCombo(XmlSettings* settings, int controlId, UINT stringId)
    : CUICtrlXmlCombo(settings, "LanguageCombo", controlId, stringId)
{
}

HRESULT CUICtrlLanguageCombo::OnInit(HWND dialog)
{
    CUIControl::OnInit(dialog);
    LogMessage("LanguageCombo OnInit");
    // All names go in before any is read back, so that index and table position agree.
    for (const auto& language : kLanguages)
        RETURN_IF_FAILED(AddResourceString(dialog, ModuleHandle, language.nameId));
    LogMessage("    strings created for %p", this);

    for (int index = 0; index < std::ssize(kLanguages); ++index) {
        // Reading the text back from the box makes the map keys equal to what it shows.
        const ItemText item = ReadItem(dialog, index);
        if (!item.WasRead()) {
            LogMessage("CUICtrlLanguageCombo::OnInit: failed to obtain displayed string for item "
                       "%d: returned length was %d",
                       index, item.length);
            // The language stays in the list but is missing from both maps.
            continue;
        }
        const std::string name = WideToUtf8(item.text);
        // try_emplace keeps the first entry, so if two names were equal, the earlier code would
        // win.
        codeOfName.try_emplace(name, kLanguages[index].code);
        nameOfCode.try_emplace(kLanguages[index].code, name);
    }
    return S_OK;
}

std::string CUICtrlLanguageCombo::ReadSetting()
{
    // The lookup adds an empty name for a code it doesn't know, so it changes the map.
    return nameOfCode[settings->GetLocalization()];
}

void CUICtrlLanguageCombo::WriteSetting(std::string text)
{
    settings->SetLocalization(codeOfName[std::move(text)]);
}

ShowMessagesCheck::ShowMessagesCheck(XmlSettings* settings, int controlId, UINT stringId)
    : CUICtrlXmlCheck(settings, "ShowMessagesCheck", controlId, stringId)
{
}

bool ShowMessagesCheck::ReadSetting()
{
    return settings->GetShowMessages();
}

void ShowMessagesCheck::WriteSetting(bool checked)
{
    settings->SetShowMessages(checked);
}

ShowSavingsOptionsCheck::ShowSavingsOptionsCheck(XmlSettings* settings, int controlId,
                                                 UINT stringId)
    : CUICtrlXmlCheck(settings, "ShowSavingsOptionsCheck", controlId, stringId)
{
}

bool ShowSavingsOptionsCheck::ReadSetting()
{
    return settings->GetShowSavingsOptions();
}

void ShowSavingsOptionsCheck::WriteSetting(bool checked)
{
    settings->SetShowSavingsOptions(checked);
}
