/*
 * Formats text into a temporary heap buffer and sends it to the debugger. DebugPrintXmlNode gets
 * there through DebugPrintf, whose length limit thus covers prefix, markup and line break
 * together.
 */
#include "core/support/DebugOutput.h"

#include "core/support/Boundary.h"
#include "core/support/HeapString.h"
#include "platform/Bstr.h"

#include <memory>
#include <new>

#include <strsafe.h>

BOOL DebugPrintf(const char* format, ...) noexcept
{
    constexpr UINT kMaxLength = 32768;

    va_list arguments;
    va_start(arguments, format);
    const BOOL complete = DebugVPrintf(kMaxLength, format, arguments);
    va_end(arguments);
    return complete;
}

BOOL DebugVPrintf(UINT maxLength, const char* format, va_list arguments) noexcept
{
    // The upper bound leaves room for the terminator: maxLength + 1 may not exceed
    // STRSAFE_MAX_CCH.
    if (!format || maxLength == 0 || maxLength >= STRSAFE_MAX_CCH)
        return FALSE;

    const std::unique_ptr<char[]> text(new (std::nothrow) char[maxLength + 1]);
    if (!text)
        return FALSE;

    const HRESULT hr = StringCchVPrintfA(text.get(), maxLength + 1, format, arguments);
    OutputDebugStringA(text.get());
    return SUCCEEDED(hr);
}

void DebugPrintXmlNode(const char* prefix, IXMLDOMNode* node)
{
    Bstr markup;
    if (!node || FAILED(node->get_xml(markup.Put())))
        return;

    // Markup that can't be converted one character to one byte throws, and then nothing is
    // printed.
    Catching<CKVException>([&] {
        CHeapStringA narrow;
        narrow.AssignFromWide(markup);
        DebugPrintf("%s%s\n", prefix ? prefix : "", narrow.GetString());
    });
}
