/*
 * Formats a log message by walking through the format string. Run copies plain characters and
 * hands each "%" to PrintConversion, which splits it into layout, size and type, takes the
 * matching argument and lets Print write into the buffer. The position in the format, the argument
 * list and the length used so far are shared by these methods, so arguments must be taken strictly
 * in the order of the format.
 */
#include "core/support/LogText.h"

#include "core/support/Utf8.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// Takes a format apart and has the C run time print one conversion at a time.
class Formatter {
public:
    // The buffer gets its full size at once, so that Print can write in place; Run cuts it to the
    // used length.
    Formatter(size_t maxBytes, const char* format, va_list arguments)
        : text(maxBytes, '\0'), rest(format), arguments(arguments)
    {
    }

    std::string Run() &&
    {
        while (*rest && length < text.size()) {
            if (*rest != '%')
                text[length++] = *rest++;
            else if (!PrintConversion())
                break;
        }
        text.resize(length);
        return std::move(text);
    }

private:
    bool PrintConversion()
    {
        ++rest;
        // Must come before the value is taken, since the number for a "*" precedes it in the
        // arguments. "%-*ls" with 8 gives the layout "%-8", the size "l" and the type 's'.
        const std::string layout = "%" + TakeLayout();
        const std::string size = TakeSize();
        // A format that ends inside a conversion yields '\0' here. No branch accepts that, so Run
        // stops and does not read past the terminator.
        const char type = *rest++;
        const std::string conversion = layout + size + type;

        if (type == '%')
            Print("%c", '%');
        else if (type == 'S' || (type == 's' && size == "l"))
            PrintWide(layout, va_arg(arguments, const wchar_t*));
        else if (type == 'C' || (type == 'c' && size == "l"))
            PrintWide(layout, std::wstring(1, va_arg(arguments, int)).c_str());
        else if (IsOneOf(type, "sp"))
            Print(conversion, va_arg(arguments, const void*));
        else if (IsOneOf(type, "diouxX") && (size == "ll" || size == "I64"))
            Print(layout + "I64" + type, va_arg(arguments, long long));
        else if (IsOneOf(type, "cdiouxX"))
            Print(size == "h" ? conversion : layout + type, va_arg(arguments, int));
        else if (IsOneOf(type, "eEfgG"))
            Print(layout + type, va_arg(arguments, double));
        else
            return false;
        return true;
    }

    // Flags, width and precision, with the numbers for "*" filled in.
    std::string TakeLayout()
    {
        std::string layout;
        for (; IsOneOf(*rest, "-+ #0123456789.*"); ++rest)
            layout += *rest == '*' ? std::to_string(va_arg(arguments, int)) : std::string(1, *rest);
        return layout;
    }

    std::string TakeSize()
    {
        const char* const start = rest;
        rest += std::strspn(rest, "hlztI2346");
        return {start, rest};
    }

    void PrintWide(const std::string& layout, const wchar_t* value)
    {
        // The converted string is a temporary that lives until Print returns. Width and precision
        // count its UTF-8 bytes, not characters.
        Print(layout + 's', value ? WideToUtf8Lenient(value).c_str() : nullptr);
    }

    template <typename Value>
    void Print(const std::string& conversion, Value value)
    {
        const size_t room = text.size() - length;
        // A negative count means that the text did not fit and the room is full. With 4 bytes
        // left, "hello" leaves "hell", and length reaches the end, which also ends the loop in
        // Run.
        const int count = _snprintf(&text[length], room, conversion.c_str(), value);
        length += count < 0 ? room : count;
    }

    static bool IsOneOf(char c, std::string_view set) { return set.find(c) != set.npos; }

    std::string text;
    size_t length = 0;
    const char* rest;
    va_list arguments;
};

} // namespace

std::string FormatLogText(size_t maxBytes, const char* format, va_list arguments)
{
    return Formatter(maxBytes, format, arguments).Run();
}
