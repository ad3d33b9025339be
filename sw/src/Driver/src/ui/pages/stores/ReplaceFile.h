#pragma once

#include <string>
#include <string_view>

// Gives the file at the ANSI `path` new content, keeping its access rights, or creates it: in one
// step where it can be replaced, otherwise in place. A failure leaves the folder as it was.
bool ReplaceFileContent(const std::string& path, std::string_view content);
