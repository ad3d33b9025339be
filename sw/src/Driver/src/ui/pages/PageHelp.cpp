/*
 * Builds the Help page from three links, each with a label of its own, and names its dialog
 * template and title. The links get only an id and a name here.
 */
#include "pages/PageHelp.h"

#include "pages/controls/SyslinkControl.h"
#include "res/resource.h"

PageHelp::PageHelp()
{
    Construct("PageHelp", [&] {
        Add<SyslinkControl>(IDC_FAQ_LINK, "HelpLink1");
        Add<SyslinkControl>(IDC_MANUAL_LINK, "HelpLink2");
        Add<SyslinkControl>(IDC_UPDATES_LINK, "HelpLink3");
        AddLabel(IDC_FAQ_LABEL, "HelpLblFaq", IDS_FAQ);
        AddLabel(IDC_MANUAL_LABEL, "HelpLblManual", IDS_MANUAL);
        AddLabel(IDC_UPDATES_LABEL, "HelpLblUpdates", IDS_UPDATES);
    });
}

HRESULT PageHelp::InitDlgBox(DWORD* templateId, DWORD* titleId)
{
    return NameResources(templateId, IDD_HELP, titleId, IDS_HELP_TITLE);
}
