/*
 * Spells out the strings that the handlers and the query builder join into XPath and write into
 * new elements. Element, attribute and keyword names carry no prefix here; it is put in front at
 * the point of use. XML distinguishes upper and lower case, so one changed letter makes a lookup
 * miss without an error.
 */
#pragma once

// The namespaces and names of Print Schema documents.
namespace schema {

// Namespaces are identifiers compared character by character; nothing is fetched from them.
inline constexpr wchar_t kFrameworkNamespace[] =
    L"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework";
inline constexpr wchar_t kKeywordsNamespace[] =
    L"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords";
inline constexpr wchar_t kPrivateNamespace[] =
    L"http://schemas.microsoft.com/windows/2003/08/printing/Vorlane_Private_Features";
inline constexpr wchar_t kXsdNamespace[] = L"http://www.w3.org/2001/XMLSchema";
// The schema namespace above defines the types, this one attributes such as xsi:type.
inline constexpr wchar_t kXsiNamespace[] = L"http://www.w3.org/2001/XMLSchema-instance";

// The two prefixes that are fixed rather than learned from the document.
inline constexpr wchar_t kPsfPrefix[] = L"psf:";
// The colon is included, so joining prefix and name gives ns0000:Feature without a separator.
inline constexpr wchar_t kPrivatePrefix[] = L"ns0000:";

// Elements
inline constexpr wchar_t kPrintTicket[] = L"PrintTicket";
inline constexpr wchar_t kPrintCapabilities[] = L"PrintCapabilities";
inline constexpr wchar_t kFeature[] = L"Feature";
inline constexpr wchar_t kOption[] = L"Option";
inline constexpr wchar_t kProperty[] = L"Property";
inline constexpr wchar_t kScoredProperty[] = L"ScoredProperty";
inline constexpr wchar_t kValue[] = L"Value";
inline constexpr wchar_t kParameterDef[] = L"ParameterDef";
inline constexpr wchar_t kParameterInit[] = L"ParameterInit";
// A ParameterRef finds its ParameterInit through an equal name attribute.
inline constexpr wchar_t kParameterRef[] = L"ParameterRef";

// Attributes
inline constexpr wchar_t kName[] = L"name";
inline constexpr wchar_t kType[] = L"type";

// XML Schema types
inline constexpr wchar_t kInteger[] = L"integer";
inline constexpr wchar_t kDecimal[] = L"decimal";
inline constexpr wchar_t kString[] = L"string";
inline constexpr wchar_t kQName[] = L"QName";

// Properties and their keyword values
inline constexpr wchar_t kSelectionType[] = L"SelectionType";
inline constexpr wchar_t kPickOne[] = L"PickOne";
inline constexpr wchar_t kDataType[] = L"DataType";
inline constexpr wchar_t kDefaultValue[] = L"DefaultValue";
inline constexpr wchar_t kMaxValue[] = L"MaxValue";
inline constexpr wchar_t kMinValue[] = L"MinValue";
inline constexpr wchar_t kMaxLength[] = L"MaxLength";
inline constexpr wchar_t kMinLength[] = L"MinLength";
inline constexpr wchar_t kMultiple[] = L"Multiple";
inline constexpr wchar_t kMandatory[] = L"Mandatory";
inline constexpr wchar_t kConditional[] = L"Conditional";
inline constexpr wchar_t kUnitType[] = L"UnitType";
inline constexpr wchar_t kDisplayName[] = L"DisplayName";

} // namespace schema
