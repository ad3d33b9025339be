#pragma once

#include "core/support/KVException.h"

#include <type_traits>

// Runs `work` and turns one kind of exception into an HRESULT: a CKVException into its own, any
// other kind into E_FAIL. Exceptions of other kinds pass.
template <typename Exception, typename Work>
HRESULT Catching(Work&& work)
{
    try {
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            return S_OK;
        } else {
            return work();
        }
    } catch (const Exception& exception) {
        if constexpr (std::is_same_v<Exception, CKVException>)
            return exception.Result();
        else
            return E_FAIL;
    }
}

// Runs `work` and answers E_FAIL to every exception.
template <typename Work>
HRESULT CatchingAll(Work&& work) noexcept
{
    try {
        return work();
    } catch (...) {
        return E_FAIL;
    }
}

// The guard of everything that the host calls: an exception that reached the host's frames would
// end its process. A CKVException gives its HRESULT, any other exception E_FAIL.
template <typename Work>
HRESULT AtBoundary(Work&& work) noexcept
{
    return CatchingAll([&] { return Catching<CKVException>(work); });
}
