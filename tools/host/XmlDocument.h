#pragma once

#include "platform/ComPtr.h"

#include <msxml2.h>

#include <filesystem>
#include <string>
#include <vector>

// Documents of MSXML 6, which is what the print system passes in. Both throw for a bad one.
ComPtr<IXMLDOMDocument2> ParseXml(const std::wstring& markup);
ComPtr<IXMLDOMDocument2> LoadXml(const std::filesystem::path& file);

// UTF-8, and an XML declaration names no other encoding.
std::string MarkupOf(IXMLDOMNode* node);

// The "name" of every element with this local name, in document order.
std::vector<std::string> NamesOf(IXMLDOMDocument2* document, const std::wstring& localName);
