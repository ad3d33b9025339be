/*
 * Supplies the template and title of a page without controls; the constructor just logs, under the
 * guard of Construct.
 */
#include "core/sheet/PageCommon.h"

#include "res/resource.h"

PageCommon::PageCommon()
{
    Construct("PageCommon", [] { LogMessage("PageCommon constructor"); });
}

HRESULT PageCommon::InitDlgBox(DWORD* templateId, DWORD* titleId)
{
    const HRESULT hr = NameResources(templateId, IDD_COMMON, titleId, IDS_COMMON_TITLE);
    LogMessage(SUCCEEDED(hr) ? "PageCommon::InitDlgBox" : "PageCommon::InitDlgBox, ppsz* was null");
    return hr;
}
