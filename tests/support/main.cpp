#include "core/support/Boundary.h"
#include "core/support/Module.h"
#include "host/PluginModule.h"
#include "support/Profile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <thread>

namespace {

// Ends the program when one test takes far longer than any should.
class Watchdog : public testing::EmptyTestEventListener {
public:
    Watchdog()
    {
        std::thread([progress = progress] {
            constexpr DWORD kPatienceMs = 5 * 60'000;
            while (WaitForSingleObject(progress, kPatienceMs) == WAIT_OBJECT_0) {
            }
            TerminateProcess(GetCurrentProcess(), 2);
        }).detach();
    }

    void OnTestStart(const testing::TestInfo&) override { SetEvent(progress); }

private:
    const HANDLE progress = CreateEventW(nullptr, FALSE, FALSE, nullptr);
};

class FreshProfiles : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { profile.emplace(); }
    void OnTestEnd(const testing::TestInfo&) override { profile.reset(); }

    std::optional<ScratchProfile> profile;
};

} // namespace

int main(int argumentCount, char** arguments)
{
    _setmode(_fileno(stdout), _O_BINARY);
    testing::InitGoogleTest(&argumentCount, arguments);

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_LINK_CLASS | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&classes);

    // What the run time sets up at the first throw would look like a leak, and so would a cached
    // BSTR.
    CatchingAll([]() -> HRESULT { throw 0; });
    void* noBstrCache = RequireExport(GetModuleHandleW(L"oleaut32.dll"), "SetOaNoCache");
    reinterpret_cast<void (*)()>(noBstrCache)();

    // The product's code and resources are linked into this program.
    ModuleHandle = GetModuleHandleW(nullptr);

    testing::UnitTest& tests = *testing::UnitTest::GetInstance();
    tests.listeners().Append(new Watchdog);
    tests.listeners().Append(new FreshProfiles);
    const int status = RUN_ALL_TESTS();
    std::printf("%d passed, %d failed\n", tests.successful_test_count(), tests.failed_test_count());
    return status;
}
