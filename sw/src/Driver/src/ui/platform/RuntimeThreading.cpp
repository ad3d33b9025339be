// The thread support that the C++ run time needs for exceptions, made of nothing but what the
// loader takes back when the DLL goes.
//
// MinGW's own, winpthreads, is written for programs. In a DLL every load leaks a TLS index, handles
// and heap blocks, until the host runs out of indices; and a thread's first throw aborts the
// process if memory is short. These definitions keep it out of the link.
//
// Only the DLL links this file. Code that uses std::thread, std::mutex, thread_local or a local
// static that is initialised at run time would bring winpthreads back.

#include <windows.h>

#include <cxxabi.h>
#include <pthread.h>

// The module's slot among the loader's thread-local blocks, and the start of its block.
extern "C" ULONG _tls_index;
extern "C" char _tls_start;

namespace {

// The ABI's record of one thread's exceptions in flight.
struct ExceptionState {
    void* caught;
    unsigned uncaught;
};

// The loader gives every thread its own copy of this section.
[[gnu::section(".tls$")]] ExceptionState exceptionStateTemplate = {};

abi::__cxa_eh_globals* ThisThreadsExceptionState() noexcept
{
    char** blocks;
    asm("movl %%fs:0x2C, %0" : "=r"(blocks)); // the TEB's ThreadLocalStoragePointer
    const ULONG_PTR offset = reinterpret_cast<ULONG_PTR>(&exceptionStateTemplate) -
                             reinterpret_cast<ULONG_PTR>(&_tls_start);
    return reinterpret_cast<abi::__cxa_eh_globals*>(blocks[_tls_index] + offset);
}

// A mutex is an SRW lock, once the static initialiser has been exchanged for SRWLOCK_INIT.
SRWLOCK* AsLock(pthread_mutex_t* mutex) noexcept
{
    static_assert(sizeof(pthread_mutex_t) == sizeof(SRWLOCK));
    auto* lock = reinterpret_cast<SRWLOCK*>(mutex);
    InterlockedCompareExchangePointer(&lock->Ptr, nullptr,
                                      reinterpret_cast<void*>(PTHREAD_MUTEX_INITIALIZER));
    return lock;
}

} // namespace

abi::__cxa_eh_globals* abi::__cxa_get_globals() noexcept
{
    return ThisThreadsExceptionState();
}

abi::__cxa_eh_globals* abi::__cxa_get_globals_fast() noexcept
{
    return ThisThreadsExceptionState();
}

int pthread_once(pthread_once_t* once, void (*initialise)())
{
    static_assert(sizeof(pthread_once_t) == sizeof(INIT_ONCE) && PTHREAD_ONCE_INIT == 0);
    auto* state = reinterpret_cast<INIT_ONCE*>(once);
    BOOL first = FALSE;
    if (InitOnceBeginInitialize(state, 0, &first, nullptr) && first) {
        initialise();
        InitOnceComplete(state, 0, nullptr);
    }
    return 0;
}

int pthread_mutex_init(pthread_mutex_t* mutex, const pthread_mutexattr_t*)
{
    *mutex = PTHREAD_MUTEX_INITIALIZER;
    return 0;
}

int pthread_mutex_destroy(pthread_mutex_t*)
{
    return 0;
}

int pthread_mutex_lock(pthread_mutex_t* mutex)
{
    AcquireSRWLockExclusive(AsLock(mutex));
    return 0;
}

int pthread_mutex_unlock(pthread_mutex_t* mutex)
{
    ReleaseSRWLockExclusive(reinterpret_cast<SRWLOCK*>(mutex));
    return 0;
}
