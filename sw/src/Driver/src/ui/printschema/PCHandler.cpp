/*
 * Builds the detached elements of a PrintCapabilities document: features, options, parameter
 * definitions and parameter references. A builder first has the base class create the named
 * element in the caller's output, then hangs property elements below it, so a late failure leaves
 * a partly filled element there. The prefixes come from the base constructor, which reads them
 * from the root. Inserting the result into the tree is left to the caller.
 */
#include "printschema/PCHandler.h"

#include "platform/ReturnIf.h"
#include "printschema/Numbers.h"
#include "printschema/Vocabulary.h"

#include <vector>

using namespace schema;

// The root name passed here is what the base searches for, so a document with another root makes
// the constructor throw.
CPCHandler::CPCHandler(IXMLDOMDocument2* document) : CPSHandler(kPrintCapabilities, document) {}

HRESULT CPCHandler::CreateFeature(const wchar_t* name, BSTR displayName, IXMLDOMElement** element)
{
    // CreateNamedElement refuses a null output pointer, so the next line can dereference it.
    RETURN_IF_FAILED(CreateNamedElement(kFeature, Join(keywordsPrefix, name), element));
    return AppendDisplayName(*element, displayName);
}

HRESULT CPCHandler::CreateOption(const wchar_t* name, BSTR displayName, IXMLDOMElement** element)
{
    RETURN_IF_FAILED(CreateNamedElement(kOption, Join(keywordsPrefix, name), element));
    return AppendDisplayName(*element, displayName);
}

HRESULT CPCHandler::CreatePickOneFeature(const wchar_t* name, BSTR displayName,
                                         IXMLDOMElement** element)
{
    RETURN_IF_FAILED(CreateFeature(name, displayName, element));
    ComPtr<IXMLDOMElement> selectionType;
    // The value is a qualified name and needs the prefix that this document declares for keywords.
    // The property's own name gets the document's framework prefix, unlike those from
    // AppendProperties, which get the fixed "psf:".
    RETURN_IF_FAILED(CreatePropertyWithValue(Bstr(kSelectionType), Bstr(kQName),
                                             Join(keywordsPrefix, kPickOne), &selectionType));
    return (*element)->appendChild(selectionType.Get(), nullptr);
}

HRESULT CPCHandler::CreateIntegerParameterDef(const wchar_t* name, BOOL keyword, BSTR displayName,
                                              INT defaultValue, INT minValue, INT maxValue,
                                              INT multiple, BSTR unitType, IXMLDOMElement** element)
{
    // With `keyword` false, a name such as "Size" becomes "ns0000:Size".
    RETURN_IF_FAILED(
        CreateParameter(kParameterDef, keyword ? keywordsPrefix : privatePrefix, name, element));
    // Property holds bare BSTRs, and the texts from Join and IntegerText are temporaries that live
    // only until this statement ends. Moving the list into a variable would leave dangling
    // pointers. The ParameterDef is already in the output when IntegerText throws.
    RETURN_IF_FAILED(
        AppendProperties(*element, {
                                       {kDataType, kQName, Join(xsdPrefix, kInteger)},
                                       {kDefaultValue, kInteger, IntegerText(defaultValue)},
                                       {kMaxValue, kInteger, IntegerText(maxValue)},
                                       {kMinValue, kInteger, IntegerText(minValue)},
                                       {kMandatory, kQName, Join(keywordsPrefix, kConditional)},
                                       {kUnitType, kString, unitType},
                                       {kMultiple, kInteger, IntegerText(multiple)},
                                   }));
    return AppendDisplayName(*element, displayName);
}

HRESULT CPCHandler::CreateStringParameterDef(const wchar_t* name, BOOL keyword, BSTR displayName,
                                             BSTR defaultValue, INT minLength, INT maxLength,
                                             BSTR unitType, IXMLDOMElement** element)
{
    RETURN_IF_FAILED(
        CreateParameter(kParameterDef, keyword ? keywordsPrefix : privatePrefix, name, element));
    // As in the integer version, the list must stay inside the call that uses it. The default text
    // is passed on as given, so here it can be empty and refused, which a formatted number can't.
    RETURN_IF_FAILED(
        AppendProperties(*element, {
                                       {kDataType, kQName, Join(xsdPrefix, kString)},
                                       {kDefaultValue, kString, defaultValue},
                                       {kMaxLength, kInteger, IntegerText(maxLength)},
                                       {kMinLength, kInteger, IntegerText(minLength)},
                                       {kMandatory, kQName, Join(keywordsPrefix, kConditional)},
                                       {kUnitType, kString, unitType},
                                   }));
    return AppendDisplayName(*element, displayName);
}

HRESULT CPCHandler::CreateParameterRef(const wchar_t* name, IXMLDOMElement** element)
{
    RETURN_IF_NULL(element, E_POINTER);
    // ParameterPrefix takes a string view, and one can't be made from a null pointer, so the name
    // has to be checked before the call.
    RETURN_IF_NULL(name, E_INVALIDARG);
    // "PageWatermarkSizeWidth" is referred to as "ns0000:PageWatermarkSizeWidth"; a name other
    // than the two watermark sizes gets the keywords prefix. A definition must choose its
    // `keyword` to match, or the two names differ.
    return CreateParameter(kParameterRef, ParameterPrefix(name), name, element);
}

HRESULT CPCHandler::CreateParameter(const wchar_t* localName, BSTR namePrefix, const wchar_t* name,
                                    IXMLDOMElement** element)
{
    Bstr qualifiedName;
    RETURN_IF_FAILED(qualifiedName.Append(namePrefix));
    RETURN_IF_FAILED(qualifiedName.Append(name));
    return CreateNamedElement(localName, qualifiedName, element);
}

HRESULT CPCHandler::AppendDisplayName(IXMLDOMElement* parent, BSTR displayName)
{
    // A missing label counts as success, because the builders return this result as their own.
    RETURN_IF(IsEmpty(displayName), S_OK);
    return AppendProperties(parent, {{kDisplayName, kString, displayName}});
}

// Appends none of the properties unless all of them can be made.
HRESULT CPCHandler::AppendProperties(IXMLDOMElement* parent,
                                     std::initializer_list<Property> properties)
{
    // Two passes: all elements are made before the first is appended, so an empty value in the
    // last entry still leaves the parent bare. The ComPtrs release what was made. Each slot's
    // address is used before the next emplace_back can move the vector.
    std::vector<ComPtr<IXMLDOMElement>> elements;
    for (const auto& [name, typeName, value] : properties)
        RETURN_IF_FAILED(CreatePsfPropertyWithValue(Bstr(name), Bstr(typeName), value,
                                                    &elements.emplace_back()));
    // Appends in list order, which becomes the order in the document. Only a failing appendChild
    // can leave some of the properties behind.
    for (const auto& element : elements)
        RETURN_IF_FAILED(parent->appendChild(element.Get(), nullptr));
    return S_OK;
}
