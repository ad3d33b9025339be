#include "pages/stores/ReplaceFile.h"

#include "platform/Handles.h"

#include <vector>

namespace {

// Renaming over a file asks only for rights on its folder, so the file's own are tested here.
// DELETE is among them because the draft gets the same rights, and must be renamed or removed.
bool IsWritable(const std::string& path, DWORD attributes)
{
    return !(attributes & FILE_ATTRIBUTE_READONLY) &&
           UniqueHandle(CreateFileA(path.c_str(), GENERIC_WRITE | DELETE,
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

bool WriteToDisk(UniqueHandle file, std::string_view content)
{
    DWORD written = 0;
    return WriteFile(file.Get(), content.data(), content.size(), &written, nullptr) &&
           written == content.size() && FlushFileBuffers(file.Get());
}

} // namespace

bool ReplaceFileContent(const std::string& path, std::string_view content)
{
    std::vector<BYTE> rights;
    if (const DWORD attributes = GetFileAttributesA(path.c_str());
        attributes != INVALID_FILE_ATTRIBUTES) {
        if (!IsWritable(path, attributes) || !ReadAccessRights(path, rights))
            return false;
    } else if (GetLastError() != ERROR_FILE_NOT_FOUND) {
        return false;
    }

    // No other running thread, of any process, has this id.
    const std::string draft = path + "." + std::to_string(GetCurrentThreadId()) + ".tmp";
    DeleteFileA(draft.c_str()); // left by a crash, and with rights of its own

    SECURITY_ATTRIBUTES security = {sizeof security, rights.empty() ? nullptr : rights.data(),
                                    FALSE};
    UniqueHandle file(CreateFileA(draft.c_str(), GENERIC_WRITE, 0, &security, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;

    // Creation may have adjusted the rights to the folder's, or under Wine to the umask.
    if (!rights.empty())
        SetFileSecurityA(draft.c_str(), DACL_SECURITY_INFORMATION, rights.data());

    const bool written = WriteToDisk(std::move(file), content);
    if (written && MoveFileExA(draft.c_str(), path.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DeleteFileA(draft.c_str());
    return false;
}
