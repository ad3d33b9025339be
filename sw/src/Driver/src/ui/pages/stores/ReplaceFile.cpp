#include "pages/stores/ReplaceFile.h"

#include "platform/Handles.h"

#include <vector>

namespace {

enum class Replacement {
    Done,
    WriteFailed, // the disk would do no better with the only copy
    Impossible,  // the file is open elsewhere, a right is missing, or the draft's path is too long
};

// Renaming over a file asks only for rights on its folder, so the file's own are tested here.
// DELETE is among them because the draft gets the same rights, and must be renamed or removed.
bool IsReplaceable(const std::string& path)
{
    return !!UniqueHandle(CreateFileA(path.c_str(), GENERIC_WRITE | DELETE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                      nullptr));
}

// Leaves `descriptor` empty on a file system that has no access rights.
bool ReadAccessRights(const std::string& path, std::vector<BYTE>& descriptor)
{
    DWORD size = 0;
    if (!GetFileSecurityA(path.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &size) && size == 0)
        return GetLastError() == ERROR_NOT_SUPPORTED || GetLastError() == ERROR_INVALID_FUNCTION;
    descriptor.resize(size);
    return GetFileSecurityA(path.c_str(), DACL_SECURITY_INFORMATION, descriptor.data(), size,
                            &size);
}

// Writes over the old content, and only then cuts off what is left of it.
bool WriteToDisk(HANDLE file, std::string_view content)
{
    DWORD written = 0;
    return SetFilePointer(file, 0, nullptr, FILE_BEGIN) == 0 &&
           WriteFile(file, content.data(), content.size(), &written, nullptr) &&
           written == content.size() && SetEndOfFile(file) && FlushFileBuffers(file);
}

Replacement ReplaceWithDraft(const std::string& path, bool exists, std::string_view content)
{
    std::vector<BYTE> rights;
    if (exists && (!IsReplaceable(path) || !ReadAccessRights(path, rights)))
        return Replacement::Impossible;

    // No other running thread, of any process, has this id.
    const std::string draft = path + "." + std::to_string(GetCurrentThreadId()) + ".tmp";
    DeleteFileA(draft.c_str()); // left by a crash, and with rights of its own

    SECURITY_ATTRIBUTES security = {sizeof security, rights.empty() ? nullptr : rights.data(),
                                    FALSE};
    UniqueHandle file(CreateFileA(draft.c_str(), GENERIC_WRITE, 0, &security, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return Replacement::Impossible;

    // Creation may have adjusted the rights to the folder's, or under Wine to the umask.
    if (!rights.empty())
        SetFileSecurityA(draft.c_str(), DACL_SECURITY_INFORMATION, rights.data());

    const bool written = WriteToDisk(file.Get(), content);
    file.Reset();
    if (written && MoveFileExA(draft.c_str(), path.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return Replacement::Done;
    DeleteFileA(draft.c_str());
    return written ? Replacement::Impossible : Replacement::WriteFailed;
}

bool ReadAll(HANDLE file, std::string& content)
{
    const DWORD size = GetFileSize(file, nullptr);
    if (size > content.max_size()) // as INVALID_FILE_SIZE is
        return false;
    content.resize(size);
    DWORD read = 0;
    return ReadFile(file, content.data(), size, &read, nullptr) && read == size;
}

bool WriteInPlace(const std::string& path, bool exists, std::string_view content)
{
    UniqueHandle file(
        CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, exists ? OPEN_EXISTING : CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    std::string old;
    if (!file || (exists && !ReadAll(file.Get(), old)))
        return false;
    if (WriteToDisk(file.Get(), content))
        return true;

    if (exists) {
        WriteToDisk(file.Get(), old);
    } else {
        file.Reset();
        DeleteFileA(path.c_str());
    }
    return false;
}

} // namespace

bool ReplaceFileContent(const std::string& path, std::string_view content)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists ? attributes & FILE_ATTRIBUTE_READONLY : GetLastError() != ERROR_FILE_NOT_FOUND)
        return false;

    const Replacement replacement = ReplaceWithDraft(path, exists, content);
    return replacement == Replacement::Impossible ? WriteInPlace(path, exists, content)
                                                  : replacement == Replacement::Done;
}
