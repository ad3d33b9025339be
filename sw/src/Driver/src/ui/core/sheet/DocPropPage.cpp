/*
 * Keeps the controls of one property page by dialog item id, adds the page to the host's sheet and
 * passes window events on to the controls. SetUIProperties comes first, then PropPageInit, which
 * hands the driver interface to the controls, asks InitDlgBox for the template and title, and
 * registers the page. It also stores the callback and the two handles that Apply uses later to
 * report its result. The event methods are noexcept and do their work inside AtBoundary.
 */
#include "core/sheet/DocPropPage.h"

#include "core/support/Boundary.h"
#include "core/support/Module.h"
#include "platform/PropertySheetPage.h"
#include "platform/ReturnIf.h"

CDocPropPage::~CDocPropPage()
{
    DeleteControls();
}

HRESULT CDocPropPage::AddUIControl(int id, std::unique_ptr<CUIControl>&& control)
{
    if (!control) {
        LogMessage("CDocPropPage::AddUIControl(%d, %p) failed: pUiControl was NULL", id, nullptr);
        return E_POINTER;
    }

    try {
        // Making the entry may throw, and does so before the move, so on failure the caller still
        // owns the control. An id already in use has its old control destroyed and replaced.
        auto& entry = controls[id];
        entry = std::move(control);
        return S_OK;
    } catch (const std::exception& error) {
        LogMessage("CDocPropPage::AddUIControl(%d, %p) failed: %s", id, control.get(),
                   error.what());
        return E_FAIL;
    }
}

void CDocPropPage::AddLabel(int id, const char* gpdName, UINT stringId)
{
    Add<CUIStaticControl>(id, gpdName, stringId, id);
}

HRESULT CDocPropPage::DeleteControls() noexcept
{
    // The ids stay in the map with null controls, which is why the other methods test each
    // pointer.
    for (auto& [id, control] : controls)
        control.reset();
    return S_OK;
}

HRESULT CDocPropPage::NameResources(DWORD* templateId, DWORD dialog, DWORD* titleId,
                                    DWORD title) noexcept
{
    RETURN_IF(!templateId || !titleId, E_POINTER);
    *templateId = dialog;
    *titleId = title;
    return S_OK;
}

HRESULT CDocPropPage::SetUIProperties(IUnknown* hostInterface)
{
    RETURN_IF_NULL(hostInterface, E_POINTER);
    Hold(driverUi, hostInterface);
    return S_OK;
}

HRESULT CDocPropPage::PassUIPropertiesToControls()
{
    // Without the driver interface the page can't be set up, so PropPageInit fails here before it
    // touches the sheet.
    RETURN_IF_NULL(driverUi, E_PENDING);
    return Catching<std::exception>([&] {
        for (const auto& [id, control] : controls) {
            RETURN_IF_NULL(control, E_POINTER);
            // The first failure ends the loop; controls before it already have the interface.
            RETURN_IF_FAILED(control->SetUIProperties(driverUi.Get()));
        }
        return S_OK;
    });
}

HRESULT CDocPropPage::PropPageInit(PROPSHEETUI_INFO* info)
{
    RETURN_IF_NULL(info, E_POINTER);
    RETURN_IF_FAILED(PassUIPropertiesToControls());
    DWORD templateId = 0;
    DWORD titleId = 0;
    RETURN_IF_FAILED(InitDlgBox(&templateId, &titleId));
    RETURN_IF_NULL(info->pfnComPropSheet, E_POINTER);

    PropertySheetPage page = {};
    page.dwSize = sizeof page;
    // Makes the sheet use pszTitle instead of the caption in the dialog template.
    page.dwFlags = PSP_USETITLE;
    page.hInstance = ModuleHandle;
    page.pszTemplate = MAKEINTRESOURCEW(templateId);
    page.pszTitle = MAKEINTRESOURCEW(titleId);
    page.pfnDlgProc = DocPropPageDlgProc;
    // The dialog procedure gets this raw pointer, so the page object must outlive its dialog.
    page.lParam = reinterpret_cast<LPARAM>(this);
    // The answer is the handle of the new page. A 0 makes SetPageHandle below fail with E_HANDLE.
    info->Result = info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_ADD_PROPSHEETPAGEW,
                                         reinterpret_cast<LPARAM>(&page), 0);

    RETURN_IF_FAILED(SetPropSheetCallback(info->pfnComPropSheet));
    RETURN_IF_FAILED(SetPageHandle(reinterpret_cast<HANDLE>(info->Result)));
    return SetPropSheetHandle(info->hComPropSheet);
}

HRESULT CDocPropPage::SendInit(HWND dialog) noexcept
{
    // Guarded apart, so that the window goes even when the row can't be made.
    AtBoundary([] { LogMessage("DocPropPage::SendInit"); });
    // The controls' OnInit runs after this, with the handle of a window that is already gone.
    DestroyWindow(dialog);

    return AtBoundary([&] {
        HRESULT hr = S_OK;
        for (const auto& [id, control] : controls) {
            // A null control doesn't stop the loop, but a failing one does. The last control
            // visited decides the result: null followed by a success gives S_OK, and null at the
            // end gives E_POINTER.
            hr = control ? control->OnInit(dialog) : E_POINTER;
            if (control && FAILED(hr))
                break;
        }
        return hr;
    });
}

HRESULT CDocPropPage::SendSetActive(HWND dialog) noexcept
{
    return AtBoundary([&] {
        HRESULT hr = S_OK;
        for (const auto& [id, control] : controls) {
            // Follows the same rule as SendInit: a missing control is logged and passed over, a
            // failing one ends the loop.
            hr = control ? control->OnActivate(dialog) : E_POINTER;
            if (!control) {
                LogMessage("CDocPropPage::SendSetActive: ptr-check failed one control is NULL.");
            } else if (FAILED(hr)) {
                LogMessage("CDocPropPage::SendSetActive: onActivate  Failed: hr=%d, key=%d", hr,
                           id);
                break;
            }
        }
        return hr;
    });
}

HRESULT CDocPropPage::SendCommand(HWND dialog, WPARAM wParam) noexcept
{
    return AtBoundary([&] {
        LogMessage("CDocPropPage::SendCommand(ptr, %d) invoked", wParam);
        // The low word is the item id and the high word the notification code. An id not seen
        // before gets an empty entry, which later loops meet as a null control.
        const auto& control = controls[LOWORD(wParam)];
        if (!control) {
            LogMessage("   control not found");
            return E_POINTER;
        }
        return control->OnCommand(dialog, HIWORD(wParam));
    });
}

HRESULT CDocPropPage::SendNotify(HWND dialog, const NMHDR* notification) noexcept
{
    return AtBoundary([&] {
        const auto& control = controls[notification->idFrom];
        return control ? control->OnNotify(dialog, notification) : E_POINTER;
    });
}

// There is nothing to save: the controls store every change at once.
void CDocPropPage::Apply(HWND dialog) noexcept
{
    // The callback is null until PropPageInit has registered the page, and there is nobody to
    // report to.
    if (!sheetCallback)
        return;

    // The answer is the previous value, so 0 alone doesn't mean failure.
    SetLastError(ERROR_SUCCESS);
    if (!SetWindowLongW(dialog, DWL_MSGRESULT, PSNRET_NOERROR) && GetLastError() != ERROR_SUCCESS)
        return;

    // Clears the page's changed mark before the host hears of the result.
    PropSheet_UnChanged(GetParent(dialog), dialog);
    sheetCallback(sheetHandle, CPSFUNC_SET_RESULT, reinterpret_cast<LPARAM>(pageHandle), CPSUI_OK);
}

HRESULT CDocPropPage::GetPropSheetCallback(PFNCOMPROPSHEET* callback) const noexcept
{
    RETURN_IF_NULL(callback, E_POINTER);
    *callback = sheetCallback;
    return S_OK;
}

HRESULT CDocPropPage::GetControlMap(ControlMap** map) noexcept
{
    RETURN_IF_NULL(map, E_POINTER);
    *map = &controls;
    return S_OK;
}

HRESULT CDocPropPage::SetPropSheetCallback(PFNCOMPROPSHEET callback) noexcept
{
    RETURN_IF_NULL(callback, E_POINTER);
    sheetCallback = callback;
    return S_OK;
}

HRESULT CDocPropPage::SetPropSheetHandle(HANDLE handle) noexcept
{
    // A null handle is refused and the stored one kept, as in the other two setters.
    RETURN_IF_NULL(handle, E_HANDLE);
    sheetHandle = handle;
    return S_OK;
}

HRESULT CDocPropPage::SetPageHandle(HANDLE handle) noexcept
{
    RETURN_IF_NULL(handle, E_HANDLE);
    pageHandle = handle;
    return S_OK;
}
