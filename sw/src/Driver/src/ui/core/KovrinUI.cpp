/*
 * Answers the print system's calls to the plug-in: questions about its identity, work on the
 * private DEVMODE block, and the messages of the document-properties sheet. DEVMODE calls go
 * through FillDevmode to a CUIProperties view of the host's memory. Sheet messages go through
 * AnswerSheet, where INIT leads to InitSheet and so to the pages. PublishDriverInterface has to
 * succeed before that INIT, since each page is handed driverUi and refuses a null one. The methods
 * are noexcept, so work that may throw runs inside AtBoundary.
 */
#include "core/KovrinUI.h"

#include "core/devmode/UIProperties.h"
#include "core/sheet/PageCommon.h"
#include "core/sheet/SettingsLauncher.h"
#include "core/support/Boundary.h"
#include "core/support/Log.h"
#include "pages/stores/XmlSettings.h"
#include "platform/ReturnIf.h"

namespace {

// Some of the host's callers look at the last error rather than at the result.
HRESULT FailWithLastError(DWORD error)
{
    SetLastError(error);
    // ERROR_INSUFFICIENT_BUFFER, which is 122, becomes 0x8007007A.
    return HRESULT_FROM_WIN32(error);
}

// Expects one of the three modes that DevMode lets through: default, convert or merge.
HRESULT FillDevmode(DWORD mode, const OEMDMPARAM& param)
{
    auto* outputBlock = static_cast<OEMPrivateDevmode*>(param.pOEMDMOut);
    RETURN_IF_NULL(outputBlock, E_POINTER);
    // Defaults need no input block, so this mode returns before pOEMDMIn is tested.
    RETURN_IF(mode == OEMDM_DEFAULT, CUIProperties(outputBlock).SetDefaults());

    RETURN_IF_NULL(param.pOEMDMIn, E_POINTER);
    const CUIProperties input(static_cast<OEMPrivateDevmode*>(param.pOEMDMIn));
    CUIProperties output(outputBlock);
    // Convert knows the input by the signature that the output block already carries, so the
    // host's header there must be intact at this point.
    RETURN_IF_FAILED(output.Convert(&input));
    // Only a merge has its values checked. A plain conversion hands over out-of-range fields as
    // they came.
    return mode == OEMDM_MERGE ? output.Validate() : S_OK;
}

} // namespace

CKovrinUI::CKovrinUI() noexcept : CUnknown(IID_IPrintOemUI2) {}

// The pages go first, since their controls point to the settings, and last to first.
CKovrinUI::~CKovrinUI()
{
    // Left to the member destructors, settings would go before pages, because it is declared after
    // them.
    while (!pages.empty())
        pages.pop_back();
}

void CKovrinUI::AddPropertyPage(std::unique_ptr<CDocPropPage> page)
{
    pages.push_back(std::move(page));
}

HRESULT CKovrinUI::GetInfo(DWORD mode, void* buffer, DWORD size, DWORD* needed) noexcept
{
    const bool known = mode == OEMGI_GETSIGNATURE || mode == OEMGI_GETVERSION ||
                       mode == OEMGI_GETREQUESTEDHELPERINTERFACES;
    // A null `needed` or an unknown mode fails before anything is written.
    RETURN_IF(!needed || !known, FailWithLastError(ERROR_INVALID_PARAMETER));
    *needed = sizeof(DWORD);
    // The size is already in *needed, so a caller can ask with an empty buffer first and come back
    // with four bytes.
    RETURN_IF(size < sizeof(DWORD) || !buffer, FailWithLastError(ERROR_INSUFFICIENT_BUFFER));

    // The plug-in requests no helper interfaces, hence a size of 0 and no data.
    if (mode == OEMGI_GETREQUESTEDHELPERINTERFACES) {
        *needed = 0;
        return E_NOTIMPL;
    }
    *static_cast<DWORD*>(buffer) = mode == OEMGI_GETSIGNATURE ? kPluginSignature : kPluginVersion;
    return S_OK;
}

HRESULT CKovrinUI::DevMode(DWORD mode, OEMDMPARAM* param) noexcept
{
    RETURN_IF_NULL(param, E_POINTER);
    switch (mode) {
    case OEMDM_SIZE:
        // The host learns here how much room our block needs: 108 bytes, as PrivateDevmode.h
        // asserts.
        param->cbBufSize = sizeof(OEMPrivateDevmode);
        return S_OK;
    case OEMDM_DEFAULT:
    case OEMDM_CONVERT:
    case OEMDM_MERGE:
        // Building a CUIProperties fills a map and may throw, which must not leave this noexcept
        // method.
        return AtBoundary([&] { return FillDevmode(mode, *param); });
    default:
        return E_INVALIDARG;
    }
}

HRESULT CKovrinUI::PublishDriverInterface(IUnknown* published) noexcept
{
    // The first interface obtained is kept for good; further offers get E_FAIL.
    RETURN_IF(driverUi, E_FAIL);
    RETURN_IF_NULL(published, E_POINTER);
    return QueryInto(driverUi, published, IID_IPrintOemDriverUI);
}

HRESULT CKovrinUI::CommonUIProp(DWORD mode, OEMCUIPPARAM* param) noexcept
{
    return AtBoundary([&] {
        LogMessage("CKovrinUI::CommonUIProp(%d, %p)", mode, param);
        RETURN_IF(mode == OEMCUIP_PRNPROP, E_NOTIMPL);
        if (mode != OEMCUIP_DOCPROP) {
            LogMessage("CKovrinUI::CommonUIProp(%d, %p) called", mode, param);
            return E_INVALIDARG;
        }
        RETURN_IF_NULL(param, E_POINTER);
        LogMessage("CKovrinUI::CommonUIProp(_DOCPROP, ...): name=%ls",
                   param->pPrinterName ? param->pPrinterName : L"NULL");
        // Success without touching param: the plug-in adds no option items of its own.
        return S_OK;
    });
}

HRESULT CKovrinUI::HideStandardUI(DWORD mode) noexcept
{
    return AtBoundary([&] {
        // S_OK hides the standard pages, so only the document pages go and the printer pages stay.
        const bool hide = mode == OEMCUIP_DOCPROP;
        LogMessage("CKovrinUI::HideStandardUI(%d) returning %s", mode, hide ? "S_OK" : "NOTIMPL");
        return hide ? S_OK : E_NOTIMPL;
    });
}

HRESULT CKovrinUI::DocumentEvent(HANDLE, HDC, INT escape, ULONG, void*, ULONG, void*,
                                 INT* result) noexcept
{
    RETURN_IF_NULL(result, E_POINTER);
    const bool supported = escape == DOCUMENTEVENT_CREATEDCPRE ||
                           escape == DOCUMENTEVENT_CREATEDCPOST ||
                           escape == DOCUMENTEVENT_RESETDCPRE;
    *result = supported ? DOCUMENTEVENT_SUCCESS : DOCUMENTEVENT_UNSUPPORTED;
    return S_OK;
}

HRESULT CKovrinUI::DocumentPropertySheets(PROPSHEETUI_INFO* info, LPARAM lParam) noexcept
{
    // The structure's layout depends on its version, so no other field is read until that matches.
    RETURN_IF(!info || info->Version != PROPSHEETUI_INFO_VERSION,
              FailWithLastError(ERROR_INVALID_PARAMETER));
    return AtBoundary([&] { return AnswerSheet(*info, lParam); });
}

HRESULT CKovrinUI::AnswerSheet(PROPSHEETUI_INFO& info, LPARAM lParam)
{
    LogMessage("CKovrinUI::DocumentPropertySheets(%p,%d), reason=%d", &info, lParam, info.Reason);
    switch (info.Reason) {
    case PROPSHEETUI_REASON_INIT:
        return InitSheet(info);
    case PROPSHEETUI_REASON_GET_INFO_HEADER:
        info.Result = TRUE;
        return S_OK;
    case PROPSHEETUI_REASON_DESTROY:
        LogMessage("CKovrinUI::DocumentPropertySheets: destroy done");
        info.Result = TRUE;
        return S_OK;
    case PROPSHEETUI_REASON_SET_RESULT:
        LogMessage("CKovrinUI::DocumentPropertySheets(..., %d), reason=SET_RESULT, calling save",
                   lParam);
        // lParam points to a SETRESULT_INFO for this reason only. The result is passed on, such as
        // the CPSUI_OK from CDocPropPage::Apply, and nothing is stored.
        RETURN_IF_NULL(lParam, E_POINTER);
        info.Result = reinterpret_cast<const SETRESULT_INFO*>(lParam)->Result;
        return S_OK;
    case PROPSHEETUI_REASON_GET_ICON:
        info.Result = 0;
        return S_OK;
    default:
        return E_FAIL;
    }
}

HRESULT CKovrinUI::InitSheet(PROPSHEETUI_INFO& info)
{
    LaunchSettingsManager();
    HRESULT hr = CreatePropertyPages();
    RETURN_IF_FAILED(hr);

    // Pages from AddPropertyPage and from earlier INITs are still in the list and are added again.
    // The first failure ends the loop, though pages before it are already in the sheet.
    for (size_t index = 0; index < pages.size(); ++index) {
        CDocPropPage* page = pages[index].get();
        RETURN_IF_NULL(page, E_FAIL);
        // This must come before PropPageInit, which answers E_PENDING without the driver
        // interface.
        RETURN_IF_FAILED(page->SetUIProperties(driverUi.Get()));
        RETURN_IF_FAILED(hr = page->PropPageInit(&info));
        LogMessage("  iter incremented: iter=%p",
                   index + 1 < pages.size() ? pages[index + 1].get() : nullptr);
    }
    return hr;
}

HRESULT CKovrinUI::CreatePropertyPages()
{
    LogMessage("CKovrinUI::CreatePropertyPages");
    // bad_alloc is caught ahead of std::exception, its base; the other way round, lack of memory
    // would be reported as E_FAIL.
    try {
        LogMessage("  before PageCommon constructor");
        auto page = std::make_unique<PageCommon>();
        LogMessage("  PageCommon constructed");
        AddPropertyPage(std::move(page));
        // `page` is empty after the move, so the pointer is read from the list.
        LogMessage("PageCommon added: %p", pages.back().get());
        return S_OK;
    } catch (const CKVException& error) {
        LogMessage("  KV Exception: %d", error.Result());
        return error.Result();
    } catch (const std::bad_alloc& error) {
        LogMessage("  bad_alloc: %s", error.what());
        return E_OUTOFMEMORY;
    } catch (const std::exception& error) {
        LogMessage("  another exception: %s", error.what());
        return E_FAIL;
    }
}
