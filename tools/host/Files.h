#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The folder of this program, where the build also puts the DLL and the samples.
std::filesystem::path BuildFolder();

std::string ReadWholeFile(const std::filesystem::path& path);

// Runs one statement on an SQLite file and gives the first column of its rows.
std::vector<std::string> QueryColumn(const std::filesystem::path& database, const std::string& sql);
