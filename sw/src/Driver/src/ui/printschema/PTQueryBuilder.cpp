/*
 * Builds the XPath text for PrintTicket lookups. The Append methods extend one shared query
 * string, so the order of calls is the order of nesting, and AppendOption has to come last.
 * GetQuery hands out a copy.
 */
#include "printschema/PTQueryBuilder.h"

#include "core/support/Boundary.h"
#include "core/support/HeapString.h"
#include "platform/ReturnIf.h"
#include "printschema/Vocabulary.h"

namespace {

const wchar_t* OrEmpty(const wchar_t* text)
{
    // A null BSTR stands for an empty string, but %s needs a real pointer.
    return text ? text : L"";
}

template <typename... Texts>
HRESULT AppendFormatted(Bstr& query, const wchar_t* format, const Texts&... texts)
{
    return Catching<CKVException>([&] {
        CHeapStringW step;
        // Formatted apart from `query`, because AppendOption passes `query` itself as an argument.
        step.Format(format, OrEmpty(texts)...);
        return query.Append(step);
    });
}

} // namespace

HRESULT CPTQueryBuilder::AppendFeature(BSTR namePrefix, const wchar_t* name)
{
    return AppendNamedStep(schema::kFeature, namePrefix, name);
}

HRESULT CPTQueryBuilder::AppendParameterRef(BSTR namePrefix, const wchar_t* name)
{
    return AppendNamedStep(schema::kParameterRef, namePrefix, name);
}

HRESULT CPTQueryBuilder::AppendProperty(BSTR namePrefix, const wchar_t* name)
{
    RETURN_IF(IsEmpty(prefix), S_OK);
    return AppendNamedStep(schema::kProperty, namePrefix, name);
}

HRESULT CPTQueryBuilder::AppendScoredProperty(BSTR namePrefix, const wchar_t* name)
{
    return AppendNamedStep(schema::kScoredProperty, namePrefix, name);
}

HRESULT CPTQueryBuilder::AppendNamedStep(const wchar_t* element, BSTR namePrefix,
                                         const wchar_t* name)
{
    RETURN_IF(IsEmpty(prefix), E_FAIL);
    Bstr qualifiedName;
    RETURN_IF_FAILED(qualifiedName.Append(namePrefix));
    RETURN_IF_FAILED(qualifiedName.Append(name));
    RETURN_IF(qualifiedName.View().find(L'"') != std::wstring_view::npos, E_INVALIDARG);
    // With the prefix psf:, a Feature named psk:A adds //psf:Feature[@name = "psk:A"].
    return AppendFormatted(query, L"//%s%s[@name = \"%s\"]", prefix, element, qualifiedName);
}

HRESULT CPTQueryBuilder::AppendOption(BSTR namePrefix)
{
    RETURN_IF(IsEmpty(prefix), E_FAIL);
    // The part before the bar continues the existing query; the part after it repeats that query
    // from the start. From Q this makes Q/psf:Option | Q/psf:ScoredProperty[...]/psf:Value, so a
    // further step would extend just the second half.
    return AppendFormatted(query,
                           L"/%sOption | %s/%sScoredProperty[@name = \"%sOptionName\"]/%sValue",
                           prefix, query, prefix, namePrefix, prefix);
}

HRESULT CPTQueryBuilder::Clear() noexcept
{
    query = {};
    return S_OK;
}

HRESULT CPTQueryBuilder::GetQuery(BSTR* out) const noexcept
{
    RETURN_IF_NULL(out, E_POINTER);
    SysFreeString(*out);
    return query.CopyTo(out);
}
