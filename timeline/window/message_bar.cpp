// The message bar of a timeline window: what lies under the mouse, recomputed as the mouse moves,
// the cursor over the divider and the rows, and the tool tips of the content's areas.
#include "timeline/window/message_bar.h"

#include "model/timeline/time_line.h"
#include "timeline/window/timeline_window_state.h"
#include "ui/windows/window_mouse.h"

#include "core/drawing_host.h"
#include "core/text/numbers_text.h"
#include "core/text/translation.h"
#include "platform/appkit/cursor.h"
#include "platform/appkit/views/view_tooltips.h"
#include "platform/cf/string.h"
#include "platform/toolbox/events.h"
#include "timeline/window/labels_in_instances.h"
#include "timeline/window/rows_on_screen.h"
#include "timeline/window/time_line_window.h"
#include "timeline/window/timeline_view.h"
#include "timeline/window/timeline_window.h"
#include "ui/drawing_helpers.h"
#include "ui/windows/carbon_host_window.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace {

enum : SInt32 {
    kAreaTimeBar = 1,
    kAreaRibbon = 2,
    kAreaInstances = 5,
    kAreaDivider = 6,
};
enum : SInt32 { kNewText = 1, kNothing = 2, kUnchanged = 3 };

constexpr double kMessageSize = 10;
constexpr double kTimeSize = 9;

CFRef<CFStringRef> cfText(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8));
}

double textWidth(CFStringRef text, double size)
{
    return CGTextMeasure(text, CGTextStyle{size}).width;
}

// The number between the tags, or nothing.
std::optional<SInt32> tagged(const std::string& text, std::string_view tag)
{
    const std::string open = "<" + std::string(tag) + ">";
    const std::size_t at = text.find(open);
    if (at == std::string::npos)
        return std::nullopt;
    SInt32 value = 0;
    const char* first = text.data() + at + open.size();
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    const std::string close = "</" + std::string(tag) + ">";
    if (error != std::errc() || text.compare(static_cast<std::size_t>(end - text.data()), close.size(), close) != 0)
        return std::nullopt;
    return value;
}

std::string instanceText(SInt32 row, SInt32 instance)
{
    return "<row>" + std::to_string(row) + "</row><instance>" + std::to_string(instance) + "</instance>";
}

CGImageRef messageBackground()
{
    static CGImageRef picture = CG__Get_CGImageRef_from_RESOURCE(CFSTR("background-message.png"));
    return picture;
}

}  // namespace

// ---- What lies under the mouse ----

SInt32 Handle_Cursor_Over_timeline__Window_Feedback___(Time_Line__& timeline, long clear)
{
    auto& state = timeline.window_state();
    if (timeline.is_closing() || !timeline.window_ref())
        return 0;
    const Point where = timelineWindowMouse(timeline.window_ref());
    const SInt32 area = Get_the_Content_Area_Point_Is_In(timeline, where);
    std::string text;
    SInt32 x = 0;
    SInt32 result = kNothing;
    if (area == kAreaInstances)
        result = Handle_Cursor_Over_Row_Codes_Feedback(timeline, where, text, x);
    else if (area == kAreaRibbon)
        result = Handle_Cursor_Over_Ribbon_Feedback(timeline, where, text, x);
    else if (area == kAreaTimeBar)
        result = Handle_Cursor_Over_Time_Bar_Feedback(timeline, where, text, x);
    if (result == kUnchanged || (text.empty() && state.c_message_text.empty()))
        return 0;
    state.c_feedback_kind = area;
    state.c_message_text = clear ? std::string() : text;
    state.c_message_x = x;
    Draw_Message_v2(timeline, 0);
    return 1;
}

SInt32 Handle_Cursor_Over_Row_Codes_Feedback(Time_Line__& timeline, Point where, std::string& text, SInt32& x)
{
    auto& state = timeline.window_state();
    SInt32 row = 0, part = 0, below = 0;
    Get_Row_Point_Is_In(timeline, where, row, part, below);
    SInt32 instance = 0;
    if (row >= 1)
        Get_Instance_Clicked_In(timeline, row, where, instance);
    const WindowRef front = FrontWindow();
    if (state.c_feedback_kind == kAreaInstances && state.c_feedback_item == row &&
        state.c_feedback_subitem == instance && state.c_feedback_front_window == front)
        return kUnchanged;
    state.c_feedback_kind = kAreaInstances;
    state.c_feedback_item = row;
    state.c_feedback_subitem = instance;
    state.c_feedback_front_window = front;
    text.clear();
    if (instance) {
        Rect box;
        timeline.Get_Instance_rect(row, instance, box);
        x = box.left;
        text = instanceText(row, instance);
    }
    return kNewText;
}

// The timeline windows have no ribbon buttons: there is never a button to tell of.
SInt32 Handle_Cursor_Over_Ribbon_Feedback(Time_Line__& timeline, Point, std::string& text, SInt32&)
{
    text.clear();
    timeline.window_state().c_feedback_kind = kAreaRibbon;
    timeline.window_state().c_feedback_front_window = FrontWindow();
    return kNothing;
}

SInt32 Handle_Cursor_Over_Time_Bar_Feedback(Time_Line__& timeline, Point where, std::string& text, SInt32& x)
{
    auto& state = timeline.window_state();
    const WindowRef front = FrontWindow();
    if (state.c_feedback_kind == kAreaTimeBar && state.c_feedback_item == where.h &&
        state.c_feedback_subitem == where.v && state.c_feedback_front_window == front)
        return kUnchanged;
    state.c_feedback_kind = kAreaTimeBar;
    state.c_feedback_item = where.h;
    state.c_feedback_subitem = where.v;
    state.c_feedback_front_window = front;
    text.clear();
    if (!timeline.Get_Source_Movie_Class())
        return kNewText;
    Str255 time{};
    Get_Time_pString_from_seconds(Get_Time_on_TimeBar_for_Point(timeline, where), time, 0);
    text.assign(reinterpret_cast<const char*>(time + 1), time[0]);
    const double width = textWidth(cfText(text).get(), kTimeSize);
    x = where.h - static_cast<SInt32>(std::trunc(width / 2 - 1.5));
    x = std::max(x, static_cast<SInt32>(row_name_column_width(timeline) - textWidth(CFSTR("00:"), kTimeSize)));
    if (x <= 4)
        x = 5;
    return kNewText;
}

void Force_Message_Bar_To_Recalculate(Time_Line__& timeline)
{
    timeline.window_state().c_feedback_kind = -1;
}

void UpdateTheMessageStripToShowTheTimePointedToByTheCursor(Time_Line__& timeline)
{
    Force_Message_Bar_To_Recalculate(timeline);
    Handle_Cursor_Over_timeline__Window_Feedback___(timeline, 0);
    Draw_Message_v2(timeline, 1);
}

// ---- Drawing ----

void Draw_Message_v2(Time_Line__& timeline, SInt32 force)
{
    auto& state = timeline.window_state();
    if (!force && (state.c_message_text == state.c_message_drawn_text))
        return;
    bool made_context = false;
    CGContextRef context = NSWINDOW__get_set_and_Lock_nsCurrentContext(timeline, made_context);
    if (!context)
        return;
    state.c_message_drawn_text = state.c_message_text;
    Rect bar;
    Get_Code_Wind_Message_Rect(timeline, bar);
    CGContextSaveGState(context);
    QDX_ClipRect(bar, context, state.c_pass_flip_height);
    Draw_Message_Erase_background(timeline, context);
    Break_up_message_String_and_draw_instance_labels_for_message_bar(timeline, context, state.c_message_text);
    CGContextRestoreGState(context);
    NSWINDOW__zero_and_unlock_nsCurrentContext(timeline, made_context);
}

void Draw_Message_Erase_background(Time_Line__& timeline, CGContextRef context)
{
    const CGFloat H = timeline.window_state().c_pass_flip_height;
    Rect bar;
    Get_Code_Wind_Message_Rect(timeline, bar);
    const CGRect area = CGRectMake(bar.left, H - bar.bottom, bar.right - bar.left, bar.bottom - bar.top);
    if (CGImageRef picture = messageBackground()) {
        CGContextDrawImage(context, area, picture);
    } else {
        CGContextSetRGBFillColor(context, 0.93, 0.93, 0.93, 1);
        CGContextFillRect(context, area);
    }
    CGContextSetRGBStrokeColor(context, 0.6, 0.6, 0.6, 1);
    CGContextSetLineWidth(context, 1);
    CGContextBeginPath(context);
    CGContextMoveToPoint(context, 0, H - bar.bottom + 0.5);
    CGContextAddLineToPoint(context, bar.right, H - bar.bottom + 0.5);
    CGContextStrokePath(context);
}

void Break_up_message_String_and_draw_instance_labels_for_message_bar(Time_Line__& timeline, CGContextRef context,
                                                                      const std::string& text)
{
    if (text.empty())
        return;
    const CGFloat H = timeline.window_state().c_pass_flip_height;
    Rect bar;
    Get_Code_Wind_Message_Rect(timeline, bar);
    const double baseline = bar.bottom - 4;
    const double right = bar.right - 5;
    const CGTextStyle style{kMessageSize};
    QDX_RGBForeColor(RGBColor{0, 0, 0}, context);
    const std::optional<SInt32> row = tagged(text, "row");
    const std::optional<SInt32> instance = tagged(text, "instance");
    if (!row || *row <= 0) {
        const CFRef<CFStringRef> plain = cfText(text);
        double x = timeline.window_state().c_message_x - 4;
        x -= std::max(0.0, x + textWidth(plain.get(), kMessageSize) - right);
        CGContextShowTextAtPoint(context, plain.get(), style, CGPointMake(x, H - (baseline + 1)));
        return;
    }
    if (!instance || *instance <= 0 || *row > timeline.Number_Code_Rows() ||
        *instance > timeline.Get_Number_Of_Instances_In_row_Abs(*row))
        return;
    const CFRef<CFStringRef> name = CFRef<CFStringRef>::adopt(timeline.Get_Row_Name_cfStr(*row));
    if (!name)
        return;
    Rect box;
    timeline.Get_Instance_rect(*row, *instance, box);
    const auto drawFrom = [&](double start) {
        double x = start;
        const CFRef<CFStringRef> number = cfText(" #" + std::to_string(*instance));
        for (CFStringRef part : {name.get(), number.get()})
            x += CGContextShowTextAtPoint(context, part, style, CGPointMake(x, H - baseline));
        x = std::clamp(x, 4.0, 4000.0);
        Draw_Visible_labels_and_FREE_text_in_instance(timeline, x, baseline, *row, *instance, bar.top, bar.bottom, 0,
                                                      false, true, context);
        return x;
    };
    const double start = std::max<double>(box.left, 4);
    const double end = drawFrom(start);
    if (end > right) {
        Draw_Message_Erase_background(timeline, context);
        QDX_RGBForeColor(RGBColor{0, 0, 0}, context);
        drawFrom(std::max(4.0, start - (end - right)));
    }
}

// ---- Cursor ----

SInt32 Handle_over_Time_Line_Window_Cursor_Shape(Time_Line__& timeline, Point where)
{
    const SInt32 area = Get_the_Content_Area_Point_Is_In(timeline, where);
    if (area == kAreaDivider) {
        NSCursor::resizeLeftRightCursor()->set();
        return 1;
    }
    if (area != kAreaInstances)
        return 0;
    const UInt32 keys = GetCurrentKeyModifiers();
    const auto held = [keys](UInt32 k) { return (keys & k) != 0; };
    if (held(controlKey) && !held(cmdKey) && !held(shiftKey)) {
        NSCursor::pointingHandCursor()->set();
        return 1;
    }
    SInt32 row = 0, part = 0, below = 0;
    Get_Row_Point_Is_In(timeline, where, row, part, below);
    if (row < 1)
        return 0;
    if (held(optionKey) && held(cmdKey) && !held(controlKey)) {
        SInt32 instance = 0, zone = 0;
        Get_Instance_Clicked_In_Approximately(timeline, row, where, instance, zone);
        if (instance && (zone == 1 || zone == 2)) {
            NSCursor::resizeLeftRightCursor()->set();
            return 1;
        }
    }
    SInt32 instance = 0;
    Get_Instance_Clicked_In(timeline, row, where, instance);
    if (!instance)
        return 0;
    NSCursor::pointingHandCursor()->set();
    return 1;
}

// ---- Tool tips ----

namespace {

struct AreaTip {
    void (*area)(const Time_Line__&, Rect&);
    CFStringRef text;
};

void zoomControlRect(const Time_Line__& timeline, Rect& r)
{
    r = timeline.window_state().c_zoom_control_rect;
}

void tabStripRect(const Time_Line__& timeline, Rect& r)
{
    r = Rect{};
    if (timeline.window_state().c_tab_strip_height != 0)
        Get_Tab_Strip_Rect(timeline, r);
}

}  // namespace

void Place_Timeline_Gesture_Tips(Time_Line__& timeline)
{
    NSWindow_Carbon_replacement_YL* host = NSWindow_Carbon_replacement_YL::of(timeline.window_ref());
    NSView* view = host ? host->c_main_content_NSView() : nullptr;
    if (!view)
        return;
    // In the order in which a press finds its area, so that the same area answers.
    const AreaTip tips[] = {
        {Get_Code_Instance_Dividor_Rect,
         CFSTR("Drag: the width of the row names. Hold Alt (or Alt+Shift, or press Alt once the drag has begun) to "
               "make them narrower than 134 pixels.")},
        {Get_Time_Bar_Rect,
         CFSTR("Click or drag: move the play-head. Double-click: play the movie from there. Ctrl+Alt+drag: a new "
               "instance in the selected row.")},
        {Get_Category_List_Rect,
         CFSTR("Click: select a row with its instances. Shift+click: the rows between. Ctrl+click: add the row or take "
               "it out. Drag: move the selected rows. Double-click: a movie of the selected instances. Right-click: "
               "the row's menu. Shift+Super+press while the movie plays: a new instance in the row until you let go.")},
        {Get_Total_Rect_Area_where_Timeline_Rows_can_be_drawn,
         CFSTR("Click: select an instance alone. Ctrl+click: add it or take it out. Drag on an empty place: select "
               "what it covers. Drag an instance: the selection to another window. Double-click: a movie of the "
               "selection. Right-click: the instance's menu. Alt+drag, or Alt+Shift+drag where the window manager "
               "takes Alt+drag: the row's selected instances to another row. Ctrl+Alt+drag an edge: trim. "
               "Ctrl+Alt+right-drag or Ctrl+Alt+Super+drag: a new instance in the row.")},
        {Get_Category_List_Header_Rect, CFSTR("Click: show times as movie time or as the movie's timecode.")},
        {zoomControlRect, CFSTR("Drag the slider: zoom the view in or out.")},
        {tabStripRect,
         CFSTR("Click the box: the range and loop markers on or off. Drag a red marker: the range's start or end "
               "(right-drag: also select the instances inside). Drag a black marker: the loop's.")},
    };
    NSView_removeAllToolTips(view);
    const CGFloat height = view->frame().size.height;
    for (const AreaTip& tip : tips) {
        Rect r{};
        tip.area(timeline, r);
        if (r.right <= r.left || r.bottom <= r.top)
            continue;
        const CGFloat y = view->isFlipped() ? r.top : height - r.bottom;
        NSView_addToolTipRect(view, NSMakeRect(r.left, y, r.right - r.left, r.bottom - r.top), f_localize(tip.text));
    }
}
