/*
 * Answers the print system's print-ticket calls by passing them to the registered feature handlers
 * in the order of registration. The COM methods check their arguments first and run the handlers
 * inside a wrapper for exceptions. Where a document goes out to applications, the private features
 * are removed after the last handler has run. Handlers need the core helper from
 * PublishDriverInterface, and only those registered by then receive it in that call.
 */
#include "printschema/KovrinPTProvider.h"

#include "core/support/Boundary.h"
#include "platform/ReturnIf.h"
#include "printschema/PCHandler.h"
#include "printschema/PTHandler.h"
#include "printschema/Vocabulary.h"

#include <prntvpt.h>

namespace {

// GetSupportedVersions offers this version and BindPrinter refuses any other, so both must keep
// using the same constant.
constexpr INT kInterfaceVersion = 1;
constexpr DWORD kBindOptions = 1;

// CheckConversion takes sizeof(DEVMODEW) as its lower limit, so a build with another structure
// layout must not pass unnoticed.
static_assert(sizeof(DEVMODEW) == 220);

HRESULT CheckConversion(IXMLDOMDocument2* ticket, ULONG devmodeSize, DEVMODEW* devmode,
                        ULONG privateSize, void* privateBlock)
{
    RETURN_IF(!devmode || !privateBlock || !ticket, E_POINTER);
    // With the size fixed at 220, a devmodeSize of 219 is refused and 220 or more passes. The
    // private block only has to be non-empty, so a handler must compare privateSize with what it
    // reads or writes.
    RETURN_IF(devmodeSize < sizeof(DEVMODEW) || privateSize == 0, E_INVALIDARG);
    return S_OK;
}

} // namespace

CKovrinPTProvider::CKovrinPTProvider()
    : CUnknown(IID_IPrintOemPrintTicketProvider), privateNamespace(schema::kPrivateNamespace)
{
}

CKovrinPTProvider::~CKovrinPTProvider()
{
    // Done in the body, while coreHelper and privateNamespace still exist. Left to the members'
    // own destruction, privateNamespace would go before the handlers.
    DeleteFeatureHandlers();
}

// Takes ownership of the handler. Its place in the vector fixes when it runs, and so whether its
// result is the one that CallHandlers returns.
HRESULT CKovrinPTProvider::AddFeatureHandler(std::unique_ptr<CFeatureHandler> handler)
{
    RETURN_IF_NULL(handler, E_OUTOFMEMORY);
    handlers.push_back(std::move(handler));
    return S_OK;
}

// Last to first, which the vector would not promise.
void CKovrinPTProvider::DeleteFeatureHandlers() noexcept
{
    while (!handlers.empty())
        handlers.pop_back();
}

// Stops at the first failure; otherwise the result is the last handler's.
template <typename Method, typename... Arguments>
HRESULT CKovrinPTProvider::CallHandlers(Method method, Arguments... arguments)
{
    // This is the answer when no handler is registered. Success codes aren't merged: S_FALSE from
    // the first handler and S_OK from the second give S_OK.
    HRESULT hr = S_OK;
    for (const auto& handler : handlers)
        RETURN_IF_FAILED(hr = (*handler.*method)(arguments...));
    return hr;
}

HRESULT CKovrinPTProvider::GetSupportedVersions(HANDLE, INT** versions, INT* count) noexcept
{
    RETURN_IF(!versions || !count, E_POINTER);
    *count = 0;
    *versions = static_cast<INT*>(CoTaskMemAlloc(sizeof(INT)));
    // The count is still 0 here, so a failed allocation leaves the caller a null array with no
    // entries.
    RETURN_IF_NULL(*versions, E_OUTOFMEMORY);
    *count = 1;
    **versions = kInterfaceVersion;
    return S_OK;
}

HRESULT CKovrinPTProvider::BindPrinter(HANDLE printer, INT version, DWORD* options,
                                       INT* namespaceCount, BSTR** namespaces) noexcept
{
    RETURN_IF(!options || !namespaceCount || !namespaces, E_POINTER);
    RETURN_IF_NULL(printer, E_HANDLE);
    *namespaces = nullptr;
    *namespaceCount = 0;
    // The namespace outputs are cleared before this test, so a refused version leaves a null array
    // and a count of 0.
    RETURN_IF(version != kInterfaceVersion, E_VERSION_NOT_SUPPORTED);

    boundPrinter = printer;
    *options = kBindOptions;
    *namespaceCount = 1;
    *namespaces = static_cast<BSTR*>(CoTaskMemAlloc(sizeof(BSTR)));
    RETURN_IF_NULL(*namespaces, E_OUTOFMEMORY);
    return privateNamespace.CopyTo(*namespaces);
}

HRESULT CKovrinPTProvider::PublishDriverInterface(IUnknown* published) noexcept
{
    RETURN_IF_NULL(published, E_POINTER);
    // Only the first helper is kept. Once it is held, a later call skips the query, whatever
    // object is published, and hands the stored helper to the handlers again.
    if (!coreHelper) {
        // The print system publishes several objects in turn; we want only this one.
        const HRESULT hr = QueryInto(coreHelper, published, IID_IPrintCoreHelperUni);
        RETURN_IF(hr == E_NOINTERFACE, S_OK);
        RETURN_IF_FAILED(hr);
    }
    return CatchingAll(
        [&] { return CallHandlers(&CFeatureHandler::SetPrintCoreHelper, coreHelper.Get()); });
}

HRESULT CKovrinPTProvider::QueryDeviceDefaultNamespace(BSTR* namespaceUri) noexcept
{
    RETURN_IF_NULL(namespaceUri, E_POINTER);
    return privateNamespace.CopyTo(namespaceUri);
}

HRESULT CKovrinPTProvider::ConvertPrintTicketToDevMode(IXMLDOMDocument2* ticket, ULONG devmodeSize,
                                                       DEVMODEW* devmode, ULONG privateSize,
                                                       void* privateBlock) noexcept
{
    // A failed check returns before any handler sees the arguments.
    RETURN_IF_FAILED(CheckConversion(ticket, devmodeSize, devmode, privateSize, privateBlock));
    return CatchingAll([&] {
        return CallHandlers(&CFeatureHandler::ConvertPrintTicketToDevMode, ticket, devmodeSize,
                            devmode, privateSize, privateBlock);
    });
}

HRESULT CKovrinPTProvider::ConvertDevModeToPrintTicket(ULONG devmodeSize, DEVMODEW* devmode,
                                                       ULONG privateSize, void* privateBlock,
                                                       IXMLDOMDocument2* ticket) noexcept
{
    RETURN_IF_FAILED(CheckConversion(ticket, devmodeSize, devmode, privateSize, privateBlock));
    return AtBoundary([&] {
        // The handlers run first because they may still add private features, which the removal
        // below has to catch. If one fails, the removal is skipped.
        RETURN_IF_FAILED(CallHandlers(&CFeatureHandler::ConvertDevModeToPrintTicket, devmodeSize,
                                      devmode, privateSize, privateBlock, ticket));
        return CPTHandler(ticket).DeleteFeaturesInNamespace(privateNamespace);
    });
}

HRESULT CKovrinPTProvider::CompletePrintCapabilities(IXMLDOMDocument2* ticket,
                                                     IXMLDOMDocument2* capabilities) noexcept
{
    // Only the capabilities are required here; a null ticket travels on to the handlers.
    RETURN_IF_NULL(capabilities, E_POINTER);
    return AtBoundary([&] {
        // CPCHandler is built after the handlers have finished, inside the wrapper, because its
        // constructor reads the root's prefixes and can throw.
        RETURN_IF_FAILED(
            CallHandlers(&CFeatureHandler::CompletePrintCapabilities, ticket, capabilities));
        return CPCHandler(capabilities).DeleteFeaturesInNamespace(privateNamespace);
    });
}

HRESULT CKovrinPTProvider::ExpandIntentOptions(IXMLDOMDocument2*) noexcept
{
    // Leaves the ticket as it is and reports success.
    return S_OK;
}

HRESULT CKovrinPTProvider::ValidatePrintTicket(IXMLDOMDocument2* ticket) noexcept
{
    RETURN_IF_NULL(ticket, E_POINTER);
    return CatchingAll([&] {
        // CallHandlers won't do here, since it keeps the last result: a conflict resolved by the
        // first handler would be hidden by a second one that finds none. Once set to
        // S_PT_CONFLICT_RESOLVED, the verdict stays so unless a later handler fails.
        HRESULT verdict = S_PT_NO_CONFLICT;
        for (const auto& handler : handlers) {
            const HRESULT hr = handler->ValidatePrintTicket(ticket);
            RETURN_IF_FAILED(hr);
            if (hr == S_PT_CONFLICT_RESOLVED)
                verdict = hr;
        }
        return verdict;
    });
}
