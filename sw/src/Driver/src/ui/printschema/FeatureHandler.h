#pragma once

#include "platform/PrintPlugin.h"

// Lets one driver feature take part in the provider's conversions. The provider has checked the
// arguments; only the ticket of CompletePrintCapabilities may be null.
class CFeatureHandler {
public:
    virtual ~CFeatureHandler() = default;

    virtual HRESULT ConvertPrintTicketToDevMode(IXMLDOMDocument2* ticket, ULONG devmodeSize,
                                                DEVMODEW* devmode, ULONG privateSize,
                                                void* privateBlock) = 0;
    virtual HRESULT ConvertDevModeToPrintTicket(ULONG devmodeSize, DEVMODEW* devmode,
                                                ULONG privateSize, void* privateBlock,
                                                IXMLDOMDocument2* ticket) = 0;
    virtual HRESULT CompletePrintCapabilities(IXMLDOMDocument2* ticket,
                                              IXMLDOMDocument2* capabilities) = 0;
    virtual HRESULT SetPrintCoreHelper(IPrintCoreHelperUni* helper) = 0;
    virtual HRESULT ValidatePrintTicket(IXMLDOMDocument2* ticket) = 0;
};
