// Message inserts and the message forms built on the alerts.
#include "ui/dialogs/messages.h"

#include "core/text/bytestrings.h"
#include "core/flags.h"
#include "ui/translation.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

Str255 g_Msg_REPLACE_1 = {0};
Str255 g_Msg_REPLACE_2 = {0};
Str255 g_Msg_REPLACE_3 = {0};
Str255 g_Msg_REPLACE_4 = {0};
Str255 g_Msg_REPLACE_5 = {0};
CFMutableStringRef g_Msg_REPLACE_1_cfMut = nullptr;
CFMutableStringRef g_Msg_REPLACE_2_cfMut = nullptr;
CFMutableStringRef g_Msg_REPLACE_3_cfMut = nullptr;
CFMutableStringRef g_Msg_REPLACE_4_cfMut = nullptr;
CFMutableStringRef g_Msg_REPLACE_5_cfMut = nullptr;

namespace {

using Text = CFRef<CFStringRef>;

struct Insert {
    unsigned char* bytes;
    CFMutableStringRef* unicode;
};

const std::array<Insert, 5> kInserts = {{
    {g_Msg_REPLACE_1, &g_Msg_REPLACE_1_cfMut},
    {g_Msg_REPLACE_2, &g_Msg_REPLACE_2_cfMut},
    {g_Msg_REPLACE_3, &g_Msg_REPLACE_3_cfMut},
    {g_Msg_REPLACE_4, &g_Msg_REPLACE_4_cfMut},
    {g_Msg_REPLACE_5, &g_Msg_REPLACE_5_cfMut},
}};

constexpr std::string_view kFullWidthAsterisks = "\uFF0A\uFF0A";

// Mark n (1 to 5) in UTF-8: ASCII, or with full-width asterisks and digit.
std::string mark(int n)
{
    return "**" + std::to_string(n) + "**";
}

std::string fullWidthDigit(int d)
{
    const char32_t c = U'\uFF10' + d;   // three UTF-8 bytes: EF BC 90+d
    return {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
}

std::string fullWidthMark(int n)
{
    return std::string(kFullWidthAsterisks) + fullWidthDigit(n) + std::string(kFullWidthAsterisks);
}

void replaceAll(CFMutableStringRef text, const std::string& sought, CFStringRef replacement)
{
    const Text mark = Text::adopt(CFStringCreateWithUTF8(sought));
    CFStringFindAndReplace(text, mark, replacement, CFRangeMake(0, CFStringGetLength(text)), kCFCompareCaseInsensitive);
}

// The value of insert n for a Unicode text; a Unicode value is taken out of its slot.
Text takeValue(const Insert& insert)
{
    if (CFMutableStringRef unicode = *insert.unicode) {
        *insert.unicode = nullptr;
        return Text::adopt(unicode);
    }
    if (insert.bytes[0] == 0)
        return Text();
    return Text::adopt(CFStringCreateWithPascalString(kCFAllocatorDefault, insert.bytes, TRANSLATE_v2__Get_ENCODING()));
}

// Byte strings: UTF-8 texts turned into the interface language's encoding ("" when they do not convert).
std::string encoded(const std::string& utf8)
{
    const Text text = Text::adopt(CFStringCreateWithUTF8(utf8));
    Str255 bytes;
    if (!CFStringGetPascalString(text, bytes, sizeof bytes, TRANSLATE_v2__Get_ENCODING()))
        return {};
    return std::string(reinterpret_cast<const char*>(bytes + 1), bytes[0]);
}

// One pass: every occurrence present before the pass is replaced; what it inserts is not searched.
void replaceBytes(std::string& text, const std::string& sought, std::string_view value)
{
    if (sought.empty())
        return;
    std::string result;
    std::size_t from = 0;
    for (std::size_t at = text.find(sought); at != std::string::npos; at = text.find(sought, from)) {
        result.append(text, from, at - from).append(value);
        from = at + sought.size();
    }
    result.append(text, from);
    text = result.substr(0, 255);
}

std::string_view byteValue(const Insert& insert)
{
    return {reinterpret_cast<const char*>(insert.bytes + 1), insert.bytes[0]};
}

void replaceJapaneseForms(std::string& text)
{
    const std::string quote = encoded("\u2019");
    const std::string caret = encoded("\uFF3E");
    for (int d = 0; d <= 3; ++d)
        replaceBytes(text, quote + caret + encoded(fullWidthDigit(d)) + quote, "^" + std::to_string(d));
    for (int n = 1; n <= 5; ++n) {
        const std::string_view value = byteValue(kInserts[n - 1]);
        const std::string asterisks = encoded(std::string(kFullWidthAsterisks));
        replaceBytes(text, encoded(fullWidthMark(n)), value);
        replaceBytes(text, "**" + encoded(fullWidthDigit(n)) + "**", value);
        if (!asterisks.empty())
            replaceBytes(text, asterisks + std::to_string(n) + asterisks, value);
    }
}

// Asks with the document's name stored as insert 1; Cancel stops a quit in progress.
SInt32 askToSaveChanges()
{
    const SInt32 answer = MSG_YES_NO_CANCEL_trans(PSTR("Do you wish to save changes to '**1**'?"));
    if (answer == 3)
        g_Done_so_QUIT = 0;
    return answer;
}

}  // namespace

SInt32 Replace_Message_Inserts_for_cfStr(CFMutableStringRef text)
{
    if (!text || CFStringGetLength(text) == 0)
        return -1;
    for (int n = 1; n <= 5; ++n) {
        const Text asciiMark = Text::adopt(CFStringCreateWithUTF8(mark(n)));
        replaceAll(text, fullWidthMark(n), asciiMark);
    }
    for (int n = 1; n <= 5; ++n) {
        if (const Text value = takeValue(kInserts[n - 1]))
            replaceAll(text, mark(n), value);
    }
    return 0;
}

SInt32 Replace_Message_Inserts(StringPtr text)
{
    std::string bytes(reinterpret_cast<const char*>(text + 1), text[0]);
    for (int n = 1; n <= 5; ++n)
        replaceBytes(bytes, mark(n), byteValue(kInserts[n - 1]));
    if (gLANGUAGE == kLanguageJapanese)
        replaceJapaneseForms(bytes);
    text[0] = static_cast<unsigned char>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), text + 1);
    return 0;
}

void Clear_Message_Insert_Strings()
{
    for (const Insert& insert : kInserts)
        insert.bytes[0] = 0;
}

void Set_Message_Insert(CFMutableStringRef& slot, CFStringRef text)
{
    if (slot)
        CFRelease(slot);
    slot = text ? CFStringCreateMutableCopy(kCFAllocatorDefault, 0, text) : nullptr;
}

SInt32 Msg(CFStringRef text)
{
    return Msg_cf(text);
}

SInt32 Msg(ConstStr255Param english)
{
    const Text translated = Text::adopt(TRANSLATE_v2__MESSAGE(english));
    return Msg_cf(translated.get());
}

void MSG_trans(ConstStr255Param english, SInt32 number)
{
    const auto text = CFRef<CFMutableStringRef>::adopt(TRANSLATE_v2__MESSAGE_mut(english));
    if (!text)
        return;
    const Text suffix = Text::adopt(CFStringCreateWithUTF8(" [" + std::to_string(number) + " ]"));
    CFStringAppend(text, suffix);
    Msg_cf(0, text.get());
}

SInt32 Do_Save_Changes_yes_no_cancel_Dialog(CFStringRef document_name)
{
    if (g_Msg_REPLACE_1_cfMut)
        CFRelease(g_Msg_REPLACE_1_cfMut);
    g_Msg_REPLACE_1_cfMut = document_name ? CFStringCreateMutableCopy(kCFAllocatorDefault, 0, document_name) : nullptr;
    return askToSaveChanges();
}

SInt32 Do_Save_Changes_yes_no_cancel_Dialog(ConstStr255Param document_name)
{
    Copy_(g_Msg_REPLACE_1, document_name);
    return askToSaveChanges();
}
