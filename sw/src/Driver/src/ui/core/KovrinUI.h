#pragma once

#include "core/support/Unknown.h"
#include "platform/ComPtr.h"
#include "platform/PrintPlugin.h"

#include <memory>
#include <vector>

class CDocPropPage;
class XmlSettings;

// The user-interface plug-in. It serves the private DEVMODE block, and puts the settings program
// in the place of the driver's document-properties pages.
class CKovrinUI final : public CUnknown<IPrintOemUI2> {
public:
    CKovrinUI() noexcept;

    // The page stays until this object is destroyed, and joins every later sheet.
    void AddPropertyPage(std::unique_ptr<CDocPropPage> page);

    STDMETHODIMP GetInfo(DWORD mode, void* buffer, DWORD size, DWORD* needed) noexcept override;
    STDMETHODIMP DevMode(DWORD mode, OEMDMPARAM* param) noexcept override;
    STDMETHODIMP PublishDriverInterface(IUnknown* published) noexcept override;
    STDMETHODIMP CommonUIProp(DWORD mode, OEMCUIPPARAM* param) noexcept override;

    // Every INIT starts the settings program once more, and adds one more page.
    STDMETHODIMP DocumentPropertySheets(PROPSHEETUI_INFO* info, LPARAM lParam) noexcept override;

    STDMETHODIMP HideStandardUI(DWORD mode) noexcept override;
    STDMETHODIMP DocumentEvent(HANDLE printer, HDC dc, INT escape, ULONG inputSize, void* input,
                               ULONG outputSize, void* output, INT* result) noexcept override;

    // Left to the driver.
    // clang-format off
    STDMETHODIMP DevicePropertySheets(PROPSHEETUI_INFO*, LPARAM)
        noexcept override { return E_NOTIMPL; }
    STDMETHODIMP DevQueryPrintEx(void*, void*, DEVMODEW*, void*)
        noexcept override { return E_NOTIMPL; }
    STDMETHODIMP DeviceCapabilities(void*, HANDLE, wchar_t*, WORD, void*, DEVMODEW*, void*, DWORD,
                                    DWORD*)
        noexcept override { return E_NOTIMPL; }
    STDMETHODIMP UpgradePrinter(DWORD, BYTE*)
        noexcept override { return E_NOTIMPL; }
    STDMETHODIMP PrinterEvent(wchar_t*, INT, DWORD, LPARAM)
        noexcept override { return E_NOTIMPL; }
    STDMETHODIMP DriverEvent(DWORD, DWORD, BYTE*, LPARAM)
        noexcept override { return E_NOTIMPL; }
    STDMETHODIMP QueryColorProfile(HANDLE, void*, DEVMODEW*, void*, ULONG, void*, ULONG*, FLONG*)
        noexcept override { return E_NOTIMPL; }
    STDMETHODIMP FontInstallerDlgProc(HWND, UINT, WPARAM, LPARAM)
        noexcept override { return E_NOTIMPL; }
    STDMETHODIMP UpdateExternalFonts(HANDLE, HANDLE, wchar_t*)
        noexcept override { return E_NOTIMPL; }
    STDMETHODIMP QueryJobAttributes(HANDLE, DEVMODEW*, DWORD, BYTE*)
        noexcept override { return E_NOTIMPL; }
    // clang-format on

private:
    ~CKovrinUI() override;

    HRESULT AnswerSheet(PROPSHEETUI_INFO& info, LPARAM lParam);
    HRESULT InitSheet(PROPSHEETUI_INFO& info);
    HRESULT CreatePropertyPages();

    ComPtr<IPrintOemDriverUI> driverUi;
    std::vector<std::unique_ptr<CDocPropPage>> pages;
    std::unique_ptr<XmlSettings> settings; // stays null: no page that we show has settings
};
