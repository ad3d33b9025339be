/*
 * Loads the plug-in from the program's own folder and looks up its COM exports by name at each
 * call. CreateUi and CreateProvider ask CreateFactory, which asks GetClassObject. The interfaces
 * they return run code inside the DLL, so callers must release them before the PluginModule goes.
 */
#include "host/PluginModule.h"

#include "host/Files.h"
#include "host/Require.h"

void* RequireExport(HMODULE module, const char* name)
{
    const FARPROC function = GetProcAddress(module, name);
    Require(function, std::string("there is no export ") + name);
    return reinterpret_cast<void*>(function);
}

// With the full path, the loader does not search other folders for a DLL of this name.
PluginModule::PluginModule() : module(LoadLibraryW((BuildFolder() / L"kovrincf.dll").c_str()))
{
    Require(!!module, "kovrincf.dll does not load");
}

// Hands back the plug-in's answer unchecked, so that a caller can also test a refusal.
HRESULT PluginModule::GetClassObject(REFCLSID classId, REFIID id, void** object) const
{
    void* function = RequireExport(Handle(), "DllGetClassObject");
    return reinterpret_cast<LPFNGETCLASSOBJECT>(function)(classId, id, object);
}

HRESULT PluginModule::CanUnloadNow() const
{
    return reinterpret_cast<LPFNCANUNLOADNOW>(RequireExport(Handle(), "DllCanUnloadNow"))();
}

ComPtr<IClassFactory> PluginModule::CreateFactory(REFCLSID classId) const
{
    ComPtr<IClassFactory> factory;
    // RequireOk takes S_OK alone; another success code throws too.
    RequireOk(GetClassObject(classId, IID_IClassFactory, &factory), "DllGetClassObject");
    return factory;
}

ComPtr<IPrintOemUI2> PluginModule::CreateUi() const
{
    ComPtr<IPrintOemUI2> ui;
    RequireOk(CreateFactory()->CreateInstance(nullptr, IID_IPrintOemUI2, &ui),
              "creating the UI object");
    return ui;
}

ComPtr<IPrintOemPrintTicketProvider> PluginModule::CreateProvider() const
{
    ComPtr<IPrintOemPrintTicketProvider> provider;
    RequireOk(CreateFactory(CLSID_OEMPTPROVIDER)
                  ->CreateInstance(nullptr, IID_IPrintOemPrintTicketProvider, &provider),
              "creating the print-ticket provider");
    return provider;
}
