#pragma once

#include <windows.h>

#include <unknwn.h>

#include <atomic>

// An object that the print system publishes to the plug-in, which only holds it. It lives on the
// stack and counts what the plug-in does with it.
class HostObject final : public IUnknown {
public:
    explicit HostObject(REFIID offered) : offered(offered) {}

    STDMETHODIMP QueryInterface(REFIID id, void** object) override
    {
        ++queries;
        *object = id == IID_IUnknown || id == offered ? this : nullptr;
        if (!*object)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }

    STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
    STDMETHODIMP_(ULONG) Release() override { return --references; }

    int References() const { return references; }
    int Queries() const { return queries; }

private:
    const IID offered;
    std::atomic<int> references = 0;
    std::atomic<int> queries = 0;
};
