#include "codewindow/legacy/code_input_button_drawing.h"

#include "core/pictures.h"
#include "core/text/string_conversions.h"
#include "platform/appkit/geometry.h"
#include "ui/image_utilities.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr CGFloat kWidestText = 32000;
constexpr CGFloat kTextWidthAllowance = 0.3;   // of the font size, added to each measured width
constexpr SInt32 kHaloThreshold = 98303;       // light text gets a black halo, dark text a white one
constexpr UInt16 kFadedGrey = 40000;           // the name and frame of a faded button

CGFloat unit(UInt16 component)
{
    return component / 65535.0;
}

void setFill(CGContextRef context, const RGBColor& colour, CGFloat shade = 1, CGFloat alpha = 1)
{
    CGContextSetRGBFillColor(context, unit(colour.red) * shade, unit(colour.green) * shade, unit(colour.blue) * shade,
                             alpha);
}

// The press pattern: a light veil and concentric circles that shrink by 4 pixels of radius.
void drawPressPattern(CGContextRef context, CGRect r)
{
    CGContextSetRGBFillColor(context, 1, 1, 1, 0.3);
    CGContextFillRect(context, r);
    CGContextSetRGBStrokeColor(context, 0, 0, 0, 0.6);
    CGContextSetLineWidth(context, 2);
    const CGPoint centre{r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
    for (CGFloat radius = std::max(r.size.width, r.size.height) / 1.5; radius > 0; radius -= 4) {
        CGContextBeginPath(context);
        CGContextAddEllipseInRect(context, CGRectMake(centre.x - radius, centre.y - radius, 2 * radius, 2 * radius));
        CGContextStrokePath(context);
    }
}

// The lower part of a down lag button, as high as the lag that remains, in green.
void drawLagMarker(CGContextRef context, CGRect r, double fraction)
{
    const CGFloat y = std::floor(r.size.height * (1 - fraction));
    CGContextSetRGBFillColor(context, 0, 1, 0, 1);
    CGContextFillRect(context, CGRectMake(r.origin.x, r.origin.y, r.size.width, y));
    CGContextSetRGBFillColor(context, 0, 0, 0, 1);
    CGContextFillRect(context, CGRectMake(r.origin.x, r.origin.y + y, r.size.width, 1));
}

void strokeOutline(CGContextRef context, CGRect r, CGFloat width)
{
    CGContextSetLineWidth(context, width);
    CGContextStrokeRect(context, r);
}

void addDiamond(CGContextRef context, const CodeButtonTypeMark& mark)
{
    const CGFloat cx = mark.centre.x, cy = mark.centre.y;
    CGContextBeginPath(context);
    CGContextMoveToPoint(context, cx, cy + mark.halfHeight);
    CGContextAddLineToPoint(context, cx + mark.halfWidth, cy);
    CGContextAddLineToPoint(context, cx, cy - mark.halfHeight);
    CGContextAddLineToPoint(context, cx - mark.halfWidth, cy);
    CGContextClosePath(context);
}

void drawTypeMark(CGContextRef context, const Click_Object_class__& button, CGRect rect, bool always = false)
{
    if (!button.c_show_type_identifier && !always)
        return;
    const CodeButtonTypeMark mark = CODE_INPUT__Type_Mark_Place(button, rect);
    const CGFloat cx = mark.centre.x, cy = mark.centre.y, u = mark.halfWidth, v = mark.halfHeight;
    if (button.isCode()) {
        addDiamond(context, mark);
        CGContextSetRGBFillColor(context, button.c_lag_time_ON ? 0 : 0.99, button.c_lag_time_ON ? 0.99 : 0, 0, 1);
        CGContextFillPath(context);
        addDiamond(context, mark);
        CGContextSetRGBStrokeColor(context, 0, 0, 0, 1);
        CGContextSetLineWidth(context, 1);
        CGContextStrokePath(context);
        return;
    }
    CGFloat red = 0, green = 0, blue = 0.99;
    if (button.c_object_type == kGroupLabelButtonType)
        red = 0, green = 1, blue = 1;
    else if (button.c_object_type == kInactiveButtonType)
        red = 1, green = 1, blue = 0;
    else if (button.c_object_type != kLabelButtonType)
        return;
    const CGRect box = CGRectMake(cx - u + 2, cy - v + 2, 2 * u - 4, 2 * v - 4);
    CGContextSetRGBFillColor(context, red, green, blue, 1);
    CGContextFillRect(context, box);
    CGContextSetRGBStrokeColor(context, 0, 0, 0, 1);
    strokeOutline(context, box, 1);
}

// A line in its colour, or in the faded grey; a down button's text gets a halo first, chosen by
// the line's own colour.
void drawTextLine(CGContextRef context, const CodeButtonTextLine& line, const CGTextStyle& style, CGRect box, bool down,
                  bool grey)
{
    const RGBColor& colour = *line.colour;
    if (down) {
        const bool light = SInt32(colour.red) + colour.green + colour.blue >= kHaloThreshold;
        CGContextSetRGBFillColor(context, light ? 0 : 1, light ? 0 : 1, light ? 0 : 1, 1);
        for (const CGPoint shift : {CGPoint{1, 0}, CGPoint{-1, 0}, CGPoint{0, -1}, CGPoint{0, 1}})
            CGContextShowTextInRect(context, line.text.get(), style,
                                    CGRectMake(box.origin.x + shift.x, box.origin.y + shift.y, box.size.width, box.size.height));
    }
    setFill(context, grey ? RGBColor{kFadedGrey, kFadedGrey, kFadedGrey} : colour);
    CGContextShowTextInRect(context, line.text.get(), style, box);
}

// The text block's lines measured, and the box they are drawn in: centred in the button, moved by
// the name offsets.
struct TextBlock {
    std::vector<CodeButtonTextLine> lines;
    std::vector<CGFloat> heights;
    CGRect box = CGRectZero;
};

TextBlock layOutText(const Click_Object_class__& button, CGRect r)
{
    TextBlock block{CODE_INPUT__Button_Text_Lines(button), {}, CGRectZero};
    CGFloat width = 0, height = 0;
    for (const CodeButtonTextLine& line : block.lines) {
        const CGTextMetrics m = CGTextMeasure(line.text.get(), CGTextStyle{.fontSize = line.size});
        width = std::max(width, m.width + kTextWidthAllowance * line.size);
        block.heights.push_back(m.height);
        height += m.height;
    }
    if (button.c_wrap_text)
        width = std::min(width, std::max<CGFloat>(r.size.width - 10, 1));
    const CGFloat xOffset = button.c_wrap_text ? 0 : button.c_name_X_offset;
    const CGFloat left = r.origin.x + (r.size.width - width - 2) / 2 + xOffset;
    const CGFloat top = r.origin.y + (r.size.height + height) / 2 - button.c_name_Y_offset;
    block.box = CGRectMake(left, top - height, width + 2, height);
    return block;
}

void drawText(CGContextRef context, const Click_Object_class__& button, CGRect r)
{
    const TextBlock block = layOutText(button, r);
    // The name, when shown, is the first line; it turns grey on a faded button.
    const bool greyName = CODE_INPUT__Button_Is_Faded(button) && button.c_name_visible && button.primaryName() &&
                          CFStringGetLength(button.primaryName()) > 0;
    CGFloat top = block.box.origin.y + block.box.size.height;
    for (std::size_t i = 0; i < block.lines.size(); ++i) {
        const CGRect box = CGRectMake(block.box.origin.x, top - block.heights[i], block.box.size.width, block.heights[i]);
        drawTextLine(context, block.lines[i], CGTextStyle{.fontSize = block.lines[i].size}, box,
                     button.c_selection_State == 1, greyName && i == 0);
        top -= block.heights[i];
    }
}

// Over the button: its selection outline in edit mode, the tint or fade of a held ribbon button,
// and the lock of a refused move or delete.
void drawEditMarks(CGContextRef context, const Click_Object_class__& button, CGRect r)
{
    if (button.c_temp_hilite == 2) {
        CGContextSetRGBFillColor(context, 0.2, 0.4, 1, 0.25);
        CGContextFillRect(context, r);
    }
    if (button.c_focus_hilite) {   // the button the editor edits
        CGContextSetRGBStrokeColor(context, 0.1, 0.45, 0.95, 1);
        strokeOutline(context, CGRectInset(r, -3, -3), 2);
    }
    if (button.c_show_lock_pict) {
        const CGRect lock = CGRectMake(r.origin.x + r.size.width / 2 - 6, r.origin.y + r.size.height / 2 - 5, 12, 9);
        CGContextSetRGBFillColor(context, 0.85, 0.65, 0.1, 1);
        CGContextFillRect(context, lock);
        CGContextSetRGBStrokeColor(context, 0, 0, 0, 1);
        strokeOutline(context, lock, 1);
        strokeOutline(context, CGRectMake(lock.origin.x + 3, lock.origin.y + 9, 6, 5), 1.5);
    }
}

}  // namespace

CGRect CODE_INPUT__Erase_Rect(const Click_Object_class__& button, CGRect rect)
{
    const CGFloat margin = button.c_surround_margin;
    const CGRect outlined = CGRectInset(rect, -margin, -margin);
    const CGRect text = layOutText(button, rect).box;
    return text.size.width > 0 && text.size.height > 0 ? CGRectUnion(outlined, text) : outlined;
}

CFRef<CFStringRef> Get_Key_Strokes_STRING_for_Click_Object(const Click_Object_class__& button)
{
    if (button.c_key_code < 0 || button.c_key_code > 0xFFFF)
        return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(""));
    NSMutableString* text = KEY__Get_international_Key_from_KEYCODE(static_cast<UInt16>(button.c_key_code),
                                                                    button.c_key_shift, button.c_key_control,
                                                                    button.c_key_option, button.c_key_command);
    return text ? CFRef<CFStringRef>::retain(text) : CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(""));
}

std::vector<CodeButtonTextLine> CODE_INPUT__Button_Text_Lines(const Click_Object_class__& button)
{
    std::vector<CodeButtonTextLine> lines;
    const CGFloat size = button.c_font_size > 0 ? button.c_font_size : 10;
    if (button.c_name_visible && button.primaryName() && CFStringGetLength(button.primaryName()) > 0)
        lines.push_back({CFRef<CFStringRef>::retain(button.primaryName()), size, &button.c_name_colour});
    if (button.c_key_code >= 0 && button.c_show_keys && button.c_object_type != kInactiveButtonType) {
        CFRef<CFStringRef> keys = Get_Key_Strokes_STRING_for_Click_Object(button);
        if (CFStringGetLength(keys.get()) > 0)
            lines.push_back({std::move(keys), size, &button.c_keys_colour});
    }
    if (button.c_display_output_ON) {
        CFStringRef output = button.c_display_output_cfMut.get();
        lines.push_back({output && CFStringGetLength(output) > 0 ? CFRef<CFStringRef>::retain(output)
                                                                 : CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("?")),
                         button.c_display_output_font_size > 0 ? CGFloat(button.c_display_output_font_size) : size,
                         &button.c_name_colour});
    }
    return lines;
}

CodeButtonTypeMark CODE_INPUT__Type_Mark_Place(const Click_Object_class__& button, CGRect rect)
{
    const SInt32 size = button.isLabel() ? 7 : 8;
    const CGFloat u = std::min<SInt32>(size, SInt32(rect.size.width) / 2);
    const CGFloat v = std::min<SInt32>(size, SInt32(rect.size.height) / 2);
    const CGFloat top = rect.origin.y + rect.size.height;
    if (!button.c_old_button_flags)
        return {{rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2}, u, v};
    if (button.isCode())
        return {{rect.origin.x + u, top - v}, u, v};
    return {{rect.origin.x + rect.size.width - u, top - v}, u, v};
}

CGImageRef CODE_INPUT__Keyed_Picture_Image(const Click_Object_class__& button)
{
    if (button.c_pic_CGImage || button.c_pic_H.empty())
        return button.c_pic_CGImage.get();
    const std::unique_ptr<Picture, void (*)(PicHandle)> picture(NewPictureFromBytes(button.c_pic_H), KillPicture);
    if (!picture)
        return nullptr;
    const auto image = CFRef<NSImage*>::adopt(q_IMAGE_NSImage_from_pict(picture.get()));
    const auto bitmap = CFRef<NSBitmapImageRep*>::adopt(image ? q_IMAGE_bitmap_image_rep_from_image(image.get()) : nullptr);
    if (!bitmap)
        return nullptr;
    static constexpr UInt8 kWhite[3] = {255, 255, 255};
    button.c_pic_CGImage = CFRef<CGImageRef>::adopt(q_IMAGE_chroma_key_exact(bitmap->CGImage(), kWhite));
    return button.c_pic_CGImage.get();
}

SInt32 BUTTON__Draw_as_CGImage(CGContextRef context, const Click_Object_class__& button, CGRect r)
{
    if (CGImageRef image = CODE_INPUT__Keyed_Picture_Image(button)) {
        const CGFloat width = static_cast<CGFloat>(CGImageGetWidth(image));
        const CGFloat height = static_cast<CGFloat>(CGImageGetHeight(image));
        CGContextDrawImage(context, CGRectMake(r.origin.x, r.origin.y + r.size.height - height, width, height), image);
    }
    return 0;
}

void Draw_Code_Object(CGContextRef context, const Click_Object_class__& button, CGRect r)
{
    if (!button.c_visible || r.size.width <= 0)
        return;
    CGContextSaveGState(context);
    CGContextClipToRect(context, CGRectMake(r.origin.x - 3, r.origin.y - 3, r.size.width + 6, r.size.height + 6));
    setFill(context, button.c_overlay_colour);
    CGContextFillRect(context, r);
    BUTTON__Draw_as_CGImage(context, button, r);
    const bool faded = CODE_INPUT__Button_Is_Faded(button);
    if (faded) {
        CGContextSetRGBFillColor(context, 1, 1, 1, 1);
        CGContextFillRect(context, r);
    }
    const bool down = button.c_selection_State == 1;
    if (down && button.c_object_type == kInactiveButtonType) {
        CGContextSetRGBFillColor(context, 0, 0, 0, button.c_locked ? 0.1 : 0.6);
        CGContextFillRect(context, r);
    } else if (down) {
        CGContextSaveGState(context);
        CGContextClipToRect(context, r);
        drawPressPattern(context, r);
        CGContextRestoreGState(context);
    }
    if (down && button.c_lag_remaining_fraction > 0)
        drawLagMarker(context, r, button.c_lag_remaining_fraction);
    if (button.c_after_the_fact) {
        CGContextSetRGBFillColor(context, 30000 / 65535.0, 0, 0, 0.25);
        CGContextFillRect(context, CGRectInset(r, -2, -2));
        CGContextSetRGBStrokeColor(context, 1, 0, 0, 1);
        strokeOutline(context, CGRectInset(r, -2, -2), 1);
    }
    if (button.c_framed) {
        const CGFloat frame = faded ? unit(kFadedGrey) : 0;
        CGContextSetRGBStrokeColor(context, frame, frame, frame, 1);
        strokeOutline(context, CGRectInset(r, 0.5, 0.5), 1);
    }
    drawTypeMark(context, button, button.isCode() ? CGRectOffset(r, 0, -1) : r);
    CGContextRestoreGState(context);
    drawText(context, button, r);
    drawEditMarks(context, button, r);
}

bool CODE_INPUT__Button_Is_Faded(const Click_Object_class__& button)
{
    if (button.c_temp_hilite == 1)
        return true;
    return button.c_show_key_state && (button.c_key_code < 0 || button.c_object_type == kInactiveButtonType);
}

void CODE_INPUT__Draw_Type_Mark(CGContextRef context, const Click_Object_class__& button, CGRect rect)
{
    drawTypeMark(context, button, rect, true);
}

// ---- Display flags ----

void Code_Input_class__::Set_Temp_display_Hilight_state_012_for_object_type(SInt32 type, SInt32 state)
{
    for (SInt32 i = 1; i <= Nu_Objects(); ++i)
        if (button(i)->c_object_type == type)
            button(i)->c_temp_hilite = state;
}

void Code_Input_class__::Set_Show_Key_State_for_All_Objects(SInt32 value)
{
    for (SInt32 i = 1; i <= Nu_Objects(); ++i)
        button(i)->c_show_key_state = value;
}

void Code_Input_class__::Clear_all_FOCUS_hilight_flags_from_objects()
{
    for (SInt32 i = 1; i <= Nu_Objects(); ++i)
        button(i)->c_focus_hilite = 0;
}

void Code_Input_class__::Clear_All_proportion_remaining_LAG_MARKERS()
{
    for (SInt32 i = 1; i <= Nu_Objects(); ++i)
        button(i)->c_lag_remaining_fraction = 0;
}

SInt32 Code_Input_class__::Set_Object_display_LOCK_pict(SInt32 number, SInt32 value)
{
    if (number < 1)
        return -1;
    if (number > Nu_Objects())
        return -2;
    button(number)->c_show_lock_pict = value;
    return 0;
}

SInt32 Code_Input_class__::Draw_SINGLE_Code_Object_(SInt32 number)
{
    Click_Object_class__* b = button(number);
    if (!b)
        return -1;
    b->c_needs_drawing = 1;
    Draw_All_Code_Objects_Flagged_for_Drawing();
    return 0;
}
