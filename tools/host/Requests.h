/*
 * Fills in the parameters that two plug-in calls need and returns the plug-in's HRESULT unchecked.
 */
#pragma once

// The print system's calls that take more than a line.

#include "core/devmode/PrivateDevmode.h"

// The size passed on is fixed, so output needs room for a whole OEMPrivateDevmode. The input may
// be null, as it is for OEMDM_DEFAULT.
inline HRESULT CallDevMode(IPrintOemUI2* ui, DWORD mode, void* input, void* output)
{
    OEMDMPARAM param = {};
    param.cbSize = sizeof param;
    param.pOEMDMIn = input;
    param.pOEMDMOut = output;
    param.cbBufSize = sizeof(OEMPrivateDevmode);
    return ui->DevMode(mode, &param);
}

inline HRESULT FilterTicket(IPrintOemPrintTicketProvider* provider, IXMLDOMDocument2* ticket)
{
    DEVMODEW devmode = {};
    OEMPrivateDevmode block = {};
    return provider->ConvertDevModeToPrintTicket(sizeof devmode, &devmode, sizeof block, &block,
                                                 ticket);
}
