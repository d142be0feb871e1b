#include "core/text/pen_text.h"

#include "core/text/bytestrings.h"
#include "core/main_thread.h"
#include "core/text/numbers_text.h"
#include "core/text/string_conversions.h"
#include "platform/appkit/text/text_box.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

constexpr SInt16 kPrintBoxWidth = 3000;
constexpr SInt16 kMeasureBoxWidth = 10000;
constexpr SInt16 kMeasureBoxHeight = 200;
constexpr CFIndex kLongestMeasuredText = 40000;
constexpr SInt16 kStretchFrameEdge = 2000;
constexpr unsigned char kMacRomanNoBreakSpace = 202;

FontInfo fontInfo()
{
    FontInfo info{};
    GetFontInfo(&info);
    return info;
}

Point pen()
{
    Point p{};
    GetPen(&p);
    return p;
}

TXNTextBoxOptionsData boxOptions(TXNTextBoxOptions tags, CGContextRef context)
{
    TXNTextBoxOptionsData options;
    options.optionTags = tags | (context ? kTXNUseCGContextRefMask : 0);
    options.context = context;
    return options;
}

bool endsInPointOrSpace(CFStringRef text)
{
    const UniChar last = CFStringGetCharacterAtIndex(text, CFStringGetLength(text) - 1);
    return last == '.' || last == ' ';
}

// The one-line extent of the text in a box from (left, top).
Rect measuredLine(CFStringRef text, SInt16 left, SInt16 top, CGContextRef context)
{
    Rect box{top, left, static_cast<SInt16>(top + kMeasureBoxHeight), static_cast<SInt16>(left + kMeasureBoxWidth)};
    const TXNTextBoxOptionsData options = boxOptions(kTXNDontWrapTextMask | kTXNDontDrawTextMask, context);
    std::ignore = TXNDrawCFStringTextBox(text, &box, &options);
    return box;
}

SInt32 boxWidth(CFStringRef text, CGContextRef context)
{
    const Rect box = measuredLine(text, 0, 0, context);
    return box.right - box.left;
}

using ByteText = std::array<unsigned char, 256>;

ByteText decimalText(long n)
{
    ByteText text{};
    NumToString_(static_cast<SInt32>(std::clamp<long>(n, INT32_MIN, INT32_MAX)), text.data());
    return text;
}

ByteText byteText(std::string_view characters)
{
    ByteText text{};
    const std::size_t length = std::min<std::size_t>(characters.size(), 255);
    text[0] = static_cast<unsigned char>(length);
    std::memcpy(text.data() + 1, characters.data(), length);
    return text;
}

CFRef<CFStringRef> converted(ConstStr255Param text)
{
    return text ? pStr_to_cfString(text) : CFRef<CFStringRef>();
}

SInt16 classicWidth(ConstStr255Param text, SInt32 first, SInt32 count)
{
    return TextWidth(text, static_cast<SInt16>(first), static_cast<SInt16>(count));
}

}  // namespace

SInt32 Print_cfString(CFStringRef text, CGContextRef context)
{
    if (!text || !core::isMainThread() || CFStringGetLength(text) == 0)
        return 0;
    const FontInfo info = fontInfo();
    const Point at = pen();
    const SInt16 top = static_cast<SInt16>(at.v - info.ascent);
    Rect box{top, at.h, static_cast<SInt16>(top + info.ascent + info.descent), static_cast<SInt16>(at.h + kPrintBoxWidth)};
    const TXNTextBoxOptionsData options = boxOptions(0, context);
    std::ignore = TXNDrawCFStringTextBox(text, &box, &options);
    const SInt32 advance = endsInPointOrSpace(text) ? StringWidth_cfStr(text, context) : box.right - box.left;
    const SInt32 lineHeight = info.ascent + info.descent;
    const SInt32 height = box.bottom - box.top;
    const SInt32 down = height >= 1.9 * lineHeight ? height - lineHeight : 0;
    Move(static_cast<SInt16>(advance), static_cast<SInt16>(down));
    return advance;
}

SInt32 Print_cfString(CFStringRef text)
{
    return Print_cfString(text, nullptr);
}

void Print(CFStringRef text)
{
    Print_cfString(text, nullptr);
}

SInt32 Print_pStr(ConstStr255Param text)
{
    return Print_cfString(converted(text).get(), nullptr);
}

SInt32 Print_Anti_Aliased(ConstStr255Param text)
{
    return Print_pStr(text);
}

void Print(ConstStr255Param text)
{
    Print_pStr(text);
}

void DrawString_(ConstStr255Param text)
{
    Print_pStr(text);
}

SInt32 Print_pStr(ConstStr255Param text, CGContextRef context)
{
    if (!context)
        return -1;
    return Print_cfString(converted(text).get(), context);
}

void Print(const char* text)
{
    if (text)
        Print_pStr(byteText(text).data());
}

void Print(Handle text)
{
    if (text && *text)
        DrawText(*text, 0, static_cast<SInt16>(std::min<Size>(GetHandleSize(text), INT16_MAX)));
}

void PrintLong(long n)
{
    Print_pStr(decimalText(n).data());
}

void Print(long n)
{
    PrintLong(n);
}

void Print_Long(long n, CGContextRef context)
{
    if (context)
        Print_pStr(decimalText(n).data(), context);
}

namespace {

// x with the decimals as Print_Fl writes it, and the width it counts for it.
struct FieldText {
    ByteText text;
    SInt32 width;
};

FieldText fieldText(double x, SInt32 decimals)
{
    Str255 formatted;
    Double_to_pString_D(x, decimals, formatted);
    FieldText field{byteText({reinterpret_cast<const char*>(formatted + 1), formatted[0]}), StringWidth(formatted)};
    if (std::isnan(x))
        field.text = byteText("invalid");
    if (decimals == 0)
        field.width += StringWidth(PSTR("."));
    return field;
}

}  // namespace

void Print_Fl(double x, SInt32 digits, SInt32 decimals)
{
    if (!core::isMainThread())
        return;
    const FieldText field = fieldText(x, decimals);
    const Point at = pen();
    const SInt32 fieldWidth = (digits + decimals) * StringWidth(PSTR("0"));
    MoveTo(static_cast<SInt16>(std::max<SInt32>(at.h, at.h + fieldWidth - field.width)), at.v);
    const unsigned char* text = field.text.data();
    if (text[0] > 0 && text[1] == '-') {
        Print_pStr(PSTR("-"));
        const ByteText rest = byteText({reinterpret_cast<const char*>(text + 2), static_cast<std::size_t>(text[0] - 1)});
        Print_pStr(rest.data());
        return;
    }
    Print_pStr(text);
}

void Print(double x, SInt32 digits, SInt32 decimals)
{
    Print_Fl(x, digits, decimals);
}

void Print_Time(double seconds)
{
    Str255 text;
    Get_Time_pString_from_seconds(seconds, text, 0, 1);
    Print_pStr(text);
}

void Print_Right_Flush(ConstStr255Param text, SInt16 x)
{
    if (!text)
        return;
    MoveTo(static_cast<SInt16>(x - StringWidth(text)), pen().v);
    Print_Anti_Aliased_with_background_paint(text);
}

Rect Print_Anti_Aliased_with_background_paint(ConstStr255Param text)
{
    if (!text || text[0] == 0 || !core::isMainThread())
        return {0, 0, 0, 0};
    const FontInfo info = fontInfo();
    const Point at = pen();
    const Rect box{static_cast<SInt16>(at.v - info.ascent), at.h, static_cast<SInt16>(at.v + info.descent),
                   static_cast<SInt16>(at.h + StringWidth_pStr(text))};
    EraseRect(&box);
    Print_pStr(text);
    return box;
}

Rect Print_Anti_Aliased_with_background_paint(long n)
{
    return Print_Anti_Aliased_with_background_paint(decimalText(n).data());
}

Rect Print_Anti_Aliased_with_background_paint(double x, SInt32 decimals)
{
    Str255 text;
    Double_to_pString_D(x, decimals, text);
    return Print_Anti_Aliased_with_background_paint(text);
}

Rect Print_cfStr_with_background_paint(CFStringRef text)
{
    if (!text || !core::isMainThread())
        return {0, 0, 0, 0};
    const Point at = pen();
    Rect box = measuredLine(text, at.h, static_cast<SInt16>(at.v - fontInfo().ascent), nullptr);
    EraseRect(&box);
    Rect drawn = box;
    const TXNTextBoxOptionsData options = boxOptions(kTXNDontWrapTextMask, nullptr);
    std::ignore = TXNDrawCFStringTextBox(text, &drawn, &options);
    Move(static_cast<SInt16>(box.right - box.left), 0);
    return box;
}

SInt32 Print_centred(Point centre, CFStringRef text)
{
    if (!text || CFStringGetLength(text) == 0 || !core::isMainThread())
        return 0;
    const Rect extent = measuredLine(text, 0, 0, nullptr);
    const SInt32 width = extent.right - extent.left;
    const SInt32 height = extent.bottom - extent.top;
    const SInt16 left = static_cast<SInt16>(centre.h - width / 2);
    const SInt16 top = static_cast<SInt16>(centre.v - height / 2);
    Rect box{top, left, static_cast<SInt16>(top + height), static_cast<SInt16>(left + width + width / 20 + 1)};
    const TXNTextBoxOptionsData options = boxOptions(kTXNDontWrapTextMask, nullptr);
    std::ignore = TXNDrawCFStringTextBox(text, &box, &options);
    return 0;
}

void Draw_String_Centered_At(ConstStr255Param text, SInt16 x, SInt16 y)
{
    if (!text)
        return;
    const FontInfo info = fontInfo();
    MoveTo(static_cast<SInt16>(x - StringWidth(text) / 2), static_cast<SInt16>(y + (info.ascent - 2 * info.descent) / 2));
    DrawString_(text);
}

Rect Draw_Text_Rotated(ConstStr255Param text, double angle, Point at, CGContextRef context)
{
    const CFRef<CFStringRef> string = converted(text);
    if (!string || !core::isMainThread())
        return {at.v, at.h, at.v, at.h};
    const SInt32 side = 2 * StringWidth_cfStr(string.get(), context);
    const Rect square{at.v, at.h, static_cast<SInt16>(at.v + side), static_cast<SInt16>(at.h + side)};
    Rect box = square;
    TXNTextBoxOptionsData options = boxOptions(kTXNDontWrapTextMask | kTXNRotateTextMask, context);
    options.rotation = angle;
    std::ignore = TXNDrawCFStringTextBox(string.get(), &box, &options);
    return square;
}

Rect Draw_Text_Rotated(ConstStr255Param text, double angle, Point at)
{
    return Draw_Text_Rotated(text, angle, at, nullptr);
}

void DrawString_Stretched(ConstStr255Param text, double factor)
{
    const CFRef<CFStringRef> string = converted(text);
    if (!string || !core::isMainThread())
        return;
    const Point at = pen();
    const SInt32 width = StringWidth_cfStr(string.get());
    const double frame = kStretchFrameEdge - at.h;
    Rect box{static_cast<SInt16>(at.v - fontInfo().ascent), at.h, at.v, kStretchFrameEdge};
    TXNTextBoxOptionsData options = boxOptions(kTXNDontWrapTextMask, nullptr);
    options.stretch = frame > 0 ? (kStretchFrameEdge * factor - at.h) / frame : 1;
    std::ignore = TXNDrawCFStringTextBox(string.get(), &box, &options);
    MoveTo(static_cast<SInt16>(at.h + width * factor), at.v);
}

void Space(SInt32 n)
{
    for (SInt32 i = 0; i < n; ++i)
        DrawChar(' ');
}

namespace {

bool isSeparator(unsigned char c)
{
    return c == 11 || c == 13 || c == 32;
}

}  // namespace

void Draw_Text_in_Box(const Rect& box, ConstStr255Param text, Point& out)
{
    out = {0, 0};
    if (!text)
        return;
    ByteText shown = byteText({reinterpret_cast<const char*>(text + 1), text[0]});
    const SInt32 length = shown[0];
    for (SInt32 i = 1; i <= length && shown[i] == ' '; ++i)
        shown[i] = kMacRomanNoBreakSpace;
    const FontInfo info = fontInfo();
    const SInt16 lineHeight = static_cast<SInt16>(info.ascent + info.descent);
    SInt32 i = 1;
    while (true) {
        while (i <= length && isSeparator(shown[i]))
            ++i;
        if (i > length)
            return;
        const SInt32 wordStart = i;
        while (i <= length && !isSeparator(shown[i]))
            ++i;
        const SInt32 runStart = i;
        while (i <= length && isSeparator(shown[i]))
            ++i;
        if (pen().h + classicWidth(shown.data(), wordStart, runStart - wordStart) > box.right)
            MoveTo(box.left, static_cast<SInt16>(pen().v + lineHeight));
        DrawText(shown.data(), static_cast<SInt16>(wordStart), static_cast<SInt16>(runStart - wordStart));
        const Point afterWord = pen();
        SInt32 returns = 0;
        for (SInt32 s = runStart; s < i; ++s) {
            if (shown[s] == 13)
                ++returns;
            else
                DrawChar(static_cast<char>(shown[s]));
        }
        if (returns > 0)
            MoveTo(box.left, static_cast<SInt16>(afterWord.v + returns * lineHeight));
        out.v = std::max(out.v, afterWord.v);
        out.h = std::max(out.h, afterWord.h);
    }
}

SInt32 StringWidth_cfStr(CFStringRef text, CGContextRef context)
{
    if (!text || !core::isMainThread())
        return 0;
    const CFIndex length = CFStringGetLength(text);
    if (length == 0 || length > kLongestMeasuredText)
        return 0;
    if (!endsInPointOrSpace(text))
        return boxWidth(text, context);
    const CFRef<CFMutableStringRef> withX = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, text));
    CFStringAppend(withX.get(), CFSTR("x"));
    return boxWidth(withX.get(), context) - boxWidth(CFSTR("x"), context);
}

SInt32 StringWidth_cfStr(CFStringRef text)
{
    return StringWidth_cfStr(text, nullptr);
}

SInt32 StringWidth_Mut_cfStr(CFMutableStringRef text)
{
    if (!text)
        return 0;
    const CFRef<CFStringRef> copy = CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, text));
    return StringWidth_cfStr(copy.get());
}

SInt32 StringWidth_pStr(ConstStr255Param text, CGContextRef context)
{
    if (!text || text[0] == 0)
        return 0;
    return StringWidth_cfStr(converted(text).get(), context);
}

SInt32 StringWidth_pStr(ConstStr255Param text)
{
    return StringWidth_pStr(text, nullptr);
}

SInt32 StringWidth_Anti_Aliased(ConstStr255Param text, CGContextRef context)
{
    return StringWidth_pStr(text, context);
}

SInt32 StringWidth_Anti_Aliased(ConstStr255Param text)
{
    return StringWidth_pStr(text, nullptr);
}

SInt32 StringWidth_Anti_Aliased(long n)
{
    return StringWidth_pStr(decimalText(n).data());
}

SInt32 StringWidth(long n)
{
    return StringWidth(decimalText(n).data());
}

SInt32 Font_Height()
{
    const FontInfo info = fontInfo();
    return info.ascent + info.descent;
}

SInt32 Does_font_exist(SInt16 font)
{
    return RealFont(font, 12) ? 1 : 0;
}

Rect Get_Surrounding_Text_Rect(SInt16 x, SInt16 y, ConstStr255Param text)
{
    const FontInfo info = fontInfo();
    return {static_cast<SInt16>(y - info.ascent), x, static_cast<SInt16>(y + info.descent),
            static_cast<SInt16>(x + (text ? StringWidth(text) : 0))};
}

Rect Get_Surrounding_Text_Rect(SInt16 x, SInt16 y, CFStringRef text)
{
    const FontInfo info = fontInfo();
    return {static_cast<SInt16>(y - info.ascent), x, static_cast<SInt16>(y + info.descent),
            static_cast<SInt16>(x + StringWidth_cfStr(text))};
}

OSStatus CFString__Get_Text_Rect(CFStringRef text, const Rect& in, Rect& out)
{
    out = {0, 0, 0, 0};
    if (!text)
        return -1;
    if (CFStringGetLength(text) == 0)
        return 0;
    Rect box{in.top, in.left, 30000, in.right};
    const TXNTextBoxOptionsData options = boxOptions(kTXNDontDrawTextMask, nullptr);
    const OSStatus status = TXNDrawCFStringTextBox(text, &box, &options);
    out = box;
    return status;
}

void Limit_Text_Length_To(std::string& text, double maxWidth, const std::function<double(std::string_view)>& widthOf)
{
    if (widthOf(text) <= maxWidth)
        return;
    while (text.size() > 2 && widthOf(text + "...") > maxWidth)
        text.pop_back();
    for (int dot = 0; dot < 3 && widthOf(text) < maxWidth; ++dot)
        text += '.';
}

namespace {

double classicWidthOf(std::string_view text)
{
    return TextWidth(text.data(), 0, static_cast<SInt16>(std::min<std::size_t>(text.size(), INT16_MAX)));
}

}  // namespace

void Limit_pString_Length_To(StringPtr text, SInt32 maxWidth)
{
    if (!text)
        return;
    std::string shortened(reinterpret_cast<const char*>(text + 1), text[0]);
    Limit_Text_Length_To(shortened, maxWidth, classicWidthOf);
    const ByteText result = byteText(shortened);
    std::memcpy(text, result.data(), result[0] + 1u);
}

SInt32 Limit_Width_of_cHandString_To(Handle text, SInt32 maxWidth)
{
    if (!text || !*text)
        return 0;
    std::string shortened(*text, strnlen(*text, static_cast<std::size_t>(GetHandleSize(text))));
    if (classicWidthOf(shortened) <= maxWidth)
        return 0;
    while (shortened.size() > 2 && classicWidthOf(shortened + "...") > maxWidth)
        shortened.pop_back();
    if (classicWidthOf(shortened + "...") <= maxWidth)
        for (int dot = 0; dot < 3 && classicWidthOf(shortened) < maxWidth; ++dot)
            shortened += '.';
    SetHandleSize(text, static_cast<Size>(shortened.size() + 1));
    std::memcpy(*text, shortened.c_str(), shortened.size() + 1);
    return 0;
}
