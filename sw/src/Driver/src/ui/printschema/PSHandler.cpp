/*
 * Ties a handler to one document, finds nodes in it by XPath and removes features by namespace.
 * The constructor must learn the prefixes first, since later queries are written with the
 * document's own framework prefix. The selection settings belong to the document, not the handler,
 * so they also affect other code that queries the same document. Namespace lookups walk the root's
 * attributes, and removal compares the prefix found there with the text of each Name attribute.
 */
#include "printschema/PSHandler.h"

#include "core/support/Boundary.h"
#include "core/support/HeapString.h"
#include "platform/ReturnIf.h"
#include "platform/Variant.h"
#include "printschema/Vocabulary.h"

namespace {

// "xmlns:psk" declares "psk:".
HRESULT GetDeclaredPrefix(IXMLDOMNode* attribute, BSTR* prefix)
{
    constexpr std::wstring_view kDeclaration = L"xmlns:";

    Bstr name;
    RETURN_IF_FAILED(attribute->get_nodeName(name.Put()));
    // Refuses a default declaration, plain "xmlns", and one with nothing after the colon, because
    // neither gives a prefix to put before a name.
    RETURN_IF(!name.View().starts_with(kDeclaration) || name.View() == kDeclaration, E_FAIL);
    return Catching<CKVException>([&] {
        *prefix = CHeapStringW(name.Get() + kDeclaration.size()).Append(L":").CopyToBSTR();
    });
}

} // namespace

CPSHandler::CPSHandler(const wchar_t* rootName, IXMLDOMDocument2* document)
    : document(document), rootName(rootName), privatePrefix(schema::kPrivatePrefix)
{
    // Throwing here means that no handler exists without a framework prefix, on which GetRoot and
    // the element builders rely.
    ThrowIfFailed(LearnPrefixes());
}

HRESULT CPSHandler::LearnPrefixes()
{
    RETURN_IF_NULL(document, E_PENDING);
    RETURN_IF_FAILED(
        document->setProperty(Bstr(L"SelectionLanguage"), Variant(Bstr(L"XPath")).Get()));

    // The document's own prefix isn't known yet, and any prefix will do to find the root.
    RETURN_IF_FAILED(SelectFrameworkAs(schema::kPsfPrefix));
    ComPtr<IXMLDOMNode> root;
    RETURN_IF_FAILED(GetRoot(schema::kPsfPrefix, &root));
    // A search without a match is S_FALSE, which counts as success, so the null pointer has to be
    // tested separately.
    RETURN_IF_NULL(root, E_FAIL);

    const std::pair<const wchar_t*, Bstr&> prefixes[] = {
        {schema::kFrameworkNamespace, frameworkPrefix},
        {schema::kKeywordsNamespace, keywordsPrefix},
        {schema::kXsiNamespace, xsiPrefix},
        {schema::kXsdNamespace, xsdPrefix},
    };
    // The pairs refer to the members, so Put fills them directly. A namespace that isn't declared
    // gives S_FALSE and leaves its prefix null; one that is only the default namespace gives
    // E_FAIL and ends the construction.
    for (const auto& [namespaceUri, prefix] : prefixes)
        RETURN_IF_FAILED(FindDeclaredPrefix(root.Get(), Bstr(namespaceUri), prefix.Put()));

    RETURN_IF_NULL(frameworkPrefix, E_FAIL);
    // Replaces the provisional "psf:" binding. From here on a query must use the document's own
    // prefix.
    return SelectFrameworkAs(frameworkPrefix);
}

HRESULT CPSHandler::SelectFrameworkAs(const wchar_t* prefix)
{
    CHeapStringW bare(prefix);
    // Both callers pass a prefix with its colon: "psf:" has it at index 3, and removing that one
    // character leaves "psf" for the declaration "xmlns:psf='...'".
    bare.Delete(bare.Find(L":", 0), 1);
    CHeapStringW declaration;
    declaration.Format(L"xmlns:%s='%s'", bare.GetString(), schema::kFrameworkNamespace);
    return document->setProperty(Bstr(L"SelectionNamespaces"), Variant(Bstr(declaration)).Get());
}

HRESULT CPSHandler::GetRoot(const wchar_t* prefix, IXMLDOMNode** root) const
{
    // For "psf:" the query is "//psf:" followed by the root name.
    return GetNode(Join(Join(L"//", prefix), rootName), root);
}

HRESULT CPSHandler::FindDeclaredPrefix(IXMLDOMNode* root, BSTR namespaceUri, BSTR* prefix)
{
    ComPtr<IXMLDOMNamedNodeMap> attributes;
    RETURN_UNLESS_OK(root->get_attributes(&attributes));

    // By index until S_FALSE: Wine's nextNode skips the namespace declarations, and on an element
    // that has nothing else it puts the last of them at the index that get_length answers.
    for (long index = 0;; ++index) {
        ComPtr<IXMLDOMNode> attribute;
        Variant value;
        // This is the normal way out when no value matches: past the last attribute get_item
        // answers S_FALSE, which is returned as "not found".
        RETURN_UNLESS_OK(attributes->get_item(index, &attribute));
        RETURN_IF_NULL(attribute, S_FALSE);
        RETURN_IF_FAILED(attribute->get_nodeValue(value.Put()));
        if (AreEqual(value.Text(), namespaceUri))
            return GetDeclaredPrefix(attribute.Get(), prefix);
    }
}

bool CPSHandler::AreEqual(BSTR first, BSTR second) noexcept
{
    // VARCMP_EQ is 1 and VARCMP_LT is 0, so the result can't be tested for zero as with wcscmp. A
    // null BSTR equals an empty one.
    return VarBstrCmp(first, second, LOCALE_USER_DEFAULT, 0) == VARCMP_EQ;
}

HRESULT CPSHandler::GetAttribute(IXMLDOMNode* node, BSTR name, IXMLDOMNode** attribute)
{
    ComPtr<IXMLDOMNamedNodeMap> attributes;
    RETURN_UNLESS_OK(node->get_attributes(&attributes));
    return attributes->getNamedItem(name, attribute);
}

HRESULT CPSHandler::GetNode(BSTR query, IXMLDOMNode** node) const
{
    RETURN_IF_NULL(node, E_POINTER);
    RETURN_IF_NULL(document, E_PENDING);
    *node = nullptr;
    RETURN_IF(IsEmpty(query), E_INVALIDARG);
    return document->selectSingleNode(query, node);
}

HRESULT CPSHandler::GetPrefixForNamespace(BSTR namespaceUri, BSTR* prefix) const
{
    RETURN_IF_NULL(prefix, E_POINTER);
    RETURN_IF(IsEmpty(namespaceUri), E_INVALIDARG);
    *prefix = nullptr;

    ComPtr<IXMLDOMNode> root;
    // Reads the root afresh instead of using the stored prefixes, because the URI may be one that
    // LearnPrefixes doesn't look for.
    RETURN_UNLESS_OK(GetRoot(frameworkPrefix, &root));
    return FindDeclaredPrefix(root.Get(), namespaceUri, prefix);
}

HRESULT CPSHandler::DeleteNode(IXMLDOMNode* node)
{
    RETURN_IF_NULL(node, E_POINTER);
    ComPtr<IXMLDOMNode> parent, removed;
    RETURN_UNLESS_OK(node->get_parentNode(&parent)); // S_FALSE: already detached
    RETURN_IF_FAILED(parent->removeChild(node, &removed));
    return removed ? S_OK : E_FAIL;
}

HRESULT CPSHandler::DeleteFeaturesInNamespace(BSTR namespaceUri)
{
    RETURN_IF(IsEmpty(namespaceUri), E_INVALIDARG);
    Bstr prefix;
    // An undeclared namespace ends here with S_FALSE and nothing removed. Going on with an empty
    // prefix would be disastrous, as every name starts with it.
    RETURN_UNLESS_OK(GetPrefixForNamespace(namespaceUri, prefix.Put()));

    ComPtr<IXMLDOMNodeList> features;
    RETURN_UNLESS_OK(GetNodeList(Bstr(schema::kFeature), &features));
    RETURN_IF_FAILED(features->reset());

    const Bstr nameAttribute(schema::kName);
    for (;;) {
        // Declared inside the loop so that each round starts empty; otherwise a Feature without a
        // Name would be judged by the one before it.
        ComPtr<IXMLDOMNode> feature, attribute;
        Variant name;
        RETURN_UNLESS_OK(features->nextNode(&feature));
        RETURN_IF_FAILED(GetAttribute(feature.Get(), nameAttribute, &attribute));
        if (attribute)
            RETURN_IF_FAILED(attribute->get_nodeValue(name.Put()));
        // The prefix includes its colon, so "ns0000:" matches "ns0000:Size" but not
        // "ns00001:Size". A Feature without a Name stays.
        if (name.Text() && std::wstring_view(name.Text()).starts_with(prefix.View()))
            RETURN_IF_FAILED(DeleteNode(feature.Get()));
    }
}
