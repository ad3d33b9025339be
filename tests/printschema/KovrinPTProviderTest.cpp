/*
 * Exercises the print ticket provider through its COM interface and, in the last test, as a
 * directly built object. The fixture tests check argument checks, outputs, the removal of private
 * features and how a published helper is held. The last test gives the provider two tracing
 * handlers and compares the five results and the trace of calls with a table. That trace shows the
 * order of the calls, where a failure cuts them short and when the handlers are deleted.
 */
#include "printschema/KovrinPTProvider.h"

#include "host/HostObject.h"
#include "host/PluginModule.h"
#include "host/Requests.h"
#include "support/Documents.h"
#include "support/Profile.h"
#include "support/Thrown.h"

#include <prntvpt.h>

using namespace testing;

namespace {

// Through the built DLL.
class Provider : public Test {
protected:
    // Stays ahead of provider, because members are destroyed in reverse order: the interface
    // pointer has to be released while the module object still exists.
    PluginModule plugin;
    ComPtr<IPrintOemPrintTicketProvider> provider = plugin.CreateProvider();
};

TEST_F(Provider, BindsToVersionOneAndDeclaresThePrivateNamespace)
{
    UniqueTaskMemory<INT> versions;
    // Starts at a value that no call below reports, so a 1 proves that the count was written.
    INT count = -1;
    EXPECT_EQ(provider->GetSupportedVersions(nullptr, versions.Put(), nullptr), E_POINTER);
    ASSERT_EQ(provider->GetSupportedVersions(nullptr, versions.Put(), &count), S_OK);
    EXPECT_EQ(std::pair(count, *versions.Get()), std::pair(1, 1));

    DWORD options = 77;
    UniqueTaskMemory<BSTR> namespaces;
    EXPECT_EQ(provider->BindPrinter(nullptr, 1, nullptr, &count, namespaces.Put()), E_POINTER);
    // Version 2 is wrong here as well, so E_HANDLE shows that the printer handle is checked before
    // the version. The count keeps the 1 from GetSupportedVersions, which means that this refusal
    // writes nothing.
    EXPECT_EQ(provider->BindPrinter(nullptr, 2, &options, &count, namespaces.Put()), E_HANDLE);
    EXPECT_EQ(count, 1);
    // A non-null pointer is enough for the handle check, so the test object serves as the printer.
    // An unsupported version resets the count to 0 but leaves options at 77.
    EXPECT_EQ(provider->BindPrinter(this, 2, &options, &count, namespaces.Put()),
              HRESULT(0x80040001));
    EXPECT_EQ(std::pair(options, count), std::pair(77ul, 0));
    ASSERT_EQ(provider->BindPrinter(this, 1, &options, &count, namespaces.Put()), S_OK);
    EXPECT_EQ(std::pair(options, count), std::pair(1ul, 1));

    Bstr uri;
    EXPECT_EQ(provider->QueryDeviceDefaultNamespace(uri.Put()), S_OK);
    EXPECT_EQ(TextOf(uri),
              "http://schemas.microsoft.com/windows/2003/08/printing/Vorlane_Private_Features");
    // The string in the returned array needs an owner of its own, so a Bstr adopts it. It must
    // equal the namespace that QueryDeviceDefaultNamespace reports.
    EXPECT_EQ(Bstr::Adopt(*namespaces.Get()).View(), uri.View());
}

TEST_F(Provider, RemovesThePrivateFeaturesAndLogsNothing)
{
    const auto ticket = SampleDocument(), capabilities = SampleDocument(L"capabilities.xml");
    // Discards what was logged up to here, so that the check at the end covers just the calls of
    // this test.
    TakeLog();
    // S_FALSE is the normal success result of both filters; a caller must not take it for a
    // failure.
    EXPECT_EQ(FilterTicket(provider.Get(), ticket.Get()), S_FALSE);
    EXPECT_EQ(provider->CompletePrintCapabilities(nullptr, capabilities.Get()), S_FALSE);
    EXPECT_THAT(NamesOf(ticket.Get(), L"Feature"),
                ElementsAre("psk:PageMediaSize", "psk:DocumentNUp", "psk:PresentationDirection",
                            "psk:PageScaling"));
    // The sample starts with three parameter inits and keeps them: unlike
    // CPTHandler::DeleteFeature, this path removes features without clearing up their parameters.
    EXPECT_THAT(NamesOf(ticket.Get(), L"ParameterInit"), SizeIs(3));
    EXPECT_THAT(NamesOf(capabilities.Get(), L"Feature"),
                ElementsAre("psk:PageOrientation", "psk:PageOutputColor"));
    EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST_F(Provider, LeavesADocumentOfTheWrongKindUnchanged)
{
    for (const auto& document : {SampleDocument(L"capabilities.xml"), ParseXml(L"<html/>")}) {
        // Full markup is compared, so a partial edit before the E_FAIL would show up as well.
        const std::string before = MarkupOf(document.Get());
        EXPECT_EQ(FilterTicket(provider.Get(), document.Get()), E_FAIL);
        EXPECT_EQ(MarkupOf(document.Get()), before);
    }
    EXPECT_EQ(provider->CompletePrintCapabilities(nullptr, Ticket().Get()), E_FAIL);
    EXPECT_EQ(provider->CompletePrintCapabilities(Ticket().Get(), nullptr), E_POINTER);
}

TEST_F(Provider, ChecksTheDevmodeWithoutTouchingIt)
{
    const auto ticket = Ticket();
    // Windows maps nothing at this low address, so reading through the pointer would crash. The
    // S_OK row therefore proves that the pointers are compared with null and not followed.
    auto* const unreadable = reinterpret_cast<DEVMODEW*>(16);
    // The first three rows combine one null pointer with zero sizes and still expect E_POINTER, so
    // pointers are checked before sizes. The other rows set the limits: 219 is too small and 220
    // is enough, and the private block must have at least one byte.
    const std::tuple<ULONG, DEVMODEW*, ULONG, void*, IXMLDOMDocument2*, HRESULT> cases[] = {
        {0, nullptr, 0, unreadable, ticket.Get(), E_POINTER},
        {0, unreadable, 0, nullptr, ticket.Get(), E_POINTER},
        {0, unreadable, 0, unreadable, nullptr, E_POINTER},
        {219, unreadable, 1, unreadable, ticket.Get(), E_INVALIDARG},
        {220, unreadable, 0, unreadable, ticket.Get(), E_INVALIDARG},
        {220, unreadable, 1, unreadable, ticket.Get(), S_OK},
    };
    for (const auto& [size, devmode, blockSize, block, document, result] : cases) {
        EXPECT_EQ(provider->ConvertPrintTicketToDevMode(document, size, devmode, blockSize, block),
                  result);
        // Both directions share the same checks and differ only on success, where this one answers
        // S_FALSE.
        EXPECT_EQ(provider->ConvertDevModeToPrintTicket(size, devmode, blockSize, block, document),
                  result == S_OK ? S_FALSE : result);
    }
    EXPECT_EQ(provider->ValidatePrintTicket(ticket.Get()), S_PT_NO_CONFLICT);
    EXPECT_EQ(provider->ExpandIntentOptions(nullptr), S_OK);
}

TEST_F(Provider, KeepsTheFirstCoreHelperUntilItIsReleased)
{
    HostObject other(IID_IPrintOemDriverUI), helper(IID_IPrintCoreHelperUni);
    // Publishes an object without the wanted interface, then the helper twice. Each call succeeds,
    // because an object the provider has no use for is not an error.
    for (HostObject* published : {&other, &helper, &helper})
        EXPECT_EQ(provider->PublishDriverInterface(published), S_OK);
    // The unsuitable object is not held. The helper is queried once and referenced once, so its
    // second publication is not even examined.
    EXPECT_EQ(std::tuple(other.References(), helper.References(), helper.Queries()),
              std::tuple(0, 1, 1));
    // The fixture's pointer would outlive the local host objects, so it is released here, which
    // must also give the helper back.
    provider.Reset();
    EXPECT_EQ(helper.References(), 0);
}

// Answers every call alike, and writes its letter into a trace; in upper case when it is deleted.
struct TracingHandler : CFeatureHandler {
    // An answer with this value is thrown instead of returned, so that one table column covers
    // both kinds of failure.
    static constexpr HRESULT kThrow = E_ABORT;

    TracingHandler(std::string& trace, char letter, HRESULT answer)
        : trace(trace), letter(letter), answer(answer)
    {
    }
    ~TracingHandler() override { trace += std::toupper(letter); }

    HRESULT Answer()
    {
        trace += letter;
        // The exception carries the same code, so a result of E_ABORT means that the provider
        // passed the code on, and E_FAIL that it put a general failure in its place.
        return answer == kThrow ? throw CKVException(answer) : answer;
    }

    // clang-format off
    using Xml = IXMLDOMDocument2;
    HRESULT ConvertPrintTicketToDevMode(Xml*, ULONG, DEVMODEW*, ULONG, void*) override { return Answer(); }
    HRESULT ConvertDevModeToPrintTicket(ULONG, DEVMODEW*, ULONG, void*, Xml*) override { return Answer(); }
    HRESULT SetPrintCoreHelper(IPrintCoreHelperUni*) override { return Answer(); }
    HRESULT ValidatePrintTicket(Xml*) override { return Answer(); }
    // clang-format on

    HRESULT CompletePrintCapabilities(Xml* ticket, Xml* capabilities) override
    {
        EXPECT_EQ(ticket, nullptr);
        EXPECT_NE(capabilities, nullptr);
        return Answer();
    }

    // Refers to the string in the test, which must outlive the handler because the destructor
    // still writes to it.
    std::string& trace;
    const char letter;
    const HRESULT answer;
};

TEST(FeatureHandlers, RunInOrderUpToTheFirstFailureAndAreDeletedInReverse)
{
    constexpr HRESULT kResolved = S_PT_CONFLICT_RESOLVED;
    // Each trace has one group per call and then the deletions: "ab" five times and "BA" when both
    // handlers run, "a" five times and "BA" when the first one fails. In the first two rows,
    // PublishDriverInterface and ConvertPrintTicketToDevMode return the second handler's answer,
    // the next two calls give S_FALSE, and validation keeps a conflict resolved by the first
    // handler although the second answers S_OK.
    const struct {
        HRESULT first, second;
        const char* trace;
        std::array<HRESULT, 5> results;
    } cases[] = {
        {kResolved, S_OK, "abababababBA", {S_OK, S_OK, S_FALSE, S_FALSE, kResolved}},
        {S_OK, S_FALSE, "abababababBA", {S_FALSE, S_FALSE, S_FALSE, S_FALSE, S_PT_NO_CONFLICT}},
        {E_HANDLE, S_OK, "aaaaaBA", {E_HANDLE, E_HANDLE, E_HANDLE, E_HANDLE, E_HANDLE}},
        {TracingHandler::kThrow, S_OK, "aaaaaBA", {E_FAIL, E_FAIL, E_ABORT, E_ABORT, E_FAIL}},
    };
    for (const auto& expected : cases) {
        std::string trace;
        HostObject helper(IID_IPrintCoreHelperUni);
        DEVMODEW devmode = {};
        auto* provider = new CKovrinPTProvider;
        // A null handler is refused and not stored; otherwise the calls below would run into it.
        EXPECT_EQ(provider->AddFeatureHandler(nullptr), E_OUTOFMEMORY);
        provider->AddFeatureHandler(std::make_unique<TracingHandler>(trace, 'a', expected.first));
        provider->AddFeatureHandler(std::make_unique<TracingHandler>(trace, 'b', expected.second));

        // Braced initialisers are evaluated from left to right, so the calls run in the order of
        // the results column.
        const std::array results = {
            provider->PublishDriverInterface(&helper),
            provider->ConvertPrintTicketToDevMode(Ticket().Get(), 220, &devmode, 1, &devmode),
            FilterTicket(provider, Ticket().Get()),
            provider->CompletePrintCapabilities(nullptr, UsualDocument(L"PrintCapabilities").Get()),
            provider->ValidatePrintTicket(Ticket().Get())};
        // Drops the only reference, which deletes the provider and its handlers. This has to
        // happen before the trace is compared, since the trace ends with the deletions.
        provider->Release();
        EXPECT_EQ(results, expected.results);
        EXPECT_EQ(trace, expected.trace);
    }
}

} // namespace
