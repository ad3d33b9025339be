#pragma once

#include "platform/ComPtr.h"
#include "platform/Handles.h"
#include "platform/PrintPlugin.h"

using UniqueModule = UniqueResource<HMODULE, CloseWith<FreeLibrary>>;

// Finds an export of a loaded module, or throws.
void* RequireExport(HMODULE module, const char* name);

// The built kovrincf.dll, loaded for the life of this object and used through its exports alone.
class PluginModule {
public:
    PluginModule();

    HMODULE Handle() const { return module.Get(); }

    HRESULT GetClassObject(REFCLSID classId, REFIID id, void** object) const;
    HRESULT CanUnloadNow() const;

    // These throw when the plug-in refuses.
    ComPtr<IClassFactory> CreateFactory(REFCLSID classId = CLSID_OEMUI) const;
    ComPtr<IPrintOemUI2> CreateUi() const;
    ComPtr<IPrintOemPrintTicketProvider> CreateProvider() const;

private:
    UniqueModule module;
};
