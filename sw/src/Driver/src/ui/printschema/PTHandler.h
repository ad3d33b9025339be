#pragma once

#include "printschema/PSHandler.h"

class CPTQueryBuilder;

// The handler for PrintTickets. Names of features, options and scored properties go in and come out
// without the document's keywords prefix.
class CPTHandler : public CPSHandler {
public:
    explicit CPTHandler(IXMLDOMDocument2* document);

    // Editing (PTHandler.cpp). S_FALSE means that nothing, or nothing more, matched.

    // `elementName` is looked up from the document node, so a plain name means the root element.
    HRESULT AppendToElement(BSTR elementName, IXMLDOMNode* node);

    // A detached Feature that holds an Option, without a name or with one.
    HRESULT CreateFeatureElement(BSTR featureName, IXMLDOMElement** feature,
                                 IXMLDOMElement** option);
    HRESULT CreateFeatureOptionPair(BSTR featureName, BSTR optionName, IXMLDOMElement** feature,
                                    IXMLDOMElement** option);

    // A detached ParameterRef and the ParameterInit that it names: both, or neither.
    HRESULT CreateParameterInit(BSTR parameterName, BSTR typeName, BSTR value,
                                IXMLDOMElement** parameterRef, IXMLDOMElement** parameterInit);
    HRESULT CreateIntegerParameterInit(BSTR parameterName, INT value, IXMLDOMElement** parameterRef,
                                       IXMLDOMElement** parameterInit);

    // Removes every Feature of that name, and ends with S_FALSE.
    //
    // Beware: with a Feature goes every ParameterInit that no ParameterRef names, also one that
    // never belonged to a feature, such as the copy count.
    HRESULT DeleteFeature(BSTR featureName);

    static HRESULT DeleteNodes(IXMLDOMNodeList* nodes);

    // Stops at the first reference that can't be read, since it may name any of the rest.
    static HRESULT DeleteOrphanedParameterInits(IXMLDOMNodeList* parameterRefs,
                                                IXMLDOMNodeList* parameterInits);

    // Removes the first Property of that name in the framework namespace.
    HRESULT DeleteProperty(BSTR propertyName);

    // Lookups (PTHandlerLookups.cpp). Nothing found is ERROR_NOT_FOUND, never S_FALSE.

    // With a null `node`, tests whether the feature exists.
    HRESULT GetFeatureNode(BSTR featureName, IXMLDOMNode** node) const;

    // Only the first of these falls back on the text of an OptionName scored property.
    HRESULT GetSelectedOptionName(BSTR featureName, BSTR* optionName) const;
    HRESULT GetSelectedSubFeatureOptionName(BSTR featureName, BSTR subFeatureName,
                                            BSTR* optionName) const;

    HRESULT GetScoredPropertyValue(BSTR featureName, BSTR scoredPropertyName, BSTR* value) const;
    HRESULT GetScoredPropertyValueAsInt(BSTR featureName, BSTR scoredPropertyName,
                                        INT* value) const;
    HRESULT GetScoredPropertyValueAsFloat(BSTR featureName, BSTR scoredPropertyName,
                                          FLOAT* value) const;

    HRESULT GetNameAttribute(BSTR query, BSTR* name) const;

    // Replaces `*name` when it begins with the keywords prefix.
    HRESULT StripKeywordsPrefix(BSTR* name) const;

private:
    HRESULT CleanUpParameterInits();
    static HRESULT IsReferenced(BSTR name, IXMLDOMNodeList* references, long count,
                                bool& referenced);

    HRESULT SelectNode(const CPTQueryBuilder& builder, IXMLDOMNode** node) const;
    HRESULT SelectFeature(BSTR featureName, IXMLDOMNode** feature) const;
};
