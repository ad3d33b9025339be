// The resource compiler adds styles of its own and may misread accents, so these tests read what
// has ended up in the built DLL.

#include "core/support/Utf8.h"
#include "host/PluginModule.h"
#include "host/Require.h"

#include <gmock/gmock.h>

#include <cstring>
#include <map>
#include <sstream>

namespace {

constexpr LANGID kEnglish = 0x0409;
constexpr LANGID kDutch = 0x0413;

// A cursor over the bytes of one resource. Each Take method reads at next and moves it past what
// it has read, so a caller must take the fields in the order in which the format stores them, and
// must know where they end. The bytes stay in the module, which has to remain loaded.
class ResourceReader {
public:
    ResourceReader(HMODULE module, const wchar_t* type, int id, LANGID language)
    {
        const HRSRC resource = FindResourceExW(module, type, MAKEINTRESOURCEW(id), language);
        Require(resource, "resource " + std::to_string(id) + " is missing");
        next = static_cast<const BYTE*>(LockResource(LoadResource(module, resource)));
    }

    template <typename T>
    T Take()
    {
        T value;
        // A copy rather than a cast, since a field can lie where T isn't aligned, as after a text.
        // The exchange passes the old position to memcpy and leaves next behind the value.
        std::memcpy(&value, std::exchange(next, next + sizeof value), sizeof value);
        return value;
    }

    std::string TakeText(size_t length)
    {
        const auto* text = reinterpret_cast<const wchar_t*>(next);
        next += length * sizeof(wchar_t);
        return WideToUtf8({text, length});
    }

    // A terminated text, or "#" and an ordinal.
    std::string TakeName()
    {
        const auto* name = reinterpret_cast<const wchar_t*>(next);
        // An ordinal is the word 0xFFFF and then the number. Read as one little-endian DWORD, the
        // bytes FF FF 80 00 are 0x0080FFFF, whose high word gives "#128".
        if (*name == 0xFFFF)
            return "#" + std::to_string(HIWORD(Take<DWORD>()));
        // Takes the terminator as well, so that next is at the following field; c_str() then drops
        // it from the result.
        return TakeText(std::wcslen(name) + 1).c_str();
    }

    std::string TakeRectangle()
    {
        std::string text;
        for (const short value : Take<std::array<short, 4>>())
            text += " " + std::to_string(value);
        return text;
    }

    // Moves to the next multiple of 4, or stays: an address ending in 6 gives -6 & 3 = 2, and one
    // ending in 8 gives 0.
    void AlignToDword() { next += -reinterpret_cast<UINT_PTR>(next) & 3; }

private:
    const BYTE* next;
};

// The size, and then a line for each item: id, class, style, rectangle and text.
std::string DescribeDialog(HMODULE module, int id)
{
    const std::map<std::string, std::string> classes = {
        {"#128", "BUTTON"}, {"#129", "EDIT"}, {"#130", "STATIC"}, {"#131", "LISTBOX"}};
    ResourceReader reader(module, RT_DIALOG, id, kDutch);
    // An extended template opens with the words 1 and 0xFFFF, which read as one DWORD give
    // 0xFFFF0001. Help id, extended style and style follow.
    EXPECT_THAT((reader.Take<std::array<DWORD, 4>>()),
                testing::ElementsAre(0xFFFF0001, 0, 0, 0x40080048));
    // The count is stored ahead of the rectangle, so it has to be taken now, though the loop needs
    // it later.
    const WORD items = reader.Take<WORD>();
    std::ostringstream text;
    text << reader.TakeRectangle().substr(1) << std::uppercase;
    // Menu, class and title take a single zero word each when absent. Then come the point size,
    // the weight, and the italic and charset bytes as one word.
    EXPECT_THAT((reader.Take<std::array<WORD, 6>>()), testing::ElementsAre(0, 0, 0, 8, 400, 0x100));
    EXPECT_EQ(reader.TakeName(), "MS Shell Dlg");

    for (int item = 0; item < items; ++item) {
        // Each item starts on a DWORD boundary, while the texts before it can end between two.
        reader.AlignToDword();
        EXPECT_EQ(reader.Take<ULONGLONG>(), 0u); // help id and extended style
        const DWORD style = reader.Take<DWORD>();
        const std::string rectangle = reader.TakeRectangle();
        const DWORD itemId = reader.Take<DWORD>();
        std::string className = reader.TakeName();
        CharUpperA(className.data());
        // The stream keeps std::hex from the item before, so the id needs std::dec again. The
        // rectangle is text already and stays decimal.
        text << "\n"
             << std::dec << itemId << " "
             << (classes.contains(className) ? classes.at(className) : className) << " " << std::hex
             << style << rectangle << " '" << reader.TakeName() << "'";
        EXPECT_EQ(reader.Take<WORD>(), 0); // creation data
    }
    return text.str();
}

std::string StringOf(HMODULE module, int id, LANGID language)
{
    // Strings are stored in blocks of 16, numbered from 1: id 131 is in block 131 / 16 + 1 = 9, at
    // index 131 % 16 = 3.
    ResourceReader block(module, RT_STRING, id / 16 + 1, language);
    std::string text;
    // The texts have counted lengths and no index, so those before the wanted one must be read
    // too; the last one read is the result. An unused id has length 0.
    for (int index = 0; index <= id % 16; ++index)
        text = block.TakeText(block.Take<WORD>());
    return text;
}

TEST(Resources, DialogTemplatesAreAsDesigned)
{
    const PluginModule plugin;
    EXPECT_EQ(DescribeDialog(plugin.Handle(), 7), "0 0 8 7");
    EXPECT_EQ(DescribeDialog(plugin.Handle(), 101), R"(0 0 311 232
1093 STATIC 50020000 7 7 134 8 'Available fonts'
1084 LISTBOX 50A10103 7 17 133 102 ''
1092 BUTTON 50010003 159 19 95 10 'Disable'
1094 STATIC 50020000 159 39 100 8 'Minimal size [points]'
1095 STATIC 50020000 159 56 100 8 'Maximum size [points]'
1086 EDIT 50810080 260 35 24 14 ''
1087 MSCTLS_UPDOWN32 50000032 283 35 10 14 ''
1088 EDIT 50810080 260 53 24 14 ''
1089 MSCTLS_UPDOWN32 50000032 283 53 10 14 ''
1099 STATIC 50000A0E 7 161 130 62 '#138'
1113 STATIC 50020000 159 78 138 28 'Note: the conversion is calculated based on the actual point size after scaling when printed.')");
    EXPECT_EQ(DescribeDialog(plugin.Handle(), 102), R"(0 0 311 228
1100 BUTTON 50000007 7 7 297 34 'Color'
1085 BUTTON 50010003 19 21 278 10 'Print all text and tables in greyscale'
1101 BUTTON 50000007 7 45 297 70 'Images'
1090 BUTTON 50000009 19 59 278 10 'Print without images'
1091 BUTTON 50000009 19 87 277 10 'Print with images'
1092 BUTTON 50000009 19 73 278 10 'Print images in greyscale'
1099 STATIC 50000A0E 7 161 130 62 '#138')");
    EXPECT_EQ(DescribeDialog(plugin.Handle(), 104), R"(0 0 311 228
1102 STATIC 50020000 7 7 297 8 'Frequently Asked Questions (FAQ)'
1096 SYSLINK 50010000 7 18 132 14 '<a href="https://vorlane.example/faq">https://vorlane.example/faq</a>'
1103 STATIC 50020000 7 32 297 8 'User Manual'
1097 SYSLINK 50010000 7 41 132 14 '<a href="https://vorlane.example/manual">https://vorlane.example/manual</a>'
1104 STATIC 50020000 7 56 297 8 'Updates'
1098 SYSLINK 50010000 7 66 132 14 '<a href="https://vorlane.example/updates">https://vorlane.example/updates</a>'
1099 STATIC 50000A0E 7 161 130 62 '#138')");
    EXPECT_EQ(DescribeDialog(plugin.Handle(), 106), R"(0 0 311 228
1109 STATIC 50020000 14 18 154 8 'Number of chars:'
1099 STATIC 50000A0E 7 161 130 62 '#138'
1110 BUTTON 50010000 241 174 50 14 'Update'
1111 BUTTON 50010000 241 196 50 14 'Reset'
1112 LISTBOX 50A10103 15 32 153 100 '')");

    // A bitmap resource has no file header, so the info header comes first. The dialogs name this
    // bitmap by its ordinal, as '#138'.
    const auto logo =
        ResourceReader(plugin.Handle(), RT_BITMAP, 138, kDutch).Take<BITMAPINFOHEADER>();
    EXPECT_EQ(std::pair(logo.biWidth, logo.biHeight), std::pair(200l, 100l));
}

TEST(Resources, EveryStringIsThereInBothLanguages)
{
    const PluginModule plugin;
    for (const int id :
         {131,  132,  133,  135,  136,  137,  139,  140,  141,  200,  201,  2001, 2002,
          2003, 2004, 2005, 2006, 2010, 2011, 2012, 2020, 2021, 2022, 2023, 2024, 2025,
          2030, 2031, 2032, 2049, 3002, 3003, 3004, 3005, 3006, 3007, 3008, 3009}) {
        EXPECT_NE(StringOf(plugin.Handle(), id, kEnglish), "") << id;
        EXPECT_NE(StringOf(plugin.Handle(), id, kDutch), "") << id;
    }

    // Misread accents would still pass the loop above, which asks for some text and no more, so a
    // few strings are compared in full.
    const std::tuple<int, const char*, const char*> samples[] = {
        {131, "Common", "Algemeen"},    {2049, "None", "Geen"},
        {3005, "Français", "Français"}, {3007, "Português", "Português"},
        {3008, "Español", "Español"},   {3009, "Türkçe", "Türkçe"}};
    for (const auto& [id, english, dutch] : samples) {
        EXPECT_EQ(StringOf(plugin.Handle(), id, kEnglish), english);
        EXPECT_EQ(StringOf(plugin.Handle(), id, kDutch), dutch);
    }
}

} // namespace
