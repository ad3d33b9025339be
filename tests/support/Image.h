/*
 * Finds the tables of a module that the loader has mapped. A module handle is its base address,
 * and the headers store offsets from there, which At adds on for the other methods.
 */
#pragma once

#include <windows.h>

#include <span>

// The headers of a loaded module.
class Image {
public:
    explicit Image(HMODULE module) : base(reinterpret_cast<BYTE*>(module)) {}

    template <typename T>
    T* At(DWORD offset) const
    {
        return reinterpret_cast<T*>(base + offset);
    }

    const IMAGE_NT_HEADERS& Headers() const
    {
        return *At<IMAGE_NT_HEADERS>(At<IMAGE_DOS_HEADER>(0)->e_lfanew);
    }

    template <typename T>
    T* Directory(int index) const
    {
        return At<T>(Headers().OptionalHeader.DataDirectory[index].VirtualAddress);
    }

    std::span<IMAGE_IMPORT_DESCRIPTOR> Imports() const
    {
        auto* first = Directory<IMAGE_IMPORT_DESCRIPTOR>(IMAGE_DIRECTORY_ENTRY_IMPORT);
        auto* end = first;
        // The table has no count; an entry without a name ends it and is left out of the span.
        while (end->Name)
            ++end;
        return {first, end};
    }

private:
    BYTE* base;
};
