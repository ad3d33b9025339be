#pragma once

#include "core/support/Utf8.h"
#include "host/Files.h"
#include "host/XmlDocument.h"
#include "platform/Bstr.h"

#include <string>

inline Bstr operator""_b(const wchar_t* text, size_t)
{
    return Bstr(text);
}

// A null BSTR reads "(null)".
inline std::string TextOf(const Bstr& text)
{
    return text ? WideToUtf8(text.View()) : "(null)";
}

// In `markup`, FRAMEWORK, KEYWORDS, PRIVATE, XSI and XSD stand for the quoted namespace URIs.
ComPtr<IXMLDOMDocument2> Document(std::wstring markup);

// A document with this root and the usual prefixes psf, psk, ns0000, xsi and xsd.
ComPtr<IXMLDOMDocument2> UsualDocument(const std::wstring& root, const std::wstring& content = {});

inline ComPtr<IXMLDOMDocument2> Ticket(const std::wstring& content = {})
{
    return UsualDocument(L"PrintTicket", content);
}

inline ComPtr<IXMLDOMDocument2> SampleDocument(const wchar_t* fileName = L"ticket.xml")
{
    return LoadXml(BuildFolder() / L"samples" / fileName);
}

// The markup on one line, with single quotes and without namespace declarations.
std::string Outline(IXMLDOMNode* node);
