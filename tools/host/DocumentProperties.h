#pragma once

#include "platform/PrintPlugin.h"

#include <string>
#include <vector>

// What a user would have seen of the document-properties sheet.
struct SheetReport {
    HRESULT initResult = E_PENDING;
    std::vector<std::string> tabs;
    int pageWindows = 0;
};

// Opens the plug-in's document properties through the real CommonPropertySheetUIW, looks at the
// sheet and closes it again.
SheetReport ShowDocumentProperties(IPrintOemUI2* ui);
