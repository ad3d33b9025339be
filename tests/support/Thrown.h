#pragma once

#include "core/support/Boundary.h"

// The HRESULT of the CKVException that a statement throws; S_OK when it throws none.
#define THROWN_BY(...) Catching<CKVException>([&] { static_cast<void>(__VA_ARGS__); })
