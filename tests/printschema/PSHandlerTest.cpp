/*
 * Tests the handler for a print ticket document, from its construction to lookups, removals and
 * property building, and then the conversion between numbers and text. HandlerFor wraps a
 * document, the tests pass XPath queries or names to the handler, and Outline shows what the
 * document or a new element looks like afterwards. Failures that a real document would not produce
 * are forced by hooks that replace one COM method. A hook lives as long as the object returned by
 * HookMethod, so that object is kept in a variable.
 */
#include "printschema/PSHandler.h"

#include "core/support/Results.h"
#include "printschema/Numbers.h"
#include "printschema/Vocabulary.h"
#include "support/Documents.h"
#include "support/Hook.h"
#include "support/Thrown.h"

#include <gmock/gmock.h>

#include <cfloat>
#include <clocale>
#include <cmath>

using namespace testing;

namespace {

CPSHandler HandlerFor(const ComPtr<IXMLDOMDocument2>& document)
{
    return {L"PrintTicket", document.Get()};
}

// Replaces get_item of every attribute map.
auto HookAttributeAt(IXMLDOMDocument2* document, auto replacement)
{
    ComPtr<IXMLDOMElement> root;
    ComPtr<IXMLDOMNamedNodeMap> attributes;
    document->get_documentElement(&root);
    root->get_attributes(&attributes);

    // Position in the interface's method table: three methods of IUnknown, four of IDispatch, then
    // getNamedItem, setNamedItem and removeNamedItem come before it.
    constexpr int kGetItem = 10;
    return HookMethod<HRESULT(WINAPI*)(void*, long, IXMLDOMNode**)>(attributes.Get(), kGetItem,
                                                                    replacement);
}

// Wine fails on a default declaration in an attribute map; Windows hands it out like any other.
auto ListDefaultDeclarationsAsWindowsDoes(IXMLDOMDocument2* document)
{
    ComPtr<IXMLDOMNode> declaration;
    // A plain attribute with the framework URI as its value and no colon in its name, handed out
    // below where the map should list the default declaration.
    Document(L"<a notAPrefix=FRAMEWORK/>")->selectSingleNode(L"/a/@*"_b, &declaration);

    // Captures by value, so the replacement holds its own reference to the declaration after this
    // function has returned.
    return HookAttributeAt(document, [=](auto real, void* self, long index, IXMLDOMNode** item) {
        const HRESULT hr = real(self, index, item);
        // Replaces just the one failure that marks the default declaration; other results,
        // including the one for an index past the end, pass through unchanged.
        return hr == E_OUTOFMEMORY ? declaration.CopyTo(item) : hr;
    });
}

TEST(PSHandler, RefusesADocumentWithoutAPrefixedRoot)
{
    // No document is reported differently from a wrong one. The last document of this group does
    // contain a PrintTicket with a prefix, but below the root, where it does not count.
    EXPECT_EQ(THROWN_BY(HandlerFor(nullptr)), E_PENDING);
    EXPECT_EQ(THROWN_BY(HandlerFor(UsualDocument(L"PrintCapabilities"))), E_FAIL);
    EXPECT_EQ(THROWN_BY(HandlerFor(
                  Document(L"<a xmlns:psf=FRAMEWORK><psf:PrintTicket version='1'/></a>"))),
              E_FAIL);

    const auto unprefixed = Document(L"<PrintTicket xmlns=FRAMEWORK/>");
    const auto likeWindows = ListDefaultDeclarationsAsWindowsDoes(unprefixed.Get());
    // The default declaration has the right URI but supplies no prefix, and the handler needs one
    // for its queries, so the document is refused.
    EXPECT_EQ(THROWN_BY(HandlerFor(unprefixed)), E_FAIL);
}

TEST(PSHandler, TheFirstAttributeWithTheUriDecidesThePrefix)
{
    const auto document = Document(L"<f:PrintTicket plain='urn:b' xmlns:f=FRAMEWORK "
                                   L"xmlns:one='urn:a' xmlns:two='urn:a' xmlns:b='urn:b'/>");
    const CPSHandler handler = HandlerFor(document);
    // Two declarations share urn:a and the first one wins, with the colon included in the result.
    // The URI is compared with regard to case. For urn:b the first match is the ordinary attribute
    // plain, and the search ends there with E_FAIL although a real declaration follows.
    const std::tuple<const wchar_t*, HRESULT, const char*> cases[] = {
        {L"urn:a", S_OK, "one:"},
        {L"urn:A", S_FALSE, "(null)"},
        {L"urn:b", E_FAIL, "(null)"},
        {L"", E_INVALIDARG, "(null)"}};
    for (const auto& [uri, result, expected] : cases) {
        Bstr prefix;
        EXPECT_EQ(handler.GetPrefixForNamespace(Bstr(uri), prefix.Put()), result) << uri;
        EXPECT_EQ(TextOf(prefix), expected) << uri;
    }
    EXPECT_EQ(handler.GetPrefixForNamespace(nullptr, nullptr), E_POINTER);

    // Only the document's own prefix is left declared for selections.
    EXPECT_EQ(handler.NodeExists(L"/f:PrintTicket"_b), S_OK);
    // An undeclared prefix makes the query itself fail, which is a different result from a valid
    // query that finds nothing.
    EXPECT_EQ(handler.NodeExists(L"/psf:PrintTicket"_b), E_FAIL);

    // Reports success without handing out an attribute, which the lookup must treat as nothing
    // found instead of using a null pointer.
    const auto noNode = HookAttributeAt(document.Get(), [](auto...) { return S_OK; });
    EXPECT_EQ(handler.GetPrefixForNamespace(L"urn:a"_b, Bstr().Put()), S_FALSE);
}

TEST(PSHandler, RemovesOnlyFeaturesWhoseNameBeginsWithThePrefix)
{
    // Two features go: v:A together with its child, and v:Nested inside a feature that stays. The
    // others each miss one condition: no name, an option instead of a feature, v1: and V: as
    // different prefixes, v: not at the start of kv:F, and a Feature outside the framework
    // namespace.
    const auto document = Document(
        L"<f:PrintTicket xmlns:f=FRAMEWORK xmlns:v=PRIVATE>"
        L"<f:Feature name='v:A'><f:Feature name='k:Inside'/></f:Feature><f:Feature/>"
        L"<f:Feature name='k:B'><f:Feature name='v:Nested'/><f:Option name='v:C'/></f:Feature>"
        L"<f:Feature name='v1:D'/><f:Feature name='V:E'/><f:Feature name='kv:F'/>"
        L"<Feature name='v:G'/></f:PrintTicket>");
    CPSHandler handler = HandlerFor(document);
    const std::string before = Outline(document.Get());

    EXPECT_EQ(handler.DeleteFeaturesInNamespace(nullptr), E_INVALIDARG);
    EXPECT_EQ(handler.DeleteFeaturesInNamespace(L"urn:undeclared"_b), S_FALSE);
    EXPECT_EQ(Outline(document.Get()), before);

    // The result is S_FALSE here too, just as for the undeclared namespace, so it does not tell
    // whether something was removed.
    EXPECT_EQ(handler.DeleteFeaturesInNamespace(Bstr(schema::kPrivateNamespace)), S_FALSE);
    EXPECT_EQ(Outline(document.Get()),
              "<f:PrintTicket><f:Feature/><f:Feature name='k:B'><f:Option name='v:C'/></f:Feature>"
              "<f:Feature name='v1:D'/><f:Feature name='V:E'/><f:Feature name='kv:F'/>"
              "<Feature name='v:G'/></f:PrintTicket>");
}

TEST(PSHandler, AFailedRemovalEndsTheWalk)
{
    // Two features qualify for removal, so that a walk that went on after the first failure would
    // be counted twice.
    const auto ticket = Ticket(L"<psf:Feature name='ns0000:A'/><psf:Feature name='ns0000:B'/>");
    ComPtr<IXMLDOMNode> root;
    ticket->get_firstChild(&root);
    int removals = 0;
    // Position of removeChild in the method table of IXMLDOMNode.
    constexpr int kRemoveChild = 20;
    const auto refused = HookMethod<HRESULT(WINAPI*)(void*, IXMLDOMNode*, IXMLDOMNode**)>(
        root.Get(), kRemoveChild, [&](auto...) {
            ++removals;
            return E_ACCESSDENIED;
        });

    EXPECT_EQ(HandlerFor(ticket).DeleteFeaturesInNamespace(Bstr(schema::kPrivateNamespace)),
              E_ACCESSDENIED);
    EXPECT_EQ(removals, 1);
}

TEST(PSHandler, ReadsValuesDirectlyAndThroughParameters)
{
    // The order of the parameter inits matters. Copies2 comes before Copies to show that the whole
    // name must match. The init without a name ends the search, so Copies before it is found and
    // Late after it is not.
    const CPSHandler handler = HandlerFor(Ticket(
        L"<direct><psf:Value>600</psf:Value><psf:Value>1</psf:Value></direct>"
        L"<empty><psf:Value/></empty><bare/>"
        L"<viaRef><psf:ParameterRef name='psk:Copies'/></viaRef>"
        L"<dangling><psf:ParameterRef name='psk:copies'/></dangling>"
        L"<hidden><psf:ParameterRef name='psk:Late'/></hidden>"
        L"<psf:ParameterInit name='psk:Copies2'><psf:Value>9</psf:Value></psf:ParameterInit>"
        L"<psf:ParameterInit name='psk:Copies'><psf:Value>3.5x</psf:Value></psf:ParameterInit>"
        L"<psf:ParameterInit/>"
        L"<psf:ParameterInit name='psk:Late'><psf:Value>4</psf:Value></psf:ParameterInit>"));
    // Of two values the first counts, so direct gives 600. Number parsing stops at the first
    // unsuitable character: "3.5x" gives 3 and 3.5. An empty Value element is found, with a null
    // text and zeros, while an element without one is reported as missing.
    const struct {
        const wchar_t* query;
        HRESULT result;
        const char* text;
        INT integer;
        FLOAT decimal;
    } cases[] = {
        {L"//direct", S_OK, "600", 600, 600},       {L"//viaRef", S_OK, "3.5x", 3, 3.5},
        {L"//empty", S_OK, "(null)", 0, 0},         {L"//bare", S_FALSE, "(null)", -1, -1},
        {L"//dangling", S_FALSE, "(null)", -1, -1}, {L"//hidden", S_FALSE, "(null)", -1, -1},
        {L"//absent", S_FALSE, "(null)", -1, -1},   {L"", E_INVALIDARG, "(null)", -1, -1},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(WideToUtf8(expected.query));
        const Bstr query(expected.query);
        // GetValue reports a missing value as S_FALSE, but the typed getters turn that into
        // kNotFound; other results are the same for both.
        const HRESULT typedResult = expected.result == S_FALSE ? kNotFound : expected.result;
        // Starts as a real string to show that GetValue overwrites its output even when it fails,
        // since the expected text is then (null).
        BSTR given = SysAllocString(L"given up");
        Bstr text;
        // The numeric getters leave their outputs alone on failure, so the -1 must survive.
        INT integer = -1;
        FLOAT decimal = -1;
        EXPECT_EQ(handler.GetValue(query, &given), expected.result);
        EXPECT_EQ(TextOf(Bstr::Adopt(given)), expected.text);
        EXPECT_EQ(handler.GetValueAsBSTR(query, text.Put()), typedResult);
        EXPECT_EQ(handler.GetValueAsInt(query, &integer), typedResult);
        EXPECT_EQ(handler.GetValueAsFloat(query, &decimal), typedResult);
        EXPECT_EQ(std::tuple(TextOf(text), integer, decimal),
                  std::tuple(expected.text, expected.integer, expected.decimal));
    }
}

TEST(PSHandler, LookupsSayWhatIsMissing)
{
    const CPSHandler handler = HandlerFor(Ticket(L"<psf:Option name='psk:A'/>"));
    ComPtr<IXMLDOMNode> option;
    ComPtr<IXMLDOMNodeList> list;
    Bstr text;
    ASSERT_EQ(handler.GetNode(L"//psf:Option"_b, &option), S_OK);
    EXPECT_EQ(CPSHandler::GetAttributeValue(option.Get(), L"other"_b, text.Put()), S_FALSE);
    EXPECT_EQ(CPSHandler::GetAttributeValue(option.Get(), L""_b, text.Put()), E_INVALIDARG);
    // The name is unusable too, so E_POINTER shows that the node is checked first.
    EXPECT_EQ(CPSHandler::GetAttributeValue(nullptr, L""_b, text.Put()), E_POINTER);
    EXPECT_EQ(handler.GetNodeList(L""_b, &list), E_FAIL);

    EXPECT_EQ(CPSHandler::DeleteNode(option.Get()), S_OK);
    // The node is still alive through this pointer but has no parent any more, so there is nothing
    // left to remove it from.
    EXPECT_EQ(CPSHandler::DeleteNode(option.Get()), S_FALSE);
    EXPECT_EQ(handler.NodeExists(L"//psf:Option"_b), kNotFound);
}

TEST(PSHandler, BuildsPropertiesWithTheDocumentsOwnPrefixes)
{
    const auto document =
        Document(L"<f:PrintTicket xmlns:f=FRAMEWORK xmlns:k=KEYWORDS xmlns:i=XSI xmlns:s=XSD/>");
    CPSHandler handler = HandlerFor(document);
    ComPtr<IXMLDOMElement> element, child;
    const auto built = [&](HRESULT hr) { return hr == S_OK ? Outline(element.Get()) : "failed"; };

    // CreatePropertyWithValue uses the prefix that the document declares, here f:, for the
    // property's name. CreatePsfProperty below writes psf: into the name even though this document
    // does not declare it. Scored properties take the keywords prefix k: instead.
    EXPECT_EQ(built(handler.CreatePropertyWithValue(L"A"_b, L"QName"_b, L"k:B"_b, &element)),
              "<f:Property name='f:A'><f:Value i:type='s:QName'>k:B</f:Value></f:Property>");
    EXPECT_EQ(built(handler.CreatePsfProperty(L"A"_b, &element)), "<f:Property name='psf:A'/>");
    const auto scored = [](const std::string& content) {
        return "<f:ScoredProperty name='k:A'>" + content + "</f:ScoredProperty>";
    };
    // The text is stored as character data, so markup characters come out escaped and cannot form
    // elements.
    EXPECT_EQ(built(handler.CreateStringScoredProperty(L"A"_b, L"<&"_b, &element)),
              scored("<f:Value i:type='s:string'>&lt;&amp;</f:Value>"));
    EXPECT_EQ(built(handler.CreateIntegerScoredProperty(L"A"_b, -5, &element)),
              scored("<f:Value i:type='s:integer'>-5</f:Value>"));
    // Decimals are written with two places, so 1.5 becomes 1.50.
    EXPECT_EQ(built(handler.CreateDecimalScoredProperty(L"A"_b, 1.5, &element)),
              scored("<f:Value i:type='s:decimal'>1.50</f:Value>"));
    ASSERT_EQ(handler.CreateProperty(L"C"_b, &child), S_OK);
    EXPECT_EQ(built(handler.CreateScoredPropertyWithChild(L"A"_b, child.Get(), &element)),
              scored("<f:Property name='f:C'/>"));

    Bstr uri;
    // The prefix in the outline is only text; this checks that the element really belongs to the
    // framework namespace.
    element->get_namespaceURI(uri.Put());
    EXPECT_STREQ(uri, schema::kFrameworkNamespace);
    // Builders create elements without inserting them, so the ticket is still empty and the caller
    // has to append the result.
    EXPECT_EQ(Outline(document.Get()), "<f:PrintTicket/>");
}

TEST(PSHandler, UndeclaredNamespacesGiveBareNames)
{
    ComPtr<IXMLDOMElement> element;
    // Only the framework namespace is declared. The keyword name and both parts of the type
    // attribute therefore lose their prefixes, and the call still succeeds.
    ASSERT_EQ(HandlerFor(Document(L"<psf:PrintTicket xmlns:psf=FRAMEWORK/>"))
                  .CreateIntegerScoredProperty(L"Width"_b, 1, &element),
              S_OK);
    EXPECT_EQ(Outline(element.Get()), "<psf:ScoredProperty name='Width'><psf:Value "
                                      "type='integer'>1</psf:Value></psf:ScoredProperty>");
}

TEST(PSHandler, BuildersCheckPointersBeforeTexts)
{
    CPSHandler handler = HandlerFor(Ticket());
    // A marker address that is never followed; it shows whether a builder wrote to its output.
    auto* const untouched = reinterpret_cast<IXMLDOMElement*>(1);
    IXMLDOMElement* element = untouched;
    EXPECT_EQ(handler.CreateIntegerScoredProperty(nullptr, 1, nullptr), E_POINTER);
    // The name is null as well, yet the missing child decides the result.
    EXPECT_EQ(handler.CreateScoredPropertyWithChild(nullptr, nullptr, &element), E_POINTER);
    EXPECT_EQ(handler.CreatePropertyWithValue(L"A"_b, L""_b, L"v"_b, &element), E_INVALIDARG);
    EXPECT_EQ(handler.CreateStringScoredProperty(L"A"_b, L""_b, &element), E_INVALIDARG);
    EXPECT_EQ(handler.CreateXMLElement(L"a"_b, nullptr, &element), E_INVALIDARG);
    EXPECT_EQ(element, untouched);
    EXPECT_EQ(handler.CreateProperty(L""_b, &element), E_INVALIDARG);
    // CreateProperty clears its output before it checks the name, unlike the builders above.
    EXPECT_EQ(element, nullptr);
    // The output is optional for CreateXMLElement, whereas the other builders refuse a null one.
    EXPECT_EQ(handler.CreateXMLElement(L"a"_b, L"urn:a"_b, nullptr), S_OK);
}

TEST(Numbers, KeepTheDecimalPointUnderTheHostsLocale)
{
    ASSERT_NE(std::setlocale(LC_ALL, "Dutch"), nullptr);
    // Makes sure that the locale really uses a comma; otherwise the checks below would pass
    // without proving anything.
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");

    EXPECT_EQ(TextOf(DecimalText(-1234.567f)), "-1234.57");
    // The longest text a finite FLOAT can give: a sign, 39 digits, the point and two decimals, 43
    // characters in all, which the conversion must have room for.
    EXPECT_EQ(TextOf(DecimalText(-FLT_MAX)), "-340282346638528859811704183484516925440.00");
    // Leading white space and one sign are accepted, and parsing ends at the first character that
    // does not fit. "2,5" therefore gives 2, even under a locale with a decimal comma. Text
    // without a number gives 0, too large a value becomes infinite and too small a value becomes
    // 0.
    const std::pair<const wchar_t*, FLOAT> cases[] = {
        {L" \t+2.5cm", 2.5},    {L"2,5", 2},   {L"-.5e1", -5}, {L"abc", 0}, {L"+-1", 0},
        {L"-1e999", -INFINITY}, {L"1e-999", 0}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ParseDecimal(text), value) << text;
    // The 1 stands at the 401st decimal place, far below the range of a double, so a long text
    // must also come down to 0.
    EXPECT_EQ(ParseDecimal((L"0." + std::wstring(400, L'0') + L"1").c_str()), 0);
    // The locale belongs to the whole process, so it is set back for later tests. The checks after
    // the change are EXPECTs, which do not leave the test early.
    std::setlocale(LC_ALL, "C");
}

} // namespace
