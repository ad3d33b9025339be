#pragma once

#include "platform/Handles.h"

#include <filesystem>

// Installs the stand-in settings program below a Program Files folder, and hears it start.
class SettingsProgram {
public:
    explicit SettingsProgram(const std::filesystem::path& programFiles);

    // Waits until one more instance has run, and gives its process id. Throws when none comes.
    DWORD WaitForRun() const;

private:
    UniqueHandle mailslot;
};
