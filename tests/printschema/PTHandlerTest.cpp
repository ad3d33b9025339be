/*
 * Tests the print ticket handler on small tickets and on a sample document: building and appending
 * features, reading them back, and deleting them. A value can sit in a ParameterInit at the root
 * while the feature holds just a ParameterRef with the same name, so the tests follow both halves.
 * Deleting a feature also clears away the inits that no reference names any more, and much of the
 * file settles when an init must stay. The lookups take names without a prefix and add the
 * keywords prefix of the document.
 */
#include "printschema/PTHandler.h"

#include "core/support/Results.h"
#include "support/Documents.h"
#include "support/Hook.h"

#include <gmock/gmock.h>

using namespace testing;

namespace {

TEST(PTHandler, WhatIsBuiltAndAppendedCanBeReadBack)
{
    const auto ticket = Ticket();
    CPTHandler handler(ticket.Get());
    ComPtr<IXMLDOMElement> feature, option, reference, init, property;
    ASSERT_EQ(handler.CreateFeatureOptionPair(L"Mark"_b, L"Text"_b, &feature, &option), S_OK);
    // Gives the two halves of a parameter: the reference belongs inside the option, and the init
    // with the value -5 belongs at the root. The caller has to insert both, or the value cannot be
    // found later.
    ASSERT_EQ(
        handler.CreateIntegerParameterInit(L"PageWatermarkSizeWidth"_b, -5, &reference, &init),
        S_OK);
    ASSERT_EQ(handler.CreateScoredPropertyWithChild(L"Width"_b, reference.Get(), &property), S_OK);
    option->appendChild(property.Get(), nullptr);
    // Without a matching parent nothing is inserted, and S_FALSE is the only sign of it.
    EXPECT_EQ(handler.AppendToElement(L"Absent"_b, init.Get()), S_FALSE);
    // The option is already a child of the feature, so appending the feature brings both into the
    // ticket.
    EXPECT_EQ(handler.AppendToElement(L"PrintTicket"_b, feature.Get()), S_OK);
    EXPECT_EQ(handler.AppendToElement(L"PrintTicket"_b, init.Get()), S_OK);

    EXPECT_EQ(Outline(ticket.Get()),
              "<psf:PrintTicket><psf:Feature name='psk:Mark'><psf:Option name='psk:Text'>"
              "<psf:ScoredProperty name='psk:Width'>"
              "<psf:ParameterRef name='ns0000:PageWatermarkSizeWidth'/></psf:ScoredProperty>"
              "</psf:Option></psf:Feature><psf:ParameterInit name='ns0000:PageWatermarkSizeWidth'>"
              "<psf:Value xsi:type='xsd:integer'>-5</psf:Value></psf:ParameterInit>"
              "</psf:PrintTicket>");
    INT width = 0;
    // Follows the whole chain: feature Mark, its option, the property Width, the reference inside
    // it, and then the init of the same name, which holds -5.
    EXPECT_EQ(handler.GetScoredPropertyValueAsInt(L"Mark"_b, L"Width"_b, &width), S_OK);
    EXPECT_EQ(width, -5);

    // An ordinary parameter name gets psk: in both halves, while the watermark size above got
    // ns0000:. The two names must agree, since they are what links a reference to its init.
    ASSERT_EQ(handler.CreateParameterInit(L"Copies"_b, L"integer"_b, L"2"_b, &reference, &init),
              S_OK);
    EXPECT_EQ(Outline(reference.Get()), "<psf:ParameterRef name='psk:Copies'/>");
    EXPECT_THAT(Outline(init.Get()), StartsWith("<psf:ParameterInit name='psk:Copies'>"));
}

TEST(PTHandler, OnlySomeBuildersClearTheirOutputsBeforeRefusing)
{
    CPTHandler handler(Ticket().Get());
    // A marker address that is never followed, used to see whether an output was written.
    auto* const untouched = reinterpret_cast<IXMLDOMElement*>(1);
    IXMLDOMElement *first = untouched, *second = untouched;
    EXPECT_EQ(handler.CreateFeatureOptionPair(L"A"_b, L""_b, &first, &second), E_INVALIDARG);
    EXPECT_EQ(handler.CreateIntegerParameterInit(L""_b, 1, &first, &second), E_INVALIDARG);
    EXPECT_EQ(handler.CreateFeatureElement(nullptr, &first, nullptr), E_POINTER);
    EXPECT_TRUE(first == untouched && second == untouched);
    // CreateParameterInit sets both outputs to null before it refuses its arguments, while the
    // three calls above leave them as they were. A caller cannot count on either behaviour for all
    // builders.
    EXPECT_EQ(handler.CreateParameterInit(L"A"_b, L"t"_b, L""_b, &first, &second), E_INVALIDARG);
    EXPECT_TRUE(!first && !second);
}

TEST(PTHandler, DeleteFeatureTakesEveryUnreferencedParameterWithIt)
{
    const auto ticket = SampleDocument();
    CPTHandler handler(ticket.Get());
    const std::string before = Outline(ticket.Get());
    EXPECT_EQ(handler.DeleteFeature(L"Absent"_b), S_FALSE);
    // A double quote would end a quoted name in an XPath query, and the rest would become a
    // condition that is true for each feature. Such a name is refused before anything is deleted.
    EXPECT_EQ(handler.DeleteFeature(L"x\" or \"1\" = \"1"_b), E_INVALIDARG);
    EXPECT_EQ(Outline(ticket.Get()), before);

    // S_FALSE is also the answer after a real deletion, the same as for an absent feature, so only
    // the document shows the difference.
    EXPECT_EQ(handler.DeleteFeature(L"PageScaling"_b), S_FALSE);
    EXPECT_THAT(NamesOf(ticket.Get(), L"Feature"),
                AllOf(SizeIs(6), Not(Contains("psk:PageScaling"))));
    // The sample has three inits. The clean-up looks at the whole ticket, and the one that stays
    // is the one a remaining feature still refers to.
    EXPECT_THAT(NamesOf(ticket.Get(), L"ParameterInit"),
                ElementsAre("ns0000:PageWatermarkSizeWidth"));
}

TEST(PTHandler, AnyReferenceOfExactlyItsNameKeepsAParameter)
{
    // The references stand outside any feature and still count. p and q are kept, but R does not
    // protect r, because names are compared with regard to case.
    const auto ticket = Ticket(
        L"<psf:Feature name='psk:A'/>"
        L"<psf:ParameterRef name='p'/><psf:ParameterRef name='q'/><psf:ParameterRef name='R'/>"
        L"<psf:ParameterInit name='p'/><psf:ParameterInit name='q'/><psf:ParameterInit name='r'/>");
    EXPECT_EQ(CPTHandler(ticket.Get()).DeleteFeature(L"A"_b), S_FALSE);
    EXPECT_THAT(NamesOf(ticket.Get(), L"ParameterInit"), ElementsAre("p", "q"));
}

TEST(PTHandler, DeletesEveryFeatureOfANameButOnlyTheFirstProperty)
{
    // Both features named psk:A go, which leaves p and q without references, so their inits go
    // too. The init without a name cannot be referenced and is removed with them. Of the two equal
    // properties only the one with the value 1 is deleted.
    const auto ticket = Ticket(
        L"<psf:Feature name='psk:A'><psf:ParameterRef name='p'/></psf:Feature>"
        L"<psf:Feature name='psk:A'><psf:ParameterRef name='q'/></psf:Feature>"
        L"<psf:ParameterInit name='p'/><psf:ParameterInit name='q'/><psf:ParameterInit/>"
        L"<psf:Property name='psf:P'>1</psf:Property><psf:Property name='psf:P'>2</psf:Property>");
    CPTHandler handler(ticket.Get());
    EXPECT_EQ(handler.DeleteFeature(L"A"_b), S_FALSE);
    // DeleteProperty answers S_OK when it has removed something, unlike DeleteFeature, and S_FALSE
    // when there was no such property.
    EXPECT_EQ(handler.DeleteProperty(L"P"_b), S_OK);
    EXPECT_EQ(handler.DeleteProperty(L"Q"_b), S_FALSE);
    EXPECT_EQ(Outline(ticket.Get()),
              "<psf:PrintTicket><psf:Property name='psf:P'>2</psf:Property></psf:PrintTicket>");
}

TEST(PTHandler, NoParameterIsDeletedWhenTheReferencesCannotBeRead)
{
    const auto ticket = SampleDocument();
    CPTHandler handler(ticket.Get());
    ComPtr<IXMLDOMNodeList> references, inits;
    handler.GetNodeList(L"ParameterRef"_b, &references);
    handler.GetNodeList(L"ParameterInit"_b, &inits);

    // The hook also affects other lists that share the method table, so it fails just for the list
    // of references and lets the inits be read as usual.
    const auto unreadable = [&](auto real, void* self, auto... arguments) {
        return self == references.Get() ? E_UNEXPECTED : real(self, arguments...);
    };
    const auto cleanUp = [&] {
        return CPTHandler::DeleteOrphanedParameterInits(references.Get(), inits.Get());
    };
    // Positions in the method tables: the first two belong to IXMLDOMNodeList, the last to
    // IXMLDOMNode.
    constexpr int kGetItem = 7, kGetLength = 8, kGetAttributes = 17;
    {
        // The braces end the life of each hook before the next failure is set up, so that each one
        // is tested on its own.
        ComPtr<IXMLDOMNode> reference;
        references->get_item(0, &reference);
        const auto hook = HookMethod<HRESULT(WINAPI*)(IXMLDOMNode*, IXMLDOMNamedNodeMap**)>(
            reference.Get(), kGetAttributes, [](auto real, IXMLDOMNode* self, auto attributes) {
                Bstr name;
                self->get_baseName(name.Put());
                // The hook can be reached by nodes of other kinds, so it picks out the references
                // by their name without the prefix.
                return name.View() == L"ParameterRef" ? E_UNEXPECTED : real(self, attributes);
            });
        EXPECT_EQ(cleanUp(), E_UNEXPECTED);
    }
    {
        const auto hook = HookMethod<HRESULT(WINAPI*)(void*, long, IXMLDOMNode**)>(
            references.Get(), kGetItem, unreadable);
        EXPECT_EQ(cleanUp(), E_UNEXPECTED);
    }
    const auto hook =
        HookMethod<HRESULT(WINAPI*)(void*, long*)>(references.Get(), kGetLength, unreadable);
    EXPECT_EQ(cleanUp(), E_UNEXPECTED);
    // All three inits are still there. If an unreadable reference were skipped, its parameter
    // would look unused and its value would be lost, so the clean-up has to stop before the first
    // deletion.
    EXPECT_THAT(NamesOf(ticket.Get(), L"ParameterInit"), SizeIs(3));
}

TEST(PTHandler, LooksUpARealTicket)
{
    const CPTHandler handler(SampleDocument().Get());
    Bstr text;
    const auto found = [&](HRESULT hr) { return hr == S_OK ? TextOf(text) : "failed"; };

    // The output is optional, which makes this a plain test for existence.
    EXPECT_EQ(handler.GetFeatureNode(L"PresentationDirection"_b, nullptr), S_OK);
    // The sample does have this feature, but as ns0000:PageWatermark, and the lookup searches
    // under the keywords prefix.
    EXPECT_EQ(handler.GetFeatureNode(L"PageWatermark"_b, nullptr), kNotFound);
    EXPECT_EQ(found(handler.GetSelectedOptionName(L"PageMediaSize"_b, text.Put())), "ISOA4");
    EXPECT_EQ(found(handler.GetSelectedSubFeatureOptionName(
                  L"DocumentNUp"_b, L"PresentationDirection"_b, text.Put())),
              "RightBottom");
    // The same sub-feature exists under DocumentNUp, so it is searched for only inside the feature
    // that is named.
    EXPECT_EQ(handler.GetSelectedSubFeatureOptionName(L"PageMediaSize"_b,
                                                      L"PresentationDirection"_b, text.Put()),
              kNotFound);
    EXPECT_EQ(
        found(handler.GetScoredPropertyValue(L"PageMediaSize"_b, L"MediaSizeHeight"_b, text.Put())),
        "297000");
    // XPath counts from 1, so this is the second feature. The name comes back with its prefix,
    // whereas option names lose theirs.
    EXPECT_EQ(found(handler.GetNameAttribute(L"/*/psf:Feature[2]"_b, text.Put())),
              "ns0000:PageWatermark");
    EXPECT_EQ(handler.GetNameAttribute(L"/*"_b, text.Put()), kNotFound);

    FLOAT scale = -1;
    EXPECT_EQ(handler.GetScoredPropertyValueAsFloat(L"DocumentNUp"_b, L"Scale"_b, &scale),
              kNotFound);
    // A failed lookup leaves the caller's value alone.
    EXPECT_EQ(scale, -1);
    EXPECT_EQ(handler.GetScoredPropertyValueAsFloat(L"PageScaling"_b, L"Scale"_b, &scale), S_OK);
    // 87.5 has an exact binary form, so comparing for equality is sound here.
    EXPECT_EQ(scale, 87.5);
}

TEST(PTHandler, AnOptionMayBeNamedByAScoredPropertyAndLosesOnlyALeadingPrefix)
{
    const CPTHandler handler(
        Ticket(L"<psf:Feature name='psk:Outer'><psf:Feature name='psk:ByValue'>"
               L"<psf:ScoredProperty name='psk:OptionName'><psf:Value>psk:Gloss</psf:Value>"
               L"</psf:ScoredProperty></psf:Feature></psf:Feature>"
               L"<psf:Feature name='psk:Blank'><psf:Option name=''/></psf:Feature>"
               L"<psf:Feature name='psk:Middle'><psf:Option name='xpsk:A'/></psf:Feature>"
               L"<psf:Feature name='psk:Twice'><psf:Option name='psk:psk:A'/></psf:Feature>")
            .Get());
    // ByValue has no option and takes its name from the OptionName property. Outer contains it but
    // has no option itself, so a nested feature does not answer for its parent. Only one prefix,
    // and only at the very start, is removed: xpsk:A stays whole and psk:psk:A becomes psk:A.
    const std::tuple<const wchar_t*, HRESULT, const char*> cases[] = {
        {L"ByValue", S_OK, "Gloss"},
        {L"Outer", kNotFound, "(null)"},
        {L"Blank", E_INVALIDARG, ""},
        {L"Middle", S_OK, "xpsk:A"},
        {L"Twice", S_OK, "psk:A"}};
    Bstr name;
    for (const auto& [feature, result, expected] : cases) {
        EXPECT_EQ(handler.GetSelectedOptionName(Bstr(feature), name.Put()), result) << feature;
        EXPECT_EQ(TextOf(name), expected) << feature;
    }
    // The lookup of a sub-feature does not fall back on the OptionName property, although ByValue
    // gave Gloss when asked for directly.
    EXPECT_EQ(handler.GetSelectedSubFeatureOptionName(L"Outer"_b, L"ByValue"_b, name.Put()),
              kNotFound);
}

TEST(PTHandler, WithoutAKeywordsNamespaceNamesAreBare)
{
    // No prefix is declared for the keywords, so the feature is looked up as plain A. For the same
    // reason the psk: in the option's name is ordinary text and is not removed.
    const CPTHandler handler(Document(L"<f:PrintTicket xmlns:f=FRAMEWORK><f:Feature name='A'>"
                                      L"<f:Option name='psk:B'/></f:Feature></f:PrintTicket>")
                                 .Get());
    Bstr name;
    EXPECT_EQ(handler.GetSelectedOptionName(L"A"_b, name.Put()), S_OK);
    EXPECT_EQ(TextOf(name), "psk:B");
}

} // namespace
