/*
 * Checks the elements that the capabilities handler builds, by comparing their outline with
 * expected text. The fixture's handler works on an empty capabilities document, each builder hands
 * its result out through the shared element pointer, and Built turns that into text or into
 * "failed". Since the document binds the framework namespace to f, element names begin with f:,
 * while names such as psf:DisplayName keep psf: whatever the document declares.
 */
#include "printschema/PCHandler.h"

#include "support/Documents.h"

#include <gtest/gtest.h>

namespace {

class PCHandler : public testing::Test {
protected:
    // The builder runs as the argument, so element is already filled when the body reads it. After
    // any result other than S_OK the element is ignored, and the comparison then fails with a
    // readable text.
    std::string Built(HRESULT hr) const { return hr == S_OK ? Outline(element.Get()) : "failed"; }

    // Gives the expected text of one property. For example, ("psf:UnitType", "string", "u")
    // becomes an f:Property of that name around an f:Value of type xsd:string that contains u.
    static std::string Property(const std::string& name, const char* type, const char* value)
    {
        return "<f:Property name='" + name + "'><f:Value xsi:type='xsd:" + type + "'>" + value +
               "</f:Value></f:Property>";
    }

    // The temporary document pointer is gone once this initialiser ends, so the tests rely on the
    // handler keeping the document alive.
    CPCHandler handler{Document(L"<f:PrintCapabilities xmlns:f=FRAMEWORK xmlns:psk=KEYWORDS "
                                L"xmlns:xsi=XSI xmlns:xsd=XSD/>")
                           .Get()};
    ComPtr<IXMLDOMElement> element;
};

TEST_F(PCHandler, BuildsFeaturesAndOptions)
{
    const std::string displayName = Property("psf:DisplayName", "string", "Y");
    EXPECT_EQ(Built(handler.CreatePickOneFeature(L"X", L"Y"_b, &element)),
              "<f:Feature name='psk:X'>" + displayName +
                  Property("f:SelectionType", "QName", "psk:PickOne") + "</f:Feature>");
    EXPECT_EQ(Built(handler.CreateOption(L"X", L"Y"_b, &element)),
              "<f:Option name='psk:X'>" + displayName + "</f:Option>");
    // A null name is accepted and leaves the bare prefix, whereas a null output in the next check
    // is refused.
    EXPECT_EQ(Built(handler.CreateFeature(nullptr, L""_b, &element)), "<f:Feature name='psk:'/>");
    EXPECT_EQ(handler.CreatePickOneFeature(L"X", nullptr, nullptr), E_POINTER);
}

TEST_F(PCHandler, BuildsParameterDefinitionsWithTheirPropertiesInOrder)
{
    const std::string mandatory = Property("psf:Mandatory", "QName", "psk:Conditional");
    const std::string unit = Property("psf:UnitType", "string", "u");
    // The numbers are passed as default, minimum, maximum and multiple, but the maximum is written
    // before the minimum. FALSE selects the private prefix ns0000: for the name, and TRUE selects
    // psk: as in the string definition below.
    EXPECT_EQ(
        Built(handler.CreateIntegerParameterDef(L"N", FALSE, L"Y"_b, -1, -10, 10, 2, L"u"_b,
                                                &element)),
        "<f:ParameterDef name='ns0000:N'>" + Property("psf:DataType", "QName", "xsd:integer") +
            Property("psf:DefaultValue", "integer", "-1") +
            Property("psf:MaxValue", "integer", "10") + Property("psf:MinValue", "integer", "-10") +
            mandatory + unit + Property("psf:Multiple", "integer", "2") +
            Property("psf:DisplayName", "string", "Y") + "</f:ParameterDef>");
    // The null display name simply drops the DisplayName property at the end. The lengths 1 and 9
    // are passed minimum first and written maximum first, like the integer limits.
    EXPECT_EQ(Built(handler.CreateStringParameterDef(L"T", TRUE, nullptr, L"d"_b, 1, 9, L"u"_b,
                                                     &element)),
              "<f:ParameterDef name='psk:T'>" + Property("psf:DataType", "QName", "xsd:string") +
                  Property("psf:DefaultValue", "string", "d") +
                  Property("psf:MaxLength", "integer", "9") +
                  Property("psf:MinLength", "integer", "1") + mandatory + unit +
                  "</f:ParameterDef>");
}

TEST_F(PCHandler, AnEmptyUnitLeavesTheDefinitionWithoutProperties)
{
    EXPECT_EQ(handler.CreateIntegerParameterDef(L"N", TRUE, L"Y"_b, 0, 0, 1, 1, L""_b, &element),
              E_INVALIDARG);
    // The element is handed out despite the error and has just its name, so callers must go by the
    // result and not by a non-null pointer. Outline is called directly because Built would only
    // say "failed".
    EXPECT_EQ(Outline(element.Get()), "<f:ParameterDef name='psk:N'/>");
}

TEST_F(PCHandler, OnlyTheWatermarkSizesAreReferencedPrivately)
{
    // The names are compared with regard to case: the lower-case spelling in the last row counts
    // as an ordinary name and gets psk:.
    const std::pair<std::string, std::string> cases[] = {{"ns0000:", "PageWatermarkSizeWidth"},
                                                         {"ns0000:", "PageWatermarkSizeHeight"},
                                                         {"psk:", "pagewatermarksizewidth"}};
    for (const auto& [prefix, name] : cases)
        EXPECT_EQ(Built(handler.CreateParameterRef(Utf8ToWide(name).c_str(), &element)),
                  "<f:ParameterRef name='" + prefix + name + "'/>");
    EXPECT_EQ(handler.CreateParameterRef(nullptr, &element), E_INVALIDARG);
    // With both arguments null the answer is E_POINTER, so the output is checked before the name.
    EXPECT_EQ(handler.CreateParameterRef(nullptr, nullptr), E_POINTER);
}

} // namespace
