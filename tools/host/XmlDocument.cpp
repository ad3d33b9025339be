/*
 * Loads XML from a string or a file into MSXML documents, and reads markup and names back out as
 * UTF-8. ParseXml and LoadXml differ only in the function they hand to CreateDocument, which does
 * the rest. COM must be initialized on the calling thread first.
 */
#include "host/XmlDocument.h"

#include "core/support/Utf8.h"
#include "host/Require.h"
#include "platform/Bstr.h"

#include <shlwapi.h>

#include <regex>

namespace {

// IID_IXMLDOMDocument2 is in none of MinGW's import libraries.
constexpr IID kDocument2Id = {
    0x2933BF95, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

// Load gets the empty document and a flag to set. Its HRESULT is dropped, so the flag alone
// decides.
template <typename Load>
ComPtr<IXMLDOMDocument2> CreateDocument(Load load)
{
    CLSID classId;
    ComPtr<IXMLDOMDocument2> document;
    RequireOk(CLSIDFromProgID(L"Msxml2.DOMDocument.6.0", &classId), "looking for MSXML 6");
    RequireOk(CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, kDocument2Id, &document),
              "creating a document");
    // Otherwise load could return before the document has been parsed.
    RequireOk(document->put_async(VARIANT_FALSE), "put_async");

    // Starts as false, so a load that fails without touching it counts as a failure.
    VARIANT_BOOL loaded = VARIANT_FALSE;
    load(document.Get(), &loaded);
    Require(loaded, "the document is not well-formed XML");
    return document;
}

} // namespace

ComPtr<IXMLDOMDocument2> ParseXml(const std::wstring& markup)
{
    return CreateDocument([&](IXMLDOMDocument2* document, VARIANT_BOOL* loaded) {
        document->loadXML(Bstr(markup.c_str()), loaded);
    });
}

ComPtr<IXMLDOMDocument2> LoadXml(const std::filesystem::path& file)
{
    // As a stream, because the parser would take a file name for a URL.
    ComPtr<IStream> stream;
    Require(SUCCEEDED(SHCreateStreamOnFileW(file.c_str(), STGM_READ, &stream)),
            "the document cannot be read");
    return CreateDocument([&](IXMLDOMDocument2* document, VARIANT_BOOL* loaded) {
        // Borrows the stream without a reference of its own, so it must not be cleared; the ComPtr
        // outside keeps the stream alive during the load.
        VARIANT source = {};
        V_VT(&source) = VT_UNKNOWN;
        V_UNKNOWN(&source) = stream.Get();
        document->load(source, loaded);
    });
}

std::string MarkupOf(IXMLDOMNode* node)
{
    Bstr markup;
    RequireOk(node->get_xml(markup.Put()), "get_xml");

    // Wine's MSXML repeats the encoding of the file that the document came from.
    const std::regex encoding(R"(^(<\?xml\s[^>]*encoding=")[^"]*)");
    // encoding="UTF-16" in the declaration becomes encoding="UTF-8", to agree with the converted
    // text. Markup without a declared encoding stays as it is.
    return std::regex_replace(WideToUtf8(markup.View()), encoding, "$1UTF-8");
}

std::vector<std::string> NamesOf(IXMLDOMDocument2* document, const std::wstring& localName)
{
    // local-name() leaves out the prefix, so psf:Feature is found as Feature. The name goes into
    // the query unescaped and must not contain an apostrophe. Elements without the attribute add
    // nothing.
    const std::wstring query = L"//*[local-name() = '" + localName + L"']/@name";
    ComPtr<IXMLDOMNodeList> attributes;
    RequireOk(document->selectNodes(Bstr(query.c_str()), &attributes), "selectNodes");

    std::vector<std::string> names;
    for (ComPtr<IXMLDOMNode> attribute; attributes->nextNode(&attribute) == S_OK;) {
        Bstr name;
        RequireOk(attribute->get_text(name.Put()), "get_text");
        names.push_back(WideToUtf8(name.View()));
    }
    return names;
}
