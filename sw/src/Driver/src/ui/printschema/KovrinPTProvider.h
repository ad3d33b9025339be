#pragma once

#include "core/support/Unknown.h"
#include "platform/Bstr.h"
#include "platform/ComPtr.h"
#include "printschema/FeatureHandler.h"

#include <memory>
#include <vector>

// The print-ticket provider. It declares the driver's private namespace and takes the features of
// that namespace out of the documents that applications get. It never touches the DEVMODE.
class CKovrinPTProvider final : public CUnknown<IPrintOemPrintTicketProvider> {
public:
    // Throws CAtlException.
    CKovrinPTProvider();

    // A null handler stands for a failed allocation and gives E_OUTOFMEMORY.
    HRESULT AddFeatureHandler(std::unique_ptr<CFeatureHandler> handler);

    STDMETHODIMP GetSupportedVersions(HANDLE printer, INT** versions, INT* count) noexcept override;
    STDMETHODIMP BindPrinter(HANDLE printer, INT version, DWORD* options, INT* namespaceCount,
                             BSTR** namespaces) noexcept override;
    STDMETHODIMP PublishDriverInterface(IUnknown* published) noexcept override;
    STDMETHODIMP QueryDeviceDefaultNamespace(BSTR* namespaceUri) noexcept override;
    STDMETHODIMP ConvertPrintTicketToDevMode(IXMLDOMDocument2* ticket, ULONG devmodeSize,
                                             DEVMODEW* devmode, ULONG privateSize,
                                             void* privateBlock) noexcept override;

    // These two remove the private features, and answer S_FALSE when all has gone well.
    STDMETHODIMP ConvertDevModeToPrintTicket(ULONG devmodeSize, DEVMODEW* devmode,
                                             ULONG privateSize, void* privateBlock,
                                             IXMLDOMDocument2* ticket) noexcept override;
    STDMETHODIMP CompletePrintCapabilities(IXMLDOMDocument2* ticket,
                                           IXMLDOMDocument2* capabilities) noexcept override;

    STDMETHODIMP ExpandIntentOptions(IXMLDOMDocument2* ticket) noexcept override;
    STDMETHODIMP ValidatePrintTicket(IXMLDOMDocument2* ticket) noexcept override;

private:
    ~CKovrinPTProvider() override;

    void DeleteFeatureHandlers() noexcept;

    template <typename Method, typename... Arguments>
    HRESULT CallHandlers(Method method, Arguments... arguments);

    HANDLE boundPrinter = nullptr;
    ComPtr<IPrintCoreHelperUni> coreHelper;
    std::vector<std::unique_ptr<CFeatureHandler>> handlers;
    Bstr privateNamespace;
};
