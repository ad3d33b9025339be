/*
 * Checks that the markup taken from a loaded XML file is UTF-8 whatever encoding the file was
 * written in, and that its declaration names no other encoding.
 */
#include "support/Documents.h"
#include "support/Profile.h"

using namespace testing;

namespace {

TEST(HostDocument, MarkupIsUtf8AndClaimsNothingElse)
{
    const std::wstring wide =
        L"\uFEFF<?xml version='1.0' encoding='UTF-16'?><a encoding='UTF-16'>\u00E9</a>";
    const std::string_view files[] = {
        {reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t)},
        "<?xml version='1.0' encoding='ISO-8859-1'?><a encoding='UTF-16'>\xE9</a>",
        "<a encoding='UTF-16'>é</a>"};
    const fs::path file = ScratchFolder() / L"document.xml";
    for (const std::string_view content : files) {
        WriteWholeFile(file, content);
        const std::string markup = MarkupOf(LoadXml(file).Get());
        EXPECT_THAT(markup, HasSubstr("<a encoding=\"UTF-16\">é</a>"));
        // Only the text before the root is searched, since the root's own encoding attribute is
        // plain data and has to survive.
        EXPECT_THAT(markup.substr(0, markup.find("<a")),
                    AnyOf(Not(HasSubstr("encoding")), HasSubstr("encoding=\"UTF-8\"")));
    }
}

} // namespace
