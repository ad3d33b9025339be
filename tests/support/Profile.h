#pragma once

#include <gmock/gmock.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

// Every test runs as a new user: with an empty HKEY_CURRENT_USER, folders of its own and logging
// switched on. The built DLL sees the same user. The functions below speak of the current one.
class ScratchProfile {
public:
    ScratchProfile();
    ScratchProfile(const ScratchProfile&) = delete;
    ~ScratchProfile();
};

fs::path ScratchFolder();

// The product's folder in the local application data. It exists, and its path is not ASCII.
fs::path UserFolder();

void SetUserValue(const wchar_t* key, const wchar_t* name, std::wstring_view text,
                  bool terminated = true);

void WriteWholeFile(const fs::path& path, std::string_view content);

// The texts that have been logged since the last call.
Texts TakeLog();
