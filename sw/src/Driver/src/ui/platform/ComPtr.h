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
