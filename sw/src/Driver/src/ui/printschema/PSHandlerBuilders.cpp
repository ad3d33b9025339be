/*
 * Creates print-schema elements in layers. The two XML primitives talk to the DOM, the next layer
 * adds the framework namespace and the Name attribute, and the property builders choose a prefix
 * for the name and may add a typed Value. The document creates the nodes but they aren't inserted,
 * so the caller has to append the result. Failures are returned at once, with whatever element
 * already exists left in the output.
 */
#include "printschema/PSHandler.h"

#include "core/support/Boundary.h"
#include "platform/ReturnIf.h"
#include "platform/Variant.h"
#include "printschema/Numbers.h"
#include "printschema/Vocabulary.h"

HRESULT CPSHandler::CreateXMLElement(BSTR qualifiedName, BSTR namespaceURI,
                                     IXMLDOMElement** element)
{
    RETURN_IF(!qualifiedName || !namespaceURI, E_INVALIDARG);
    ComPtr<IXMLDOMNode> node;
    // createNode is used because createElement takes no namespace, and a prefix in the name alone
    // wouldn't put the element into one.
    RETURN_IF_FAILED(
        document->createNode(Variant(NODE_ELEMENT).Get(), qualifiedName, namespaceURI, &node));
    // Without an output pointer the new element is simply released again.
    RETURN_IF(!element, S_OK);
    return node->QueryInterface(IID_IXMLDOMElement, reinterpret_cast<void**>(element));
}

HRESULT CPSHandler::CreateXMLAttribute(IXMLDOMElement* element, BSTR qualifiedName,
                                       BSTR namespaceURI, const wchar_t* value)
{
    // A null namespace is allowed and gives an attribute without one, which SetName depends on.
    RETURN_IF(!element || !qualifiedName || !value, E_INVALIDARG);
    ComPtr<IXMLDOMNode> node;
    ComPtr<IXMLDOMAttribute> attribute;
    RETURN_IF_FAILED(
        document->createNode(Variant(NODE_ATTRIBUTE).Get(), qualifiedName, namespaceURI, &node));
    RETURN_IF_FAILED(node->QueryInterface(IID_IXMLDOMAttribute, &attribute));

    Bstr text;
    RETURN_IF_FAILED(text.Append(value));
    RETURN_IF_FAILED(attribute->put_value(Variant(std::move(text)).Get()));
    // An attribute of the same name is replaced, and the null argument says that the old one isn't
    // wanted back.
    return element->setAttributeNode(attribute.Get(), nullptr);
}

HRESULT CPSHandler::CreateFrameworkElement(const wchar_t* localName, IXMLDOMElement** element)
{
    RETURN_IF_FAILED(CreateXMLElement(Join(frameworkPrefix, localName),
                                      Bstr(schema::kFrameworkNamespace), element));
    // Dereferences the output, so callers must pass a real pointer: CreateNamedElement checks its
    // own, and AppendTypedValue passes a local one.
    return *element ? S_OK : E_FAIL;
}

HRESULT CPSHandler::CreateNamedElement(const wchar_t* localName, const wchar_t* name,
                                       IXMLDOMElement** element)
{
    RETURN_IF_NULL(element, E_POINTER);
    RETURN_IF_FAILED(CreateFrameworkElement(localName, element));
    // `name` must already carry its prefix, as nothing is added here. If setting it fails, the
    // caller still gets the element, without a Name.
    return SetName(*element, name);
}

HRESULT CPSHandler::SetName(IXMLDOMElement* element, const wchar_t* name)
{
    return CreateXMLAttribute(element, Bstr(schema::kName), nullptr, name);
}

HRESULT CPSHandler::AppendTypedValue(IXMLDOMElement* parent, BSTR typeName, BSTR value)
{
    ComPtr<IXMLDOMElement> element;
    RETURN_IF_FAILED(CreateFrameworkElement(schema::kValue, &element));
    // The type attribute lies in the instance namespace, while its value is a name from the schema
    // namespace: with "xsd:" declared, the type "integer" is written "xsd:integer".
    RETURN_IF_FAILED(CreateXMLAttribute(element.Get(), Join(xsiPrefix, schema::kType),
                                        Bstr(schema::kXsiNamespace), Join(xsdPrefix, typeName)));
    RETURN_IF_FAILED(element->put_text(value));
    // Appended last, so a failure above leaves the parent without a half-made Value.
    return parent->appendChild(element.Get(), nullptr);
}

// Returns one of the handler's own strings; the caller must neither free it nor use it after the
// handler is gone. The comparison is exact, including case.
BSTR CPSHandler::ParameterPrefix(std::wstring_view parameterName) const noexcept
{
    const bool ours =
        parameterName == L"PageWatermarkSizeWidth" || parameterName == L"PageWatermarkSizeHeight";
    return ours ? privatePrefix : keywordsPrefix;
}

HRESULT CPSHandler::CreateEmptyProperty(const wchar_t* localName, const wchar_t* namePrefix,
                                        BSTR name, IXMLDOMElement** element)
{
    RETURN_IF_NULL(element, E_POINTER);
    *element = nullptr;
    // The output is cleared first, so an empty name leaves a null pointer behind, not an old one.
    RETURN_IF(IsEmpty(name), E_INVALIDARG);
    // `namePrefix` goes only into the Name attribute; the tag itself gets the document's framework
    // prefix.
    return CreateNamedElement(localName, Join(namePrefix, name), element);
}

HRESULT CPSHandler::CreateProperty(BSTR name, IXMLDOMElement** element)
{
    return CreateEmptyProperty(schema::kProperty, frameworkPrefix, name, element);
}

HRESULT CPSHandler::CreatePsfProperty(BSTR name, IXMLDOMElement** element)
{
    // Only the Name begins with the fixed "psf:". In a document that calls the framework namespace
    // "a:", the tag still starts with "a:".
    return CreateEmptyProperty(schema::kProperty, schema::kPsfPrefix, name, element);
}

HRESULT CPSHandler::CreateScoredProperty(BSTR name, IXMLDOMElement** element)
{
    return CreateEmptyProperty(schema::kScoredProperty, keywordsPrefix, name, element);
}

HRESULT CPSHandler::CreateFilledProperty(PropertyBuilder create, BSTR name, BSTR typeName,
                                         BSTR value, IXMLDOMElement** element)
{
    RETURN_IF_NULL(element, E_POINTER);
    // Checks all three texts before creating anything, so an empty value can't yield a property
    // without a Value. The output isn't touched in that case.
    RETURN_IF(IsEmpty(name) || IsEmpty(typeName) || IsEmpty(value), E_INVALIDARG);
    // `create` decides the tag and the prefix; the Value that follows is built the same way for
    // all three kinds. If adding it fails, the bare property stays in the output.
    RETURN_IF_FAILED((this->*create)(name, element));
    return AppendTypedValue(*element, typeName, value);
}

HRESULT CPSHandler::CreatePropertyWithValue(BSTR name, BSTR typeName, BSTR value,
                                            IXMLDOMElement** element)
{
    return CreateFilledProperty(&CPSHandler::CreateProperty, name, typeName, value, element);
}

HRESULT CPSHandler::CreatePsfPropertyWithValue(BSTR name, BSTR typeName, BSTR value,
                                               IXMLDOMElement** element)
{
    return CreateFilledProperty(&CPSHandler::CreatePsfProperty, name, typeName, value, element);
}

HRESULT CPSHandler::CreateScoredPropertyWithValue(BSTR name, BSTR typeName, BSTR value,
                                                  IXMLDOMElement** element)
{
    return CreateFilledProperty(&CPSHandler::CreateScoredProperty, name, typeName, value, element);
}

HRESULT CPSHandler::CreateStringScoredProperty(BSTR name, BSTR value, IXMLDOMElement** element)
{
    // An empty string is refused with E_INVALIDARG, so a caller with optional text must leave the
    // property out itself.
    return CreateScoredPropertyWithValue(name, Bstr(schema::kString), value, element);
}

HRESULT CPSHandler::CreateIntegerScoredProperty(BSTR name, INT value, IXMLDOMElement** element)
{
    // IntegerText reports failure by throwing CKVException, which is turned back into an HRESULT
    // here.
    return Catching<CKVException>([&] {
        return CreateScoredPropertyWithValue(name, Bstr(schema::kInteger), IntegerText(value),
                                             element);
    });
}

HRESULT CPSHandler::CreateDecimalScoredProperty(BSTR name, FLOAT value, IXMLDOMElement** element)
{
    return Catching<CKVException>([&] {
        // The text has two digits after a decimal point in any locale, so 2.5 is stored as "2.50".
        return CreateScoredPropertyWithValue(name, Bstr(schema::kDecimal), DecimalText(value),
                                             element);
    });
}

HRESULT CPSHandler::CreateScoredPropertyWithChild(BSTR name, IXMLDOMNode* child,
                                                  IXMLDOMElement** element)
{
    RETURN_IF_NULL(child, E_POINTER);
    // Created before the child is touched, so after a failure here the child is still in its old
    // place.
    RETURN_IF_FAILED(CreateScoredProperty(name, element));
    return (*element)->appendChild(child, nullptr);
}
