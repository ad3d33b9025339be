#pragma once

#include "platform/Bstr.h"
#include "platform/ComPtr.h"

#include <msxml2.h>

// A short-lived handler over one PrintTicket or PrintCapabilities document of the print system.
//
// An empty BSTR and a null one count alike, except to the two CreateXML primitives, which refuse
// only null. When memory runs out, an operation may throw CAtlException or std::bad_alloc rather
// than return an HRESULT.
class CPSHandler {
public:
    // Learns the prefixes that the root element declares, and leaves the document set up for XPath
    // with its own framework prefix as the only selection namespace. Throws CKVException: E_FAIL
    // when there is no such root or it declares no prefix for the framework namespace.
    CPSHandler(const wchar_t* rootName, IXMLDOMDocument2* document);
    virtual ~CPSHandler() = default;

    // Selecting and removing (PSHandler.cpp). S_FALSE means that nothing was found.

    HRESULT GetNode(BSTR query, IXMLDOMNode** node) const;

    // The first attribute of the root whose value is the URI decides: a declaration with a prefix
    // gives that prefix and its colon, any other attribute E_FAIL.
    HRESULT GetPrefixForNamespace(BSTR namespaceUri, BSTR* prefix) const;

    static HRESULT DeleteNode(IXMLDOMNode* node);

    // Removes, at any depth, the Features whose names carry the root's prefix for the URI.
    // Returns S_FALSE, not S_OK, once every Feature has been visited.
    HRESULT DeleteFeaturesInNamespace(BSTR namespaceUri);

    // Reading values (PSHandlerLookups.cpp). Nothing found is S_FALSE in the first three and
    // ERROR_NOT_FOUND in the others.

    static HRESULT GetAttributeValue(IXMLDOMNode* node, BSTR name, BSTR* text);

    // The text of the selected node's Value, or of the ParameterInit that its ParameterRef names;
    // null for an empty one. Frees what `*value` holds on entry.
    HRESULT GetValue(BSTR query, BSTR* value) const;

    // Every framework element of that local name.
    HRESULT GetNodeList(BSTR elementName, IXMLDOMNodeList** nodes) const;

    HRESULT NodeExists(BSTR query) const;
    HRESULT GetValueAsInt(BSTR query, INT* value) const;
    HRESULT GetValueAsFloat(BSTR query, FLOAT* value) const;
    HRESULT GetValueAsBSTR(BSTR query, BSTR* value) const;

    // Building elements (PSHandlerBuilders.cpp). They are handed out detached from the tree, and as
    // far as they got also after a failure. An early failure may leave the output untouched, so
    // pass a null pointer in and release whatever comes back.

    HRESULT CreateXMLElement(BSTR qualifiedName, BSTR namespaceURI, IXMLDOMElement** element);
    HRESULT CreateXMLAttribute(IXMLDOMElement* element, BSTR qualifiedName, BSTR namespaceURI,
                               const wchar_t* value);

    // The name gets the document's framework prefix, the fixed "psf:" or the keywords prefix.
    HRESULT CreateProperty(BSTR name, IXMLDOMElement** element);
    HRESULT CreatePsfProperty(BSTR name, IXMLDOMElement** element);
    HRESULT CreateScoredProperty(BSTR name, IXMLDOMElement** element);

    // The same, holding a Value of an XML Schema type.
    HRESULT CreatePropertyWithValue(BSTR name, BSTR typeName, BSTR value, IXMLDOMElement** element);
    HRESULT CreatePsfPropertyWithValue(BSTR name, BSTR typeName, BSTR value,
                                       IXMLDOMElement** element);
    HRESULT CreateScoredPropertyWithValue(BSTR name, BSTR typeName, BSTR value,
                                          IXMLDOMElement** element);

    HRESULT CreateStringScoredProperty(BSTR name, BSTR value, IXMLDOMElement** element);
    HRESULT CreateIntegerScoredProperty(BSTR name, INT value, IXMLDOMElement** element);
    HRESULT CreateDecimalScoredProperty(BSTR name, FLOAT value, IXMLDOMElement** element);

    // Moves `child` into the new element, also out of the tree.
    HRESULT CreateScoredPropertyWithChild(BSTR name, IXMLDOMNode* child, IXMLDOMElement** element);

protected:
    static HRESULT NotFoundIfFalse(HRESULT hr) noexcept;
    static bool AreEqual(BSTR first, BSTR second) noexcept;
    static HRESULT GetName(IXMLDOMNode* node, BSTR* name);

    // Gives S_OK and a null or empty text for an empty node.
    static HRESULT GetTypedText(IXMLDOMNode* node, Bstr& text);

    HRESULT CreateFrameworkElement(const wchar_t* localName, IXMLDOMElement** element);
    HRESULT CreateNamedElement(const wchar_t* localName, const wchar_t* name,
                               IXMLDOMElement** element);
    HRESULT SetName(IXMLDOMElement* element, const wchar_t* name);
    HRESULT AppendTypedValue(IXMLDOMElement* parent, BSTR typeName, BSTR value);

    // The two watermark sizes are the driver's own parameters; all others are keywords.
    BSTR ParameterPrefix(std::wstring_view parameterName) const noexcept;

    ComPtr<IXMLDOMDocument2> document;
    Bstr rootName;

    // Each ends with its colon, and is null when the root doesn't declare the namespace.
    Bstr xsdPrefix;
    Bstr xsiPrefix;
    Bstr frameworkPrefix; // never null
    Bstr keywordsPrefix;
    Bstr privatePrefix; // always "ns0000:"

private:
    using PropertyBuilder = HRESULT (CPSHandler::*)(BSTR, IXMLDOMElement**);

    HRESULT LearnPrefixes();
    HRESULT SelectFrameworkAs(const wchar_t* prefix);
    HRESULT GetRoot(const wchar_t* prefix, IXMLDOMNode** root) const;
    static HRESULT FindDeclaredPrefix(IXMLDOMNode* root, BSTR namespaceUri, BSTR* prefix);
    static HRESULT GetAttribute(IXMLDOMNode* node, BSTR name, IXMLDOMNode** attribute);

    HRESULT FindValueHolder(IXMLDOMNode* node, ComPtr<IXMLDOMNode>& holder) const;
    HRESULT FindParameterInit(BSTR name, ComPtr<IXMLDOMNode>& init) const;

    HRESULT CreateEmptyProperty(const wchar_t* localName, const wchar_t* namePrefix, BSTR name,
                                IXMLDOMElement** element);
    HRESULT CreateFilledProperty(PropertyBuilder create, BSTR name, BSTR typeName, BSTR value,
                                 IXMLDOMElement** element);
};
