#include "codewindow/legacy/code_input_file.h"

#include "codewindow/legacy/code_input_links.h"
#include "core/console.h"
#include "platform/appkit/services/file_data.h"
#include "platform/cf/data.h"
#include "platform/toolbox/files.h"
#include "core/text/multibyte_fields.h"
#include "core/text/numbers_text.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <strings.h>
#include <vector>

namespace {

constexpr SInt32 kTab = 9;
constexpr SInt32 kCR = 13;
constexpr SInt32 kLabelFieldLimit = 2005;
constexpr SInt32 kShortNameBytes = 255;
constexpr SInt32 kMaxWideNames = 1000;
constexpr SInt32 kNoButtonResult = -99;
constexpr SInt32 kBadCountResult = -97;
constexpr double kLargestReal = 1e15;

// ---- Writing ----

class Writer {
public:
    explicit Writer(FSIORefNum file) : file_(file) {}

    void text(const char* value, SInt32 terminator = kTab) { note(FS_Write_Str(value, file_, terminator)); }
    void line(const char* value) { text(value, kCR); }
    void number(double value, SInt32 decimals = 0, SInt32 terminator = kTab)
    {
        note(FS_Write_Num(value, decimals, file_, terminator));
    }
    void numberLine(double value, SInt32 decimals = 0) { number(value, decimals, kCR); }
    // A short name; the field ends could not be read back inside it, so they become blanks.
    void name(std::string value)
    {
        std::ranges::replace_if(value, [](char c) { return c == 9 || c == 10 || c == 13; }, ' ');
        text(value.c_str());
    }
    void wide(CFStringRef value)
    {
        note(FS_Write_cfStr_MultiByte__MASTER__1007(value ? value : CFSTR(""), file_, kEscapedStringTerminator,
                                                    kCFStringEncodingUnicode));
    }
    void bytes(const std::string& value)
    {
        long count = static_cast<long>(value.size());
        if (count > 0)
            note(FSWrite_(file_, count, value.data()));
    }
    void colours(const Code_Input_class__& window, RGBColor Click_Object_class__::*colour)
    {
        for (SInt32 i = 1; i <= window.Nu_Objects(); ++i) {
            const RGBColor& c = window.button(i)->*colour;
            number(c.red);
            number(c.green);
            numberLine(c.blue);
        }
    }
    void links(const Code_Input_class__& window, Connected_Button_List Click_Object_class__::*list)
    {
        for (SInt32 i = 1; i <= window.Nu_Objects(); ++i) {
            const Connected_Button_List& entries = window.button(i)->*list;
            number(i);
            number(static_cast<double>(entries.size()));
            for (const CONNECTED_button_class& entry : entries)
                number(entry.c_button_number);
            numberLine(0);
        }
    }
    // The numbers of the buttons whose flag is set, then CR and the closing tag.
    void flagList(const Code_Input_class__& window, SInt32 Click_Object_class__::*flag, const char* open,
                  const char* close)
    {
        line(open);
        for (SInt32 i = 1; i <= window.Nu_Objects(); ++i)
            if (window.button(i)->*flag)
                number(i);
        note(FS_Write_Char(file_, kCR));
        line(close);
    }
    OSErr result() const { return first_; }

private:
    void note(OSErr error)
    {
        if (error && !first_)
            first_ = error;
    }
    FSIORefNum file_;
    OSErr first_ = 0;
};

// ---- Reading ----

// Reading stops at the first failure; the reader keeps what it read.
struct Stop {
    SInt32 result = 0;
    CodeInputReadEnd end = CodeInputReadEnd::cutShort;
};

// Reads the file's remaining bytes in place (a copy for a file on disk), with the file primitives' field rules: a field
// ends at TAB, CR or LF, or after its limit of bytes; a number field is parsed like
// FS_Read_Num's. The file is left just after the last byte read.
class Reader {
public:
    explicit Reader(FSIORefNum file) : file_(file)
    {
        SInt64 size = 0;
        if (FS_Get_Position(file_, base_) != noErr || FS_Get_Size(file_, size) != noErr)
            throw Stop{};
        const auto count = static_cast<size_t>(std::clamp<SInt64>(size - base_, 0, kCodeInputMaxFileBytes));
        if (const std::optional<std::string_view> held = FS_Memory_File_Bytes(file_)) {
            bytes_ = held->substr(std::min(static_cast<size_t>(base_), held->size()), count);
            return;
        }
        copy_.resize(count);
        long read = static_cast<long>(count);
        if (read > 0)
            std::ignore = FSRead_(file_, read, copy_.data());
        copy_.resize(static_cast<size_t>(std::max(read, 0L)));
        bytes_ = copy_;
    }
    ~Reader() { std::ignore = FS_Set_Position(file_, base_ + static_cast<SInt64>(at_)); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    std::string field()
    {
        const std::string_view value = next(kLabelFieldLimit);
        return std::string(value.substr(0, kShortNameBytes));
    }
    long integer()
    {
        const std::string_view field = next(103);
        if (const std::optional<long> plain = plainInteger(field))
            return *plain;
        const double value = number(field);
        if (!(value == value))
            return 0;
        return static_cast<long>(std::clamp(value, -2147483648.0, 2147483647.0));
    }
    // A real number, bounded so that it writes back in far fewer bytes than a field holds.
    double real()
    {
        const double value = number(next(99));
        return std::isfinite(value) ? std::clamp(value, -kLargestReal, kLargestReal) : 0;
    }
    SInt32 flag() { return static_cast<SInt32>(integer()); }
    void toLineEnd()
    {
        for (SInt32 n = 0; n < 999'999; ++n) {
            if (at_ >= bytes_.size())
                throw Stop{};
            const char byte = bytes_[at_++];
            if (byte == kCR || byte == kLF)
                return;
        }
    }
    // Searches a tag; false when it is missing (nothing more can be read then).
    bool find(const char* tag)
    {
        Str255 target{};
        target[0] = static_cast<UInt8>(std::min<size_t>(std::strlen(tag), 255));
        std::memcpy(target + 1, tag, target[0]);
        return throughFile([&] { return FS_Read_Until_pStr_found(target, file_); }) == 0;
    }
    CFRef<CFMutableStringRef> wide()
    {
        auto text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutable(nullptr, 0));
        Read_Multibyte_cfStr_until_in_Bytes(text.get(), bytes_, at_, kEscapedStringTerminator, kCFStringEncodingUnicode);
        return text;
    }
    // A wide name; null for an empty one (its terminator alone, or after a byte-order mark).
    CFRef<CFMutableStringRef> wideName()
    {
        const std::string_view rest = bytes_.substr(at_);
        for (const std::string_view empty : {std::string_view("\x03", 1), std::string_view("\xFF\xFE\x03", 3),
                                             std::string_view("\xFE\xFF\x03", 3)})
            if (rest.starts_with(empty)) {
                at_ += empty.size();
                return {};
            }
        return wide();
    }
    std::string bytes(long count)
    {
        if (count < 0 || count > std::min(remaining(), kCodeInputMaxPictureBytes))
            throw Stop{};
        std::string value(bytes_.substr(at_, static_cast<size_t>(count)));
        at_ += static_cast<size_t>(count);
        return value;
    }
    // A count of per-button entries: bounded by the buttons there are.
    SInt32 countUpTo(SInt32 buttons)
    {
        const long count = integer();
        if (count < 0 || count > buttons)
            throw Stop{count < 0 ? kBadCountResult : kNoButtonResult, CodeInputReadEnd::cutShort};
        return static_cast<SInt32>(count);
    }
    SInt64 remaining() const { return static_cast<SInt64>(bytes_.size() - at_); }

private:
    static constexpr char kLF = 10;

    // The next field of at most limit bytes, its end consumed; throws at the end of the bytes.
    std::string_view next(size_t limit)
    {
        const size_t begin = at_;
        const size_t stop = std::min(bytes_.size(), begin + limit);
        while (at_ < stop) {
            const char byte = bytes_[at_];
            if (byte == kTab || byte == kCR || byte == kLF)
                return bytes_.substr(begin, at_++ - begin);
            ++at_;
        }
        if (at_ - begin < limit)
            throw Stop{};
        return bytes_.substr(begin, limit);
    }
    // A field of an optional minus and at most nine digits, read as number() would read it.
    static std::optional<long> plainInteger(std::string_view field)
    {
        const bool negative = !field.empty() && field.front() == '-';
        const std::string_view digits = field.substr(negative ? 1 : 0);
        if (digits.empty() || digits.size() > 9)
            return std::nullopt;
        long value = 0;
        for (const char c : digits) {
            if (c < '0' || c > '9')
                return std::nullopt;
            value = value * 10 + (c - '0');
        }
        return negative ? -value : value;
    }
    // The leading decimal number of a field; 0 when it holds none or holds bytes outside ASCII.
    static double number(std::string_view field)
    {
        Str255 text{};
        text[0] = static_cast<UInt8>(std::min<size_t>(field.size(), 255));
        for (size_t i = 0; i < text[0]; ++i) {
            if (static_cast<unsigned char>(field[i]) >= 0x80)
                return 0;
            text[i + 1] = static_cast<UInt8>(field[i]);
        }
        return pString_to_Double(text);
    }
    // Runs a reader of the file itself from the present place, then goes on after what it read.
    template <typename Read>
    OSErr throughFile(Read read)
    {
        std::ignore = FS_Set_Position(file_, base_ + static_cast<SInt64>(at_));
        const OSErr result = read();
        SInt64 position = 0;
        std::ignore = FS_Get_Position(file_, position);
        at_ = static_cast<size_t>(std::clamp<SInt64>(position - base_, 0, static_cast<SInt64>(bytes_.size())));
        return result;
    }

    FSIORefNum file_;
    SInt64 base_ = 0;
    std::string copy_;        // the bytes of a file on disk
    std::string_view bytes_;  // the bytes from the reading position on
    size_t at_ = 0;
};

Rect readRect(Reader& in)
{
    const auto coordinate = [&in] { return static_cast<SInt16>(std::clamp<long>(in.integer(), -32768, 32767)); };
    Rect r{};
    r.left = coordinate();
    r.top = coordinate();
    r.right = coordinate();
    r.bottom = coordinate();
    return r;
}

RGBColor readColour(Reader& in)
{
    const auto component = [&in] { return static_cast<UInt16>(std::clamp<long>(in.integer(), 0, 65535)); };
    RGBColor c{};
    c.red = component();
    c.green = component();
    c.blue = component();
    return c;
}

// Per button: its number, its count of links, the linked buttons, 0. A link to a missing button or
// one already listed is dropped, so that no button lists more links than there are buttons.
void readLinks(Reader& in, Code_Input_class__& window, Connected_Button_List Click_Object_class__::*list)
{
    const SInt32 n = window.Nu_Objects();
    for (SInt32 i = 1; i <= n; ++i) {
        in.integer();
        const SInt32 count = in.countUpTo(n);
        Connected_Button_List& links = window.button(i)->*list;
        for (SInt32 k = 0; k < count; ++k) {
            const long linked = in.integer();
            const bool listed = std::ranges::any_of(links, [&](const CONNECTED_button_class& entry) {
                return entry.c_button_number == linked;
            });
            if (linked >= 1 && linked <= n && !listed)
                links.push_back({static_cast<SInt32>(linked)});
        }
        in.toLineEnd();
    }
}

// "<tag>" then button numbers, each setting the flag, until 0, a missing button or n numbers.
void readFlagList(Reader& in, Code_Input_class__& window, SInt32 Click_Object_class__::*flag)
{
    for (SInt32 taken = 0; taken < window.Nu_Objects(); ++taken) {
        Click_Object_class__* button = window.button(static_cast<SInt32>(in.integer()));
        if (!button)
            return;
        button->*flag = 1;
    }
}

// The default lead time as the box shows it: at most four decimals, trailing zeros removed.
std::string leadTimeText(double seconds)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.4g", seconds);
    return text;
}

void readHeaderAndButtons(Reader& in, Code_Input_class__& window)
{
    in.field();   // "Version: "
    in.real();
    in.field();   // "Window rectangle: "
    window.c_window_rect = readRect(in);
    in.field();   // "Number of objects: "
    const long n = in.integer();
    if (n < 0 || n > kCodeInputMaxButtons)
        throw Stop{kBadCountResult};
    in.field();
    for (long i = 0; i < n; ++i) {
        in.integer();   // the number
        in.field();     // "   Size: "
        const long size = in.integer();
        in.field();     // "   Rect ltrb: "
        const Rect rect = readRect(in);
        Click_Object_class__* button = window.button(window.Add_New_Code_Object());
        button->c_pic_H = in.bytes(size);
        button->c_rect = rect;
        in.field();   // "end"
        in.field();   // the next record or heading
    }
}

// The names read as short names, button by button, whose wide form is made once reading ends
// (null where the file gave the wide name itself).
using ShortNames = std::vector<Alternate_Object_name_class*>;

void readButtonSections(Reader& in, Code_Input_class__& window, ShortNames& shortNames)
{
    const SInt32 n = window.Nu_Objects();
    for (SInt32 i = 1; i <= n; ++i) {
        Click_Object_class__* b = window.button(i);
        b->c_name_visible = in.flag();
        b->c_name_X_offset = in.flag();
        b->c_name_Y_offset = in.flag();
        b->c_font_size = std::clamp<SInt32>(in.flag(), 1, 512);
        const SInt32 type = in.flag();
        b->c_object_type = type == 1 ? kCodeButtonType : type == 0 ? kLabelButtonType : type;
        b->c_lag_time_ON = in.flag();
        b->c_lead_time_secs = in.real();
        b->c_lag_time_secs = in.real();
    }
    in.field();   // "// number of alternate names "
    in.integer();
    for (SInt32 i = 1; i <= n; ++i) {
        Click_Object_class__* b = window.button(i);
        const SInt32 inUse = in.flag();
        b->c_nu_names_in_use = inUse >= 3 ? 2 : std::max<SInt32>(inUse, 1);
        for (Alternate_Object_name_class& name : b->c_alternate_names) {
            name.name = in.field();
            shortNames.push_back(&name);
        }
        if (b->c_alternate_names.back().name == "_")
            b->c_alternate_names.back().name.clear();
        in.toLineEnd();
    }
    in.field();   // "// INTRA LINKS "
    const long intra = in.integer();
    if (intra < 0 || intra > in.remaining())
        throw Stop{kBadCountResult};
    for (long i = 0; i < intra; ++i)
        in.integer();
    in.field();   // "// horizontal and vertical offsets ** "
    window.c_vertical_offset = static_cast<SInt16>(std::clamp<long>(in.integer(), -32768, 0));
    window.c_horizontal_offset = static_cast<SInt16>(std::clamp<long>(in.integer(), -32768, 0));
    in.field();   // "// INTER LINKS "
    readLinks(in, window, &Click_Object_class__::c_EXCLUSIVE_LINK__Buttons_List);

    in.field();   // "// OLD BUTTON flags "
    SInt32 c = in.countUpTo(n);
    for (SInt32 i = 1; i <= c; ++i)
        window.button(i)->c_old_button_flags = in.flag();
    in.field();   // "// KEY STROKES "
    c = in.countUpTo(n);
    for (SInt32 i = 1; i <= c; ++i) {
        Click_Object_class__* b = window.button(i);
        b->c_key_command = static_cast<UInt8>(in.flag());
        b->c_key_shift = static_cast<UInt8>(in.flag());
        b->c_key_option = static_cast<UInt8>(in.flag());
        b->c_key_control = static_cast<UInt8>(in.flag());
        b->c_key_char = in.flag();
        b->c_key_code = in.flag();
        for (int dropped = 0; dropped < 4; ++dropped)
            in.integer();
    }
    in.field();   // "// OVERLAY COLOR "
    c = in.countUpTo(n);
    for (SInt32 i = 1; i <= c; ++i)
        window.button(i)->c_overlay_colour = readColour(in);
    in.field();   // "// FRAMED "
    c = in.countUpTo(n);
    for (SInt32 i = 1; i <= c; ++i)
        window.button(i)->c_framed = in.flag();
    in.field();   // "// DEFAULT LEAD TIME "
    window.c_default_lead_time_text = leadTimeText(in.real());
    in.field();   // "// LOCK, HIDE KEYS, HIDE IDENTIFIER "
    c = in.countUpTo(n);
    for (SInt32 i = 1; i <= c; ++i) {
        Click_Object_class__* b = window.button(i);
        b->c_own_lead_time_ON = in.flag();
        b->c_locked = in.flag();
        b->c_show_keys = in.flag();
        b->c_show_type_identifier = in.flag();
    }
    in.field();   // "// ACTIVELINKs LINKS "
    readLinks(in, window, &Click_Object_class__::c_ACTIVATE__Buttons_List);
    in.field();   // "// HIDE LINKS "
    window.c_hide_links = in.flag();
    in.field();   // "// MATRIX MENU CHOICE "
    window.c_Menu_choice_for_MATRIX_popup_menu = in.flag();
    in.field();   // "// c_BLOCK_LABELS_UNLESS_LAST_DOWN__is_ON "
    c = in.countUpTo(n);
    for (SInt32 i = 1; i <= c; ++i) {
        window.button(i)->c_BLOCK_LABELS_UNLESS_LAST_DOWN__is_ON = in.flag();
        window.button(i)->c_BLOCK_ALL_LABELS_ON = in.flag();
    }
    in.field();   // "<AUTO POPULATE active>"
    c = in.countUpTo(n);
    for (SInt32 i = 1; i <= c; ++i)
        window.button(i)->c_auto_populate_ON = in.flag();
}

void readTaggedSections(Reader& in, Code_Input_class__& window, ShortNames& shortNames)
{
    const SInt32 n = window.Nu_Objects();
    in.field();   // "<window alpha>"
    const double alpha = in.real();
    window.c_alpha = alpha < 0.2 ? 0.2 : alpha > 0.99 ? 1.0 : alpha;
    in.field();   // "<BUTTON NAME COLOR>"
    SInt32 c = in.countUpTo(n);
    for (SInt32 i = 1; i <= c; ++i)
        window.button(i)->c_name_colour = readColour(in);
    in.field();   // "</BUTTON NAME COLOR>"
    in.field();   // "<SHORT CUT KEYS COLOR>"
    c = in.countUpTo(n);
    for (SInt32 i = 1; i <= c; ++i)
        window.button(i)->c_keys_colour = readColour(in);

    if (!in.find("<display output>"))
        return;
    c = in.countUpTo(n);
    for (SInt32 i = 1; i <= c; ++i)
        window.button(i)->c_display_output_ON = in.flag();
    if (!in.find("<display output font size>"))
        return;
    c = in.countUpTo(n);
    for (SInt32 i = 1; i <= c; ++i)
        window.button(i)->c_display_output_font_size = std::clamp<SInt32>(in.flag(), 1, 512);
    if (!in.find("<remember display outputs>"))
        return;
    for (SInt32 taken = 0; taken < n; ++taken) {
        Click_Object_class__* button = window.button(static_cast<SInt32>(in.integer()));
        if (!button)
            break;
        button->c_display_output_cfMut = in.wide();
    }
    if (!in.find("<wrap_text>"))
        return;
    readFlagList(in, window, &Click_Object_class__::c_wrap_text);
    if (!in.find("<reactive_lag_time_flag>")) {
        for (SInt32 i = 1; i <= n; ++i)
            window.button(i)->c_reactive_lag_time_flag = 1;
        return;
    }
    for (SInt32 i = 1; i <= n; ++i)
        window.button(i)->c_reactive_lag_time_flag = 0;
    readFlagList(in, window, &Click_Object_class__::c_reactive_lag_time_flag);
    if (!in.find("<live_transcription__flag>"))
        return;
    readFlagList(in, window, &Click_Object_class__::c_live_transcription_ON);
    if (!in.find("<cf_button_names>"))
        return;
    in.field();   // "number of alternate names "
    const long names = in.integer();
    if (names < 0 || names > kMaxWideNames)
        throw Stop{kBadCountResult};
    for (SInt32 i = 1; i <= n; ++i) {
        Click_Object_class__* b = window.button(i);
        b->c_nu_names_in_use = std::clamp<SInt32>(in.flag(), 1, kAlternateNamesCount);
        for (long k = 0; k < names; ++k) {
            auto text = in.wideName();
            if (k >= kAlternateNamesCount || !text || CFStringGetLength(text.get()) == 0)
                continue;
            b->c_alternate_names[static_cast<size_t>(k)].takeName(std::move(text));
            if (const size_t read = static_cast<size_t>((i - 1) * kAlternateNamesCount + k); read < shortNames.size())
                shortNames[read] = nullptr;
        }
        if (!in.find("<e>"))
            return;
    }
    if (!in.find("<dont_ask_to_convert_flag>"))
        return;
    window.dont_ask_to_convert_flag = in.flag();
}

void finishReading(Code_Input_class__& window)
{
    window.Remember_the_last_positions_of_all_Objects();
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i)
        if (window.button(i)->c_rect.right - window.button(i)->c_rect.left == 0)
            window.button(i)->c_visible = 0;
    window.Delete_Hidden_Objects();
    window.c_window_modified = 0;
}

}  // namespace

bool CODE_INPUT__Is_Code_Input_File_Name(const std::string& path)
{
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return false;
    const std::string extension = path.substr(dot + 1);
    for (const char* known : {"CWcode", "CWcodeGZ", "CWcodeWQ", "CWcodeZB"})
        if (strcasecmp(extension.c_str(), known) == 0)
            return true;
    return false;
}

OSErr Save_Code_Input_File_Data(const Code_Input_class__& window, FSIORefNum file)
{
    Writer out(file);
    const SInt32 n = window.Nu_Objects();
    const Rect& frame = window.c_window_rect;
    out.line("CODE INPUT FILE");
    out.text("Version: ");
    out.line("1.000");
    out.text("Window rectangle: ");
    out.number(frame.left);
    out.number(frame.top);
    out.number(frame.right);
    out.numberLine(frame.bottom);
    out.text("Number of objects: ");
    out.numberLine(n);
    if (out.result())
        return out.result();
    for (SInt32 i = 1; i <= n; ++i) {
        const Click_Object_class__* b = window.button(i);
        out.text("Object #: ");
        out.number(i);
        out.text("   Size: ");
        out.number(static_cast<double>(b->c_pic_H.size()));
        out.text("   Rect ltrb: ");
        out.number(b->c_rect.left);
        out.number(b->c_rect.top);
        out.number(b->c_rect.right);
        out.numberLine(b->c_rect.bottom);
        out.bytes(b->c_pic_H);
        out.line("end");
        if (out.result())
            return out.result();
    }
    out.line("// name visibility, name X&Y offset, font size ");
    for (SInt32 i = 1; i <= n; ++i) {
        const Click_Object_class__* b = window.button(i);
        out.number(b->c_name_visible);
        out.number(b->c_name_X_offset);
        out.number(b->c_name_Y_offset);
        out.number(b->c_font_size);
        out.number(b->c_object_type);
        out.number(b->c_lag_time_ON);
        out.number(b->c_lead_time_secs, 4);
        out.numberLine(b->c_lag_time_secs, 4);
    }
    out.text("// number of alternate names ");
    out.numberLine(kAlternateNamesCount);
    for (SInt32 i = 1; i <= n; ++i) {
        const Click_Object_class__* b = window.button(i);
        out.number(b->c_nu_names_in_use);
        for (const Alternate_Object_name_class& name : b->c_alternate_names)
            out.name(name.name);
        out.text("*");
        out.text("*");
        out.line("*");
    }
    out.line("// INTRA LINKS ");
    out.numberLine(n);
    for (SInt32 i = 1; i <= n; ++i)
        out.numberLine(99999);
    out.line("// horizontal and vertical offsets ** ");
    out.numberLine(window.c_vertical_offset);
    out.numberLine(window.c_horizontal_offset);
    out.line("// INTER LINKS ");
    out.links(window, &Click_Object_class__::c_EXCLUSIVE_LINK__Buttons_List);
    out.line("// OLD BUTTON flags ");
    out.numberLine(n);
    for (SInt32 i = 1; i <= n; ++i)
        out.numberLine(window.button(i)->c_old_button_flags);
    out.line("// KEY STROKES ");
    out.numberLine(n);
    for (SInt32 i = 1; i <= n; ++i) {
        const Click_Object_class__* b = window.button(i);
        for (double value : {double(b->c_key_command), double(b->c_key_shift), double(b->c_key_option),
                             double(b->c_key_control), double(b->c_key_char), double(b->c_key_code), 0.0, 0.0, 0.0})
            out.number(value);
        out.numberLine(0);
    }
    out.line("// OVERLAY COLOR ");
    out.numberLine(n);
    out.colours(window, &Click_Object_class__::c_overlay_colour);
    out.line("// FRAMED ");
    out.numberLine(n);
    for (SInt32 i = 1; i <= n; ++i)
        out.numberLine(window.button(i)->c_framed);
    out.line("// DEFAULT LEAD TIME ");
    out.numberLine(window.Get_Default_lead_Time(), 10);
    out.line("// LOCK, HIDE KEYS, HIDE IDENTIFIER ");
    out.numberLine(n);
    for (SInt32 i = 1; i <= n; ++i) {
        const Click_Object_class__* b = window.button(i);
        out.numberLine(b->c_own_lead_time_ON);
        out.numberLine(b->c_locked);
        out.numberLine(b->c_show_keys);
        out.numberLine(b->c_show_type_identifier);
    }
    out.line("// ACTIVELINKs LINKS ");
    out.links(window, &Click_Object_class__::c_ACTIVATE__Buttons_List);
    out.line("// HIDE LINKS ");
    out.numberLine(window.c_hide_links);
    out.line("// MATRIX MENU CHOICE ");
    out.numberLine(window.c_Menu_choice_for_MATRIX_popup_menu);
    out.line("// c_BLOCK_LABELS_UNLESS_LAST_DOWN__is_ON ");
    out.numberLine(n);
    for (SInt32 i = 1; i <= n; ++i) {
        out.numberLine(window.button(i)->c_BLOCK_LABELS_UNLESS_LAST_DOWN__is_ON);
        out.numberLine(window.button(i)->c_BLOCK_ALL_LABELS_ON);
    }
    out.line("<AUTO POPULATE active>");
    out.numberLine(n);
    for (SInt32 i = 1; i <= n; ++i)
        out.numberLine(window.button(i)->c_auto_populate_ON);
    out.line("<window alpha>");
    out.numberLine(window.c_alpha, 10);
    out.line("<BUTTON NAME COLOR>");
    out.numberLine(n);
    out.colours(window, &Click_Object_class__::c_name_colour);
    out.line("</BUTTON NAME COLOR>");
    out.line("<SHORT CUT KEYS COLOR>");
    out.numberLine(n);
    out.colours(window, &Click_Object_class__::c_keys_colour);
    out.line("</SHORT CUT KEYS COLOR>");
    out.line("<display output>");
    out.numberLine(n);
    for (SInt32 i = 1; i <= n; ++i)
        out.number(window.button(i)->c_display_output_ON);
    out.line("</display output>");
    out.line("<display output font size>");
    out.numberLine(n);
    for (SInt32 i = 1; i <= n; ++i)
        out.number(window.button(i)->c_display_output_font_size);
    out.line("</display output font size>");
    out.line("<remember display outputs>");
    for (SInt32 i = 1; i <= n; ++i) {
        CFStringRef text = window.button(i)->c_display_output_cfMut.get();
        if (text && CFStringGetLength(text) > 0) {
            out.number(i);
            out.wide(text);
        }
    }
    out.line("</remember display outputs>");
    out.flagList(window, &Click_Object_class__::c_wrap_text, "<wrap_text>", "</wrap_text>");
    out.flagList(window, &Click_Object_class__::c_reactive_lag_time_flag, "<reactive_lag_time_flag>",
                 "</reactive_lag_time_flag>");
    out.flagList(window, &Click_Object_class__::c_live_transcription_ON, "<live_transcription__flag>",
                 "</live_transcription__flag>");
    out.line("<cf_button_names>");
    out.text("number of alternate names ");
    out.numberLine(kAlternateNamesCount);
    for (SInt32 i = 1; i <= n; ++i) {
        const Click_Object_class__* b = window.button(i);
        out.number(b->c_nu_names_in_use);
        for (const Alternate_Object_name_class& name : b->c_alternate_names)
            out.wide(name.c_BuGr_Name_cf.get());
        out.line("<e>");
    }
    out.line("</cf_button_names>");
    out.line("<dont_ask_to_convert_flag>");
    out.numberLine(window.dont_ask_to_convert_flag);
    out.line("</dont_ask_to_convert_flag>");
    return out.result();
}

SInt32 Read_Code_Input_File_Data(Code_Input_class__& window, FSIORefNum file, CodeInputReadEnd* end)
{
    SInt32 result = 0;
    CodeInputReadEnd how = CodeInputReadEnd::whole;
    ShortNames shortNames;
    try {
        std::string header;
        if (FS_Read_Field(header, file, kLabelFieldLimit) != noErr || strcasecmp(header.c_str(), "CODE INPUT FILE") != 0)
            throw Stop{0, CodeInputReadEnd::notCodeInputFile};
        Reader in(file);
        readHeaderAndButtons(in, window);
        readButtonSections(in, window, shortNames);
        readTaggedSections(in, window, shortNames);
    } catch (const Stop& stop) {
        result = stop.result;
        how = stop.end;
    }
    for (Alternate_Object_name_class* name : shortNames)
        if (name)
            name->Copy_pStr_to_CF_BuGr_Name();
    if (end)
        *end = how;
    finishReading(window);
    return result;
}

namespace {

// The layout as bytes; the code of the first write that failed, if any.
OSErr layoutBytes(const Code_Input_class__& window, std::string& bytes)
{
    FSIORefNum file = 0;
    OSErr code = FS_Open_Memory_File({}, file);
    if (code != noErr)
        return code;
    code = Save_Code_Input_File_Data(window, file);
    bytes = FS_Memory_File_Contents(file);
    const OSErr closed = FS_Close_File(file);
    return code != noErr ? code : closed;
}

}  // namespace

std::string Code_Input_File_Bytes(const Code_Input_class__& window)
{
    std::string bytes;
    return layoutBytes(window, bytes) == noErr ? bytes : std::string();
}

int Write_Code_Input_File(const Code_Input_class__& window, const std::string& path)
{
    std::string bytes;
    if (const OSErr code = layoutBytes(window, bytes); code != noErr)
        return code == dskFulErr ? ENOSPC : EIO;
    const auto data = CFRef<CFDataRef>::adopt(
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), static_cast<CFIndex>(bytes.size())));
    int failure = 0;
    return platform::writeDataToFileAtomically(data.get(), path, &failure) ? 0 : (failure ? failure : EIO);
}
