/*
 * Checks the view CUIProperties, which works directly on a caller's OEMPrivateDevmode block, and
 * the functions that find and hide the driver's option items. Most block tests start from
 * Defaults, change a few fields, run one operation and compare the whole block as 27 words, so
 * that a stray write anywhere shows up. Converted does the same for a conversion between two
 * blocks. The option tests build a driver list with OptionItems and read the outcome from the
 * return code, the item found or the flags.
 */
#include "core/devmode/UIProperties.h"

#include "core/support/Results.h"
#include "support/Profile.h"

#include <bit>
#include <cstring>

using namespace testing;

namespace {

using Words = std::array<DWORD, 27>;

OEMPrivateDevmode Defaults()
{
    // The zeroing matters: the text field is longer than its default, and the comparisons expect
    // zeros after it.
    OEMPrivateDevmode block = {};
    CUIProperties(&block).SetDefaults();
    return block;
}

Words WordsOf(const OEMPrivateDevmode& block)
{
    // A bit_cast compiles only between types of equal size, so this also fixes the block at 108
    // bytes.
    return std::bit_cast<Words>(block);
}

// Both blocks are taken by value, so the caller's own stay unchanged and can serve for the
// expected result.
OEMPrivateDevmode Converted(OEMPrivateDevmode input, OEMPrivateDevmode output = Defaults())
{
    const CUIProperties inputView(&input);
    EXPECT_EQ(CUIProperties(&output).Convert(&inputView), S_OK);
    return output;
}

TEST(PrivateDevmode, DefaultsHaveTheStoredLayout)
{
    // Size, signature and version fill words 0 to 2 and the numeric fields words 3 to 12. The text
    // takes words 13 to 24, which is 48 bytes or 24 characters, and the watermark size ends the
    // block.
    Words expected = {108, 0x4B56524E, 1, 100, 100, 0, 0, 50, 0, 0, 100, 72, 0xFFFF0000};
    // Twelve characters of two bytes are copied. The terminator and the rest of the field are
    // already zero.
    std::memcpy(&expected[13], L"CONFIDENTIAL", 24);
    expected[25] = expected[26] = 100;
    EXPECT_EQ(WordsOf(Defaults()), expected);
}

TEST(PrivateDevmode, ValidateResetsOnlyValuesOutsideTheirRange)
{
    constexpr LONG kFar = 8454660;
    const struct {
        const char* name;
        int offset;
        LONG minimum, maximum, defaultValue;
    } fields[] = {
        {"PageScalingScaleWidth", 12, 1, 1000, 100},
        {"PageScalingScaleHeight", 16, 1, 1000, 100},
        {"PageScalingOffsetWidth", 20, -kFar, kFar, 0},
        {"PageScalingOffsetHeight", 24, -kFar, kFar, 0},
        {"PageWatermarkTransparency", 28, 0, 100, 50},
        {"PageWatermarkTextAngle", 32, 0, 360, 0},
        {"PageWatermarkOriginWidth", 36, -kFar, kFar, 0},
        {"PageWatermarkOriginHeight", 40, -kFar, kFar, 100},
        {"PageWatermarkTextFontSize", 44, 1, LONG_MAX, 72},
        {"PageWatermarkTextColor", 48, LONG_MIN, LONG_MAX, 0},
        {"PageWatermarkSizeWidth", 100, 0, kFar, 100},
        {"PageWatermarkSizeHeight", 104, 0, kFar, 100},
    };
    for (const auto& [name, offset, minimum, maximum, defaultValue] : fields) {
        // The limits are widened so that going one past them cannot overflow. Narrowing then
        // wraps: one above LONG_MAX becomes LONG_MIN, which is outside the font size range and
        // gives 72. For the colour the wrapped values are still in range and are kept, so the 0 in
        // its row is not used.
        for (const LONGLONG wide : {minimum - 1LL, 0LL + minimum, 0LL + maximum, maximum + 1LL}) {
            const LONG given = static_cast<LONG>(wide);
            OEMPrivateDevmode block = Defaults();
            CUIProperties view(&block);
            // SetItem accepts values out of range; judging them is left to Validate.
            ASSERT_EQ(view.SetItem(name, &given, sizeof given), S_OK);
            // The expected words contain the default header, so Validate must also write the
            // header anew.
            block.header = {};
            ASSERT_EQ(view.Validate(), S_OK);

            Words expected = WordsOf(Defaults());
            // The byte offset divided by 4 is the word index, for instance 32 / 4 = 8 for the
            // angle. There 360 stays and 361 becomes 0, with all other words as before.
            expected[offset / 4] = given >= minimum && given <= maximum ? given : defaultValue;
            EXPECT_EQ(WordsOf(block), expected) << name << " = " << given;
        }
    }
}

TEST(PrivateDevmode, ValidateReplacesOnlyAnUnterminatedText)
{
    OEMPrivateDevmode block = Defaults();
    // The field holds 24 characters, so 23 letters and the zero from the defaults are the longest
    // valid text.
    std::fill_n(block.PageWatermarkTextText, 23, L'x');
    CUIProperties(&block).Validate();
    EXPECT_EQ(block.PageWatermarkTextText, std::wstring(23, L'x'));

    block.PageWatermarkTextText[23] = L'x';
    CUIProperties(&block).Validate();
    EXPECT_STREQ(block.PageWatermarkTextText, L"CONFIDENTIAL");
    // The default replaces 12 letters and a terminator, indexes 0 to 12. What lies behind keeps
    // its old content.
    EXPECT_EQ(block.PageWatermarkTextText[13], L'x');
}

TEST(PrivateDevmode, ConvertTakesAsManyBytesAsTheInputHas)
{
    OEMPrivateDevmode input = Defaults();
    // The text starts at byte 52, so a size of 60 covers its first 4 characters: ABCD replaces
    // CONF and IDENTIAL remains. The height at byte 104 is not reached. Version 99 is not taken
    // over, as the output keeps its own header.
    input.header = {60, kPluginSignature, 99};
    input.PageScalingScaleWidth = 5000;
    input.PageWatermarkSizeHeight = 7;
    std::ranges::copy(L"ABCDEFGH", input.PageWatermarkTextText);

    OEMPrivateDevmode expected = Defaults();
    // The width 5000 exceeds the maximum of 1000 but arrives unchanged, because Convert does not
    // validate.
    expected.PageScalingScaleWidth = 5000;
    std::ranges::copy(L"ABCDIDENTIAL", expected.PageWatermarkTextText);
    EXPECT_EQ(WordsOf(Converted(input)), WordsOf(expected));

    // A size larger than the block is cut to the block, so everything after the header is copied.
    input.header.dwSize = 200;
    expected = input;
    expected.header = Defaults().header;
    EXPECT_EQ(WordsOf(Converted(input)), WordsOf(expected));
}

TEST(PrivateDevmode, ConvertComparesTheTwoSignaturesWithEachOther)
{
    // A foreign signature is no obstacle if both blocks carry it, and the plugin's own in one
    // block alone is not enough.
    const std::tuple<DWORD, DWORD, bool> cases[] = {
        {7, kPluginSignature, false}, {kPluginSignature, 0, false}, {7, 7, true}};
    for (const auto& [inputSignature, outputSignature, copied] : cases) {
        OEMPrivateDevmode input = Defaults(), output = Defaults();
        input.header.dwSignature = inputSignature;
        input.PageWatermarkTextAngle = 45;
        output.header.dwSignature = outputSignature;
        // Three different angles separate the outcomes: 45 means copied, 0 means reset to
        // defaults, and 90 would mean that the output was left alone.
        output.PageWatermarkTextAngle = 90;

        output = Converted(input, output);
        EXPECT_EQ(output.PageWatermarkTextAngle, copied ? 45 : 0) << inputSignature;
        EXPECT_EQ(output.header.dwSignature, kPluginSignature);
    }
}

TEST(PrivateDevmode, AViewWithoutABlockIsPending)
{
    OEMPrivateDevmode block = {};
    CUIProperties empty, full(&block);
    LONG value = 0;
    EXPECT_THAT((std::array{empty.SetDefaults(), empty.Validate(), empty.WriteDevmodeHeader(),
                            empty.Convert(&full), full.Convert(&empty),
                            empty.GetItem("PageScalingScaleWidth", &value, 4),
                            empty.SetItem("PageScalingScaleWidth", &value, 4)}),
                Each(E_PENDING));
    // A null pointer is a different error from a view that has no block.
    EXPECT_EQ(full.Convert(nullptr), E_POINTER);
    // Converting from the empty view must not even write the defaults, so the block is still all
    // zero.
    EXPECT_EQ(WordsOf(block), Words{});
    EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST(PrivateDevmode, ItemsAreReadWholeAndMayBeWrittenInPart)
{
    OEMPrivateDevmode block = Defaults();
    CUIProperties view(&block);
    wchar_t text[24] = {};
    // The text needs all 48 bytes, so 46 are refused and not filled in part.
    EXPECT_EQ(view.GetItem("PageWatermarkTextText", text, 46), kInsufficientBuffer);
    EXPECT_EQ(view.GetItem("pagewatermarktexttext", text, 48), E_INVALIDARG);
    EXPECT_EQ(view.GetItem(nullptr, text, 48), E_INVALIDARG);
    EXPECT_EQ(view.GetItem("PageWatermarkTextText", nullptr, 48), E_POINTER);
    EXPECT_EQ(view.GetItem("PageWatermarkTextText", text, 48), S_OK);
    EXPECT_STREQ(text, L"CONFIDENTIAL");

    // Two bytes replace the low half of the little-endian value, turning 0xFFFF0000 into
    // 0xFFFF1234. The check at the end shows that the refused writes changed nothing.
    EXPECT_EQ(view.SetItem("PageWatermarkTextColor", "\x34\x12", 2), S_OK);
    EXPECT_THAT(TakeLog(), ElementsAre("CUIProperties::SetItem(PageWatermarkTextColor,...,2)"));
    EXPECT_EQ(view.SetItem("PageWatermarkTextColor", text, 5), kInsufficientBuffer);
    EXPECT_EQ(view.SetItem("PageWatermarkTextColor", nullptr, 4), E_POINTER);
    EXPECT_EQ(view.SetItem("PageWatermark", text, 4), E_INVALIDARG);
    EXPECT_EQ(block.PageWatermarkTextColor, 0xFFFF1234);
}

// The driver's option items, one for each keyword.
struct OptionItems {
    // The items point into data and param points into items, so neither vector may grow after
    // this, and a copy would still point into the original. The extra item is not counted; it
    // keeps the array pointer non-null when there are no keywords.
    explicit OptionItems(const std::vector<const char*>& keywords)
        : data(keywords.size()), items(keywords.size() + 1)
    {
        for (size_t index = 0; index < keywords.size(); ++index) {
            data[index].pKeyWordName = keywords[index];
            items[index].UserData = reinterpret_cast<ULONG_PTR>(&data[index]);
            items[index].Flags = OPTIF_COLLAPSE;
        }
        param.pDrvOptItems = items.data();
        param.cDrvOptItems = keywords.size();
    }

    int Hidden() const
    {
        // The flags must equal the pair exactly, so an item that lost its collapse flag while
        // being hidden is not counted.
        return std::ranges::count(items, DWORD(OPTIF_COLLAPSE | OPTIF_HIDE), &OPTITEM::Flags);
    }

    std::vector<USERDATA> data;
    std::vector<OPTITEM> items;
    OEMCUIPPARAM param = {};
};

TEST(DriverOptionItems, AreFoundByTheirWholeKeyword)
{
    // The longer keyword stands before the one searched for, so a comparison by prefix would
    // return the wrong item. The item without a keyword has to be passed over.
    OptionItems driver({nullptr, "DocumentNUpPresentationOrder", "DocumentNUp"});
    OPTITEM* item = nullptr;
    EXPECT_EQ(FindDriverOptItem(&driver.param, "DocumentNUp", &item), S_OK);
    EXPECT_EQ(item, &driver.items[2]);
    EXPECT_EQ(FindDriverOptItem(&driver.param, "Document", &item), kNotFound);
    // A failed search clears the pointer found earlier.
    EXPECT_EQ(item, nullptr);
    EXPECT_EQ(FindDriverOptItem(&driver.param, nullptr, &item), E_POINTER);

    // Without user data there is no keyword to read, and the search ends with E_FAIL instead of
    // skipping the item.
    driver.items[2].UserData = 0;
    EXPECT_EQ(FindDriverOptItem(&driver.param, "Document", &item), E_FAIL);
    driver.param.cDrvOptItems = 0;
    EXPECT_EQ(FindDriverOptItem(&driver.param, "Document", &item), S_OK);
}

TEST(DriverOptionItems, AreHiddenUpToTheFirstThatIsMissing)
{
    // clang-format off
    std::vector<const char*> keywords = {
        "JobBindAllDocuments", "DocumentBinding", "PageColorManagement", "PageSourceColorProfile",
        "PageICMRenderingIntent", "PageScaling", "ScaleOffsetAlignment", "PageWatermarkType",
        "PageWatermarkLayering", "JobNUpAllDocumentsContiguously",
        "JobNUpContiguouslyPresentationOrder", "DocumentNUpPresentationOrder", "DocumentNUp",
        "PageBorderless", "PagePhotoPrintingIntent", "DocumentDuplex", "Orientation"};
    // clang-format on
    const CUIProperties view;
    // The view has no block, as hiding works on the driver's items alone.
    OptionItems all(keywords), none({});
    EXPECT_EQ(view.HideDriverFeatures(&all.param), S_OK);
    // One of the 17 items has to stay visible.
    EXPECT_EQ(all.Hidden(), 16);

    // With the fifth keyword gone, the four before it are hidden and stay so despite the error,
    // while those after it are not touched.
    keywords.erase(keywords.begin() + 4);
    OptionItems some(keywords);
    EXPECT_EQ(view.HideDriverFeatures(&some.param), kNotFound);
    EXPECT_EQ(some.Hidden(), 4);

    // An empty list, a missing list and a missing parameter block give three different errors.
    EXPECT_EQ(view.HideDriverFeatures(&none.param), E_FAIL);
    none.param.pDrvOptItems = nullptr;
    EXPECT_EQ(view.HideDriverFeatures(&none.param), E_PENDING);
    EXPECT_EQ(view.HideDriverFeatures(nullptr), E_POINTER);
}

} // namespace
