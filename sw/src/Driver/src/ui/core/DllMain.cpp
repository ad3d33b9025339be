#include "core/support/Boundary.h"
#include "core/support/Module.h"
#include "core/support/Session.h"

// Runs under the loader lock: nothing here may wait for another thread.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH) {
        ModuleHandle = instance;
        AtBoundary(WriteSessionIdFile);
    }
    return TRUE;
}
