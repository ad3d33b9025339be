#pragma once

#include <windows.h>

#include <commctrl.h>

// The current PROPSHEETPAGEW. MinGW's lacks the last field, and hosts copy dwSize bytes.
struct PropertySheetPage : PROPSHEETPAGEW {
    HBITMAP hbmHeader;
};
static_assert(sizeof(PropertySheetPage) == 56);
