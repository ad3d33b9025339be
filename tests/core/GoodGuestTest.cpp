// We run inside other people's programs: whatever happens, no crash, no hang and no leak.

#include "host/HostObject.h"
#include "host/PluginModule.h"
#include "host/Requests.h"
#include "host/SettingsProgram.h"
#include "platform/ReturnIf.h"
#include "platform/Variant.h"
#include "support/Documents.h"
#include "support/Folders.h"
#include "support/Memory.h"
#include "support/RecordingSheet.h"

#include <cstring>
#include <random>
#include <thread>

using namespace testing;

namespace {

// From the code linked into this program, whose allocations can be refused.
template <typename Interface>
HRESULT Create(REFIID id, ComPtr<Interface>& object)
{
    ComPtr<IClassFactory> factory;
    RETURN_IF_FAILED(DllGetClassObject(CLSID_OEMUI, IID_IClassFactory, &factory));
    return factory->CreateInstance(nullptr, id, &object);
}

// Refuses the first allocation of `road`, then the second, and so on until none is left to refuse;
// once as a passing shortage and once as a lasting one.
void ExpectToSurviveEveryShortage(HRESULT success, const std::function<HRESULT()>& road)
{
    HRESULT hr = road(); // also fills the system's own caches
    const std::function<void()> attempt = [&] { hr = road(); };
    for (const bool lasting : {false, true}) {
        int request = 1;
        // No fixed limit: the number of allocations is found by trying. If the road makes five,
        // requests 1 to 5 are refused, and request 6 runs through and ends the loop.
        for (;; ++request) {
            const Usage before = Usage::Now();
            const bool refused = RunWithShortage({request, lasting}, attempt);
            // Taken straight after the attempt, before the assertions can allocate something
            // themselves.
            const Usage after = Usage::Now();
            ASSERT_EQ(after, before) << "allocation " << request;
            ASSERT_EQ(DllCanUnloadNow(), S_OK) << "allocation " << request;
            if (!refused)
                break;
            // A refused allocation has to surface as a failure; even the expected success code
            // would be wrong here.
            ASSERT_THAT(hr, AnyOf(E_OUTOFMEMORY, E_FAIL)) << "allocation " << request;
        }
        EXPECT_EQ(hr, success);
        // At least three refusals must have happened, or the test would pass on a road that hardly
        // allocates.
        EXPECT_GT(request, 3);
    }
}

TEST(GoodGuest, MergingSurvivesEveryShortage)
{
    ExpectToSurviveEveryShortage(S_OK, [] {
        ComPtr<IPrintOemUI2> ui;
        OEMPrivateDevmode input = {}, output = {};
        RETURN_IF_FAILED(Create(IID_IPrintOemUI2, ui));
        return CallDevMode(ui.Get(), OEMDM_MERGE, &input, &output);
    });
}

TEST(GoodGuest, FilteringSurvivesEveryShortage)
{
    ComPtr<IXMLDOMDocument2> ticket = SampleDocument();
    // Made outside the road, so that refusals fall on the code under test and not on restoring the
    // document.
    const Bstr markup(Utf8ToWide(MarkupOf(ticket.Get())).c_str());
    const Bstr property(L"SelectionNamespaces");
    const Variant noNamespaces(L""_b);
    ExpectToSurviveEveryShortage(S_FALSE, [&] {
        // The result is kept rather than returned early, because a ticket changed halfway must be
        // put back before the next attempt.
        ComPtr<IPrintOemPrintTicketProvider> provider;
        HRESULT hr = Create(IID_IPrintOemPrintTicketProvider, provider);
        if (SUCCEEDED(hr))
            hr = FilterTicket(provider.Get(), ticket.Get());

        // Back to the start. MSXML's own allocations are out of the shortage's reach.
        VARIANT_BOOL loaded = VARIANT_FALSE;
        ticket->loadXML(markup, &loaded);
        ticket->setProperty(property, noNamespaces.Get());
        return hr;
    });
}

TEST(GoodGuest, OpeningTheSheetSurvivesEveryShortage)
{
    const auto programFiles = RedirectProgramFiles(GetModuleHandleW(nullptr));
    // Outlives the attempts, so that its reference count shows afterwards whether one of them kept
    // it.
    HostObject driverUi(IID_IPrintOemDriverUI);
    RecordingSheet sheet;
    ExpectToSurviveEveryShortage(S_OK, [&] {
        ComPtr<IPrintOemUI2> ui;
        RETURN_IF_FAILED(Create(IID_IPrintOemUI2, ui));
        sheet.pages.clear();
        PROPSHEETUI_INFO info = sheet.Info();
        ui->PublishDriverInterface(&driverUi);
        RETURN_IF_FAILED(ui->HideStandardUI(OEMCUIP_DOCPROP));
        return ui->DocumentPropertySheets(&info, 0);
    });
    EXPECT_EQ(driverUi.References(), 0);
    // -2147024882 is 0x8007000E, E_OUTOFMEMORY. Other lines may stand between these, so a superset
    // is enough.
    EXPECT_THAT(TakeLog(),
                IsSupersetOf({"  bad_alloc: std::bad_alloc", "  KV Exception: -2147024882",
                              "PageCommon constructor: bad_alloc encountered: std::bad_alloc",
                              "PageCommon constructor failed, hr=-2147024882, destroying UI"}));
}

TEST(GoodGuest, BindingReportsEveryShortage)
{
    ExpectToSurviveEveryShortage(S_OK, [] {
        ComPtr<IPrintOemPrintTicketProvider> provider;
        UniqueTaskMemory<INT> versions;
        UniqueTaskMemory<BSTR> namespaces;
        INT count = 0;
        DWORD options = 0;
        RETURN_IF_FAILED(Create(IID_IPrintOemPrintTicketProvider, provider));
        RETURN_IF_FAILED(provider->GetSupportedVersions(nullptr, versions.Put(), &count));
        RETURN_IF_FAILED(provider->BindPrinter(&count, 1, &options, &count, namespaces.Put()));
        // The wrapper frees the array, not the string inside it, which the caller owns and which
        // would show up as a leak.
        SysFreeString(*namespaces.Get());
        return S_OK;
    });
}

TEST(GoodGuest, AThreadsFirstExceptionNeedsNoHeap)
{
    const PluginModule plugin;
    const auto ui = plugin.CreateUi();
    // Replaces malloc in the DLL's import table alone, so that the test program can still start
    // its thread.
    void** slot = FindImportSlot(plugin.Handle(), "malloc");
    void* (*refuse)(size_t) = [](size_t) -> void* { return nullptr; };

    void* real = ExchangeSlot(slot, reinterpret_cast<void*>(refuse));
    // A new thread has thrown nothing yet, so whatever the run-time library sets up at a thread's
    // first throw is needed now, while malloc returns null. Joining first keeps the slot patched
    // until the call is over.
    std::thread([&] { EXPECT_EQ(ui->HideStandardUI(OEMCUIP_DOCPROP), E_FAIL); }).join();
    ExchangeSlot(slot, real);
}

TEST(GoodGuest, WhatAFailedQueryHasWrittenIsNeitherKeptNorReleased)
{
    HostObject careless(IID_IUnknown);
    HostObject driverUi(IID_IPrintOemDriverUI), coreHelper(IID_IPrintCoreHelperUni);
    // Slot 0 of a COM object's method table is QueryInterface. `careless` refuses an unsupported
    // interface, but stores a pointer all the same, without taking a reference for it.
    const auto writesAnyway = HookMethod<HRESULT(WINAPI*)(void*, REFIID, void**)>(
        &careless, 0, [](auto real, void* self, REFIID id, void** object) {
            const HRESULT hr = real(self, id, object);
            *object = self;
            return hr;
        });
    const PluginModule plugin;
    const auto ui = plugin.CreateUi();
    const auto provider = plugin.CreateProvider();

    EXPECT_EQ(ui->PublishDriverInterface(&careless), E_NOINTERFACE);
    EXPECT_EQ(ui->PublishDriverInterface(&driverUi), S_OK);
    EXPECT_EQ(provider->PublishDriverInterface(&careless), S_OK);
    EXPECT_EQ(provider->PublishDriverInterface(&coreHelper), S_OK);
    // A release of the uncounted pointer would bring the first count below 0. The other two are 1
    // because `ui` and `provider` are still alive.
    EXPECT_EQ(std::tuple(careless.References(), driverUi.References(), coreHelper.References()),
              std::tuple(0, 1, 1));
}

// Every live road once, and one that throws inside the DLL.
class Round {
public:
    // The plug-in's objects live for this call, whereas the two host objects belong to the Round,
    // so a reference that wasn't given back remains visible in HostReferences.
    void Run(const PluginModule& plugin, bool withSheet)
    {
        const auto ui = plugin.CreateUi();
        const auto provider = plugin.CreateProvider();
        OEMPrivateDevmode input = {}, output = {};
        const auto ticket = SampleDocument();

        EXPECT_EQ(ui->PublishDriverInterface(&driverUi), S_OK);
        EXPECT_EQ(provider->PublishDriverInterface(&coreHelper), S_OK);
        EXPECT_EQ(ui->HideStandardUI(OEMCUIP_DOCPROP), S_OK);
        EXPECT_EQ(CallDevMode(ui.Get(), OEMDM_MERGE, &input, &output), S_OK);
        EXPECT_EQ(FilterTicket(provider.Get(), ticket.Get()), S_FALSE);
        EXPECT_EQ(provider->CompletePrintCapabilities(nullptr, ticket.Get()), E_FAIL);
        if (withSheet) {
            RecordingSheet sheet;
            PROPSHEETUI_INFO info = sheet.Info();
            EXPECT_EQ(ui->DocumentPropertySheets(&info, 0), S_OK);
        }
    }

    int HostReferences() const { return driverUi.References() + coreHelper.References(); }

private:
    HostObject driverUi{IID_IPrintOemDriverUI};
    HostObject coreHelper{IID_IPrintCoreHelperUni};
};

TEST(GoodGuest, AThousandRoundsLeaveNothingBehind)
{
    const PluginModule plugin;
    const auto programFiles = RedirectProgramFiles(plugin.Handle());
    const SettingsProgram program(ScratchFolder());
    Round round;
    const auto run = [&](int rounds) {
        for (int index = 0; index < rounds; ++index) {
            // Of 1000 rounds these are 0, 100 and so on to 900, ten in total; the warm-up of two
            // rounds has one of either kind.
            const bool withSheet = index % 100 == 0; // which really starts a process
            round.Run(plugin, withSheet);
            if (withSheet)
                program.WaitForRun();
        }
        return Usage::Now();
    };

    // Two rounds come first, so that caches filled once aren't taken for a leak.
    const Usage before = run(2);
    const Usage after = run(1000);
    EXPECT_EQ(after, before);
    EXPECT_EQ(round.HostReferences(), 0);
    EXPECT_EQ(plugin.CanUnloadNow(), S_OK);
}

TEST(GoodGuest, LoadingAndUnloadingLeavesNothingBehind)
{
    Round round;
    const auto run = [&](int loads) {
        for (int index = 0; index < loads; ++index) {
            // The temporary lives until the end of this statement, so the DLL is loaded, used and
            // unloaded in one line and must be gone on the next.
            round.Run(PluginModule(), false);
            EXPECT_EQ(GetModuleHandleW(L"kovrincf.dll"), nullptr);
        }
        return Usage::Now();
    };

    const Usage before = run(2);
    const Usage after = run(50);
    EXPECT_EQ(after, before);
}

TEST(GoodGuest, ExceptionsWorkWhetherTheHostLoadsGccsRunTimeBeforeOrAfterUs)
{
    // This path makes DllMain throw.
    SetUserValue(L"Volatile Environment", L"LOCALAPPDATA", L"C:\\lone \xD83D surrogate");
    Round round;
    HMODULE usualAddress = nullptr;
    {
        const PluginModule plugin;
        usualAddress = plugin.Handle();
        // It stays: its start-up code takes a reference on the library itself.
        const fs::path runtime = BuildFolder() / L"shared-runtime" / L"libgcc_s_dw2-1.dll";
        // Here the library arrives after the plug-in; for the rounds below it is already there
        // when the plug-in loads.
        ASSERT_TRUE(LoadLibraryExW(runtime.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
        round.Run(plugin, false);
    }

    // Windows moves the DLL of its own accord; Wine only when the place is taken.
    void* obstacle = VirtualAlloc(usualAddress, 1, MEM_RESERVE, PAGE_NOACCESS);
    // Reserving even one byte takes the whole allocation unit, so the DLL can't be mapped at that
    // address again.
    EXPECT_NE(obstacle, nullptr);
    round.Run(PluginModule(), false);
    const Usage before = Usage::Now();
    round.Run(PluginModule(), false);
    const Usage after = Usage::Now();
    EXPECT_EQ(after, before);
    EXPECT_EQ(GetModuleHandleW(L"kovrincf.dll"), nullptr);
    VirtualFree(obstacle, 0, MEM_RELEASE);
}

TEST(GoodGuest, EightThreadsMayWorkAtOnce)
{
    const PluginModule plugin;
    std::atomic<int> wrongAnswers = 0;
    // Each thread has its own angle, from 1 to 8, so a value from another thread's block would be
    // noticed.
    const auto work = [&](LONG angle) {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        for (int round = 0; round < 50; ++round) {
            const auto ui = plugin.CreateUi();
            OEMPrivateDevmode input = {}, output = {};
            CallDevMode(ui.Get(), OEMDM_DEFAULT, nullptr, &input);
            // The output starts with the default angle, so that the thread's own angle has to get
            // there through the merge.
            output = input;
            input.PageWatermarkTextAngle = angle;
            wrongAnswers += CallDevMode(ui.Get(), OEMDM_MERGE, &input, &output) != S_OK ||
                            output.PageWatermarkTextAngle != angle ||
                            ui->HideStandardUI(OEMCUIP_DOCPROP) != S_OK;

            // Refusing this document throws and catches inside the DLL.
            wrongAnswers +=
                FilterTicket(plugin.CreateProvider().Get(), ParseXml(L"<a/>").Get()) != E_FAIL;
        }
        CoUninitialize();
    };
    {
        // The jthreads join at the end of this block, before the counter is read.
        std::vector<std::jthread> threads;
        for (LONG angle = 1; angle <= 8; ++angle)
            threads.emplace_back(work, angle);
    }

    EXPECT_EQ(wrongAnswers, 0);
    EXPECT_EQ(plugin.CanUnloadNow(), S_OK);
    EXPECT_THAT(QueryColumn(UserFolder() / L"log.db", "pragma integrity_check"), ElementsAre("ok"));
    EXPECT_THAT(TakeLog(), Contains("CKovrinUI::HideStandardUI(1) returning S_OK"));

    // Rows may have been lost to each other's locks, but the log itself has not.
    plugin.CreateUi()->HideStandardUI(OEMCUIP_DOCPROP);
    // TakeLog has emptied the log above, so the single call must add exactly one line.
    EXPECT_THAT(TakeLog(), SizeIs(1));
}

// A page of memory between two that crash the program when touched.
class FencedPage {
public:
    // Commits the middle one of three reserved pages; the outer two stay inaccessible.
    FencedPage() { VirtualAlloc(base + kSize, kSize, MEM_COMMIT, PAGE_READWRITE); }
    ~FencedPage() { VirtualFree(base, 0, MEM_RELEASE); }

    // 108 bytes at the end start at 8192 - 108 = 8084, so byte 8192, the first one too far,
    // faults. At the start, offset 4096, the byte before faults. `size` may be 4096 at most.
    BYTE* Place(size_t size, bool atEnd) const { return base + (atEnd ? 2 * kSize - size : kSize); }

private:
    static constexpr size_t kSize = 4096;
    BYTE* const base =
        static_cast<BYTE*>(VirtualAlloc(nullptr, 3 * kSize, MEM_RESERVE, PAGE_NOACCESS));
};

bool IsValid(const OEMPrivateDevmode& b)
{
    constexpr LONG kFar = 8454660;
    const auto within = [](LONG low, LONG high, auto... values) {
        return ((LONG(values) >= low && LONG(values) <= high) && ...);
    };
    // The merged block must carry a proper header, with size 108 whatever the input claimed, and a
    // text with a terminator among its 24 characters.
    return b.header.dwSize == 108 && b.header.dwSignature == kPluginSignature &&
           b.header.dwVersion == 1 &&
           within(1, 1000, b.PageScalingScaleWidth, b.PageScalingScaleHeight) &&
           within(-kFar, kFar, b.PageScalingOffsetWidth, b.PageScalingOffsetHeight,
                  b.PageWatermarkOriginWidth, b.PageWatermarkOriginHeight) &&
           within(0, 100, b.PageWatermarkTransparency) &&
           within(0, 360, b.PageWatermarkTextAngle) &&
           within(0, kFar, b.PageWatermarkSizeWidth, b.PageWatermarkSizeHeight) &&
           b.PageWatermarkTextFontSize >= 1 && wcsnlen(b.PageWatermarkTextText, 24) < 24;
}

TEST(GoodGuest, RandomBlocksAreMergedWithinTheirBoundsIntoValidOnes)
{
    const PluginModule plugin;
    const auto ui = plugin.CreateUi();
    const FencedPage inputPage, outputPage;
    // A fixed seed repeats the same blocks, so the round number in a failure is enough to find it
    // again.
    std::mt19937 random(1);
    const auto fill = [&](BYTE* place, DWORD size) {
        std::array<DWORD, 64> words;
        // About a quarter of the words are shifted right by 0 to 31 bits; that yields small
        // numbers too, which have a chance of lying within the bounds.
        for (DWORD& word : words)
            word = random() >> (random() % 4 == 0 ? random() % 32 : 0);
        words[0] = size;
        // About seven blocks in eight carry the right signature and so get past a check of it.
        words[1] = random() % 8 ? kPluginSignature : words[1];
        return std::memcpy(place, words.data(), size);
    };

    for (int round = 0; round < 2000; ++round) {
        // 4 to 203 bytes: from a block with nothing but the size field to one longer than the
        // structure's 108, and within the 256 bytes of `words`.
        const DWORD size = 4 + random() % 200;
        void* input = fill(inputPage.Place(size, round % 2), size);
        void* output = fill(outputPage.Place(108, round % 2), 108);
        ASSERT_EQ(CallDevMode(ui.Get(), OEMDM_MERGE, input, output), S_OK) << "round " << round;
        ASSERT_TRUE(IsValid(*static_cast<OEMPrivateDevmode*>(output))) << "round " << round;
    }
}

} // namespace
