// Words, lines and string arrays over the UTF-16 characters of the strings; carriage-return word
// lists over the bytes of handles.
#include "core/text/words_lines.h"

#include "core/console.h"
#include "core/error_log.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string_view>

namespace {

constexpr char kCarriageReturn = 13;
constexpr Size kMaxWordListSize = 1000000;

std::u16string_view charactersOf(CFStringRef text)
{
    return text ? std::u16string_view(text->characters()) : std::u16string_view();
}

bool isSeparator(UniChar c, CFStringRef separators)
{
    return separators && c != 0 && charactersOf(separators).find(c) != std::u16string_view::npos;
}

// The index of the next separator at or after from, or the length of the text.
CFIndex endOfPart(std::u16string_view characters, CFIndex from, CFStringRef separators)
{
    auto length = static_cast<CFIndex>(characters.size());
    if (!separators)
        return length;
    CFIndex i = from;
    while (i < length && !isSeparator(characters[i], separators))
        ++i;
    return i;
}

CFStringRef createPart(CFStringRef text, CFIndex from, CFIndex to)
{
    return CFStringCreateWithSubstring(kCFAllocatorDefault, text, CFRangeMake(from, to - from));
}

void ensureStringArray(CFMutableArrayRef& array)
{
    if (!array)
        array = CFArrayCreateMutable(kCFAllocatorDefault, 0, nullptr);
}

CFStringRef itemAt(CFArrayRef array, CFIndex i)
{
    return static_cast<CFStringRef>(CFArrayGetValueAtIndex(array, i));
}

bool itemsEqual(CFStringRef a, CFStringRef b)
{
    return a == b || (a && b && CFEqual(a, b));
}

// Null items sort before every string.
bool isLess(CFStringRef a, CFStringRef b, CFOptionFlags options)
{
    if (!a || !b)
        return !a && b;
    return CFStringCompare(a, b, options) == kCFCompareLessThan;
}

std::atomic<int> sg_null_items_reported{0};

template <typename ArrayRef>
SInt32 releaseArrayAndContents(ArrayRef& array)
{
    if (!array)
        return 0;
    for (const void* item : array->values()) {
        if (item)
            CFRelease(item);
        else if (sg_null_items_reported.fetch_add(1) < 4)
            Bug(PSTR("0 in array release"));
    }
    CFRelease(array);
    array = nullptr;
    return 0;
}

// Bytes of a carriage-return word list; none for a null handle.
std::string_view wordListOf(Handle h)
{
    return h ? std::string_view(*h, static_cast<std::size_t>(GetHandleSize(h))) : std::string_view();
}

void copyToPString(std::string_view word, StringPtr out)
{
    std::size_t length = std::min<std::size_t>(word.size(), 255);
    std::memcpy(out + 1, word.data(), length);
    out[0] = static_cast<unsigned char>(length);
}

}  // namespace

CFStringRef CFString__Get_Next_Word(CFIndex& position, CFStringRef text, CFStringRef separators, UniChar& separator)
{
    separator = 0;
    std::u16string_view characters = charactersOf(text);
    auto length = static_cast<CFIndex>(characters.size());
    CFIndex start = std::max<CFIndex>(position, 0);
    if (start >= length)
        return nullptr;
    while (start < length && isSeparator(characters[start], separators))
        ++start;
    if (start == length)
        return nullptr;
    CFIndex end = endOfPart(characters, start, separators);
    separator = end < length ? characters[end] : 0;
    position = end;
    return createPart(text, start, end);
}

CFStringRef CFString__Get_Nth_Word(SInt32 n, CFStringRef text, CFStringRef separators, UniChar& separator)
{
    separator = 0;
    CFIndex position = 0;
    CFStringRef word = nullptr;
    for (SInt32 i = 1; i <= n; ++i) {
        if (word)
            CFRelease(word);
        word = CFString__Get_Next_Word(position, text, separators, separator);
        if (!word)
            return nullptr;
    }
    return word;
}

SInt32 CFString__Break_CFString_into_an_Array_of_lines(CFStringRef text, CFMutableArrayRef& lines,
                                                       CFStringRef separators)
{
    ensureStringArray(lines);
    std::u16string_view characters = charactersOf(text);
    auto length = static_cast<CFIndex>(characters.size());
    for (CFIndex start = 0; start < length;) {
        CFIndex end = endOfPart(characters, start, separators);
        if (end > start)
            CFArrayAppendValue(lines, createPart(text, start, end));
        start = end + 1;
    }
    return 0;
}

SInt32 CFString__Break_CFString_into_an_Array_of_lines_1402(CFStringRef text, CFMutableArrayRef& lines,
                                                            CFStringRef separators, CFStringRef placeholder)
{
    ensureStringArray(lines);
    std::u16string_view characters = charactersOf(text);
    auto length = static_cast<CFIndex>(characters.size());
    for (CFIndex start = 0; start < length;) {
        CFIndex end = endOfPart(characters, start, separators);
        if (end > start)
            CFArrayAppendValue(lines, createPart(text, start, end));
        else if (end < length)
            CFArrayAppendValue(lines, placeholder ? CFStringCreateCopy(kCFAllocatorDefault, placeholder)
                                                  : CFStringCreateWithUTF8(""));
        start = end + 1;
    }
    return 0;
}

SInt32 CFString__Break_CFString_into_an_Array_of_lines_with_WORD(CFStringRef text, CFMutableArrayRef& lines,
                                                                 CFStringRef word)
{
    std::u16string_view characters = charactersOf(text);
    std::u16string_view sought = charactersOf(word);
    if (characters.empty() || sought.empty())
        return 0;
    ensureStringArray(lines);
    std::size_t start = 0;
    for (std::size_t found = characters.find(sought); found != std::u16string_view::npos;
         found = characters.find(sought, start)) {
        std::size_t end = found + sought.size();
        CFMutableStringRef part = CFStringCreateMutable(kCFAllocatorDefault, 0);
        CFStringAppendCharacters(part, characters.data() + start, static_cast<CFIndex>(end - start));
        CFArrayAppendValue(lines, part);
        start = end;
    }
    return 0;
}

SInt32 CFRelease_Array_and_contents(CFMutableArrayRef& array)
{
    return releaseArrayAndContents(array);
}

SInt32 CFRelease_Array_and_contents(CFArrayRef& array)
{
    return releaseArrayAndContents(array);
}

SInt32 CFArray__Release_Array_and_contents(CFMutableArrayRef& array)
{
    return releaseArrayAndContents(array);
}

SInt32 CFArray__Release_Array_and_contents(CFArrayRef& array)
{
    return releaseArrayAndContents(array);
}

CFMutableArrayRef CFArray__Create_Copy_cfStrs(CFArrayRef array)
{
    if (!array)
        return nullptr;
    CFMutableArrayRef copy = CFArrayCreateMutable(kCFAllocatorDefault, 0, nullptr);
    for (const void* item : array->values()) {
        if (item)
            CFArrayAppendValue(copy, CFStringCreateCopy(kCFAllocatorDefault, static_cast<CFStringRef>(item)));
    }
    return copy;
}

SInt32 CFArray__Remove_duplicate_Items(CFMutableArrayRef array)
{
    for (CFIndex i = 0; i < CFArrayGetCount(array); ++i) {
        CFStringRef kept = itemAt(array, i);
        for (CFIndex j = i + 1; j < CFArrayGetCount(array);) {
            CFStringRef item = itemAt(array, j);
            if (!itemsEqual(kept, item)) {
                ++j;
                continue;
            }
            CFArrayRemoveValueAtIndex(array, j);
            if (item)
                CFRelease(item);
        }
    }
    return 0;
}

SInt32 CFArray__Sort_Items_by_Length(CFMutableArrayRef array)
{
    CFIndex count = CFArrayGetCount(array);
    for (CFIndex place = 0; place < count; ++place) {
        CFIndex longest = place;
        for (CFIndex i = place + 1; i < count; ++i) {
            if (CFStringGetLength(itemAt(array, i)) > CFStringGetLength(itemAt(array, longest)))
                longest = i;
        }
        if (longest != place)
            CFArrayExchangeValuesAtIndices(array, place, longest);
    }
    return 0;
}

SInt32 CFArray__Reverse_Order(CFMutableArrayRef array)
{
    CFIndex count = CFArrayGetCount(array);
    for (CFIndex i = 0; i < count / 2; ++i)
        CFArrayExchangeValuesAtIndices(array, i, count - 1 - i);
    return 0;
}

SInt32 CFArray__Sort_Items_Alphabetically(CFMutableArrayRef array, CFOptionFlags options)
{
    CFIndex count = CFArrayGetCount(array);
    for (CFIndex place = 0; place + 1 < count; ++place) {
        CFIndex smallest = place;
        CFString__Array_Sort_Alphabetically_Get_Smallest_Value(array, place, count - 1, smallest, options);
        if (smallest != place)
            CFArrayExchangeValuesAtIndices(array, place, smallest);
    }
    return 0;
}

CFIndex CFString__Array_Sort_Alphabetically_Get_Smallest_Value(CFArrayRef array, CFIndex from, CFIndex to,
                                                               CFIndex& index, CFOptionFlags options)
{
    if (!array || from < 0)
        return index = -1;
    if (to >= CFArrayGetCount(array))
        return index = -2;
    index = from;
    for (CFIndex i = from + 1; i <= to; ++i) {
        if (isLess(itemAt(array, i), itemAt(array, index), options))
            index = i;
    }
    return index;
}

SInt32 CFString__TrimWhiteSpace_for_all_items_in_Array(CFMutableArrayRef array)
{
    if (!array)
        return -1;
    for (CFIndex i = 0; i < CFArrayGetCount(array); ++i) {
        CFStringRef item = itemAt(array, i);
        if (!item)
            continue;
        CFMutableStringRef trimmed = CFStringCreateMutableCopy(kCFAllocatorDefault, 0, item);
        CFStringTrimWhitespace(trimmed);
        CFArraySetValueAtIndex(array, i, trimmed);
        CFRelease(item);
    }
    return 0;
}

void Show__CFArray_(CFArrayRef array)
{
    if (!array || g_Show_disabled)
        return;
    CFIndex count = CFArrayGetCount(array);
    for (CFIndex i = 0; i < count; ++i) {
        CFStringRef item = itemAt(array, i);
        if (!item)
            continue;
        Show(static_cast<SInt32>(i), 1);
        Show(item, 0);
        Show_cStr("l=", -1);
        Show(static_cast<SInt32>(CFStringGetLength(item)), 0);
    }
}

void Show__CFArray_(CFStringRef title, CFArrayRef array)
{
    if (!title || g_Show_disabled)
        return;
    Show_cStr("----------------------", 1);
    Show(title, 1);
    Show_cStr("----------------------", 1);
    Show__CFArray_(array);
}

SInt32 Get_The_Total_Number_CR_separated_words_in_cStr_Handle(Handle h)
{
    std::string_view bytes = wordListOf(h);
    if (bytes.empty())
        return 0;
    auto count = static_cast<SInt32>(std::count(bytes.begin(), bytes.end(), kCarriageReturn));
    return bytes.back() == kCarriageReturn ? count : count + 1;
}

SInt32 Is_pStr_in_cStr_Handle_separated_by_CRs(ConstStr255Param s, Handle h)
{
    if (!h) {
        Bug(PSTR("cStr_H == 0 "));
        return 0;
    }
    std::string_view bytes = wordListOf(h);
    if (bytes.empty() || static_cast<Size>(bytes.size()) > kMaxWordListSize)
        return 0;
    std::string_view sought(reinterpret_cast<const char*>(s + 1), s[0]);
    HLock(h);
    SInt32 found = 0;
    for (std::size_t i = 0; i < bytes.size() && !found;) {
        if (bytes[i] == kCarriageReturn) {
            ++i;
            continue;
        }
        std::size_t end = std::min(bytes.find(kCarriageReturn, i), std::min(bytes.size(), i + 255));
        found = bytes.substr(i, end - i) == sought;
        i = end;
    }
    HUnlock(h);
    return found;
}

SInt32 Get_Nth_WORD_as_pStr_in_CR_separated_words_in_cStr_Handle(SInt32 n, Handle h, StringPtr out, long& start,
                                                                 long& end)
{
    out[0] = 0;
    start = end = -1;
    std::string_view bytes = wordListOf(h);
    std::size_t wordStart = 0;
    for (SInt32 word = 1; word <= n && wordStart < bytes.size(); ++word) {
        std::size_t terminator = std::min(bytes.find(kCarriageReturn, wordStart), bytes.size() - 1);
        if (word == n) {
            bool endsWithReturn = bytes[terminator] == kCarriageReturn;
            copyToPString(bytes.substr(wordStart, terminator - wordStart + (endsWithReturn ? 0 : 1)), out);
            start = static_cast<long>(wordStart);
            end = static_cast<long>(terminator);
        }
        wordStart = terminator + 1;
    }
    return 0;
}
