#pragma once

#include <windows.h>

#include <objbase.h>

#include <utility>

// Owns a handle or a block of memory that `Close` gives back. Null and INVALID_HANDLE_VALUE both
// mean "none", so the result of any call that opens something can be taken over unchecked.
template <typename Handle, typename Close>
class UniqueResource {
public:
    UniqueResource() noexcept = default;
    explicit UniqueResource(Handle handle) noexcept : handle(handle) {}
    UniqueResource(UniqueResource&& other) noexcept : handle(other.Detach()) {}
    ~UniqueResource() { Reset(); }

    UniqueResource& operator=(UniqueResource&& other) noexcept
    {
        Reset(other.Detach());
        return *this;
    }

    explicit operator bool() const noexcept { return handle && handle != INVALID_HANDLE_VALUE; }
    Handle Get() const noexcept { return handle; }
    Handle Detach() noexcept { return std::exchange(handle, nullptr); }

    // Closes what is held and gives its place, to be filled by a call.
    Handle* Put() noexcept
    {
        Reset();
        return &handle;
    }

    void Reset(Handle replacement = nullptr) noexcept
    {
        if (*this)
            Close{}(handle);
        handle = replacement;
    }

private:
    Handle handle = nullptr;
};

template <auto Function>
struct CloseWith {
    void operator()(auto handle) const noexcept { Function(handle); }
};

using UniqueHandle = UniqueResource<HANDLE, CloseWith<CloseHandle>>;
using UniqueRegistryKey = UniqueResource<HKEY, CloseWith<RegCloseKey>>;

template <typename T>
using UniqueTaskMemory = UniqueResource<T*, CloseWith<CoTaskMemFree>>;
