#pragma once

#include "printschema/PSHandler.h"

#include <initializer_list>

// The handler for PrintCapabilities. Its builders hand out elements as those of the base do; an
// empty display name gives no DisplayName property.
class CPCHandler : public CPSHandler {
public:
    explicit CPCHandler(IXMLDOMDocument2* document);

    HRESULT CreateFeature(const wchar_t* name, BSTR displayName, IXMLDOMElement** element);
    HRESULT CreateOption(const wchar_t* name, BSTR displayName, IXMLDOMElement** element);
    HRESULT CreatePickOneFeature(const wchar_t* name, BSTR displayName, IXMLDOMElement** element);

    // `keyword` chooses between the keywords prefix and the private one. An empty unit or default
    // text gives E_INVALIDARG and a ParameterDef without properties. Both may throw CKVException.
    HRESULT CreateIntegerParameterDef(const wchar_t* name, BOOL keyword, BSTR displayName,
                                      INT defaultValue, INT minValue, INT maxValue, INT multiple,
                                      BSTR unitType, IXMLDOMElement** element);
    HRESULT CreateStringParameterDef(const wchar_t* name, BOOL keyword, BSTR displayName,
                                     BSTR defaultValue, INT minLength, INT maxLength, BSTR unitType,
                                     IXMLDOMElement** element);

    HRESULT CreateParameterRef(const wchar_t* name, IXMLDOMElement** element);

private:
    struct Property {
        const wchar_t* name;
        const wchar_t* typeName;
        BSTR value;
    };

    HRESULT CreateParameter(const wchar_t* localName, BSTR namePrefix, const wchar_t* name,
                            IXMLDOMElement** element);
    HRESULT AppendDisplayName(IXMLDOMElement* parent, BSTR displayName);
    HRESULT AppendProperties(IXMLDOMElement* parent, std::initializer_list<Property> properties);
};
