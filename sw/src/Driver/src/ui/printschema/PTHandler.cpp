/*
 * Edits a PrintTicket: creates detached elements, appends them, and deletes Features, Properties
 * and ParameterInits. Deleting by name starts from an XPath that CPTQueryBuilder puts together and
 * SelectNode runs. A ParameterRef and its ParameterInit are tied by equal name attributes alone,
 * so DeleteFeature follows a deletion with CleanUpParameterInits, which compares the names that
 * remain.
 */
#include "printschema/PTHandler.h"

#include "core/support/Boundary.h"
#include "platform/ReturnIf.h"
#include "printschema/Numbers.h"
#include "printschema/PTQueryBuilder.h"
#include "printschema/Vocabulary.h"

namespace {

// Stops at the first failure; otherwise the result is that of the last node.
template <typename Visit>
HRESULT ForEachNode(IXMLDOMNodeList* nodes, Visit visit)
{
    // The length is read once, before a visit can remove nodes from the document. An empty list
    // gives S_OK, and a visit that answers S_FALSE doesn't stop the loop.
    long count = 0;
    HRESULT hr = nodes->get_length(&count);
    for (long index = 0; index < count && SUCCEEDED(hr); ++index) {
        ComPtr<IXMLDOMNode> node;
        hr = nodes->get_item(index, &node);
        if (hr == S_OK)
            hr = visit(node.Get());
    }
    return hr;
}

} // namespace

CPTHandler::CPTHandler(IXMLDOMDocument2* document) : CPSHandler(schema::kPrintTicket, document) {}

HRESULT CPTHandler::SelectNode(const CPTQueryBuilder& builder, IXMLDOMNode** node) const
{
    Bstr query;
    RETURN_IF_FAILED(builder.GetQuery(query.Put()));
    return GetNode(query, node);
}

HRESULT CPTHandler::SelectFeature(BSTR featureName, IXMLDOMNode** feature) const
{
    RETURN_IF(IsEmpty(featureName), E_INVALIDARG);
    CPTQueryBuilder builder(frameworkPrefix);
    RETURN_IF_FAILED(builder.AppendFeature(keywordsPrefix, featureName));
    return SelectNode(builder, feature);
}

HRESULT CPTHandler::AppendToElement(BSTR elementName, IXMLDOMNode* node)
{
    RETURN_IF_NULL(node, E_POINTER);
    RETURN_IF(IsEmpty(elementName), E_INVALIDARG);
    ComPtr<IXMLDOMNode> parent;
    RETURN_UNLESS_OK(GetNode(Join(frameworkPrefix, elementName), &parent));
    return parent->appendChild(node, nullptr);
}

HRESULT CPTHandler::CreateFeatureElement(BSTR featureName, IXMLDOMElement** feature,
                                         IXMLDOMElement** option)
{
    RETURN_IF(!feature || !option, E_POINTER);
    *feature = *option = nullptr;
    RETURN_IF(IsEmpty(featureName), E_INVALIDARG);

    const Bstr name = Join(keywordsPrefix, featureName);
    // Both pointers are filled as the elements are made, so after a failure further down the
    // caller may already own one or both.
    RETURN_IF_FAILED(CreateFrameworkElement(schema::kFeature, feature));
    RETURN_IF_FAILED(CreateFrameworkElement(schema::kOption, option));
    RETURN_IF_FAILED(SetName(*feature, name));
    return (*feature)->appendChild(*option, nullptr);
}

HRESULT CPTHandler::CreateFeatureOptionPair(BSTR featureName, BSTR optionName,
                                            IXMLDOMElement** feature, IXMLDOMElement** option)
{
    RETURN_IF(!feature || !option, E_POINTER);
    // Checked before anything is created, so a missing option name doesn't leave a Feature behind.
    RETURN_IF(IsEmpty(featureName) || IsEmpty(optionName), E_INVALIDARG);
    RETURN_IF_FAILED(CreateFeatureElement(featureName, feature, option));
    return SetName(*option, Join(keywordsPrefix, optionName));
}

HRESULT CPTHandler::CreateParameterInit(BSTR parameterName, BSTR typeName, BSTR value,
                                        IXMLDOMElement** parameterRef,
                                        IXMLDOMElement** parameterInit)
{
    RETURN_IF(!parameterRef || !parameterInit, E_POINTER);
    *parameterRef = *parameterInit = nullptr;
    RETURN_IF(IsEmpty(parameterName) || IsEmpty(typeName) || IsEmpty(value), E_INVALIDARG);

    const Bstr name = Join(ParameterPrefix(parameterName), parameterName);
    // Held locally until the value is in place: a failure releases both, and the caller's pointers
    // stay null.
    ComPtr<IXMLDOMElement> reference, init;
    RETURN_IF_FAILED(CreateNamedElement(schema::kParameterRef, name, &reference));
    RETURN_IF_FAILED(CreateNamedElement(schema::kParameterInit, name, &init));
    RETURN_IF_FAILED(AppendTypedValue(init.Get(), typeName, value));
    *parameterRef = reference.Detach();
    *parameterInit = init.Detach();
    return S_OK;
}

HRESULT CPTHandler::CreateIntegerParameterInit(BSTR parameterName, INT value,
                                               IXMLDOMElement** parameterRef,
                                               IXMLDOMElement** parameterInit)
{
    RETURN_IF(!parameterRef || !parameterInit, E_POINTER);
    RETURN_IF(IsEmpty(parameterName), E_INVALIDARG);
    // The number's text is made inside the guarded lambda, so that a CKVException comes back as an
    // HRESULT.
    return Catching<CKVException>([&] {
        return CreateParameterInit(parameterName, Bstr(schema::kInteger), IntegerText(value),
                                   parameterRef, parameterInit);
    });
}

HRESULT CPTHandler::DeleteFeature(BSTR featureName)
{
    // Each pass queries afresh, because deleting a Feature also removes those nested in it. With
    // two separate matches the third query answers S_FALSE, which leaves the loop. DeleteNode must
    // therefore really take the node out, or the same one would be found forever.
    for (;;) {
        ComPtr<IXMLDOMNode> feature;
        RETURN_UNLESS_OK(SelectFeature(featureName, &feature));
        RETURN_IF_FAILED(DeleteNode(feature.Get()));
        RETURN_IF_FAILED(CleanUpParameterInits());
    }
}

HRESULT CPTHandler::CleanUpParameterInits()
{
    ComPtr<IXMLDOMNodeList> inits, references;
    // The lists have to be taken after the Feature is gone; its own ParameterRefs would otherwise
    // still count as references.
    RETURN_UNLESS_OK(GetNodeList(Bstr(schema::kParameterInit), &inits));
    RETURN_UNLESS_OK(GetNodeList(Bstr(schema::kParameterRef), &references));
    return DeleteOrphanedParameterInits(references.Get(), inits.Get());
}

HRESULT CPTHandler::DeleteNodes(IXMLDOMNodeList* nodes)
{
    RETURN_IF_NULL(nodes, E_POINTER);
    return ForEachNode(nodes, DeleteNode);
}

HRESULT CPTHandler::DeleteOrphanedParameterInits(IXMLDOMNodeList* parameterRefs,
                                                 IXMLDOMNodeList* parameterInits)
{
    RETURN_IF(!parameterRefs || !parameterInits, E_POINTER);
    long referenceCount = 0;
    RETURN_IF_FAILED(parameterRefs->get_length(&referenceCount));
    // Without references the names needn't be read, so even a nameless ParameterInit goes.
    RETURN_IF(referenceCount == 0, DeleteNodes(parameterInits));

    return ForEachNode(parameterInits, [&](IXMLDOMNode* init) {
        Bstr name;
        bool referenced = false;
        // Here a nameless ParameterInit answers S_FALSE and stays, and the loop moves on to the
        // next.
        RETURN_UNLESS_OK(GetName(init, name.Put()));
        RETURN_IF_FAILED(IsReferenced(name, parameterRefs, referenceCount, referenced));
        return referenced ? S_OK : DeleteNode(init);
    });
}

HRESULT CPTHandler::IsReferenced(BSTR name, IXMLDOMNodeList* references, long count,
                                 bool& referenced)
{
    RETURN_IF_FAILED(references->reset());
    // `referenced` must be false on entry, or the loop won't look at the list. Names are compared
    // with their prefixes.
    for (long index = 0; index < count && !referenced; ++index) {
        ComPtr<IXMLDOMNode> reference;
        Bstr referenceName;
        RETURN_IF_FAILED(references->get_item(index, &reference));
        if (reference)
            RETURN_IF_FAILED(GetName(reference.Get(), referenceName.Put()));
        // A nameless reference leaves a null BSTR, which counts as an empty string by COM
        // convention; the first test keeps it from matching an empty name.
        referenced = referenceName && AreEqual(referenceName, name);
    }
    return S_OK;
}

HRESULT CPTHandler::DeleteProperty(BSTR propertyName)
{
    RETURN_IF(IsEmpty(propertyName), E_INVALIDARG);
    CPTQueryBuilder builder(frameworkPrefix);
    ComPtr<IXMLDOMNode> property;
    // The property's name takes the framework prefix too, not the keywords prefix that features
    // use.
    RETURN_IF_FAILED(builder.AppendProperty(frameworkPrefix, propertyName));
    RETURN_UNLESS_OK(SelectNode(builder, &property));
    return DeleteNode(property.Get());
}
