/*
 * Answers questions about a PrintTicket by feature name: which option is selected and what a
 * scored property holds. The methods build a query with CPTQueryBuilder, run it through the base
 * class's lookups and report a missing node as kNotFound. Option names then pass through
 * StripKeywordsPrefix, while scored property values come back as they stand.
 */
#include "printschema/PTHandler.h"

#include "platform/ReturnIf.h"
#include "printschema/Numbers.h"
#include "printschema/PTQueryBuilder.h"

HRESULT CPTHandler::GetFeatureNode(BSTR featureName, IXMLDOMNode** node) const
{
    ComPtr<IXMLDOMNode> unwanted;
    // A null `node` is replaced by a local, which releases the found node on return.
    return NotFoundIfFalse(SelectFeature(featureName, node ? node : unwanted.GetAddressOf()));
}

HRESULT CPTHandler::GetSelectedOptionName(BSTR featureName, BSTR* optionName) const
{
    RETURN_IF_NULL(optionName, E_POINTER);
    RETURN_IF(IsEmpty(featureName), E_INVALIDARG);

    CPTQueryBuilder builder(frameworkPrefix);
    ComPtr<IXMLDOMNode> option;
    RETURN_IF_FAILED(builder.AppendFeature(keywordsPrefix, featureName));
    RETURN_IF_FAILED(builder.AppendOption(keywordsPrefix));
    RETURN_IF_FAILED(NotFoundIfFalse(SelectNode(builder, &option)));

    // The query's first match is an Option or the Value of an OptionName scored property. Without
    // a name attribute, as on a Value, GetName answers S_FALSE, which passes this test and leaves
    // null, and the text is read instead.
    RETURN_IF_FAILED(GetName(option.Get(), optionName));
    if (!*optionName) {
        Bstr text;
        RETURN_IF_FAILED(NotFoundIfFalse(GetTypedText(option.Get(), text)));
        *optionName = text.Detach();
    }
    return StripKeywordsPrefix(optionName);
}

HRESULT CPTHandler::GetSelectedSubFeatureOptionName(BSTR featureName, BSTR subFeatureName,
                                                    BSTR* optionName) const
{
    RETURN_IF_NULL(optionName, E_POINTER);
    *optionName = nullptr;
    RETURN_IF(IsEmpty(subFeatureName) || IsEmpty(featureName), E_INVALIDARG);

    CPTQueryBuilder builder(frameworkPrefix);
    Bstr query;
    RETURN_IF_FAILED(builder.AppendFeature(keywordsPrefix, featureName));
    RETURN_IF_FAILED(builder.AppendFeature(keywordsPrefix, subFeatureName));
    RETURN_IF_FAILED(builder.AppendOption(keywordsPrefix));
    // With psf: and psk: as prefixes, features A and B give //psf:Feature[@name =
    // "psk:A"]//psf:Feature[@name = "psk:B"], followed by the option step.
    RETURN_IF_FAILED(builder.GetQuery(query.Put()));
    return GetNameAttribute(query, optionName);
}

HRESULT CPTHandler::GetScoredPropertyValue(BSTR featureName, BSTR scoredPropertyName,
                                           BSTR* value) const
{
    RETURN_IF_NULL(value, E_POINTER);
    *value = nullptr;
    RETURN_IF(IsEmpty(scoredPropertyName) || IsEmpty(featureName), E_INVALIDARG);

    CPTQueryBuilder builder(frameworkPrefix);
    Bstr query;
    RETURN_IF_FAILED(builder.AppendFeature(keywordsPrefix, featureName));
    RETURN_IF_FAILED(builder.AppendScoredProperty(keywordsPrefix, scoredPropertyName));
    RETURN_IF_FAILED(builder.GetQuery(query.Put()));
    // Follows a ParameterRef to its ParameterInit when the scored property has no Value of its
    // own.
    return GetValueAsBSTR(query, value);
}

HRESULT CPTHandler::GetScoredPropertyValueAsInt(BSTR featureName, BSTR scoredPropertyName,
                                                INT* value) const
{
    RETURN_IF_NULL(value, E_POINTER);
    Bstr text;
    RETURN_IF_FAILED(GetScoredPropertyValue(featureName, scoredPropertyName, text.Put()));
    *value = ParseInteger(text);
    return S_OK;
}

HRESULT CPTHandler::GetScoredPropertyValueAsFloat(BSTR featureName, BSTR scoredPropertyName,
                                                  FLOAT* value) const
{
    RETURN_IF_NULL(value, E_POINTER);
    Bstr text;
    RETURN_IF_FAILED(GetScoredPropertyValue(featureName, scoredPropertyName, text.Put()));
    *value = ParseDecimal(text);
    return S_OK;
}

HRESULT CPTHandler::GetNameAttribute(BSTR query, BSTR* name) const
{
    RETURN_IF_NULL(name, E_POINTER);
    *name = nullptr;
    ComPtr<IXMLDOMNode> node;
    RETURN_IF_FAILED(NotFoundIfFalse(GetNode(query, &node)));
    // A node without a name counts as not found, just like a missing node.
    RETURN_IF_FAILED(NotFoundIfFalse(GetName(node.Get(), name)));
    return StripKeywordsPrefix(name);
}

HRESULT CPTHandler::StripKeywordsPrefix(BSTR* name) const
{
    RETURN_IF_NULL(name, E_POINTER);
    RETURN_IF(IsEmpty(*name), E_INVALIDARG);
    RETURN_IF(!keywordsPrefix || !std::wstring_view(*name).starts_with(keywordsPrefix.View()),
              S_OK);

    Bstr stripped;
    // Copies the rest before the old string is freed, since the source lies inside it:
    // psk:Portrait with the prefix psk: is read from offset 4 and gives Portrait. If the copy
    // fails, `*name` is unchanged.
    RETURN_IF_FAILED(stripped.Append(*name + keywordsPrefix.View().size()));
    SysFreeString(std::exchange(*name, stripped.Detach()));
    return S_OK;
}
