/*
 * Implements the heap strings on one growth path: TryGrow allocates or enlarges the block, Grow
 * turns its failure into an exception, and GrowAround also keeps a source pointer valid when the
 * block moves. Operations that write new text reserve room first and then write, so a failed
 * allocation leaves the old text alone. Reading goes through the same path, which is why text is
 * mutable and const methods can allocate. Conversions between the two widths share
 * CopyThroughCodePage.
 */
#include "core/support/HeapString.h"

#include "core/support/KVException.h"
#include "core/support/Results.h"

#include <oleauto.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <functional>

namespace {

constexpr UINT kFirstCapacity = 128;

// The largest text buffer whose size, with the capacity word, still fits 32 bits.
constexpr UINT kMaxTextBytes = 1u << 31;

template <typename To, typename From, typename Convert>
void CopyThroughCodePage(To* destination, UINT capacity, const From* source, UINT count,
                         Convert convert)
{
    // Room for the units but not the terminator passes here and fails further down with E_FAIL
    // instead. A null source or a count of 0 leaves the destination untouched, without even a
    // terminator.
    if (capacity < count)
        throw CKVException(kInsufficientBuffer);
    if (!destination)
        throw CKVException(E_INVALIDARG);
    if (!source || count == 0)
        return;
    // The result must match the count. In code page 932, for example, a two-byte character becomes
    // one wide unit, so a count of 2 yields 1 and is refused.
    if (count == capacity || static_cast<UINT>(convert()) != count)
        throw CKVException(E_FAIL);
    // The conversion gets an explicit count and so adds no terminator itself.
    destination[count] = 0;
}

} // namespace

template <typename Char>
CHeapString<Char>::CHeapString(const Char* source)
{
    if (source)
        Assign(source, std::char_traits<Char>::length(source));
}

template <typename Char>
CHeapString<Char>::~CHeapString()
{
    // The heap knows the block by its start, the capacity word, not by the text.
    if (text)
        HeapFree(GetProcessHeap(), 0, Block());
}

template <typename Char>
const Char* CHeapString<Char>::GetString() const
{
    Grow(1);
    return text;
}

template <typename Char>
void CHeapString<Char>::Assign(const Char* source, UINT count)
{
    if (!source)
        return;
    // Growing may move the block, so source is replaced before it is read again. With a count of 0
    // this still creates the buffer.
    source = GrowAround(source, count);
    if (count == 0)
        return;
    UINT length = 0;
    while (length < count && source[length])
        ++length;
    // A move, not a copy, as the source may overlap the text when it lies in this string.
    std::char_traits<Char>::move(text, source, length);
    text[length] = 0;
}

template <typename Char>
bool CHeapString<Char>::TryGrow(UINT count) const noexcept
{
    // Strictly less, because the capacity includes the terminator: 127 units fit in 128, while 128
    // units need bit_ceil(129), which is 256.
    if (count < Capacity())
        return true;
    // For wchar_t the largest count is 2^30 - 1. It gives a capacity of 2^30 units, or 2^31 bytes,
    // and keeps the sum below within 32 bits.
    if (count >= kMaxTextBytes / sizeof(Char))
        return false;

    const UINT capacity = std::max(kFirstCapacity, std::bit_ceil(count + 1));
    const SIZE_T bytes = sizeof(UINT) + capacity * sizeof(Char);
    const bool first = !text;
    auto* block = static_cast<UINT*>(first ? HeapAlloc(GetProcessHeap(), 0, bytes)
                                           : HeapReAlloc(GetProcessHeap(), 0, Block(), bytes));
    // A failed HeapReAlloc leaves the old block valid, and text still points to it.
    if (!block)
        return false;

    *block = capacity;
    text = reinterpret_cast<Char*>(block + 1);
    // Reallocation carries the old text and its terminator over; a new block has neither.
    if (first)
        text[0] = 0;
    return true;
}

template <typename Char>
void CHeapString<Char>::Grow(UINT count) const
{
    if (!TryGrow(count))
        throw CKVException(E_OUTOFMEMORY);
}

template <typename Char>
const Char* CHeapString<Char>::GrowAround(const Char* source, UINT count)
{
    // The function objects give a total order even for pointers into unrelated memory, where the
    // plain operators don't. Without a buffer the capacity is 0 and nothing counts as own. A
    // source at text + 5 comes back as the new text + 5.
    const bool own = std::less_equal{}(text, source) && std::less{}(source, text + Capacity());
    const UINT offset = own ? source - text : 0;
    Grow(count);
    return own ? text + offset : source;
}

// The member definitions are in this file, so the two instantiations that other files link to must
// be made here.
template class CHeapString<wchar_t>;
template class CHeapString<char>;

CHeapStringW::CHeapStringW(const char* source)
{
    if (!source || !*source)
        return;
    const UINT length = std::strlen(source);
    // Leaves the capacity above length, as the conversion requires.
    Reserve(length);
    CopyNarrowToWide(text, Capacity(), source, length);
}

CHeapStringW& CHeapStringW::operator=(const wchar_t* source)
{
    if (!source)
        Empty();
    else
        Assign(source, std::max<UINT>(std::wcslen(source), 1)); // a count of 0 would keep the text
    return *this;
}

bool CHeapStringW::operator==(const wchar_t* other) const
{
    const std::wstring_view own = View();
    if (!other)
        throw CKVException(E_FAIL);
    return own == other;
}

CHeapStringW& CHeapStringW::Append(const wchar_t* tail)
{
    const UINT length = View().size();
    if (!tail)
        return *this;

    const UINT count = std::wcslen(tail);
    tail = GrowAround(tail, length + count);
    // Moves the terminator too. Appending "ab" to itself moves 3 units from index 0 to 2,
    // overlapping by one, and gives "abab".
    std::wmemmove(text + length, tail, count + 1);
    return *this;
}

UINT CHeapStringW::GetLength() const noexcept
{
    return TryGrow(1) ? std::wcslen(text) : 0;
}

void CHeapStringW::Empty() noexcept
{
    if (TryGrow(1))
        text[0] = 0;
}

int CHeapStringW::Find(const wchar_t* sub, int start) const
{
    const std::wstring_view own = View();
    // An empty sub is found at start itself, provided that start is not past the end.
    const size_t index = sub && start >= 0 ? own.find(sub, start) : own.npos;
    return index == own.npos ? -1 : static_cast<int>(index);
}

UINT CHeapStringW::Delete(int index, int count)
{
    const UINT length = View().size();
    const UINT first = std::max(index, 0);
    // Two non-negative ints can't overflow a UINT, so the check below is reliable. Deleting 2
    // units at index 1 of "abcdef" gives last = 3, moves 4 units with the terminator and returns
    // 4.
    const UINT last = first + std::max(count, 0);
    if (last > length)
        throw CKVException(E_INVALIDARG);
    std::wmemmove(text + first, text + last, length - last + 1);
    return length - (last - first);
}

void CHeapStringW::Format(const wchar_t* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    FormatV(format, arguments);
    va_end(arguments);
}

void CHeapStringW::FormatV(const wchar_t* format, va_list arguments)
{
    if (!format)
        throw CKVException(E_INVALIDARG);

    // Not vswprintf: MinGW's reads a narrow string for "%s".
    va_list counted;
    // Measuring uses up a va_list, and the arguments are needed again for writing. A format that
    // can't be measured is refused before the old text is touched.
    va_copy(counted, arguments);
    const int count = _vscwprintf(format, counted);
    va_end(counted);
    if (count < 0)
        throw CKVException(E_INVALIDARG);

    Reserve(count);
    _vsnwprintf(text, Capacity(), format, arguments);
    text[count] = 0;
}

BSTR CHeapStringW::CopyToBSTR() const
{
    BSTR copy = SysAllocString(GetString());
    if (!copy)
        throw CKVException(E_OUTOFMEMORY);
    return copy;
}

void CHeapStringA::AssignFromWide(const wchar_t* source)
{
    if (!source || !*source)
        return;

    // A conversion that fails half-way must not spoil the old text.
    const UINT length = std::wcslen(source);
    CHeapStringA converted;
    converted.Reserve(length);
    CopyWideToNarrow(converted.text, converted.Capacity(), source, length);
    Assign(converted.text, length);
}

void CopyNarrowToWide(wchar_t* destination, UINT capacity, const char* source, UINT count)
{
    CopyThroughCodePage(destination, capacity, source, count, [&] {
        return MultiByteToWideChar(CP_ACP, 0, source, count, destination, capacity);
    });
}

void CopyWideToNarrow(char* destination, UINT capacity, const wchar_t* source, UINT count)
{
    CopyThroughCodePage(destination, capacity, source, count, [&] {
        return WideCharToMultiByte(CP_ACP, 0, source, count, destination, capacity, nullptr,
                                   nullptr);
    });
}
