#pragma once

// Where the stand-in settings program reports its process id.
inline constexpr wchar_t kStandInMailslot[] = L"\\\\.\\mailslot\\VorlaneSettingsStandIn";
