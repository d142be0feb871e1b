#include "core/text/bytestring_editing.h"

#include "core/text/bytestrings.h"
#include "core/text/translation.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

constexpr SInt32 kMaxLength = 255;
constexpr SInt32 kMonthNamesList = 13010;
constexpr std::string_view kWordSeparators = "\v\r ";

unsigned char* charsBegin(StringPtr s)
{
    return s + 1;
}

unsigned char* charsEnd(StringPtr s)
{
    return s + 1 + s[0];
}

std::string_view textOf(ConstStr255Param s)
{
    return {reinterpret_cast<const char*>(s + 1), s[0]};
}

void assign(StringPtr d, std::string_view text)
{
    const std::size_t length = std::min<std::size_t>(text.size(), kMaxLength);
    if (length > 0)   // an empty view may have no data pointer
        std::memmove(d + 1, text.data(), length);
    d[0] = static_cast<unsigned char>(length);
}

void removeAll(StringPtr s, unsigned char c)
{
    s[0] = static_cast<unsigned char>(std::remove(charsBegin(s), charsEnd(s), c) - charsBegin(s));
}

void trimEnd(StringPtr s, unsigned char c)
{
    while (s[0] != 0 && s[s[0]] == c)
        --s[0];
}

void trimStart(StringPtr s, unsigned char c)
{
    const std::string_view text = textOf(s);
    const std::size_t kept = text.find_first_not_of(static_cast<char>(c));
    assign(s, kept == std::string_view::npos ? std::string_view() : text.substr(kept));
}

void reverse(StringPtr s)
{
    std::reverse(charsBegin(s), charsEnd(s));
}

void appendSuffix(StringPtr out, SInt32 n)
{
    const long magnitude = std::labs(static_cast<long>(n));
    if (magnitude % 100 >= 11 && magnitude % 100 <= 13) {
        Concat_(out, PSTR("th"));
        return;
    }
    switch (magnitude % 10) {
    case 1:
        Concat_(out, PSTR("st"));
        break;
    case 2:
        Concat_(out, PSTR("nd"));
        break;
    case 3:
        Concat_(out, PSTR("rd"));
        break;
    default:
        Concat_(out, PSTR("th"));
    }
}

constexpr ConstStr255Param kMonthNames[] = {
    PSTR("January"), PSTR("February"), PSTR("March"),     PSTR("April"),   PSTR("May"),      PSTR("June"),
    PSTR("July"),    PSTR("August"),   PSTR("September"), PSTR("October"), PSTR("November"), PSTR("December"),
};

constexpr ConstStr255Param kShortMonthNames[] = {
    PSTR("Jan"), PSTR("Feb"), PSTR("Mar"), PSTR("Apr"), PSTR("May"), PSTR("Jun"),
    PSTR("Jul"), PSTR("Aug"), PSTR("Sep"), PSTR("Oct"), PSTR("Nov"), PSTR("Dec"),
};

void copyTranslatedMonth(const ConstStr255Param (&names)[12], SInt32 month, ConstStr255Param otherwise,
                         StringPtr out)
{
    if (month < 1 || month > 12) {
        Copy_(out, otherwise);
        return;
    }
    Copy_(out, names[month - 1]);
    Translate_LIST(kMonthNamesList, out);
}

}  // namespace

// Replacing and removing.

SInt32 Replace_pStr_in_pStr(ConstStr255Param find, ConstStr255Param replacement, StringPtr target,
                            SInt32 ignore_case)
{
    if (find[0] == 0 || target[0] == 0)
        return 0;
    const SInt32 position = Find_pStr_in_pStr(find, target, ignore_case);
    if (position == 0)
        return 0;
    const std::string_view original = textOf(target);
    Str255 result;
    assign(result, original.substr(0, position - 1));
    Concat_(result, replacement);
    Str255 tail;
    assign(tail, original.substr(position - 1 + find[0]));
    Concat_(result, tail);
    Copy_(target, result);
    return position;
}

void Replace_All_Characters_with_in_pString(StringPtr s, unsigned char from, unsigned char to)
{
    std::replace(charsBegin(s), charsEnd(s), from, to);
}

void Strip_Char_from_pStr(StringPtr s, unsigned char c)
{
    removeAll(s, c);
}

void Remove_Char_from_pStr(StringPtr s, unsigned char c)
{
    removeAll(s, c);
}

void pStr__Strip_Char(StringPtr s, unsigned char c)
{
    removeAll(s, c);
}

StringPtr Remove_Trailing_Chars(StringPtr s, unsigned char c)
{
    trimEnd(s, c);
    return s;
}

SInt32 Trim_Char_from_end_of_pStr(StringPtr s, unsigned char c)
{
    trimEnd(s, c);
    return 0;
}

SInt32 Strip_Trailing_Char(unsigned char c, StringPtr s)
{
    trimEnd(s, c);
    return 0;
}

SInt32 Trim_Char_from_start_of_pStr(StringPtr s, unsigned char c)
{
    trimStart(s, c);
    return 0;
}

SInt32 Strip_Leading_Char(unsigned char c, StringPtr s)
{
    trimStart(s, c);
    return 0;
}

void Strip_Last_Character_if_any_of(StringPtr s, ConstStr255Param set)
{
    while (s[0] != 0 && textOf(set).find(static_cast<char>(s[s[0]])) != std::string_view::npos)
        --s[0];
}

SInt32 Strip_chars_inside_square_brackets(StringPtr s)
{
    bool inside = false;
    unsigned char* kept = charsBegin(s);
    for (const unsigned char c : textOf(s)) {
        if (c == '(' || c == '[' || c == '{')
            inside = true;
        else if (c == ')' || c == ']' || c == '}')
            inside = false;
        else if (!inside)
            *kept++ = c;
    }
    s[0] = static_cast<unsigned char>(kept - charsBegin(s));
    return 0;
}

void Strip_Desensitise_pString(StringPtr s, SInt32* removed)
{
    SInt32 count = 0;
    unsigned char* kept = charsBegin(s);
    for (const unsigned char c : textOf(s)) {
        if (c >= 'a' && c <= 'z')
            *kept++ = static_cast<unsigned char>(c - 'a' + 'A');
        else if ((c >= 33 && c <= 96) || (c >= 123 && c <= 126))
            *kept++ = c;
        else
            ++count;
    }
    s[0] = static_cast<unsigned char>(kept - charsBegin(s));
    *removed = count;
}

// Rearranging and cutting.

void PString_Reverse(StringPtr s)
{
    reverse(s);
}

void Reverse_Character_order(StringPtr s)
{
    reverse(s);
}

SInt32 Switch_char_Positions(StringPtr s, SInt32 p, SInt32 q)
{
    if (p < 1 || p > s[0] || q < 1 || q > s[0])
        return -1;
    std::swap(s[p], s[q]);
    return 0;
}

void Get_Subtring(ConstStr255Param s, SInt32 from, SInt32 to, StringPtr out)
{
    if (from < 1 || to > s[0] || to < from)
        return;
    assign(out, textOf(s).substr(from - 1, to - from + 1));
}

// Numbers and words.

SInt32 NumToString_with_leading_0s(StringPtr out, SInt32 n, SInt32 width)
{
    Str255 digits;
    NumToString_(n, digits);
    out[0] = static_cast<unsigned char>(std::clamp(width - digits[0], 0, kMaxLength - digits[0]));
    std::fill(charsBegin(out), charsEnd(out), '0');
    Concat_(out, digits);
    return 0;
}

void Copy_Number_Into_Padding(StringPtr s, SInt32 n)
{
    Str255 digits;
    NumToString_(n, digits);
    if (digits[0] > s[0])
        Copy_(s, digits);
    else
        std::copy(charsBegin(digits), charsEnd(digits), charsEnd(s) - digits[0]);
}

SInt32 Get_Next_Word(ConstStr255Param s, SInt32 position, StringPtr word, StringPtr separators)
{
    word[0] = 0;
    separators[0] = 0;
    const std::string_view text = textOf(s);
    const std::size_t wordStart = text.find_first_not_of(kWordSeparators, std::max(position, 1) - 1);
    if (wordStart == std::string_view::npos)
        return 0;
    const std::size_t wordEnd = std::min(text.find_first_of(kWordSeparators, wordStart), text.size());
    const std::size_t separatorsEnd = std::min(text.find_first_not_of(kWordSeparators, wordEnd), text.size());
    assign(word, text.substr(wordStart, wordEnd - wordStart));
    assign(separators, text.substr(wordEnd, separatorsEnd - wordEnd));
    return 0;
}

// Dates and ordinals.

void Get_Ordinal_Str(SInt32 n, StringPtr out)
{
    NumToString_(n, out);
    appendSuffix(out, n);
}

void Get_Month_pString(SInt32 month, StringPtr out)
{
    copyTranslatedMonth(kMonthNames, month, PSTR("Undefined month..."), out);
}

void Get_Short_Month_pString(SInt32 month, StringPtr out)
{
    copyTranslatedMonth(kShortMonthNames, month, PSTR(" "), out);
}

void Get_Date_format_as_string(SInt32 day, SInt32 month, SInt32 year, StringPtr out)
{
    Get_Month_pString(month, out);
    Concat_(out, PSTR(", "));
    Concat_(out, day);
    Concat_(out, PSTR(", "));
    Concat_(out, year);
}

SInt32 Replace_char_in_pStr(StringPtr s, unsigned char a, unsigned char b)
{
    std::replace(s + 1, s + 1 + s[0], a, b);
    return 0;
}
