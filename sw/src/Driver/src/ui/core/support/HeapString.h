#pragma once

#include <windows.h>

#include <wtypes.h>

#include <cstdarg>
#include <string_view>
#include <utility>

// A string on the process heap that is one pointer wide: its capacity, which counts the
// terminator, lies in the 32-bit word before the text.
//
// It has no buffer until it is first used, so even reading it may allocate. The capacity starts at
// 128, doubles and never shrinks. Failures are thrown as CKVException and leave the text as it was.
template <typename Char>
class CHeapString {
public:
    CHeapString& operator=(const CHeapString&) = delete;

    // Never null.
    const Char* GetString() const;
    operator const Char*() const { return GetString(); }

    // Makes room for `count` units and the terminator.
    void Reserve(UINT count) { Grow(count); }

    // Takes at most `count` units. A null source or a count of 0 leaves the text as it was.
    void Assign(const Char* source, UINT count);

protected:
    CHeapString() noexcept = default;
    explicit CHeapString(const Char* source);
    CHeapString(const CHeapString& other) : CHeapString(other.GetString()) {}
    CHeapString(CHeapString&& other) noexcept : text(std::exchange(other.text, nullptr)) {}
    ~CHeapString();

    std::basic_string_view<Char> View() const { return GetString(); }
    UINT Capacity() const noexcept { return text ? *Block() : 0; }
    bool TryGrow(UINT count) const noexcept;

    // Reserves, and says where `source` is afterwards: it may lie in the block that has moved.
    const Char* GrowAround(const Char* source, UINT count);

    mutable Char* text = nullptr;

private:
    UINT* Block() const noexcept { return reinterpret_cast<UINT*>(text) - 1; }
    void Grow(UINT count) const;
};

// UTF-16. Comparing and searching go unit by unit, with no regard to case or locale.
class CHeapStringW : public CHeapString<wchar_t> {
public:
    CHeapStringW() noexcept = default;
    explicit CHeapStringW(const wchar_t* source) : CHeapString(source) {}

    // Converts from the ANSI code page; see CopyNarrowToWide.
    explicit CHeapStringW(const char* source);

    CHeapStringW& operator=(const wchar_t* source);
    bool operator==(const wchar_t* other) const;

    CHeapStringW& Append(const wchar_t* tail);

    // These two don't throw: without memory for a buffer the string counts as empty.
    UINT GetLength() const noexcept;
    void Empty() noexcept;

    // The index of the first occurrence at or after `start`, or -1.
    int Find(const wchar_t* sub, int start) const;

    // Returns the new length. Negative arguments count as 0; a run past the end is refused.
    UINT Delete(int index, int count);

    // Replaces the text. "%s" takes a wide string, which must not be this one.
    void Format(const wchar_t* format, ...);
    void FormatV(const wchar_t* format, va_list arguments);

    // The caller frees the result.
    [[nodiscard]] BSTR CopyToBSTR() const;
};

// Bytes in the ANSI code page, ordered as unsigned numbers.
class CHeapStringA : public CHeapString<char> {
public:
    CHeapStringA() noexcept = default;
    explicit CHeapStringA(const char* source) : CHeapString(source) {}

    // A null or empty source leaves the text as it was; see also CopyWideToNarrow.
    void AssignFromWide(const wchar_t* source);

    bool operator<(const CHeapStringA& other) const { return View() < other.View(); }
};

static_assert(sizeof(CHeapStringW) == sizeof(void*) && sizeof(CHeapStringA) == sizeof(void*));

// Copy `count` units through the ANSI code page and terminate them. They throw CKVException with
// E_FAIL unless every character takes exactly one unit on each side.
void CopyNarrowToWide(wchar_t* destination, UINT capacity, const char* source, UINT count);
void CopyWideToNarrow(char* destination, UINT capacity, const wchar_t* source, UINT count);
