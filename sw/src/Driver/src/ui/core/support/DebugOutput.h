#pragma once

// Text for an attached debugger: an aid while developing, not a second log.

#include <windows.h>

#include <msxml2.h>

#include <cstdarg>

// A text of more than 32768 bytes, or of more than `maxLength`, is sent cut and gives FALSE.
BOOL DebugPrintf(const char* format, ...) noexcept;
BOOL DebugVPrintf(UINT maxLength, const char* format, va_list arguments) noexcept;

// Writes the node's markup as one line, after `prefix` if there is one.
void DebugPrintXmlNode(const char* prefix, IXMLDOMNode* node);
