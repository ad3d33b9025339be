#pragma once

#include "core/support/Module.h"

#include <unknwn.h>

// The IUnknown of our COM objects. An object starts with one reference and answers IUnknown and
// the one interface id given here, not the bases of that interface.
template <typename Interface>
class CUnknown : public Interface {
public:
    CUnknown(const CUnknown&) = delete;
    CUnknown& operator=(const CUnknown&) = delete;

    STDMETHODIMP QueryInterface(REFIID id, void** object) noexcept override
    {
        if (!object)
            return E_POINTER;
        if (id != IID_IUnknown && id != interfaceId) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<Interface*>(this);
        AddRef();
        return S_OK;
    }

    STDMETHODIMP_(ULONG) AddRef() noexcept override { return ++references; }

    STDMETHODIMP_(ULONG) Release() noexcept override
    {
        const LONG remaining = --references;
        if (remaining == 0)
            delete this;
        return remaining;
    }

protected:
    explicit CUnknown(REFIID interfaceId) noexcept : interfaceId(interfaceId) { ++ObjectCount; }
    virtual ~CUnknown() { --ObjectCount; }

private:
    std::atomic<LONG> references = 1;
    const IID interfaceId;
};
