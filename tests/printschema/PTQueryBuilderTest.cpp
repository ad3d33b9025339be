/*
 * Compares the XPath text that a CPTQueryBuilder puts together with the text expected, and checks
 * the codes that its steps return. The tests append steps to a builder and read the whole query
 * through QueryOf, so separators, prefixes and quotes count too.
 */
#include "printschema/PTQueryBuilder.h"

#include "support/Documents.h"

#include <gtest/gtest.h>

namespace {

std::string QueryOf(const CPTQueryBuilder& builder)
{
    // Starts non-null, so that a cleared builder has to store null itself: an untouched null would
    // read "(null)" as well.
    BSTR query = SysAllocString(L"given up");
    EXPECT_EQ(builder.GetQuery(&query), S_OK);
    return TextOf(Bstr::Adopt(query));
}

TEST(PTQueryBuilder, StepsFollowOneAnother)
{
    CPTQueryBuilder builder(L"f:", L"/root");
    builder.AppendFeature(L"k:"_b, L"A");
    builder.AppendScoredProperty(nullptr, L"B");
    builder.AppendProperty(L""_b, L"100%s");
    builder.AppendParameterRef(L"v:"_b, L"D");
    EXPECT_EQ(QueryOf(builder), R"(/root//f:Feature[@name = "k:A"]//f:ScoredProperty[@name = "B"])"
                                R"(//f:Property[@name = "100%s"]//f:ParameterRef[@name = "v:D"])");
    EXPECT_EQ(builder.Clear(), S_OK);
    EXPECT_EQ(QueryOf(builder), "(null)");
    EXPECT_EQ(builder.GetQuery(nullptr), E_POINTER);
}

TEST(PTQueryBuilder, TheOptionStepMakesAUnion)
{
    CPTQueryBuilder feature(L"f:", L"Q"), empty(L"f:");
    feature.AppendOption(L"k:"_b);
    empty.AppendOption(nullptr);
    // Both halves of the union repeat the query so far, and they go on with one slash, where the
    // named steps use two.
    EXPECT_EQ(QueryOf(feature),
              R"(Q/f:Option | Q/f:ScoredProperty[@name = "k:OptionName"]/f:Value)");
    EXPECT_EQ(QueryOf(empty), R"(/f:Option | /f:ScoredProperty[@name = "OptionName"]/f:Value)");
}

TEST(PTQueryBuilder, RefusedStepsLeaveTheQueryAlone)
{
    using Builder = CPTQueryBuilder;
    Builder builder(L"f:", L"Q"), unprefixed(L"", L"Q");
    for (const auto step : {&Builder::AppendFeature, &Builder::AppendParameterRef,
                            &Builder::AppendProperty, &Builder::AppendScoredProperty}) {
        // A quote would end the quoted name in the query too early, so it is refused in the prefix
        // as well as in the name.
        EXPECT_EQ((builder.*step)(nullptr, L"a\"b"), E_INVALIDARG);
        EXPECT_EQ((builder.*step)(L"\":"_b, L"a"), E_INVALIDARG);
        // AppendProperty returns S_OK here where the other three fail, yet it adds nothing either:
        // the query is still "Q" below.
        EXPECT_EQ((unprefixed.*step)(nullptr, L"a"),
                  step == &Builder::AppendProperty ? S_OK : E_FAIL);
    }
    EXPECT_EQ(unprefixed.AppendOption(nullptr), E_FAIL);
    EXPECT_EQ(QueryOf(builder), "Q");
    EXPECT_EQ(QueryOf(unprefixed), "Q");
}

} // namespace
