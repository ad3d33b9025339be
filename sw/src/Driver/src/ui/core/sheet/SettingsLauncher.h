#pragma once

// Starts one more VorlaneSettingsManager.exe, as the calling user and in the caller's session, and
// doesn't wait for it. Failures are only logged.
void LaunchSettingsManager();

// Logs every running process with its session, one row each.
void LogProcessSessions();
