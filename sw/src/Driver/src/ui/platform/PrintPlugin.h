/*
 * Fixes the binary contract between the print host and the plug-in: identifiers, mode numbers,
 * parameter records and COM interfaces. The host fills a record, passes its address with a mode,
 * and reads the answers from the same record or through output pointers. Calls go by position in
 * the method table and fields by offset, so the order of methods and fields must not change. The
 * assertions catch a record whose size has shifted.
 */
#pragma once

// The part of the print system's plug-in model that we use; MinGW has no header for it.
//
// Every method pops its own arguments, so a wrong argument count corrupts the host's stack even in
// a method that only answers E_NOTIMPL.

#include <windows.h>

#include <commctrl.h>
#include <msxml2.h>
#include <winspool.h>

// These two need the ones above.
#include <compstui.h>
#include <winddiui.h>

#include <cstddef>

// The sizes asserted below count pointers and handles as 4 bytes; wider ones would move the fields
// behind them.
static_assert(sizeof(void*) == 4, "The plug-in is a 32-bit module");

// COM compares these identifiers bit by bit, so one changed digit makes the class or interface
// unknown to the other side.
inline constexpr CLSID CLSID_OEMUI = {
    0xABCE80D7, 0x9F46, 0x11D1, {0x88, 0x2A, 0x00, 0xC0, 0x4F, 0xB9, 0x61, 0xEC}};
inline constexpr CLSID CLSID_OEMPTPROVIDER = {
    0x91723892, 0x45D2, 0x48E2, {0x9E, 0xC9, 0x56, 0x23, 0x79, 0xDA, 0xF9, 0x92}};
inline constexpr IID IID_IPrintOemUI2 = {
    0x292515F9, 0xB54B, 0x489B, {0x92, 0x75, 0xBA, 0xB5, 0x68, 0x21, 0x39, 0x5E}};
inline constexpr IID IID_IPrintOemPrintTicketProvider = {
    0xBCF5E011, 0xF60A, 0x49FF, {0xAB, 0x2F, 0xE0, 0x6F, 0x4A, 0xBD, 0xF2, 0x81}};
inline constexpr IID IID_IPrintOemDriverUI = {
    0x92B05D50, 0x78BC, 0x11D1, {0x94, 0x80, 0x00, 0xA0, 0xC9, 0x06, 0x40, 0xB8}};
inline constexpr IID IID_IPrintCoreHelperUni = {
    0x7E8E51D6, 0xE5EE, 0x4426, {0x81, 0x7B, 0x95, 0x8B, 0x94, 0x44, 0xEB, 0x79}};

// Modes of GetInfo.
inline constexpr DWORD OEMGI_GETSIGNATURE = 1;
// The numbers belong to the host, so the gaps at 2 and 4 must stay.
inline constexpr DWORD OEMGI_GETVERSION = 3;
inline constexpr DWORD OEMGI_GETREQUESTEDHELPERINTERFACES = 5;

// Modes of DevMode.
inline constexpr DWORD OEMDM_SIZE = 1;
inline constexpr DWORD OEMDM_DEFAULT = 2;
inline constexpr DWORD OEMDM_CONVERT = 3;
inline constexpr DWORD OEMDM_MERGE = 4;

// Modes of CommonUIProp and HideStandardUI.
inline constexpr DWORD OEMCUIP_DOCPROP = 1;
inline constexpr DWORD OEMCUIP_PRNPROP = 2;

// The constant is too large for a signed 32-bit value. The cast makes it negative, which is what
// FAILED tests for.
inline constexpr HRESULT E_VERSION_NOT_SUPPORTED = static_cast<HRESULT>(0x80040001);

// Heads the plug-in's private block, the one that pOEMDMIn, pOEMDMOut and pOEMDM point to.
struct OEM_DMEXTRAHEADER {
    DWORD dwSize;
    DWORD dwSignature;
    DWORD dwVersion;
};
static_assert(sizeof(OEM_DMEXTRAHEADER) == 12);

// Nine fields of 4 bytes make the asserted 36. The In pointers are the source, the Out pointers
// the target.
struct OEMDMPARAM {
    DWORD cbSize;
    void* pdriverobj;
    HANDLE hPrinter;
    HANDLE hModule;
    DEVMODEW* pPublicDMIn;
    DEVMODEW* pPublicDMOut;
    void* pOEMDMIn;
    void* pOEMDMOut;
    // With OEMDM_SIZE the plug-in answers here how many bytes its private block needs.
    DWORD cbBufSize;
};
static_assert(sizeof(OEMDMPARAM) == 36);

// Fifteen fields of 4 bytes make the asserted 60.
struct OEMCUIPPARAM {
    DWORD cbSize;
    void* poemuiobj;
    HANDLE hPrinter;
    wchar_t* pPrinterName;
    HANDLE hModule;
    // Memory for the plug-in's option items comes from this heap, which the driver frees as a
    // whole.
    HANDLE hOEMHeap;
    DEVMODEW* pPublicDM;
    void* pOEMDM;
    DWORD dwFlags;
    OPTITEM* pDrvOptItems;
    DWORD cDrvOptItems;
    // Null on the first call of CommonUIProp, which only asks for the count in cOEMOptItems. On
    // the second call it points to an array of that many items to fill.
    OPTITEM* pOEMOptItems;
    DWORD cOEMOptItems;
    void* pOEMUserData;
    // An untyped pointer has the same size as the callback's, so the layout holds, but storing a
    // function here takes a cast.
    void* OEMCUIPCallback;
};
static_assert(sizeof(OEMCUIPPARAM) == 60);
// The host steps through the item arrays by this size, so a header with a different layout would
// misplace every item after the first.
static_assert(sizeof(OPTITEM) == 52);

// The start of the record that the driver hangs on each of its option items.
struct USERDATA {
    DWORD dwSize;
    ULONG_PTR dwItemID;
    const char* pKeyWordName;
};
// A DWORD and a 4-byte ULONG_PTR come first, hence 8. As the record goes on after these fields,
// read it through the driver's pointer and don't build arrays of it.
static_assert(offsetof(USERDATA, pKeyWordName) == 8);

// Only ever held, never called, so their own methods are left out.
struct IPrintOemDriverUI : IUnknown {};
// IUnknown supplies AddRef and Release, which is all that a ComPtr needs to hold one.
struct IPrintCoreHelperUni : IUnknown {};

// IUnknown takes places 0 to 2 in the method table, so GetInfo is at 3, DevMode at 4, and a
// derived interface starts at 5.
struct IPrintOemCommon : IUnknown {
    STDMETHOD(GetInfo)(DWORD mode, void* buffer, DWORD size, DWORD* needed) = 0;
    STDMETHOD(DevMode)(DWORD mode, OEMDMPARAM* param) = 0;
};

// clang-format off
struct IPrintOemUI : IPrintOemCommon {
    STDMETHOD(PublishDriverInterface)(IUnknown* published) = 0;
    STDMETHOD(CommonUIProp)(DWORD mode, OEMCUIPPARAM* param) = 0;
    STDMETHOD(DocumentPropertySheets)(PROPSHEETUI_INFO* info, LPARAM lParam) = 0;
    STDMETHOD(DevicePropertySheets)(PROPSHEETUI_INFO* info, LPARAM lParam) = 0;
    STDMETHOD(DevQueryPrintEx)(void* uiObject, void* queryInfo, DEVMODEW* devmode,
                               void* privateBlock) = 0;
    // The WORD takes a full 4 bytes on the stack: nine arguments and the object pointer make 40
    // bytes to pop.
    STDMETHOD(DeviceCapabilities)(void* uiObject, HANDLE printer, wchar_t* deviceName,
                                  WORD capability, void* output, DEVMODEW* devmode,
                                  void* privateBlock, DWORD previousResult, DWORD* result) = 0;
    STDMETHOD(UpgradePrinter)(DWORD level, BYTE* upgradeInfo) = 0;
    STDMETHOD(PrinterEvent)(wchar_t* printerName, INT event, DWORD flags, LPARAM lParam) = 0;
    STDMETHOD(DriverEvent)(DWORD event, DWORD level, BYTE* driverInfo, LPARAM lParam) = 0;
    STDMETHOD(QueryColorProfile)(HANDLE printer, void* uiObject, DEVMODEW* devmode,
                                 void* privateBlock, ULONG queryMode, void* data, ULONG* size,
                                 FLONG* flags) = 0;
    STDMETHOD(FontInstallerDlgProc)(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    STDMETHOD(UpdateExternalFonts)(HANDLE printer, HANDLE heap, wchar_t* cartridges) = 0;
};

// Adds places 17 to 19 behind the twelve methods of IPrintOemUI, so a pointer to this also serves
// callers that know only the older interface.
struct IPrintOemUI2 : IPrintOemUI {
    STDMETHOD(QueryJobAttributes)(HANDLE printer, DEVMODEW* devmode, DWORD level,
                                  BYTE* attributeInfo) = 0;
    STDMETHOD(HideStandardUI)(DWORD mode) = 0;
    STDMETHOD(DocumentEvent)(HANDLE printer, HDC dc, INT escape, ULONG inputSize, void* input,
                             ULONG outputSize, void* output, INT* result) = 0;
};

// Derives straight from IUnknown, so it has a method table of its own and can't be reached from
// the UI interfaces by a plain upcast.
struct IPrintOemPrintTicketProvider : IUnknown {
    // The double pointer lets the method hand out an array of its own, with the length in count.
    STDMETHOD(GetSupportedVersions)(HANDLE printer, INT** versions, INT* count) = 0;
    STDMETHOD(BindPrinter)(HANDLE printer, INT version, DWORD* options, INT* namespaceCount,
                           BSTR** namespaces) = 0;
    // Has the same signature as in IPrintOemUI, so in a class that implements both, a single
    // definition overrides both.
    STDMETHOD(PublishDriverInterface)(IUnknown* published) = 0;
    STDMETHOD(QueryDeviceDefaultNamespace)(BSTR* namespaceUri) = 0;
    STDMETHOD(ConvertPrintTicketToDevMode)(IXMLDOMDocument2* ticket, ULONG devmodeSize,
                                           DEVMODEW* devmode, ULONG privateSize,
                                           void* privateBlock) = 0;
    // Both conversions take the source first and the target last, so the ticket leads in one and
    // ends the other.
    STDMETHOD(ConvertDevModeToPrintTicket)(ULONG devmodeSize, DEVMODEW* devmode, ULONG privateSize,
                                           void* privateBlock, IXMLDOMDocument2* ticket) = 0;
    STDMETHOD(CompletePrintCapabilities)(IXMLDOMDocument2* ticket,
                                         IXMLDOMDocument2* capabilities) = 0;
    STDMETHOD(ExpandIntentOptions)(IXMLDOMDocument2* ticket) = 0;
    STDMETHOD(ValidatePrintTicket)(IXMLDOMDocument2* ticket) = 0;
};
// clang-format on
