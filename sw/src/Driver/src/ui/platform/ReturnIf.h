/*
 * Macros that leave the calling function with an HRESULT when a check or a call goes wrong. The
 * do-while shell makes each a single statement, so it takes a semicolon and fits under an if with
 * an else.
 */
#pragma once

#include <windows.h>

// Early returns for functions that answer an HRESULT.

#define RETURN_IF(condition, result)                                                               \
    do {                                                                                           \
        if (condition)                                                                             \
            return (result);                                                                       \
    } while (false)

// The parentheses make the negation cover a whole expression, such as a conditional one.
#define RETURN_IF_NULL(pointer, result) RETURN_IF(!(pointer), result)

// The call is evaluated once and its result kept. S_FALSE, which is 1, counts as success here and
// execution goes on, whereas a negative code is returned unchanged. The argument must not use a
// variable of the caller's named callResult, because the inner one hides it.
#define RETURN_IF_FAILED(call)                                                                     \
    do {                                                                                           \
        if (const HRESULT callResult = (call); FAILED(callResult))                                 \
            return callResult;                                                                     \
    } while (false)

// Also passes on S_FALSE, with which a lookup says that it has found nothing.
#define RETURN_UNLESS_OK(call)                                                                     \
    do {                                                                                           \
        if (const HRESULT callResult = (call); callResult != S_OK)                                 \
            return callResult;                                                                     \
    } while (false)
