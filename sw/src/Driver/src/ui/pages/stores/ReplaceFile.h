#pragma once

#include <string>
#include <string_view>

// Gives the file at the ANSI `path` new content in one step, keeping its access rights, or creates
// it. It fails wherever writing in place would, and then leaves the folder as it was.
bool ReplaceFileContent(const std::string& path, std::string_view content);
