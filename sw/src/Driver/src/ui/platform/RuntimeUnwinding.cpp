// Gives the DLL's unwind tables to the DLL's own unwinder.
//
// GCC's start-up code gives them to libgcc_s_dw2-1.dll whenever the process has that loaded, even
// under -static. The linked-in unwinder then finds none and aborts the host at our first throw,
// before any guard has run. The linker sends the start-up code's call here instead (--wrap).
//
// Only the DLL links this file.

#include <cstdlib>

// The start of the .eh_frame section, named by the linker (--defsym).
extern "C" const char UnwindTables[];

// No header declares these.
extern "C" void __register_frame_info(const void* tables, void* record);
extern "C" void* __deregister_frame_info(const void* tables);

namespace {

// The unwinder's notes on the tables, in a layout of its own; GCC 12 fills six words.
void* unwinderRecord[8];

} // namespace

// Runs before every static constructor and DllMain, so the exit handler runs after all of them.
extern "C" void __wrap___gcc_register_frame()
{
    __register_frame_info(UnwindTables, unwinderRecord);

    // Frees the index that the first throw builds.
    std::atexit([] { __deregister_frame_info(UnwindTables); });
}
