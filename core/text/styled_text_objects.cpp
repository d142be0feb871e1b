#include "core/text/styled_text_objects.h"

#include "core/text/bytestrings.h"
#include "core/console.h"
#include "core/error_log.h"
#include "core/text/string_conversions.h"
#include "core/rectangles.h"
#include "platform/appkit/image.h"
#include "platform/cf/data.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kSeparatorWidth = 2000;
constexpr std::size_t kSeparatorHeight = 5;
constexpr UInt8 kSeparatorGrey = 57000 >> 8;

long unitCount(TXNObject object)
{
    return static_cast<long>(TXNText(object).size());
}

std::u16string unitsOfPascal(ConstStr255Param text)
{
    const auto string = CFRef<CFStringRef>::adopt(text ? CFStringCreateWithPascalString(nullptr, text, TRANSLATE_v2__Get_ENCODING()) : nullptr);
    return string ? string->characters() : std::u16string();
}

CFStringRef newString(const std::u16string& units)
{
    return CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(units.data()), static_cast<CFIndex>(units.size()));
}

// The range limited as the setters limit it: the end to the text, the start to the end.
std::pair<long, long> limitedRange(TXNObject object, long start, long end)
{
    end = std::clamp(end, 0L, unitCount(object));
    return {std::clamp(start, 0L, end), end};
}

// 0 for a text to write, else -1 (null object), -2 (null string) or -3 (empty string).
SInt32 writableText(TXNObject object, CFStringRef text)
{
    if (!object)
        return -1;
    if (!text)
        return -2;
    return CFStringGetLength(text) == 0 ? -3 : 0;
}

UInt8 styleBits(bool bold, bool italic, bool underline)
{
    return static_cast<UInt8>((bold ? kTXNStyleBold : 0) | (italic ? kTXNStyleItalic : 0) | (underline ? kTXNStyleUnderline : 0));
}

// The light grey bar that ends a report.
CFRef<CGImageRef> separatorImage()
{
    std::vector<UInt8> pixels(kSeparatorWidth * kSeparatorHeight * 4, kSeparatorGrey);
    for (std::size_t pixel = 3; pixel < pixels.size(); pixel += 4)
        pixels[pixel] = 0xFF;
    const auto bytes = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, pixels.data(), static_cast<CFIndex>(pixels.size())));
    return CFRef<CGImageRef>::adopt(platform::newImageWithPremultipliedRGBA(kSeparatorWidth, kSeparatorHeight, bytes.get()));
}

}  // namespace

TXNObject TXN_Create_Simple_Single_Line_Object(WindowRef, CGRect rect, SInt32 inset)
{
    TXNObject object = nullptr;
    if (TXNCreateObject_(kTXNSingleLineOnlyMask, &object) != noErr || !object)
        return nullptr;
    InsetHIRect(rect, 2.0 * inset, inset);
    Rect view{};
    Copy_HIRect_to_Rect(view, rect);
    TXNSetViewRect(object, view);
    TXNFocus_(object, false);
    TXNSetBackground(object, RGBColor{0xFFFF, 0xFFFF, 0xFFFF});
    return object;
}

SInt32 TXN_Copy_Objects(TXNObject source, TXNObject destination, long start, long end)
{
    if (!source || !destination)
        return 0;
    const long length = TXNDataSize(source) / 2;
    if (start < 0 || end < 0)
        start = 0;
    if (end == 0 || end >= length)
        end = length;
    TXNAppendStyledRange(destination, source, start, end);
    return 0;
}

SInt32 TXN_Copy_Objects(TXNObject source, TXNObject destination)
{
    return TXN_Copy_Objects(source, destination, 0, 0);
}

SInt32 TXN_ALLOWED_Data_Type(OSType type)
{
    constexpr OSType kAllowed[] = {0x50494354, 0x54455854, 0x6D6F6F76, 0x736E6420, 0x75747874};   // PICT TEXT moov snd utxt
    return std::find(std::begin(kAllowed), std::end(kAllowed), type) != std::end(kAllowed) ? 1 : 0;
}

SInt32 Copy_CFStringRef_to_TXNObject(CFStringRef text, TXNObject object)
{
    const SInt32 status = writableText(object, text);
    if (status == 0)
        TXNSetText(object, text);
    return status;
}

SInt32 TXN_Set_Object_to_pStr(TXNObject object, ConstStr255Param text)
{
    if (!object)
        return -1;
    TXNSetTextUTF16(object, unitsOfPascal(text));
    return 0;
}

SInt32 TXN_Set_Object_Selection_to_pStr(TXNObject object, ConstStr255Param text)
{
    if (!object)
        return -1;
    long start = 0, end = 0;
    TXNGetSelection(object, &start, &end);
    TXNReplaceRange(object, start, end, unitsOfPascal(text));
    return 0;
}

SInt32 Get_pStr_from_TXNObject(TXNObject object, StringPtr out)
{
    out[0] = 0;
    if (!object)
        return -1;
    if (TXNIsEmpty(object))
        return 0;
    const auto text = CFRef<CFStringRef>::adopt(TXNCopyText(object));
    if (!text || Copy_CFString_to_pStr_multiByte(text.get(), out) != 0) {
        out[0] = 0;
        return -1;
    }
    return 0;
}

SInt32 TXNFocus_(TXNObject object, bool focused)
{
    if (object && Is_TXNObject_Focused(object) != focused)
        TXNSetFocus(object, focused);
    return 0;
}

SInt32 Is_TXNObject_Focused(TXNObject object)
{
    return TXNHasFocus(object) ? 1 : 0;
}

SInt32 TXNAttachObjectToWindowRef_(TXNObject object, WindowRef window)
{
    if (!object)
        return -1;
    if (TXNGetWindow(object) == window)
        return 0;
    if (Is_TXNObject_Focused(object))
        return -2;
    TXNSetWindow(object, window);
    return 0;
}

SInt32 TXNAttachObjectTo__CGContextRef(TXNObject object, CGContextRef context)
{
    if (!context)
        return -1;
    if (!object)
        return -2;
    if (Is_TXNObject_Focused(object)) {
        Show_cStr("TXNAttachObjectTo__CGContextRef: focus taken from the object", 1);
        TXNFocus_(object, false);
    }
    TXNSetDrawingContext(object, context);
    return 0;
}

SInt32 TXN_Spelling_turn_on_off(TXNObject object, bool on)
{
    if (!object)
        return 0;
    constexpr TXNCommandEventSupportOptions kSpelling =
        kTXNSupportSpellCheckCommandProcessing | kTXNSupportSpellCheckCommandUpdating |
        kTXNSupportFontCommandProcessing | kTXNSupportFontCommandUpdating;
    TXNCommandEventSupportOptions options = 0;
    OSStatus status = TXNGetCommandEventSupport(object, &options);
    if (status == noErr)
        status = TXNSetCommandEventSupport(object, on ? options | kSpelling : options & ~kSpelling);
    if (status != noErr)
        Show_cStr(("TXN_Spelling_turn_on_off: " + std::to_string(status)).c_str(), 1);
    return status;
}

SInt32 TXN_Delete_Zero_Length_Lines(TXNObject object)
{
    if (!object)
        return 0;
    // Judged on a copy and deleted from the end, so that positions still to visit keep their place.
    const std::u16string text = TXNText(object);
    const long length = static_cast<long>(text.size());
    if (length < 2)
        return 0;
    const auto is_break = [&text](long at) { return text[static_cast<std::size_t>(at)] == u'\r' || text[static_cast<std::size_t>(at)] == u'\n'; };
    if (is_break(length - 1))
        TXN_Delete_Char(object, length - 1);
    for (long at = length - 2; at >= 0; --at)
        if (is_break(at) && (is_break(at + 1) || at == 0))
            TXN_Delete_Char(object, at);
    return 0;
}

SInt32 TXN_Count_Words(TXNObject object)
{
    return object ? TXN_Count_Words(TXNText(object)) : 0;
}

SInt32 TXN_Count_Words(std::u16string_view text)
{
    SInt32 words = 0;
    bool in_word = false;
    for (const char16_t c : text) {
        const bool separator = c == u' ' || c < 14;
        words += !separator && !in_word;
        in_word = !separator;
    }
    return words;
}

CFStringRef Get_CFString_from_TXNObject(TXNObject object)
{
    return object ? TXNCopyText(object) : nullptr;
}

CFStringRef Copy_TXNObject_to_CFStringRef(TXNObject object)
{
    return object ? Get_CFString_from_TXNObject_v2(object, 0, 0, nullptr) : nullptr;
}

CFMutableStringRef Get_CFString_from_TXNObject_v2(TXNObject object, long start, long end, OSStatus* error)
{
    if (error)
        *error = noErr;
    if (!object)
        return nullptr;
    const std::u16string& units = TXNText(object);
    const long length = static_cast<long>(units.size());
    if (start >= end)
        end = length;
    start = std::clamp(start, 0L, length);
    end = std::clamp(end, start, length);
    std::u16string piece = units.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
    std::replace(piece.begin(), piece.end(), kTXNPictureCharacter, u' ');
    const auto text = CFRef<CFStringRef>::adopt(newString(piece));
    return CFStringCreateMutableCopy(nullptr, 0, text.get());
}

CFStringRef Get_CFString_from_TXNObject(TXNObject object, long start, long end, OSStatus* error)
{
    Bug(CFSTR("use Get_CFString_from_TXNObject_v2 instead"));
    return Get_CFString_from_TXNObject_v2(object, start, end, error);
}

CFStringRef TXN_Copy_selected_text_as_CFString(TXNObject object)
{
    long start = 0, end = 0;
    TXN_Get_selection_Range(object, &start, &end);
    if (!object || end == 0 || start == end)
        return nullptr;
    return newString(TXNText(object).substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
}

SInt32 TXN_Get_selection_Range(TXNObject object, long* start, long* end)
{
    TXNGetSelection(object, start, end);
    return 0;
}

UniChar TXN_Get_Char(TXNObject object, long position)
{
    if (!object || position < 0 || position >= unitCount(object))
        return 0;
    return TXNText(object)[static_cast<std::size_t>(position)];
}

double Get_double_from_TXNObject(TXNObject object)
{
    if (!object || TXNIsEmpty(object))
        return 0;
    const auto text = CFRef<CFStringRef>::adopt(TXNCopyText(object));
    return std::strtod(CFStringToUTF8(text.get()).c_str(), nullptr);
}

SInt32 TXN_Delete_Char(TXNObject object, long position)
{
    if (!object || position < 0 || position >= unitCount(object))
        return 0;
    TXNReplaceRange(object, position, position + 1, u"");
    return 0;
}

SInt32 TXN_Clear_Object_Safely(TXNObject object)
{
    if (object && !TXNIsEmpty(object))
        TXNSetTextUTF16(object, u"");
    return 0;
}

SInt32 TXN_Set_Text_Style(TXNObject object, UInt8 style)
{
    if (!object)
        return -1;
    TXNSetTypingFace(object, style & kTXNStyleBold, style & kTXNStyleItalic, style & kTXNStyleUnderline);
    return 0;
}

SInt32 TXN_Set_Text_Style(TXNObject object, UInt8 style, long start, long end)
{
    if (!object)
        return -1;
    const auto [from, to] = limitedRange(object, start, end);
    TXNRangeStyle range;
    range.start = from;
    range.end = to;
    range.bold = style & kTXNStyleBold;
    range.italic = style & kTXNStyleItalic;
    range.underline = style & kTXNStyleUnderline;
    TXNAddRangeStyle(object, range);
    return 0;
}

SInt32 TXN_Contains_style(TXNObject object, UInt8 style)
{
    if (!object)
        return 0;
    if (TXNGetFace(object) & style & (kTXNStyleBold | kTXNStyleItalic))
        return 1;
    for (const TXNRangeStyle& range : TXNRangeStyles(object))
        if (styleBits(range.bold, range.italic, range.underline) & style)
            return 1;
    return 0;
}

UInt8 TXN_Get_First_Style_in_Range(TXNObject object, long start, long end)
{
    if (!object)
        return 0;
    const auto [from, to] = limitedRange(object, start, end);
    if (from >= to)
        return 0;
    UInt8 bits = TXNGetFace(object) & (kTXNStyleBold | kTXNStyleItalic);
    for (const TXNRangeStyle& range : TXNRangeStyles(object))
        if (range.start <= from && from < range.end)
            bits |= styleBits(range.bold, range.italic, range.underline);
    return bits;
}

SInt32 TXN_Set_Text_Font(TXNObject object, SInt16 font, long start, long end)
{
    if (!object)
        return -1;
    const long length = unitCount(object);
    const auto [from, to] = limitedRange(object, start < 0 ? length : start, end < 0 ? length : end);
    if (from == 0 && to == length) {
        TXNSetFontFamily(object, font);
        return 0;
    }
    if (from == to) {
        TXNSetTypingFontFamily(object, font);
        return 0;
    }
    TXNRangeStyle range;
    range.start = from;
    range.end = to;
    range.fontFamily = font;
    TXNAddRangeStyle(object, range);
    return 0;
}

SInt32 TXN_Set_Text_Colour(TXNObject object, const RGBColor& colour)
{
    if (!object)
        return -1;
    TXNSetTypingColour(object, colour);
    return 0;
}

SInt32 TXN_Set_Text_Colour_for_all(TXNObject object, const RGBColor& colour)
{
    return TXN_Set_Text_Colour(object, colour, 0, object ? unitCount(object) : 0);
}

SInt32 TXN_Set_Text_Colour(TXNObject object, const RGBColor& colour, long start, long end)
{
    if (!object)
        return -1;
    const auto [from, to] = limitedRange(object, start, end);
    TXNRangeStyle range;
    range.start = from;
    range.end = to;
    range.coloured = true;
    range.colour = colour;
    TXNAddRangeStyle(object, range);
    return 0;
}

SInt32 TXN_Set_Text_Size(TXNObject object, double points)
{
    if (!object)
        return -1;
    TXNSetFontSize(object, points);
    return 0;
}

SInt32 TXN_Get_length_of_last_line(TXNObject object)
{
    if (!object || TXNIsEmpty(object))
        return 0;
    const Rect view = TXNGetViewRect(object);
    return static_cast<SInt32>(TXNLastLineWidth(object, std::max(1, view.right - view.left)));
}

SInt32 TXN_Print(TXNObject object, CFStringRef text)
{
    const SInt32 status = writableText(object, text);
    if (status == 0)
        TXNAppendText(object, text->characters());
    return status;
}

SInt32 TXN_Print(TXNObject object, ConstStr255Param text)
{
    if (!object)
        return -1;
    TXNAppendText(object, unitsOfPascal(text));
    return 0;
}

SInt32 TXN_Print(TXNObject object, SInt32 number)
{
    if (!object)
        return -1;
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::to_string(number)));
    return TXN_Print(object, text.get());
}

SInt32 TXN_Print_Picture(TXNObject object, PicHandle picture, SInt32)
{
    if (!object)
        return -1;
    if (picture && picture->image) {
        long start = 0, end = 0;
        TXNGetSelection(object, &start, &end);
        TXNReplaceRangeWithPicture(object, start, end, picture->image.get());
    } else
        Bug(CFSTR("TXN_Print_Picture: no picture to insert"));
    return 0;
}

SInt32 TXN_Print_Separator(TXNObject object)
{
    if (!object)
        return -1;
    const CFRef<CGImageRef> bar = separatorImage();
    if (!bar)
        return -1;
    TXNAppendPicture(object, bar.get());
    return 0;
}

void TXN_FinishUp_OUTPUT(TXNObject object)
{
    if (!object)
        return;
    TXN_Print(object, CFSTR("\r "));
    TXN_Print_Separator(object);
}
