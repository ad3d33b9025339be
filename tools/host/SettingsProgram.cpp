/*
 * Copies a small program to where the settings program belongs and learns of each start through a
 * mailslot. The slot exists before the copy does, so a start cannot come too early to be heard.
 */
#include "host/SettingsProgram.h"

#include "host/Files.h"
#include "host/Require.h"
#include "host/StandInMailslot.h"

namespace {

constexpr DWORD kPatienceMs = 60'000;

} // namespace

SettingsProgram::SettingsProgram(const std::filesystem::path& programFiles)
    : mailslot(CreateMailslotW(kStandInMailslot, 0, kPatienceMs, nullptr))
{
    Require(!!mailslot, "cannot listen for the settings program");

    const std::filesystem::path name = L"VorlaneSettingsManager.exe";
    const std::filesystem::path folder = programFiles / L"Vorlane";
    create_directories(folder);
    // FALSE lets the copy replace one left by an earlier run.
    Require(CopyFileW((BuildFolder() / L"stand-in" / name).c_str(), (folder / name).c_str(), FALSE),
            "cannot install the stand-in settings program");
}

DWORD SettingsProgram::WaitForRun() const
{
    DWORD processId = 0;
    DWORD read = 0;
    // The time limit was given to the mailslot when it was created, so this read fails after
    // kPatienceMs without a message.
    Require(ReadFile(mailslot.Get(), &processId, sizeof processId, &read, nullptr),
            "the settings program did not start");
    // A process that has already ended may no longer open, and then there is nothing to wait for.
    if (const UniqueHandle process{OpenProcess(SYNCHRONIZE, FALSE, processId)})
        WaitForSingleObject(process.Get(), kPatienceMs);
    return processId;
}
