#pragma once

#include "platform/PrintPlugin.h"
#include "platform/PropertySheetPage.h"

#include <utility>
#include <vector>

// The host's end of the property-sheet callback, for tests that must see or refuse each call.
struct RecordingSheet {
    // The handle of the first page; the others count up from it.
    static constexpr LONG_PTR kFirstPage = 0x100;

    RecordingSheet()
    {
        // So that recording allocates nothing.
        pages.reserve(16);
        results.reserve(16);
    }

    PROPSHEETUI_INFO Info(WORD reason = PROPSHEETUI_REASON_INIT)
    {
        PROPSHEETUI_INFO info = {};
        info.cbSize = sizeof info;
        info.Version = PROPSHEETUI_INFO_VERSION;
        info.Reason = reason;
        info.hComPropSheet = this;
        info.pfnComPropSheet = Callback;
        return info;
    }

    static LONG_PTR WINAPI Callback(HANDLE handle, UINT function, LPARAM first, LPARAM second)
    {
        auto& sheet = *static_cast<RecordingSheet*>(handle);
        if (function == CPSFUNC_SET_RESULT)
            sheet.results.emplace_back(first, second);
        if (function != CPSFUNC_ADD_PROPSHEETPAGEW || sheet.refusesPages)
            return 0;
        sheet.pages.push_back(*reinterpret_cast<PropertySheetPage*>(first));
        return kFirstPage + sheet.pages.size() - 1;
    }

    bool refusesPages = false;
    std::vector<PropertySheetPage> pages;
    std::vector<std::pair<LPARAM, LPARAM>> results;
};
