#pragma once

#include "platform/Bstr.h"

// Puts the XPath of a PrintTicket lookup together, step by step.
class CPTQueryBuilder {
public:
    // `prefix`, colon included, goes before every element name. Without one the steps answer
    // E_FAIL, except AppendProperty, which does nothing. Both throw CAtlException.
    explicit CPTQueryBuilder(const wchar_t* prefix) : prefix(prefix) {}
    CPTQueryBuilder(const wchar_t* prefix, const wchar_t* query) : query(query), prefix(prefix) {}
    virtual ~CPTQueryBuilder() = default;

    // Each selects the elements of that name at any depth below what is selected so far. A name
    // with a quotation mark would rewrite the query and is refused with E_INVALIDARG.
    HRESULT AppendFeature(BSTR namePrefix, const wchar_t* name);
    HRESULT AppendParameterRef(BSTR namePrefix, const wchar_t* name);
    HRESULT AppendProperty(BSTR namePrefix, const wchar_t* name);
    HRESULT AppendScoredProperty(BSTR namePrefix, const wchar_t* name);

    // Selects the feature's Option children and the Value of its OptionName scored property.
    HRESULT AppendOption(BSTR namePrefix);

    HRESULT Clear() noexcept;

    // Frees what `*out` holds on entry.
    HRESULT GetQuery(BSTR* out) const noexcept;

private:
    HRESULT AppendNamedStep(const wchar_t* element, BSTR namePrefix, const wchar_t* name);

    Bstr query;
    Bstr prefix;
};
