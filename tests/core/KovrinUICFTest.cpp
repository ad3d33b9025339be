// The built DLL as a module and as a COM server.

#include "host/Files.h"
#include "host/PluginModule.h"
#include "support/Image.h"
#include "support/Profile.h"

using namespace testing;

namespace {

TEST(BuiltDll, Is32BitHardenedAndNeedsOnlyWindows)
{
    // Every read through image goes into the loaded module's memory, so plugin must stay alive for
    // the whole test.
    const PluginModule plugin;
    const Image image(plugin.Handle());
    constexpr WORD kHardening =
        IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE | IMAGE_DLLCHARACTERISTICS_NX_COMPAT;
    EXPECT_EQ(image.Headers().FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
    // Masking first leaves the other characteristics free, while the comparison demands both bits:
    // either one alone fails.
    EXPECT_EQ(image.Headers().OptionalHeader.DllCharacteristics & kHardening, kHardening);

    for (const IMAGE_IMPORT_DESCRIPTOR& library : image.Imports())
        EXPECT_THAT(
            image.At<char>(library.Name),
            AnyOf(StrCaseEq("kernel32.dll"), StrCaseEq("user32.dll"), StrCaseEq("advapi32.dll"),
                  StrCaseEq("shell32.dll"), StrCaseEq("ole32.dll"), StrCaseEq("oleaut32.dll"),
                  StrCaseEq("userenv.dll"), StrCaseEq("winspool.drv"), StrCaseEq("msvcrt.dll")));

    const auto& exports = *image.Directory<IMAGE_EXPORT_DIRECTORY>(IMAGE_DIRECTORY_ENTRY_EXPORT);
    Texts names;
    for (const DWORD name :
         std::span(image.At<DWORD>(exports.AddressOfNames), exports.NumberOfNames))
        names.push_back(image.At<char>(name));
    // The export name table is sorted by name, as the loader's lookup requires, so the order can
    // be checked too.
    EXPECT_THAT(names, ElementsAre("DllCanUnloadNow", "DllGetClassObject"));
    // An export by ordinal alone has no entry in the name table. Two functions for two names rules
    // out such a hidden one.
    EXPECT_EQ(exports.NumberOfFunctions, 2u);
}

TEST(BuiltDll, CarriesItsVersion)
{
    BYTE block[4096];
    void* fixed = nullptr;
    UINT size = 0;
    ASSERT_TRUE(
        GetFileVersionInfoW((BuildFolder() / L"kovrincf.dll").c_str(), 0, sizeof block, block));
    // The path "\\" selects the fixed root record. The pointer returned leads into block, so it
    // needs no freeing but is valid no longer than block.
    ASSERT_TRUE(VerQueryValueW(block, L"\\", &fixed, &size));
    // The high word is the major and the low word the minor number, so 0x00010005 is version 1.5.
    EXPECT_EQ(static_cast<VS_FIXEDFILEINFO*>(fixed)->dwFileVersionMS, 0x00010005u);
    EXPECT_EQ(static_cast<VS_FIXEDFILEINFO*>(fixed)->dwFileVersionLS, 0u);
}

TEST(BuiltDll, LoadingWritesTheSessionFileAndOneRow)
{
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    const PluginModule plugin;
    // No method of the plugin is called before this, so the file and the log row are effects of
    // loading alone.
    EXPECT_EQ(ReadWholeFile(UserFolder() / L"session.tmp"), std::to_string(session));
    EXPECT_THAT(TakeLog(), ElementsAre(StartsWith("Own process has process id ")));
}

// Calls a method with null arguments, and says how many of them it took off the stack.
int ArgumentsPoppedBy(IUnknown* object, int slot)
{
    // A COM object begins with a pointer to its method table, which slot indexes directly.
    const void* method = (*reinterpret_cast<void***>(object))[slot];
    int bytes = 0;
    // Sixteen zeros go below the object pointer, more than the longest method takes. The callee
    // pops its own arguments, so the rise of esp across the call is their size; the return address
    // cancels out. Both saved stack pointers sit in esi and edi because a callee must preserve
    // these, and esp is restored from esi however much was popped.
    asm volatile("movl %%esp, %%esi\n"
                 ".rept 16\n pushl $0\n .endr\n"
                 "pushl %%ecx\n"
                 "movl %%esp, %%edi\n"
                 "call *%%edx\n"
                 "movl %%esp, %%eax\n"
                 "subl %%edi, %%eax\n"
                 "movl %%esi, %%esp\n"
                 : "=a"(bytes), "+c"(object), "+d"(method)
                 :
                 : "esi", "edi", "memory", "cc");
    // The object pointer is one of the popped words and is not counted: 20 bytes are 5 words,
    // hence 4 arguments.
    return bytes / 4 - 1;
}

TEST(BuiltDll, EveryMethodPopsWhatThePrintSystemPushes)
{
    const auto argumentCounts = [](IUnknown* object, int methods) {
        std::vector<int> counts;
        // Slots 0 to 2 are QueryInterface, AddRef and Release. They are skipped, since calling
        // Release here would drop the caller's reference.
        for (int slot = 3; slot < 3 + methods; ++slot)
            counts.push_back(ArgumentsPoppedBy(object, slot));
        return counts;
    };
    const PluginModule plugin;
    EXPECT_THAT(argumentCounts(plugin.CreateUi().Get(), 17),
                ElementsAre(4, 2, 1, 2, 2, 2, 4, 9, 2, 4, 4, 8, 4, 3, 4, 1, 8));
    EXPECT_THAT(argumentCounts(plugin.CreateProvider().Get(), 9),
                ElementsAre(3, 5, 1, 1, 5, 5, 2, 1, 1));
}

TEST(ClassFactory, TheInterfaceAloneChoosesTheObject)
{
    const PluginModule plugin;
    // Each pair is the interface asked of the factory and another the same object must answer.
    // IUnknown leads to the UI object under both class ids, even under the provider's.
    const std::pair<IID, IID> cases[] = {
        {IID_IUnknown, IID_IPrintOemUI2},
        {IID_IPrintOemUI2, IID_IUnknown},
        {IID_IPrintOemPrintTicketProvider, IID_IPrintOemPrintTicketProvider}};
    for (const CLSID& classId : {CLSID_OEMUI, CLSID_OEMPTPROVIDER}) {
        for (const auto& [requested, alsoAnswered] : cases) {
            ComPtr<IUnknown> object, same;
            ASSERT_EQ(plugin.CreateFactory(classId)->CreateInstance(nullptr, requested, &object),
                      S_OK);
            EXPECT_EQ(object->QueryInterface(alsoAnswered, &same), S_OK);
            EXPECT_EQ(same.Get(), object.Get());
            EXPECT_EQ(object->QueryInterface(alsoAnswered, nullptr), E_POINTER);
            // Reset returns the count that remains. It is 1, held by same, so the query with a
            // null pointer took no reference.
            EXPECT_EQ(object.Reset(), 1u);
        }
    }
}

TEST(ClassFactory, RefusalsLeaveANullPointerAndNoObject)
{
    const PluginModule plugin;
    auto factory = plugin.CreateFactory();
    void* object = nullptr;
    // The pointer is filled with a non-null value before each call, so a method that fails without
    // clearing it is noticed.
    const auto stale = [&] { return &(object = &object); };
    // A pointer left non-null turns the answer into S_OK, which matches none of the expected
    // errors. One comparison thus checks both the code and the cleared pointer.
    const auto refusal = [&](HRESULT hr) { return object ? S_OK : hr; };

    EXPECT_EQ(refusal(plugin.GetClassObject(IID_IUnknown, IID_IClassFactory, stale())),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(refusal(plugin.GetClassObject(CLSID_OEMUI, IID_IPrintOemUI2, stale())),
              E_NOINTERFACE);
    EXPECT_EQ(refusal(factory->CreateInstance(factory.Get(), IID_IUnknown, stale())),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(refusal(factory->CreateInstance(nullptr, IID_IPrintOemDriverUI, stale())),
              E_NOINTERFACE);
    // These two calls also carry a wrong class id and an outer object. E_POINTER shows that the
    // null output pointer is checked before either.
    EXPECT_EQ(plugin.GetClassObject(IID_IUnknown, IID_IUnknown, nullptr), E_POINTER);
    EXPECT_EQ(factory->CreateInstance(factory.Get(), IID_IUnknown, nullptr), E_POINTER);

    factory.Reset();
    EXPECT_EQ(plugin.CanUnloadNow(), S_OK);
}

TEST(ClassFactory, ObjectsAndLocksKeepTheModuleLoaded)
{
    const PluginModule plugin;
    auto provider = plugin.CreateProvider();
    EXPECT_EQ(plugin.CanUnloadNow(), S_FALSE);
    provider.Reset();

    // Seen as a count, the steps give 1, 2, 1, 0 and -1, and the module may unload at 0 alone. The
    // 7 shows that any nonzero value locks.
    const std::pair<BOOL, HRESULT> steps[] = {
        {TRUE, S_FALSE}, {7, S_FALSE}, {FALSE, S_FALSE}, {FALSE, S_OK}, {FALSE, S_FALSE}};
    for (const auto& [lock, answer] : steps) {
        // The factory is gone by the end of this statement, so the lock belongs to the module and
        // outlasts the factory that set it.
        plugin.CreateFactory()->LockServer(lock);
        EXPECT_EQ(plugin.CanUnloadNow(), answer);
    }
}

} // namespace
