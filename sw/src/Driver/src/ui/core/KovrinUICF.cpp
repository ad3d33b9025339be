// The class factory, and the DLL's two exports.

#include "core/KovrinUICF.h"

#include "core/KovrinUI.h"
#include "core/support/Boundary.h"
#include "platform/ReturnIf.h"
#include "printschema/KovrinPTProvider.h"

#include <new>

namespace {

// An object that refuses the interface is deleted again.
template <typename Object>
HRESULT CreateAndQuery(REFIID id, void** result) noexcept
{
    return AtBoundary([&] {
        ComPtr<Object> object;
        *object.GetAddressOf() = new (std::nothrow) Object;
        // The nothrow new gives null when memory runs out, which becomes a result here.
        RETURN_IF_NULL(object, E_OUTOFMEMORY);
        return object->QueryInterface(id, result);
    });
}

} // namespace

HRESULT CKovrinUICF::CreateInstance(IUnknown* outer, REFIID id, void** object) noexcept
{
    RETURN_IF_NULL(object, E_POINTER);
    *object = nullptr;
    // Aggregation isn't supported, so an outer object is refused before anything is created.
    RETURN_IF(outer, CLASS_E_NOAGGREGATION);

    // The UI object is tried first, so a request for plain IUnknown gets that one. Only
    // E_NOINTERFACE leads on to the provider; lack of memory, for instance, is returned at once.
    const HRESULT hr = CreateAndQuery<CKovrinUI>(id, object);
    return hr == E_NOINTERFACE ? CreateAndQuery<CKovrinPTProvider>(id, object) : hr;
}

HRESULT CKovrinUICF::LockServer(BOOL lock) noexcept
{
    // Each lock needs its own unlock, or DllCanUnloadNow keeps answering S_FALSE.
    ServerLockCount += lock ? 1 : -1;
    return S_OK;
}

STDAPI DllGetClassObject(REFCLSID classId, REFIID id, void** object)
{
    RETURN_IF_NULL(object, E_POINTER);
    *object = nullptr;
    RETURN_IF(classId != CLSID_OEMUI && classId != CLSID_OEMPTPROVIDER, CLASS_E_CLASSNOTAVAILABLE);
    return CreateAndQuery<CKovrinUICF>(id, object);
}

STDAPI DllCanUnloadNow()
{
    return ServerLockCount == 0 && ObjectCount == 0 ? S_OK : S_FALSE;
}
