/*
 * Checks the translation of status codes and of the thread's last error into HRESULT values.
 */
#include "core/support/Results.h"

#include <gtest/gtest.h>

namespace {

TEST(Results, StatusCodesTranslate)
{
    const std::pair<DWORD, DWORD> cases[] = {
        {0, 0},           {1, 0x80004005},  {2, 0x80070057},  {3, 0x8007000E},  {4, 0x8000000A},
        {5, 0x8007000E},  {6, 0x80004001},  {7, 0x80070020},  {8, 0x80004005},  {10, 0x80070002},
        {11, 0x80004005}, {12, 0x80070005}, {13, 0x80004005}, {~0u, 0x80004005}};
    for (const auto& [status, result] : cases) {
        // Only status 7 takes the last error into account: 32 becomes 0x80070020, and the other
        // codes must ignore it.
        SetLastError(ERROR_SHARING_VIOLATION);
        EXPECT_EQ(DWORD(StatusToHResult(status)), result) << status;
    }
}

TEST(Results, NoLastErrorIsSuccessUnlessTheCallIsKnownToHaveFailed)
{
    SetLastError(0);
    EXPECT_EQ(LastErrorToHResult(), S_OK);
    EXPECT_EQ(LastFailure(), E_FAIL);
    // A value that is already an HRESULT must pass through unchanged.
    SetLastError(E_PENDING);
    EXPECT_EQ(LastErrorToHResult(), E_PENDING);
}

} // namespace
