/*
 * Gives a test a user of its own: HKEY_CURRENT_USER is pointed at a scratch key, and files go to a
 * folder below the temporary directory. The constructor clears old remains, makes folder and key,
 * and only then calls SetUserValue, which writes to whatever the redirection is pointing at. The
 * destructor ends the redirection and deletes both. TakeLog reads the log from the same folder and
 * shares its row count with the constructor.
 */
#include "support/Profile.h"

#include "core/support/Log.h"
#include "host/Files.h"
#include "host/Require.h"
#include "platform/Handles.h"

#include <fstream>

namespace {

constexpr wchar_t kScratchKey[] = L"Software\\VorlaneTests";

// How many rows TakeLog has handed out. Each profile starts with a new log, so the constructor
// sets it back to 0.
size_t rowsTaken;

void RemoveProfile()
{
    // The redirection has to end first: while it lasts, kScratchKey would be looked up below
    // itself.
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegDeleteTreeW(HKEY_CURRENT_USER, kScratchKey);

    // This fails, and takes the test with it, when a file has been left open.
    std::error_code error;
    remove_all(ScratchFolder(), error);
    EXPECT_FALSE(error) << "cannot remove the scratch folder: " << error.message();
}

} // namespace

ScratchProfile::ScratchProfile()
{
    RemoveProfile(); // of a run that crashed
    create_directories(UserFolder());

    UniqueRegistryKey user;
    Require(RegCreateKeyW(HKEY_CURRENT_USER, kScratchKey, user.Put()) == ERROR_SUCCESS &&
                RegOverridePredefKey(HKEY_CURRENT_USER, user.Get()) == ERROR_SUCCESS,
            "cannot redirect HKEY_CURRENT_USER");

    // The parent, because UserFolder() already ends in the product's own folder.
    const std::wstring localAppData = UserFolder().parent_path();
    SetUserValue(L"Volatile Environment", L"LOCALAPPDATA", localAppData);
    SetUserValue(L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders",
                 L"Local AppData", localAppData);

    LoggingDisabled = false;
    rowsTaken = 0;
}

ScratchProfile::~ScratchProfile()
{
    RemoveProfile();
}

fs::path ScratchFolder()
{
    static const fs::path folder = fs::temp_directory_path() / L"VorlaneTests";
    return folder;
}

fs::path UserFolder()
{
    return ScratchFolder() / L"Zo\u00EB \u4E2D" / L"Vorlane";
}

void SetUserValue(const wchar_t* key, const wchar_t* name, std::wstring_view text, bool terminated)
{
    const std::wstring data(text);
    UniqueRegistryKey opened;
    // The flag counts as 0 or 1 character: "ab" is stored as 6 bytes of REG_SZ with its null, or
    // as 4 bytes of REG_BINARY without it.
    Require(RegCreateKeyW(HKEY_CURRENT_USER, key, opened.Put()) == ERROR_SUCCESS &&
                RegSetValueExW(opened.Get(), name, 0, terminated ? REG_SZ : REG_BINARY,
                               reinterpret_cast<const BYTE*>(data.c_str()),
                               (data.size() + terminated) * sizeof(wchar_t)) == ERROR_SUCCESS,
            "cannot write to the registry");
}

void WriteWholeFile(const fs::path& path, std::string_view content)
{
    Require(!!(std::ofstream(path, std::ios::binary) << content), "cannot write a file");
}

Texts TakeLog()
{
    const fs::path log = UserFolder() / L"log.db";
    if (!exists(log))
        return {};
    // SQLite takes an offset only after a limit, and -1 sets none. After 3 rows have been taken,
    // this starts at the fourth.
    Texts rows = QueryColumn(log, "select text from messages order by rowid limit -1 offset " +
                                      std::to_string(rowsTaken));
    rowsTaken += rows.size();
    return rows;
}
