/*
 * Shows the statistics lines in a list box, filled when the dialog starts.
 */
#include "pages/StatsList.h"

#include "pages/stores/Statistics.h"

HRESULT StatsList::OnInit(HWND dialog)
{
    // Must be set before the loop, since AddLine sends to this window.
    ownDialog = dialog;
    CUIControl::OnInit(dialog);
    LogMessage("StatsList::OnInit started");
    for (const std::string& line : GetStatisticsLines())
        AddLine(line);
    return S_OK;
}

void StatsList::AddLine(const std::string& line)
{
    AddUtf8String(ownDialog, line);
}

void StatsList::Clear()
{
    SendToItem(ownDialog, LB_RESETCONTENT);
}
