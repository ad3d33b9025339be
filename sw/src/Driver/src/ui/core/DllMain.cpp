#include "core/support/Boundary.h"
#include "core/support/Module.h"
#include "core/support/Session.h"

#include <sqlite3.h>

// Frees the C++ run time's reserve for exceptions; no header declares it.
namespace __gnu_cxx {
void __freeres() noexcept;
}

// Runs under the loader lock: nothing here may wait for another thread.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void* processIsEnding)
{
    if (reason == DLL_PROCESS_ATTACH) {
        ModuleHandle = instance;
        AtBoundary(WriteSessionIdFile);
    } else if (reason == DLL_PROCESS_DETACH && !processIsEnding) {
        // The print system loads and unloads us many times in one process. Our own code holds
        // nothing by now, but the linked-in libraries would leave their blocks behind each time.
        sqlite3_shutdown();
        __gnu_cxx::__freeres();
    }
    return TRUE;
}
