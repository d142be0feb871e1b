#include "codewindow/legacy/code_input_content_drawing.h"

#include "codewindow/legacy/code_input_button_drawing.h"
#include "codewindow/legacy/code_input_editing.h"
#include "model/timeline/rows.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr CGFloat kHistoryTextSize = 9;
constexpr CGFloat kInfoTextSize = 10;
constexpr SInt16 kCodeBoxExtra = 20;
constexpr CGFloat kTriangleSize = 7;

CGFloat colourShare(UInt16 component) { return component / 65535.0; }

bool drawable(const Click_Object_class__* b, bool inactiveToo)
{
    return b && b->c_visible && b->c_rect.right > b->c_rect.left && b->c_rect.bottom > b->c_rect.top &&
           (inactiveToo || b->c_object_type != kInactiveButtonType);
}

CGPoint centre(const Code_Input_class__& window, const Click_Object_class__& b, CGFloat height)
{
    const Rect r = CODE_INPUT__Window_Rect(window, b);
    return CGPointMake((r.left + r.right) / 2.0, height - (r.top + r.bottom) / 2.0);
}

void line(CGContextRef context, CGPoint a, CGPoint b)
{
    CGContextBeginPath(context);
    CGContextMoveToPoint(context, a.x, a.y);
    CGContextAddLineToPoint(context, b.x, b.y);
    CGContextStrokePath(context);
}

// A filled head whose base, 12 wide, is centred on the point and whose tip points at the target.
void arrowHead(CGContextRef context, CGPoint at, CGPoint target)
{
    const CGFloat dx = target.x - at.x, dy = target.y - at.y;
    const CGFloat length = std::hypot(dx, dy);
    if (length <= 0)
        return;
    const CGFloat ux = dx / length, uy = dy / length, reach = std::min<CGFloat>(16, length);
    CGContextBeginPath(context);
    CGContextMoveToPoint(context, at.x - uy * 6, at.y + ux * 6);
    CGContextAddLineToPoint(context, at.x + ux * reach, at.y + uy * reach);
    CGContextAddLineToPoint(context, at.x + uy * 6, at.y - ux * 6);
    CGContextClosePath(context);
    CGContextFillPath(context);
}

void drawTriangle(CGContextRef context, CGFloat x, CGFloat y, CGFloat d, bool up)
{
    // y is in view coordinates: "up" points towards larger y.
    const CGFloat base = up ? y - d / 2 : y + d / 2, tip = up ? y + d / 2 : y - d / 2;
    for (int pass = 0; pass < 2; ++pass) {
        CGContextBeginPath(context);
        CGContextMoveToPoint(context, x - d, base);
        CGContextAddLineToPoint(context, x + d, base);
        CGContextAddLineToPoint(context, x, tip);
        CGContextClosePath(context);
        if (pass == 0) {
            CGContextSetRGBFillColor(context, 1, 1, 1, 1);
            CGContextFillPath(context);
        } else {
            CGContextSetRGBStrokeColor(context, 0, 0, 0, 1);
            CGContextSetLineWidth(context, 1);
            CGContextStrokePath(context);
        }
    }
}

// Frames a panel in the grey, then clips to its white inside (the caller restores the state).
void beginPanel(CGContextRef context, CGRect frame, CGFloat red, CGFloat green, CGFloat blue)
{
    CGContextSaveGState(context);
    CGContextSetRGBStrokeColor(context, red, green, blue, 1);
    CGContextSetLineWidth(context, 1);
    CGContextStrokeRect(context, CGRectInset(frame, 0.5, 0.5));
    const CGRect inside = CGRectInset(frame, 1, 1);
    CGContextClipToRect(context, inside);
    CGContextSetRGBFillColor(context, 1, 1, 1, 1);
    CGContextFillRect(context, inside);
}

}  // namespace

bool CODE_INPUT__Text_Is_White_On(RGBColor c)
{
    return SInt32(c.red) + c.green + c.blue < g_MIN_TOTAL_COLOUR_FOR_BLACK_TEXT;
}

Rect Get_Button_History_Rect(const Code_Input_class__& window, SInt16 portWidth, SInt16 leadBoxRight)
{
    const SInt16 bottom = SInt16(window.c_ribbon_height - 3 - 1 - window.c_bottom_bar_height);
    return {SInt16(bottom - 20), SInt16(leadBoxRight + 15), bottom, SInt16(portWidth - 23)};
}

Rect Get_Current_Button_Info_Rect(const Code_Input_class__& window, SInt16 portWidth)
{
    return {SInt16(window.c_ribbon_height - window.c_bottom_bar_height), 20, SInt16(window.c_ribbon_height - 3),
            SInt16(portWidth - 23)};
}

std::vector<CodeInputHistoryBox> CODE_INPUT__History_Layout(const Code_Input_class__& window, const Rect& panel,
                                                             const std::function<SInt16(CFStringRef)>& nameWidth)
{
    std::vector<CodeInputHistoryBox> boxes;
    const SInt16 gap = nameWidth(CFSTR("00"));
    SInt32 x = panel.right;
    for (const Code_Input_Button_History_class& entry : window.c_history) {
        if (x < panel.left)
            break;
        const Click_Object_class__* b = window.button(entry.c_button);
        if (!b)
            continue;
        const SInt32 width = nameWidth(b->primaryName() ? b->primaryName() : CFSTR("")) + gap + (b->isCode() ? kCodeBoxExtra : 0);
        CodeInputHistoryBox box;
        box.button = entry.c_button;
        box.box = {panel.top, SInt16(x - width), panel.bottom, SInt16(x)};
        box.triangle = b->isCode();
        box.up = entry.c_state_before == 1;
        boxes.push_back(box);
        x -= width;
    }
    return boxes;
}

CGRect CODE_INPUT__View_Rect(const Rect& r, CGFloat viewHeight)
{
    return CGRectMake(r.left, viewHeight - r.bottom, r.right - r.left, r.bottom - r.top);
}

namespace {

// The exclusive links, each once from the higher-numbered button; only those from onlyFrom and to
// onlyTo when given. shown: the links are on display (darker).
void exclusiveLines(CGContextRef context, const Code_Input_class__& window, CGFloat height, SInt32 onlyFrom,
                    SInt32 onlyTo, bool shown)
{
    if (window.c_hide_links || window.c_closing)
        return;
    const CGFloat p = shown ? 10000 : 0;
    CGContextSetLineWidth(context, 3);
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i) {
        const Click_Object_class__* a = window.button(i);
        if (!drawable(a, false) || (onlyFrom && i != onlyFrom))
            continue;
        for (const CONNECTED_button_class& entry : a->c_EXCLUSIVE_LINK__Buttons_List) {
            const Click_Object_class__* b = window.button(entry.c_button_number);
            if (entry.c_button_number >= i || !drawable(b, false) || (onlyTo && entry.c_button_number != onlyTo))
                continue;
            if (a->isLabel() || b->isLabel())
                CGContextSetRGBStrokeColor(context, (25000 - p) / 65535, (52000 - p) / 65535, (57500 - p) / 65535, 1);
            else
                CGContextSetRGBStrokeColor(context, (30000 - p) / 65535, (21000 - p) / 65535, (57500 - p) / 65535, 1);
            line(context, centre(window, *a, height), centre(window, *b, height));
        }
    }
}

// The activation links: green up to their middle, red with an arrow head from there to the
// activated button; only those from onlyFrom and to onlyTo when given.
void activationLines(CGContextRef context, const Code_Input_class__& window, CGFloat height, SInt32 onlyFrom,
                     SInt32 onlyTo, bool shown)
{
    if (window.c_hide_links || window.c_closing)
        return;
    for (int pass = 0; pass < 2; ++pass)
        for (SInt32 i = 1; i <= window.Nu_Objects(); ++i) {
            if (onlyFrom && i != onlyFrom)
                continue;
            const Click_Object_class__* a = window.button(i);
            for (const CONNECTED_button_class& entry : a->c_ACTIVATE__Buttons_List) {
                if (onlyTo && entry.c_button_number != onlyTo)
                    continue;
                const Click_Object_class__* b = window.button(entry.c_button_number);
                const CGPoint from = drawable(a, true) ? centre(window, *a, height) : CGPoint{};
                const CGPoint to = drawable(b, true) ? centre(window, *b, height) : CGPoint{};
                if (pass == 0 && drawable(a, false) && drawable(b, false)) {
                    CGContextSetLineWidth(context, 2);
                    CGContextSetRGBStrokeColor(context, shown ? 0 : colourShare(20000), shown ? colourShare(35000) : colourShare(60000),
                                               shown ? 0 : colourShare(20000), 1);
                    line(context, from, to);
                } else if (pass == 1 && drawable(a, true) && drawable(b, true)) {
                    const CGFloat l = colourShare(shown ? 10000 : 20000);
                    const CGPoint middle = CGPointMake((from.x + to.x) / 2, (from.y + to.y) / 2);
                    CGContextSetRGBStrokeColor(context, colourShare(65000), l, l, 1);
                    CGContextSetRGBFillColor(context, colourShare(65000), l, l, 1);
                    CGContextSetLineWidth(context, 2);
                    line(context, middle, to);
                    CGContextSetLineWidth(context, 1);
                    arrowHead(context, middle, to);
                }
            }
        }
}

}  // namespace

void Draw_All_EXCLUSIVE_LINK_Lines(CGContextRef context, const Code_Input_class__& window, CGFloat height)
{
    exclusiveLines(context, window, height, 0, 0, window.c_link_display_ON != 0);
}

void Draw_All_ACTIVATE_LINK_Lines(CGContextRef context, const Code_Input_class__& window, CGFloat height)
{
    activationLines(context, window, height, 0, 0, window.c_link_display_ON != 0);
}

void Draw_blue_LINK_Lines_for_single_Object(CGContextRef context, const Code_Input_class__& window, CGFloat height,
                                            SInt32 button)
{
    exclusiveLines(context, window, height, button, 0, true);
    exclusiveLines(context, window, height, 0, button, true);
}

void Draw_ACTIVATE_Lines_for_single_Object(CGContextRef context, const Code_Input_class__& window, CGFloat height,
                                           SInt32 button)
{
    activationLines(context, window, height, button, 0, true);
    activationLines(context, window, height, 0, button, true);
}

void Draw_Link_Picture_Links(CGContextRef context, const Code_Input_class__& window, CGRect area, CGFloat height)
{
    if (!window.button(window.c_link_picture_button))
        return;
    CGContextSetRGBFillColor(context, 1, 1, 1, 0.7);
    CGContextFillRect(context, area);
    if (window.c_link_picture_kind == kLinkPictureActivation)
        Draw_ACTIVATE_Lines_for_single_Object(context, window, height, window.c_link_picture_button);
    else
        Draw_blue_LINK_Lines_for_single_Object(context, window, height, window.c_link_picture_button);
}

void Draw_Drag_Selection(CGContextRef context, const Code_Input_class__& window, CGFloat height)
{
    const Rect& band = window.c_drag_select_Rect;
    if (window.c_closing || (band.left == band.right && band.top == band.bottom))
        return;
    const CGRect r = CODE_INPUT__View_Rect(band, height);
    CGContextSetRGBFillColor(context, colourShare(30000), colourShare(30000), colourShare(30000), 0.3);
    CGContextFillRect(context, r);
    CGContextSetRGBStrokeColor(context, colourShare(50000), colourShare(50000), colourShare(50000), 0.65);
    CGContextSetLineWidth(context, 1);
    CGContextStrokeRect(context, CGRectInset(r, 0.5, 0.5));
}

void Draw_Button_History(CGContextRef context, const Code_Input_class__& window, const Rect& panel, CGFloat height)
{
    if (window.c_closing || window.c_all_up_in_progress || panel.right <= panel.left)
        return;
    const CGRect frame = CODE_INPUT__View_Rect(panel, height);
    beginPanel(context, frame, colourShare(40000), colourShare(40000), colourShare(40000));
    const CGTextStyle style{.fontSize = kHistoryTextSize};
    const auto width = [&](CFStringRef text) { return SInt16(std::ceil(CGTextMeasure(text, style).width)); };
    for (const CodeInputHistoryBox& entry : CODE_INPUT__History_Layout(window, panel, width)) {
        const Click_Object_class__& b = *window.button(entry.button);
        const CGRect box = CGRectInset(CODE_INPUT__View_Rect(entry.box, height), 1, 1);
        CGContextSetRGBStrokeColor(context, 0, 0, 0, 1);
        CGContextStrokeRect(context, CGRectInset(box, 0.5, 0.5));
        CGContextSetRGBFillColor(context, colourShare(b.c_overlay_colour.red), colourShare(b.c_overlay_colour.green),
                                 colourShare(b.c_overlay_colour.blue), 1);
        CGContextFillRect(context, CGRectInset(box, 1, 1));
        const CGFloat ink = CODE_INPUT__Text_Is_White_On(b.c_overlay_colour) ? 1 : 0;
        CGContextSetRGBFillColor(context, ink, ink, ink, 1);
        if (b.primaryName())
            CGContextShowTextAtPoint(context, b.primaryName(), style, CGPointMake(box.origin.x + 3, frame.origin.y + 5));
        if (entry.triangle)
            drawTriangle(context, entry.box.right - 10, frame.origin.y + frame.size.height / 2, kTriangleSize / 2, entry.up);
    }
    CGContextRestoreGState(context);
}

SInt32 Draw_Current_Button_Info_Rect(CGContextRef context, const Code_Input_class__& window, const Rect& strip,
                                     CGFloat height)
{
    if (window.c_closing || strip.right <= strip.left)
        return -1;
    const CGRect frame = CODE_INPUT__View_Rect(strip, height);
    beginPanel(context, frame, 0.82 * 0.7, 0.84 * 0.7, 0.88 * 0.7);
    const Click_Object_class__* b = window.button(window.c_info_button);
    if (!b || !b->c_visible) {
        CGContextRestoreGState(context);
        return -1;
    }
    const CGTextStyle style{.fontSize = kInfoTextSize};
    CFStringRef name = b->primaryName() ? b->primaryName() : CFSTR("");
    const CGFloat n = std::ceil(CGTextMeasure(name, style).width);
    const CGFloat x = std::max<CGFloat>(strip.left + (strip.right - n - strip.left) / 2 - 12, strip.left + 3);
    CGContextSetRGBFillColor(context, 0, 0, 0, 1);
    CGContextShowTextAtPoint(context, name, style, CGPointMake(x, frame.origin.y + 4));
    CODE_INPUT__Draw_Type_Mark(context, *b, CGRectMake(x + n + 5, frame.origin.y, 20, frame.size.height));
    CGContextRestoreGState(context);
    return 0;
}
