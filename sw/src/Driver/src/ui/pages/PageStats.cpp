/*
 * Builds the statistics page, which has a single label, and names its dialog template and title.
 */
#include "pages/PageStats.h"

#include "res/resource.h"

PageStats::PageStats()
{
    Construct("PageStats",
              [&] { AddLabel(IDC_STATS_LABEL, "StatsLblNumberOfChars", IDS_STATS_LABEL); });
}

HRESULT PageStats::InitDlgBox(DWORD* templateId, DWORD* titleId)
{
    return NameResources(templateId, IDD_STATS, titleId, IDS_STATS_TITLE);
}
