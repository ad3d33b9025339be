/*
 * Catches what is sent to the debugger and checks the length limit, the return value that reports
 * a cut, and the printing of XML nodes. Each test hooks the system's output call and collects the
 * texts in order.
 */
#include "core/support/DebugOutput.h"

#include "support/Documents.h"
#include "support/Hook.h"
#include "support/Profile.h"

using namespace testing;

namespace {

BOOL PrintAtMost(UINT maxLength, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const BOOL complete = DebugVPrintf(maxLength, format, arguments);
    va_end(arguments);
    return complete;
}

auto ListenInto(Texts& heard)
{
    return HOOK(OutputDebugStringA, [&](auto, const char* text) { heard.push_back(text); });
}

TEST(DebugOutput, ATextThatIsTooLongIsSentCutAndReported)
{
    Texts heard;
    const auto debugger = ListenInto(heard);
    const std::string longest(32768, 'x');

    EXPECT_TRUE(DebugPrintf("%s", longest.c_str()));
    // 32768 characters still fit. One more is cut off, so the same text is heard twice and only
    // the result differs.
    EXPECT_FALSE(DebugPrintf("%s!", longest.c_str()));
    EXPECT_FALSE(DebugPrintf(nullptr));
    EXPECT_TRUE(PrintAtMost(3, "%d", 123));
    EXPECT_FALSE(PrintAtMost(3, "%d", 4567));
    // A limit of 0 or UINT_MAX sends nothing at all, just like a null format.
    EXPECT_FALSE(PrintAtMost(0, "nothing"));
    EXPECT_FALSE(PrintAtMost(UINT_MAX, "nothing"));
    EXPECT_THAT(heard, ElementsAre(longest, longest, "123", "456"));
}

TEST(DebugOutput, PrintsANodeAsOneLine)
{
    ComPtr<IXMLDOMElement> node;
    ParseXml(L"<a>100%s</a>")->get_documentElement(&node);
    Texts heard;
    const auto debugger = ListenInto(heard);

    // The node's own "%s" must come out as text and not be taken for a format.
    DebugPrintXmlNode("node: ", node.Get());
    DebugPrintXmlNode(nullptr, node.Get());
    DebugPrintXmlNode("none: ", nullptr);
    EXPECT_THAT(heard, ElementsAre("node: <a>100%s</a>\n", "<a>100%s</a>\n"));
}

} // namespace
