#pragma once

#include "core/support/Unknown.h"

// The one class factory, for both class ids: the requested interface alone chooses between the UI
// object and the print-ticket provider.
class CKovrinUICF final : public CUnknown<IClassFactory> {
public:
    CKovrinUICF() noexcept : CUnknown(IID_IClassFactory) {}

    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID id, void** object) noexcept override;
    STDMETHODIMP LockServer(BOOL lock) noexcept override;

private:
    ~CKovrinUICF() override = default;
};
