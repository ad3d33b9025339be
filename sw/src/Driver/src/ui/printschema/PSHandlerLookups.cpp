/*
 * Reads values out of a Print Schema document by XPath. A query goes through GetNode to an
 * element, FindValueHolder picks the node that carries its value, and GetTypedText turns that into
 * text, which the typed getters then parse. Inside this chain a missing node is S_FALSE;
 * NotFoundIfFalse turns it into kNotFound where GetValueAsBSTR and NodeExists hand the result out.
 */
#include "printschema/PSHandler.h"

#include "core/support/Results.h"
#include "platform/ReturnIf.h"
#include "platform/Variant.h"
#include "printschema/Numbers.h"
#include "printschema/Vocabulary.h"

HRESULT CPSHandler::NotFoundIfFalse(HRESULT hr) noexcept
{
    // S_FALSE passes SUCCEEDED, so a caller that tests just for failure would take a missing node
    // for a found one.
    return hr == S_FALSE ? kNotFound : hr;
}

HRESULT CPSHandler::GetAttributeValue(IXMLDOMNode* node, BSTR name, BSTR* text)
{
    RETURN_IF(!node || !text, E_POINTER);
    RETURN_IF(IsEmpty(name), E_INVALIDARG);
    *text = nullptr;

    ComPtr<IXMLDOMNode> attribute;
    RETURN_UNLESS_OK(GetAttribute(node, name, &attribute));
    return attribute->get_text(text);
}

HRESULT CPSHandler::GetName(IXMLDOMNode* node, BSTR* name)
{
    return GetAttributeValue(node, Bstr(schema::kName), name);
}

HRESULT CPSHandler::GetTypedText(IXMLDOMNode* node, Bstr& text)
{
    Variant value;
    RETURN_UNLESS_OK(node->get_nodeTypedValue(value.Put()));
    RETURN_IF_FAILED(value.ConvertToText());
    return text.Append(value.Text());
}

HRESULT CPSHandler::GetValue(BSTR query, BSTR* value) const
{
    RETURN_IF_NULL(value, E_POINTER);
    // Frees the old string, so `*value` must be null or a BSTR the caller owns on entry.
    SysFreeString(std::exchange(*value, nullptr));

    ComPtr<IXMLDOMNode> node, holder;
    Bstr text;
    RETURN_UNLESS_OK(GetNode(query, &node));
    RETURN_UNLESS_OK(FindValueHolder(node.Get(), holder));
    RETURN_UNLESS_OK(GetTypedText(holder.Get(), text));
    // An empty value still answers S_OK, but with a null `*value`.
    if (!IsEmpty(text))
        *value = text.Detach();
    return S_OK;
}

HRESULT CPSHandler::FindValueHolder(IXMLDOMNode* node, ComPtr<IXMLDOMNode>& holder) const
{
    // A Value child wins. Otherwise a ParameterRef child named psk:Copies, say, leads to the
    // ParameterInit of the same name elsewhere in the document, whose text is then the value.
    if (node->selectSingleNode(Join(frameworkPrefix, schema::kValue), &holder) == S_OK)
        return S_OK;

    ComPtr<IXMLDOMNode> reference;
    Bstr name;
    RETURN_UNLESS_OK(
        node->selectSingleNode(Join(frameworkPrefix, schema::kParameterRef), &reference));
    RETURN_UNLESS_OK(GetName(reference.Get(), name.Put()));
    return FindParameterInit(name, holder);
}

HRESULT CPSHandler::FindParameterInit(BSTR name, ComPtr<IXMLDOMNode>& init) const
{
    ComPtr<IXMLDOMNodeList> inits;
    RETURN_UNLESS_OK(GetNodeList(Bstr(schema::kParameterInit), &inits));
    RETURN_IF_FAILED(inits->reset());

    Bstr initName;
    do {
        // Past the last item nextNode answers S_FALSE, which ends the loop and reports that no
        // name matched.
        RETURN_UNLESS_OK(inits->nextNode(&init));
        RETURN_UNLESS_OK(GetName(init.Get(), initName.Put())); // a nameless one ends the search
    } while (!AreEqual(initName, name));
    return S_OK;
}

HRESULT CPSHandler::GetNodeList(BSTR elementName, IXMLDOMNodeList** nodes) const
{
    RETURN_IF_NULL(nodes, E_POINTER);
    RETURN_IF(IsEmpty(elementName), E_FAIL);
    *nodes = nullptr;
    return document->selectNodes(Join(Join(L"//", frameworkPrefix), elementName), nodes);
}

HRESULT CPSHandler::NodeExists(BSTR query) const
{
    ComPtr<IXMLDOMNode> node;
    return NotFoundIfFalse(GetNode(query, &node));
}

HRESULT CPSHandler::GetValueAsInt(BSTR query, INT* value) const
{
    RETURN_IF_NULL(value, E_POINTER);
    Bstr text;
    RETURN_IF_FAILED(GetValueAsBSTR(query, text.Put()));
    *value = ParseInteger(text);
    return S_OK;
}

HRESULT CPSHandler::GetValueAsFloat(BSTR query, FLOAT* value) const
{
    RETURN_IF_NULL(value, E_POINTER);
    Bstr text;
    RETURN_IF_FAILED(GetValueAsBSTR(query, text.Put()));
    *value = ParseDecimal(text);
    return S_OK;
}

HRESULT CPSHandler::GetValueAsBSTR(BSTR query, BSTR* value) const
{
    RETURN_IF_NULL(value, E_POINTER);
    *value = nullptr;
    return NotFoundIfFalse(GetValue(query, value));
}
