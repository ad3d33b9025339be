#pragma once

#include <windows.h>

#include <wrl/client.h>

using Microsoft::WRL::ComPtr;

// Use this rather than assignment: MinGW's releases the old object before it holds the new one,
// which the old one may have been keeping alive.
template <typename Interface>
void Hold(ComPtr<Interface>& holder, Interface* object) noexcept
{
    if (holder.Get() != object)
        ComPtr<Interface>(object).Swap(holder);
}

// QueryInterface on an object of the host's. Whatever a failed query has written is no reference.
template <typename Interface>
HRESULT QueryInto(ComPtr<Interface>& holder, IUnknown* object, REFIID id) noexcept
{
    const HRESULT hr = object->QueryInterface(id, &holder);
    if (FAILED(hr))
        holder.Detach();
    return hr;
}
