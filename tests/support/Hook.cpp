/*
 * Finds the import table entry through which a module calls a function, and swaps the pointer in
 * that or another slot, handing back the old one so that it can be restored.
 */
#include "support/Hook.h"

#include "host/Require.h"
#include "support/Image.h"

#include <cstring>

void** FindImportSlot(HMODULE module, const char* functionName)
{
    const Image image(module);
    for (const IMAGE_IMPORT_DESCRIPTOR& library : image.Imports()) {
        void** slot = image.At<void*>(library.FirstThunk);
        // Both tables run in step: OriginalFirstThunk leads to the names, and FirstThunk to the
        // addresses that the loader filled in.
        for (const DWORD* name = image.At<DWORD>(library.OriginalFirstThunk); *name;
             ++name, ++slot) {
            // An import by ordinal has no name to compare; for the others a WORD hint comes before
            // the name.
            if (!IMAGE_SNAP_BY_ORDINAL(*name) &&
                std::strcmp(image.At<char>(*name + sizeof(WORD)), functionName) == 0)
                return slot;
        }
    }
    throw std::runtime_error(std::string(functionName) + " is not imported");
}

void* ExchangeSlot(void** slot, void* function)
{
    DWORD protection = 0;
    // Import tables and vtables can lie in read-only pages, where a plain write would fault.
    VirtualProtect(slot, sizeof *slot, PAGE_EXECUTE_READWRITE, &protection);
    void* previous = std::exchange(*slot, function);
    VirtualProtect(slot, sizeof *slot, protection, &protection);
    return previous;
}
