/*
 * Pins down the string class that keeps its text in one heap block: how the block grows, where
 * copying stops, and what remains after a failure. Errors arrive as exceptions carrying a result
 * code, which the tests catch and compare. Conversions between wide and narrow text are covered at
 * the end, both through the class and through the copy functions on plain buffers.
 */
#include "core/support/HeapString.h"

#include "core/support/Results.h"
#include "platform/Bstr.h"
#include "support/Memory.h"
#include "support/Thrown.h"

#include <gtest/gtest.h>

namespace {

template <typename Char>
UINT StoredCapacity(const CHeapString<Char>& text)
{
    // The capacity is kept in the UINT directly in front of the first character, so this cast
    // holds for both character types.
    return reinterpret_cast<const UINT*>(text.GetString())[-1];
}

TEST(HeapString, CapacityDoublesFrom128AndNeverShrinks)
{
    // The terminator counts: 127 characters need 128 places and fit, 128 need 129 and double the
    // block to 256, and 300 need 301 and end at 512.
    const std::pair<UINT, UINT> cases[] = {{0, 128}, {127, 128}, {128, 256}, {300, 512}};
    for (const auto& [request, capacity] : cases) {
        CHeapStringW wide;
        CHeapStringA narrow;
        wide.Reserve(request);
        narrow.Reserve(request);
        // A smaller request and a shorter text must both leave the larger block in place.
        wide.Reserve(100);
        wide = L"x";
        EXPECT_EQ(StoredCapacity(wide), capacity) << request;
        EXPECT_EQ(StoredCapacity(narrow), capacity) << request;
    }
}

TEST(HeapString, SizesThatWouldWrapAreOutOfMemory)
{
    CHeapStringW wide(L"kept");
    // In 32 bits, 2^30 characters and a terminator double up to a capacity of 2^31, which at two
    // bytes each wraps to 0. UINT_MAX already wraps when the terminator is added.
    for (const UINT request : {1u << 30, 1u << 31, UINT_MAX})
        EXPECT_EQ(THROWN_BY(wide.Reserve(request)), E_OUTOFMEMORY) << request;
    EXPECT_EQ(THROWN_BY(CHeapStringA().Reserve(1u << 31)), E_OUTOFMEMORY);
    EXPECT_STREQ(wide, L"kept");
}

TEST(HeapString, AssignStopsAtTheCountOrAtATerminator)
{
    CHeapStringW text;
    text.Assign(L"abcdef", 3);
    // A count of 0 or a null source keeps the old text here, while assigning nullptr with the
    // operator empties it.
    text.Assign(L"ignored", 0);
    text.Assign(nullptr, 5);
    EXPECT_STREQ(text, L"abc");
    text.Assign(L"x\0yz", 4);
    EXPECT_TRUE(text == L"x");
    EXPECT_FALSE(text == L"X");
    EXPECT_EQ(THROWN_BY(text == nullptr), E_FAIL);
    text = L"";
    EXPECT_STREQ(text, L"");
    text = L"x";
    text = nullptr;
    EXPECT_EQ(text.GetLength(), 0u);
}

TEST(HeapString, AppendsAcrossGrowthEvenItsOwnText)
{
    CHeapStringW text(std::wstring(100, L'a').c_str());
    text.Append(nullptr).Append(L"").Append(L"b");
    std::wstring expected = std::wstring(100, L'a') + L"b";
    for (int round = 0; round < 8; ++round) {
        // Allocated between the rounds so that growing is likely to move the block; the source,
        // being the same text, must stay readable while that happens.
        const CHeapStringW neighbour(L"makes the block move");
        text.Append(text);
        expected += expected;
    }
    EXPECT_EQ(text.GetString(), expected);
    // The source lies inside the string's own block and the count is far too large, so the copy
    // has to stop at the terminator and cope with the overlap.
    text.Assign(text.GetString() + 1, 1'000'000);
    EXPECT_EQ(text.GetString(), expected.substr(1));
}

TEST(HeapString, FindsAndDeletes)
{
    CHeapStringW text(L"abcabc");
    // An empty text is found at any start up to the length, so 6 matches in "abcabc" and 7 does
    // not; a negative start finds nothing.
    const std::tuple<const wchar_t*, int, int> searches[] = {
        {L"bc", 0, 1}, {L"bc", 2, 4},  {L"BC", 0, -1},  {L"", 6, 6},
        {L"", 7, -1},  {L"a", -1, -1}, {nullptr, 0, -1}};
    for (const auto& [sub, start, index] : searches)
        EXPECT_EQ(text.Find(sub, start), index) << "from " << start;

    text = L"abcdefg";
    EXPECT_EQ(text.Delete(2, 3), 4u);
    // The text is now "abfg", so 3 plus 2 runs past its 4 characters. The next call does so with a
    // sum that overflows an int.
    EXPECT_EQ(THROWN_BY(text.Delete(3, 2)), E_INVALIDARG);
    EXPECT_EQ(THROWN_BY(text.Delete(INT_MAX, INT_MAX)), E_INVALIDARG);
    EXPECT_STREQ(text, L"abfg");
    // A negative start counts as 0, so "ab" goes and the new length 2 is returned.
    EXPECT_EQ(text.Delete(-5, 2), 2u);
    EXPECT_STREQ(text, L"fg");
}

TEST(HeapString, FormatTakesWideStringsAndReplacesTheText)
{
    CHeapStringW text(L"old");
    // The result has 4 + 200 + 3 = 207 characters, more than the first block of 128 can hold.
    const std::wstring name(200, L'\u4E2D');
    text.Format(L"%s:%s %i", L"psk", name.c_str(), -5);
    EXPECT_EQ(Bstr::Adopt(text.CopyToBSTR()).View(), L"psk:" + name + L" -5");
    EXPECT_EQ(THROWN_BY(text.Format(nullptr)), E_INVALIDARG);
}

TEST(HeapString, LackOfMemoryLeavesTheOldText)
{
    const std::wstring big(500, L'x');
    CHeapStringW text(L"old");
    CHeapStringW unused;
    RunWithShortage({1, true}, [&] {
        EXPECT_EQ(THROWN_BY(text = big.c_str()), E_OUTOFMEMORY);
        EXPECT_EQ(THROWN_BY(text.Append(big.c_str())), E_OUTOFMEMORY);
        EXPECT_EQ(THROWN_BY(text.Format(L"%s", big.c_str())), E_OUTOFMEMORY);
        EXPECT_EQ(THROWN_BY(text.CopyToBSTR()), E_OUTOFMEMORY);
        // Even reading a string that was never filled needs a block, whereas emptying it and
        // asking for its length do not.
        EXPECT_EQ(THROWN_BY(unused.GetString()), E_OUTOFMEMORY);
        unused.Empty();
        EXPECT_EQ(unused.GetLength(), 0u);
    });
    EXPECT_STREQ(text, L"old");
}

TEST(HeapString, NarrowStringsOrderByUnsignedBytesAndCopyDeeply)
{
    // "\xE9" comes last only if bytes are unsigned: 233 is above the 97 of "a", but as a signed
    // char it would be negative. A prefix sorts before the longer text.
    const char* ascending[] = {"", "PageScaling", "PageScalingScaleWidth", "Z", "a", "\xE9"};
    for (size_t index = 1; index < std::size(ascending); ++index) {
        EXPECT_TRUE(CHeapStringA(ascending[index - 1]) < CHeapStringA(ascending[index])) << index;
        EXPECT_FALSE(CHeapStringA(ascending[index]) < CHeapStringA(ascending[index - 1])) << index;
    }

    CHeapStringA original("first");
    const CHeapStringA copy(original);
    original.AssignFromWide(L"caf\u00E9");
    // An empty wide text leaves the string as it is, so "caf\xE9" is still there below.
    original.AssignFromWide(L"");
    EXPECT_STREQ(copy, "first");
    EXPECT_STREQ(original, "caf\xE9");
    EXPECT_STREQ(CHeapStringW(original.GetString()), L"caf\u00E9");
}

TEST(HeapString, CodePageCopiesNeedRoomForTheTerminator)
{
    wchar_t wide[8] = L"???????";
    char narrow[8] = {};
    // Five characters need six places: with 4 the text itself does not fit, with 5 only the
    // terminator is missing, and the two cases give different errors.
    EXPECT_EQ(THROWN_BY(CopyNarrowToWide(wide, 4, "hello", 5)), kInsufficientBuffer);
    EXPECT_EQ(THROWN_BY(CopyNarrowToWide(wide, 5, "hello", 5)), E_FAIL);
    EXPECT_EQ(THROWN_BY(CopyWideToNarrow(narrow, 5, L"hello", 5)), E_FAIL);
    EXPECT_EQ(THROWN_BY(CopyWideToNarrow(nullptr, 8, L"hello", 5)), E_INVALIDARG);
    CopyNarrowToWide(wide, 8, nullptr, 5);
    EXPECT_STREQ(wide, L"???????");
    CopyNarrowToWide(wide, 6, "hello world", 5);
    EXPECT_STREQ(wide, L"hello");
}

} // namespace
