#include "host/DocumentProperties.h"

#include "core/support/Utf8.h"
#include "host/PluginModule.h"

namespace {

// MinGW declares the callback without its calling convention and has no import library for this.
using SheetCallback = LONG(WINAPI*)(PROPSHEETUI_INFO*, LPARAM);
using OpenSheet = LONG(WINAPI*)(HWND, SheetCallback, LPARAM, DWORD*);

// Neither the timer nor the first call of the sheet callback can be given an argument.
thread_local IPrintOemUI2* plugin;
thread_local SheetReport* report;

LONG WINAPI ForwardToPlugin(PROPSHEETUI_INFO* info, LPARAM lParam)
{
    if (info->Reason > MAX_PROPSHEETUI_REASON_INDEX)
        return TRUE;

    // The header is the driver's business; the plug-in leaves it alone.
    if (info->Reason == PROPSHEETUI_REASON_GET_INFO_HEADER) {
        static wchar_t title[] = L"Vorlane";
        auto* header = reinterpret_cast<PROPSHEETUI_INFO_HEADER*>(lParam);
        header->pTitle = title;
        header->Flags = PSUIHDRF_PROPTITLE;
    }

    const HRESULT hr = plugin->DocumentPropertySheets(info, lParam);
    if (info->Reason == PROPSHEETUI_REASON_INIT)
        report->initResult = hr;
    return SUCCEEDED(hr) ? TRUE : -1;
}

BOOL CALLBACK InspectAndClose(HWND window, LPARAM)
{
    const HWND tabs = FindWindowExW(window, nullptr, WC_TABCONTROLW, nullptr);
    if (!tabs)
        return TRUE;

    report->tabs.clear();
    for (int index = 0; index < TabCtrl_GetItemCount(tabs); ++index) {
        wchar_t title[64] = {};
        TCITEMW item = {};
        item.mask = TCIF_TEXT;
        item.pszText = title;
        item.cchTextMax = std::size(title);
        TabCtrl_GetItem(tabs, index, &item);
        report->tabs.push_back(WideToUtf8(title));
    }

    report->pageWindows = 0;
    for (HWND page = nullptr; (page = FindWindowExW(window, page, WC_DIALOG, nullptr));)
        ++report->pageWindows;

    PostMessageW(window, WM_COMMAND, IDOK, 0);
    return FALSE;
}

// Runs in the sheet's own message loop.
void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
{
    EnumThreadWindows(GetCurrentThreadId(), InspectAndClose, 0);
}

} // namespace

SheetReport ShowDocumentProperties(IPrintOemUI2* ui)
{
    static const UniqueModule commonUi(LoadLibraryW(L"compstui.dll"));
    const auto openSheet =
        reinterpret_cast<OpenSheet>(RequireExport(commonUi.Get(), "CommonPropertySheetUIW"));

    SheetReport result;
    plugin = ui;
    report = &result;
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, OnTimer);
    DWORD sheetResult = 0;
    openSheet(nullptr, ForwardToPlugin, 0, &sheetResult);
    KillTimer(nullptr, timer);
    report = nullptr;
    return result;
}
