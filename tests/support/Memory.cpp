/*
 * Makes chosen memory requests fail and counts what the process holds. While RunWithShortage runs
 * its work, operator new and the hooked system allocators ask Refuse, which counts each request
 * and decides on it through the shared countdown. Usage::Now takes a reading of heap blocks,
 * handles and the TLS index, for comparison with another.
 */
#include "support/Memory.h"

#include "support/Hook.h"

#include <objbase.h>
#include <oleauto.h>

#include <cstdlib>
#include <new>
#include <span>

namespace {

struct Countdown {
    Shortage shortage;
    int requests = 0;
};

Countdown* countdown;

bool Refuse()
{
    if (!countdown)
        return false;
    const int request = ++countdown->requests;
    const auto [first, lasting] = countdown->shortage;
    // Requests count from 1: with first at 3, the third fails, and if lasting is set so do the
    // fourth and later ones.
    return request == first || (lasting && request > first);
}

} // namespace

void* operator new(size_t size)
{
    // malloc(0) may return null, which would pass for a failure here.
    if (void* block = Refuse() ? nullptr : std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, size_t) noexcept
{
    std::free(block);
}

#define RATION(function)                                                                           \
    HOOK(function,                                                                                 \
         [](auto real, auto... arguments) { return Refuse() ? nullptr : real(arguments...); })

bool RunWithShortage(Shortage shortage, const std::function<void()>& work)
{
    const auto heap = RATION(HeapAlloc);
    const auto heapGrowth = RATION(HeapReAlloc);
    const auto bstr = RATION(SysAllocString);
    const auto bstrOfLength = RATION(SysAllocStringLen);
    const auto bstrOfBytes = RATION(SysAllocStringByteLen);
    const auto taskMemory = RATION(CoTaskMemAlloc);

    // Destroyed before the hooks, and also when work throws, so countdown doesn't outlive what it
    // points to.
    struct Armed : Countdown {
        ~Armed() { countdown = nullptr; }
    } armed{{shortage}};
    countdown = &armed;
    work();
    // False means that work ended before it came to the request that was to fail.
    return armed.requests >= shortage.first;
}

Usage Usage::Now()
{
    Usage usage;
    HANDLE heaps[64];
    for (const HANDLE heap : std::span(heaps, GetProcessHeaps(std::size(heaps), heaps))) {
        HeapLock(heap);
        // A zeroed entry starts the walk at the beginning of the heap; the flag leaves out free
        // blocks and regions.
        for (PROCESS_HEAP_ENTRY entry = {}; HeapWalk(heap, &entry);)
            usage.heapBlocks += (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0;
        HeapUnlock(heap);
    }

    // Wine's GetProcessHandleCount always says 0. Handle values are given out from the bottom, so
    // a long run of free ones is the end.
    for (ULONG_PTR value = 4, free = 0; free < 64; value += 4) {
        DWORD flags = 0;
        const bool open = GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags);
        usage.handles += open;
        // With the last open handle at 0x40, the loop stops after 0x140, 64 values further on.
        free = open ? 0 : free + 1;
    }

    // Given back at once, so that the reading doesn't use up an index itself.
    usage.firstFreeTlsIndex = TlsAlloc();
    TlsFree(usage.firstFreeTlsIndex);
    return usage;
}

std::ostream& operator<<(std::ostream& stream, const Usage& usage)
{
    return stream << usage.heapBlocks << " heap blocks, " << usage.handles << " handles, TLS index "
                  << usage.firstFreeTlsIndex;
}
