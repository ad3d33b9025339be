#pragma once

#include <optional>
#include <string>

// The path of a file in the product's folder below the shell folder `csidl`, or nothing when that
// shell folder can't be had. The installer makes the product's folders; we never do.
std::optional<std::wstring> ProductFilePath(int csidl, const wchar_t* fileName);
