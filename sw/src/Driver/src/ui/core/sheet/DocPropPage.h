#pragma once

#include "core/support/KVException.h"
#include "pages/controls/UIControl.h"
#include "platform/PrintPlugin.h"

#include <map>
#include <memory>
#include <new>

// A page of the document-properties sheet. It owns its controls, adds itself to the host's sheet
// and hands the messages of its dialog to the controls. It belongs to the UI object, not to its
// window, and outlives the sheet.
class CDocPropPage {
public:
    // By dialog-item id. A message from an item without a control leaves a null entry behind.
    using ControlMap = std::map<int, std::unique_ptr<CUIControl>>;

    CDocPropPage(const CDocPropPage&) = delete;
    CDocPropPage& operator=(const CDocPropPage&) = delete;
    virtual ~CDocPropPage();

    // Names the page's dialog template and its title string.
    virtual HRESULT InitDlgBox(DWORD* templateId, DWORD* titleId) = 0;

    // Adds the page to the host's sheet. E_PENDING before SetUIProperties.
    virtual HRESULT PropPageInit(PROPSHEETUI_INFO* info);

    // Keeps a reference on the host's driver-UI interface, which PropPageInit hands on.
    virtual HRESULT SetUIProperties(IUnknown* hostInterface);

    // Moves from `control` only on success.
    HRESULT AddUIControl(int id, std::unique_ptr<CUIControl>&& control);
    HRESULT DeleteControls() noexcept;
    HRESULT PassUIPropertiesToControls();

    // For the dialog procedure.
    HRESULT AttachToDialog(HWND dialog) noexcept;
    HRESULT SendCommand(HWND dialog, WPARAM wParam) noexcept;
    HRESULT SendNotify(HWND dialog, const NMHDR* notification) noexcept;
    HRESULT SendSetActive(HWND dialog) noexcept;
    void Apply(HWND dialog) noexcept;

    // Destroys the window before it is ever seen: the user's interface is the settings program.
    HRESULT SendInit(HWND dialog) noexcept;

    HRESULT GetPropSheetCallback(PFNCOMPROPSHEET* callback) const noexcept;
    HANDLE GetPropSheetHandle() const noexcept { return sheetHandle; }
    HANDLE GetPageHandle() const noexcept { return pageHandle; }
    HRESULT GetControlMap(ControlMap** map) noexcept;
    HRESULT SetPropSheetCallback(PFNCOMPROPSHEET callback) noexcept;
    HRESULT SetPropSheetHandle(HANDLE handle) noexcept;
    HRESULT SetPageHandle(HANDLE handle) noexcept;

protected:
    CDocPropPage() = default;

    // Creates a control and registers it under `id`. Throws CKVException or std::bad_alloc.
    template <typename Control, typename... Arguments>
    Control* Add(int id, Arguments... arguments)
    {
        auto owner = std::make_unique<Control>(arguments...);
        Control* control = owner.get();
        ThrowIfFailed(AddUIControl(id, std::move(owner)));
        return control;
    }

    void AddLabel(int id, const char* gpdName, UINT stringId);

    // Runs the body of a page's constructor. A failure, running out of memory included, is logged
    // and leaves as CKVException.
    template <typename Body>
    void Construct(const char* pageName, Body body)
    {
        HRESULT hr = S_OK;
        try {
            body();
        } catch (const std::bad_alloc& error) {
            LogMessage("%s constructor: bad_alloc encountered: %s", pageName, error.what());
            hr = E_OUTOFMEMORY;
        } catch (const CKVException& error) {
            hr = error.Result();
        }
        if (FAILED(hr)) {
            LogMessage("%s constructor failed, hr=%d, destroying UI", pageName, hr);
            throw CKVException(hr); // our destructor deletes the controls made so far
        }
    }

    // InitDlgBox for a page with this template and this title.
    static HRESULT NameResources(DWORD* templateId, DWORD dialog, DWORD* titleId,
                                 DWORD title) noexcept;

private:
    ComPtr<IUnknown> driverUi;
    ControlMap controls;
    HANDLE pageHandle = nullptr;
    HANDLE sheetHandle = nullptr;
    PFNCOMPROPSHEET sheetCallback = nullptr;
};

// Gives S_OK and a null page for a window that has none.
HRESULT GetPageFromDialog(HWND dialog, CDocPropPage** page) noexcept;
HRESULT DetachFromDialog(HWND dialog) noexcept;

// The dialog procedure of every page.
INT_PTR CALLBACK DocPropPageDlgProc(HWND dialog, UINT message, WPARAM wParam,
                                    LPARAM lParam) noexcept;
