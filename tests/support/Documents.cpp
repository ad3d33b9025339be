/*
 * Builds XML documents from shorthand markup and flattens nodes into text that a test can compare.
 * UsualDocument wraps content in a root element and hands it to Document, which puts in the
 * namespace URIs and parses the result.
 */
#include "support/Documents.h"

#include <algorithm>

ComPtr<IXMLDOMDocument2> Document(std::wstring markup)
{
    const std::wstring printing = L"http://schemas.microsoft.com/windows/2003/08/printing/";
    const std::pair<std::wstring, std::wstring> namespaces[] = {
        {L"FRAMEWORK", printing + L"printschemaframework"},
        {L"KEYWORDS", printing + L"printschemakeywords"},
        {L"PRIVATE", printing + L"Vorlane_Private_Features"},
        {L"XSI", L"http://www.w3.org/2001/XMLSchema-instance"},
        {L"XSD", L"http://www.w3.org/2001/XMLSchema"},
    };
    for (const auto& [word, uri] : namespaces) {
        // Searches from the start after each replacement, which ends because no URI holds one of
        // the words. Content mustn't use them for anything else.
        for (size_t at; (at = markup.find(word)) != markup.npos;)
            markup.replace(at, word.size(), L"'" + uri + L"'");
    }
    return ParseXml(markup);
}

ComPtr<IXMLDOMDocument2> UsualDocument(const std::wstring& root, const std::wstring& content)
{
    return Document(L"<psf:" + root +
                    L" xmlns:psf=FRAMEWORK xmlns:psk=KEYWORDS xmlns:ns0000=PRIVATE xmlns:xsi=XSI"
                    L" xmlns:xsd=XSD>" +
                    content + L"</psf:" + root + L">");
}

std::string Outline(IXMLDOMNode* node)
{
    std::string markup = MarkupOf(node);
    std::erase_if(markup, [](char c) { return c == '\r' || c == '\n' || c == '\t'; });
    std::ranges::replace(markup, '"', '\'');
    // Erases up to the second quote after " xmlns", so that a xmlns:p='u' b='c' becomes a b='c'.
    // The quotes must be single by now.
    for (size_t at; (at = markup.find(" xmlns")) != markup.npos;)
        markup.erase(at, markup.find('\'', markup.find('\'', at) + 1) + 1 - at);
    return markup;
}
