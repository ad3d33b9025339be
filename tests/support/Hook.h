#pragma once

// Replaces a Windows function or a COM method for the length of a scope, so that a test can have
// what this machine can't give (session 0, printers, a failing call) with no seam in the product.

#include <windows.h>

#include <utility>

void** FindImportSlot(HMODULE module, const char* functionName);
void* ExchangeSlot(void** slot, void* function);

template <typename Function, typename Replacement>
class Hook;

// The replacement gets the real function and then the call's arguments.
template <typename Result, typename... Arguments, typename Replacement>
class [[nodiscard]] Hook<Result(WINAPI*)(Arguments...), Replacement> {
public:
    Hook(void** slot, Replacement replacement) : slot(slot), replacement(std::move(replacement))
    {
        current = this;
        real = ExchangeSlot(slot, reinterpret_cast<void*>(&Call));
    }

    Hook(const Hook&) = delete;
    ~Hook() { ExchangeSlot(slot, real); }

private:
    static Result WINAPI Call(Arguments... arguments)
    {
        const auto real = reinterpret_cast<Result(WINAPI*)(Arguments...)>(current->real);
        return current->replacement(real, arguments...);
    }

    // Every lambda has a type of its own, so no two hooks share this.
    static inline Hook* current;

    void** slot;
    void* real;
    Replacement replacement;
};

template <typename Function, typename Replacement>
Hook<Function, Replacement> HookSlot(void** slot, Replacement replacement)
{
    return {slot, std::move(replacement)};
}

// Hooks a method, counted from QueryInterface, for every object of the class.
template <typename Function, typename Replacement>
Hook<Function, Replacement> HookMethod(void* object, int index, Replacement replacement)
{
    return {*static_cast<void***>(object) + index, std::move(replacement)};
}

#define HOOK_IN(module, function, ...)                                                             \
    HookSlot<decltype(&function)>(FindImportSlot(module, #function), __VA_ARGS__)

#define HOOK(function, ...) HOOK_IN(GetModuleHandleW(nullptr), function, __VA_ARGS__)

#define MAKE_FAIL(function, result, lastError)                                                     \
    HOOK(function, [](auto...) {                                                                   \
        SetLastError(lastError);                                                                   \
        return result;                                                                             \
    })
