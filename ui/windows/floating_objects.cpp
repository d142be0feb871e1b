#include "ui/windows/floating_objects.h"

#include "core/console.h"
#include "core/main_thread.h"
#include "core/numeric.h"
#include "core/text/string_conversions.h"
#include "core/text/translated_message.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/cursor.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/responder.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/events.h"
#include "ui/windows/closing_requests.h"
#include "ui/port_accessors.h"
#include "ui/port_drawing.h"
#include "ui/windows/screen_updates.h"
#include "ui/dialogs/simple_input_panel.h"
#include "ui/windows/window_kind.h"
#include "ui/windows/window_order.h"
#include "ui/windows/window_placement.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

double g_PREFERENCE_Horizontal_Scale_Biomechanical_Objects = 1.0;
double g_PREFERENCE_Vertical_Scale_Biomechanical_Objects = 1.0;
RGBColor g_Floating_object_last_color{65000, 64000, 10000};
SInt32 g_Number_Floating_Object_Windows = 0;

namespace {

constexpr SInt16 kMinimumWidth = 60;
constexpr SInt16 kMinimumHeight = 30;
constexpr double kSegmentSlack = 3;
constexpr CGFloat kTextSize = 9;
constexpr double kLabelDistance = 50;
constexpr SInt16 kHandleHalf = 3;   // the drawn handle of a point: 7 × 7 pixels
constexpr RGBColor kLabelBlack{0, 0, 0};
constexpr RGBColor kHaloWhite{65535, 65535, 65535};

bool gMenuShowing = false;

Point pointAt(double h, double v)
{
    return Point{static_cast<SInt16>(v), static_cast<SInt16>(h)};
}

double distanceToFloatingSegment(Point p, Point a, Point b)
{
    const double dx = b.h - a.h;
    const double dy = b.v - a.v;
    const double lengthSquared = dx * dx + dy * dy;
    double t = lengthSquared > 0 ? ((p.h - a.h) * dx + (p.v - a.v) * dy) / lengthSquared : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.h - (a.h + t * dx), p.v - (a.v + t * dy));
}

Rect contentRectOf(WindowRef window)
{
    Rect content{};
    std::ignore = GetWindowBounds(window, kWindowContentRgn, &content);
    return content;
}

bool isLiveFloatingObject(WindowRef window, const Floating_Object_class* object)
{
    return IsValidWindowPtr(window) && FLOATING_OBJECT__of(window) == object;
}

// The object's menu, numbered from 1 with the separators.
enum MenuItem : SInt32 {
    kItemDelete = 1,
    kItemDeleteAll = 2,
    kItemBlack = 4,
    kItemRed,
    kItemGreen,
    kItemBlue,
    kItemYellow,
    kItemWhite,
    kItemThickness1 = 11,
    kItemVerticalScale = 17,
    kItemHorizontalScale,
    kItemMakeVertical,
    kItemMakeHorizontal,
};
constexpr std::array<RGBColor, 6> kMenuColours{RGBColor{0, 0, 0},         RGBColor{60000, 20000, 20000},
                                               RGBColor{20000, 60000, 20000}, RGBColor{20000, 20000, 60000},
                                               RGBColor{65000, 65000, 10000}, RGBColor{65000, 65000, 65000}};
constexpr std::array<SInt32, 5> kThicknesses{1, 2, 3, 4, 8};

// The item texts in menu order; empty texts are separators.
std::vector<CFRef<CFStringRef>> floatingObjectMenuTexts(SInt32 kind)
{
    std::vector<CFRef<CFStringRef>> texts;
    for (CFStringRef english : {CFSTR("Delete"), CFSTR("Delete all"), CFSTR(""), CFSTR("Black"), CFSTR("Red"),
                                CFSTR("Green"), CFSTR("Blue"), CFSTR("Yellow"), CFSTR("White"), CFSTR("")})
        texts.push_back(CFStringGetLength(english) ? translatedMessage(english) : CFRef<CFStringRef>::retain(english));
    const CFRef<CFStringRef> thickness = translatedMessage(CFSTR("Thickness"));
    for (SInt32 n : kThicknesses) {
        const auto text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, thickness.get()));
        CFStringAppendCString(text.get(), (" " + std::to_string(n)).c_str(), kCFStringEncodingUTF8);
        texts.push_back(CFRef<CFStringRef>::retain(text.get()));
    }
    if (kind == kFloatingObjectLine) {
        texts.push_back(CFRef<CFStringRef>::retain(CFSTR("")));
        for (CFStringRef english :
             {CFSTR("Vertical scale"), CFSTR("Horizontal scale"), CFSTR("Make vertical"), CFSTR("Make horizontal")})
            texts.push_back(translatedMessage(english));
    }
    return texts;
}

// Takes the menu's choice: the tag of the chosen item.
class MenuChoice final : public NSResponder {
public:
    CFTypeID typeID() const override { return 0x464F4D43; }   // 'FOMC'
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override
    {
        if (!CFEqual(action, CFSTR("floatingObjectItem:")))
            return false;
        if (const auto* item = dynamic_cast<const NSMenuItem*>(sender))
            chosen = static_cast<SInt32>(item->tag());
        return true;
    }
    SInt32 chosen = 0;
};

// The text in white one pixel around (h, v): a halo that keeps the label readable over video.
void Draw_white_text_background(const PortDrawing& drawing, CFStringRef text, SInt16 h, SInt16 v)
{
    for (SInt16 dh = -1; dh <= 1; ++dh)
        for (SInt16 dv = -1; dv <= 1; ++dv)
            if (dh || dv)
                drawing.text(text, h + dh, v + dv, kHaloWhite, kTextSize, false);
}

void drawMeasurementLabel(const PortDrawing& drawing, double value, Point centre)
{
    const CFRef<CFStringRef> text =
        CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(FLOATING_OBJECT__Label(value)));
    const CGTextMetrics metrics = CGTextMeasure(text.get(), CGTextStyle{kTextSize, false, false});
    const SInt32 ascent = static_cast<SInt32>(metrics.ascent);
    const SInt32 descent = static_cast<SInt32>(-metrics.descender);
    const auto h = static_cast<SInt16>(centre.h - static_cast<SInt32>(metrics.width) / 2);
    const auto v = static_cast<SInt16>(centre.v + (ascent - 2 * descent) / 2);
    Draw_white_text_background(drawing, text.get(), h, v);
    drawing.text(text.get(), h, v, kLabelBlack, kTextSize, false);
}

// A segment drawn with a square pen of the thickness whose top-left follows the path.
void drawObjectSegment(const PortDrawing& drawing, Point a, Point b, SInt32 thickness, const RGBColor& colour)
{
    const double half = thickness / 2.0;
    CGContextRef context = drawing.context();
    CGContextSetRGBStrokeColor(context, colour.red / 65535.0, colour.green / 65535.0, colour.blue / 65535.0, 1);
    CGContextSetLineWidth(context, thickness);
    CGContextMoveToPoint(context, a.h + half, drawing.height() - a.v - half);
    CGContextAddLineToPoint(context, b.h + half, drawing.height() - b.v - half);
    CGContextStrokePath(context);
    for (Point end : {a, b})
        drawing.paint({end.v, end.h, static_cast<SInt16>(end.v + thickness), static_cast<SInt16>(end.h + thickness)},
                      colour);
}

void drawObjectHandle(const PortDrawing& drawing, Point p, const RGBColor& colour)
{
    const Rect handle{static_cast<SInt16>(p.v - kHandleHalf), static_cast<SInt16>(p.h - kHandleHalf),
                      static_cast<SInt16>(p.v + kHandleHalf + 1), static_cast<SInt16>(p.h + kHandleHalf + 1)};
    drawing.paint(handle, colour);
    drawing.frame(handle, kLabelBlack);
}

template <typename Visit> void forEachFloatingObject(Visit visit)
{
    for (NSWindow* window : NSWindow::windows())
        if (Floating_Object_class* object = FLOATING_OBJECT__of(window->windowRef_()))
            visit(*object);
}

void recountFloatingObjectWindows()
{
    g_Number_Floating_Object_Windows = Count_Windows_of_Type(FLOATING_OBJECT_WINDOW);
}

class FloatingObjectKind final : public WindowKind {
public:
    bool contentClick(WindowRef window, Point where, UInt16 modifiers) override
    {
        Floating_Object_class* object = FLOATING_OBJECT__of(window);
        if (!object)
            return false;
        const WindowKindClick click = WINDOW__Local_Click(window, where, modifiers);
        object->Handle_Click_In_Content_Fl_Obj(click.where, false, click.modifiers);
        return true;
    }
    bool setCursor(WindowRef window, Point where) override
    {
        const Rect content = contentRectOf(window);
        SInt32 hotSpot = -1;
        SInt32 line = -1;
        if (Get_Floating_Object_Window_if_mouse_Over_HOT_SPOT(
                pointAt(where.h + content.left, where.v + content.top), hotSpot, line) != window)
            return false;
        (hotSpot >= 0 ? NSCursor::crosshairCursor() : NSCursor::pointingHandCursor())->set();
        return true;
    }
    SInt32 close(WindowRef window) override
    {
        Floating_Object_class* object = FLOATING_OBJECT__of(window);
        if (!object)
            return -1;
        delete object;
        return 1;
    }
};

}  // namespace

double FLOATING_OBJECT__Line_Length(Point a, Point b, double horizontal_scale, double vertical_scale)
{
    return std::hypot((a.h - b.h) * horizontal_scale, (a.v - b.v) * vertical_scale);
}

double FLOATING_OBJECT__Angle(Point a, Point vertex, Point b, double horizontal_scale, double vertical_scale)
{
    const auto direction = [&](Point end) {
        return Points_to_degrees(vertex.h * horizontal_scale, vertex.v * vertical_scale, end.h * horizontal_scale,
                                 end.v * vertical_scale);
    };
    const double first = direction(a);
    const double second = direction(b);
    const double angle = std::max(first, second) - std::min(first, second);
    return angle > 180 ? 360 - angle : angle;
}

std::string FLOATING_OBJECT__Label(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

void Get_point_out_from(Point from, Point to, double distance, Point& out)
{
    const double length = std::hypot(to.h - from.h, to.v - from.v);
    if (length == 0) {
        out = from;
        return;
    }
    out = pointAt(from.h + (to.h - from.h) * distance / length, from.v + (to.v - from.v) * distance / length);
}

Floating_Object_class::Floating_Object_class(SInt32 kind) : kind(kind), colour(g_Floating_object_last_color)
{
    if (kind == kFloatingObjectLine) {
        points[0] = pointAt(0, 0);
        points[1] = pointAt(200, 0);
        count = 2;
    } else if (kind == kFloatingObjectAngle) {
        points[0] = pointAt(100, 100);
        points[1] = pointAt(100, 200);
        points[2] = pointAt(200, 200);
        count = 3;
    }
}

Floating_Object_class::~Floating_Object_class()
{
    if (window && IsValidWindowPtr(window)) {
        WINDOW_LIST_PRV__Remove_Window(window);
        DisposeWindow(window);
    }
    recountFloatingObjectWindows();
}

double Floating_Object_class::Measurement() const
{
    const double across = g_PREFERENCE_Horizontal_Scale_Biomechanical_Objects;
    const double down = g_PREFERENCE_Vertical_Scale_Biomechanical_Objects;
    if (kind == kFloatingObjectLine)
        return FLOATING_OBJECT__Line_Length(points[0], points[1], across, down);
    if (kind == kFloatingObjectAngle)
        return FLOATING_OBJECT__Angle(points[0], points[1], points[2], across, down);
    return 0;
}

void Floating_Object_class::Draw_Content_()
{
    if (!core::isMainThread() || !window || !IsValidWindowPtr(window))
        return;
    const PortDrawing drawing(window);
    if (!drawing.context())
        return;
    const Rect port = Port_Rect(window);
    CGContextClearRect(drawing.context(), drawing.cgRect(port));
    if (kind != kFloatingObjectLine && kind != kFloatingObjectAngle)
        return;
    for (SInt32 i = 0; i + 1 < count; ++i)
        drawObjectSegment(drawing, points[i], points[i + 1], thickness, colour);
    for (SInt32 i = 0; i < count; ++i)
        drawObjectHandle(drawing, points[i], colour);
    if (kind == kFloatingObjectLine) {
        drawMeasurementLabel(drawing, Measurement(), pointAt((points[0].h + points[1].h) / 2, (points[0].v + points[1].v) / 2));
        return;
    }
    Point first{};
    Point second{};
    Get_point_out_from(points[1], points[0], kLabelDistance, first);
    Get_point_out_from(points[1], points[2], kLabelDistance, second);
    drawMeasurementLabel(drawing, Measurement(), pointAt((first.h + second.h) / 2, (first.v + second.v) / 2));
}

void Floating_Object_class::Resize_Window_to_fit_Object_while_dragging()
{
    if (count < 1)
        return;
    Rect box{points[0].v, points[0].h, points[0].v, points[0].h};
    for (SInt32 i = 1; i < count; ++i) {
        box.top = std::min(box.top, points[i].v);
        box.left = std::min(box.left, points[i].h);
        box.bottom = std::max(box.bottom, points[i].v);
        box.right = std::max(box.right, points[i].h);
    }
    box = Rect{static_cast<SInt16>(box.top - margin), static_cast<SInt16>(box.left - margin),
               static_cast<SInt16>(box.bottom + margin), static_cast<SInt16>(box.right + margin)};
    if (kind == kFloatingObjectLine || kind == kFloatingObjectAngle) {
        if (box.bottom - box.top < kMinimumHeight) {
            box.top = static_cast<SInt16>((box.top + box.bottom) / 2 - kMinimumHeight / 2);
            box.bottom = static_cast<SInt16>(box.top + kMinimumHeight);
        }
        if (box.right - box.left < kMinimumWidth) {
            box.left = static_cast<SInt16>((box.left + box.right) / 2 - kMinimumWidth / 2);
            box.right = static_cast<SInt16>(box.left + kMinimumWidth);
        }
    }
    if (window && IsValidWindowPtr(window)) {
        const Rect content = contentRectOf(window);
        Position_Window(window, Rect{static_cast<SInt16>(content.top + box.top),
                                     static_cast<SInt16>(content.left + box.left),
                                     static_cast<SInt16>(content.top + box.bottom),
                                     static_cast<SInt16>(content.left + box.right)});
    }
    for (SInt32 i = 0; i < count; ++i)
        points[i] = pointAt(points[i].h - box.left, points[i].v - box.top);
    dragStart_ = pointAt(dragStart_.h + box.left, dragStart_.v + box.top);
}

Point Floating_Object_class::local(Point point, bool global) const
{
    if (!global || !window)
        return point;
    const Rect content = contentRectOf(window);
    return pointAt(point.h - content.left, point.v - content.top);
}

void Floating_Object_class::Handle_Click_In_Content_Fl_Obj(Point point, bool global, UInt32 modifiers)
{
    const Point where = local(point, global);
    if (modifiers & controlKey) {
        Handle_Popup_Menu_Fl_Obj();
        return;
    }
    if (const SInt32 hotSpot = Get_Hot_Spot(where, false); hotSpot >= 0) {
        Drag_Hot_Spot(hotSpot, where, false);
        return;
    }
    Point mouse{};
    GetGlobalMouse(&mouse);
    dragWindow(mouse);
}

SInt32 Floating_Object_class::Drag_Hot_Spot(SInt32 index, Point, bool)
{
    if (index < 0 || index >= count)
        return -1;
    WindowRef own = window;
    GetGlobalMouse(&dragStart_);
    const Point start = points[index];
    Point last{};
    bool first = true;
    while (Button_OSX() && isLiveFloatingObject(own, this)) {
        Point mouse{};
        GetGlobalMouse(&mouse);
        if (!first && mouse.h == last.h && mouse.v == last.v)
            continue;
        first = false;
        last = mouse;
        points[index] = pointAt(start.h + mouse.h - dragStart_.h, start.v + mouse.v - dragStart_.v);
        Disable_Screen_Updates(2);
        Resize_Window_to_fit_Object_while_dragging();
        Draw_Content_();
        Flush_Window_Port(window);
        Enable_Screen_Updates(2);
    }
    return 0;
}

void Floating_Object_class::dragWindow(Point start)
{
    WindowRef own = window;
    if (!own)
        return;
    const Rect content = contentRectOf(own);
    Point last = start;
    while (Button_OSX() && isLiveFloatingObject(own, this)) {
        Point mouse{};
        GetGlobalMouse(&mouse);
        if (mouse.h == last.h && mouse.v == last.v)
            continue;
        last = mouse;
        MoveWindow(own, static_cast<SInt16>(content.left + mouse.h - start.h),
                   static_cast<SInt16>(content.top + mouse.v - start.v), false);
    }
}

SInt32 Floating_Object_class::Handle_Popup_Menu_Fl_Obj()
{
    if (gMenuShowing)
        return 0;
    const std::vector<CFRef<CFStringRef>> texts = floatingObjectMenuTexts(kind);
    const auto menu = CFRef<NSMenu*>::adopt(new NSMenu(CFSTR("")));
    const auto choice = CFRef<MenuChoice*>::adopt(new MenuChoice);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (CFStringGetLength(texts[i].get()) == 0) {
            const auto separator = CFRef<NSMenuItem*>::adopt(NSMenuItem::createSeparatorItem());
            menu->addItem(separator.get());
            continue;
        }
        const auto item = CFRef<NSMenuItem*>::adopt(new NSMenuItem(texts[i].get(), CFSTR("floatingObjectItem:"), CFSTR("")));
        item->setTag(static_cast<NSInteger>(i + 1));
        item->setTarget(choice.get());
        menu->addItem(item.get());
    }
    WindowRef own = window;
    gMenuShowing = true;
    platform::popUpContextMenu_forView(menu.get(), nullptr);
    gMenuShowing = false;
    if (choice->chosen > 0 && isLiveFloatingObject(own, this))
        Carry_Out_Menu_Item(choice->chosen);
    return choice->chosen;
}

void Floating_Object_class::Carry_Out_Menu_Item(SInt32 item)
{
    if (item == kItemDelete) {
        WINDOW__Close_Dispose_Window_with_Delay(window);
    } else if (item == kItemDeleteAll) {
        g_old_DELAYED_procedure_type = kDELAYED_procedure_close_floating_object_windows;
    } else if (item >= kItemBlack && item <= kItemWhite) {
        colour = kMenuColours[static_cast<std::size_t>(item - kItemBlack)];
        g_Floating_object_last_color = colour;
        Draw_Content_();
        Flush_Window_Port(window);
    } else if (item >= kItemThickness1 && item < kItemThickness1 + static_cast<SInt32>(kThicknesses.size())) {
        thickness = kThicknesses[static_cast<std::size_t>(item - kItemThickness1)];
        Erase();
    } else if (kind != kFloatingObjectLine) {
        return;
    } else if (item == kItemVerticalScale || item == kItemHorizontalScale) {
        calibrate(item == kItemVerticalScale, floatingObjectMenuTexts(kind)[static_cast<std::size_t>(item - 1)].get());
    } else if (item == kItemMakeVertical) {
        Verticalize_Object();
    } else if (item == kItemMakeHorizontal) {
        Horizontalize_Object();
    }
}

void Floating_Object_class::calibrate(bool vertical, CFStringRef title)
{
    straighten(vertical);
    const SInt32 pixels = vertical ? std::abs(points[0].v - points[1].v) : std::abs(points[0].h - points[1].h);
    Str255 prompt{};
    Copy_CFString_to_pStr(title, prompt);
    char offered[64];
    std::snprintf(offered, sizeof offered, "%.3f", Measurement());
    Str255 value{};
    value[0] = static_cast<UInt8>(std::strlen(offered));
    std::memcpy(value + 1, offered, value[0]);
    const SInt32 answer = Get_Simple_Dialog_Input(prompt, 0, value, nullptr, 0, Point{0, 0});
    if (answer == kSimpleInputOK && pixels > 0) {
        const std::string typed(reinterpret_cast<const char*>(value + 1), value[0]);
        char* end = nullptr;
        const double units = std::strtod(typed.c_str(), &end);
        // A length that is not a positive number would make every measurement 0 or nonsense.
        if (end != typed.c_str() && std::isfinite(units) && units > 0)
            (vertical ? g_PREFERENCE_Vertical_Scale_Biomechanical_Objects
                      : g_PREFERENCE_Horizontal_Scale_Biomechanical_Objects) = units / pixels;
    }
    Redraw_All_Floating_Objects();
}

SInt32 Floating_Object_class::Get_Line_point_is_Over(Point point, bool global) const
{
    const Point where = local(point, global);
    for (SInt32 i = 0; i + 1 < count; ++i)
        if (distanceToFloatingSegment(where, points[i], points[i + 1]) <= kSegmentSlack)
            return i;
    return -1;
}

SInt32 Floating_Object_class::Get_Hot_Spot(Point point, bool global) const
{
    const Point where = local(point, global);
    for (SInt32 i = 0; i < count; ++i) {
        Rect spot{};
        Get_Hot_Spot_Rect(i, spot);
        if (PtInRect__64(where, spot))
            return i;
    }
    return -1;
}

SInt32 Floating_Object_class::Get_Hot_Spot_Rect(SInt32 index, Rect& rect) const
{
    if (index < 0 || index >= count) {
        Show(CFSTR("Get_Hot_Spot_Rect: no such point"), index);
        return -1;
    }
    const Point p = points[index];
    rect = Rect{static_cast<SInt16>(p.v - margin), static_cast<SInt16>(p.h - margin),
                static_cast<SInt16>(p.v + margin), static_cast<SInt16>(p.h + margin)};
    return 0;
}

SInt32 Floating_Object_class::Get_Floating_Object_Region(Point point, bool global) const
{
    return Get_Hot_Spot(point, global) >= 0 ? kFloatingObjectRegionHotSpot : kFloatingObjectRegionElsewhere;
}

void Floating_Object_class::straighten(bool vertical)
{
    if (kind != kFloatingObjectLine)
        return;
    const double length = std::hypot(points[0].h - points[1].h, points[0].v - points[1].v);
    const double half = length / 2;
    const SInt32 meanH = (points[0].h + points[1].h) / 2;
    const SInt32 meanV = (points[0].v + points[1].v) / 2;
    if (vertical) {
        points[0] = pointAt(meanH, std::trunc(meanV - half));
        points[1] = pointAt(meanH, std::trunc(meanV + half));
    } else {
        points[0] = pointAt(std::trunc(meanH - half), meanV);
        points[1] = pointAt(std::trunc(meanH + half), meanV);
    }
    Resize_Window_to_fit_Object_while_dragging();
    Draw_Content_();
    Flush_Window_Port(window);
}

void Floating_Object_class::Verticalize_Object()
{
    straighten(true);
}

void Floating_Object_class::Horizontalize_Object()
{
    straighten(false);
}

SInt32 Floating_Object_class::Erase()
{
    if (window && IsValidWindowPtr(window)) {
        HideWindow(window);
        ShowWindow(window);
    }
    Draw_Content_();
    Flush_Window_Port(window);
    return 0;
}

Floating_Object_class* New_Floating_Object(SInt32 kind)
{
    FLOATING_OBJECT__Register();
    auto object = std::make_unique<Floating_Object_class>(kind);
    const Rect frame{200, 200, 500, 500};
    WindowRef window = nullptr;
    if (CreateNewWindow(kOverlayWindowClass, kWindowNoAttributes, &frame, &window) != noErr || !window) {
        Show(CFSTR("no window"), -1);
        return nullptr;
    }
    NSWindow* host = NSWindow::fromWindowRef(window);
    host->setOpaque(false);
    host->setLevel(NSFloatingWindowLevel);
    host->setHidesOnDeactivate(true);
    std::ignore = ChangeWindowAttributes(window, kWindowNoAttributes, kWindowOpaqueForEventsAttribute);   // until over a point
    object->window = window;
    object->Resize_Window_to_fit_Object_while_dragging();
    Centre_Window_on_Screen(window);
    if (WINDOW_LIST_PRV__Add_Window(window, FLOATING_OBJECT_WINDOW, object.get(), FLOATING_OBJECT_WINDOW) != 1) {
        DisposeWindow(window);
        object->window = nullptr;
        return nullptr;
    }
    ShowWindow(window);
    recountFloatingObjectWindows();
    object->Draw_Content_();
    Flush_Window_Port(window);
    return object.release();
}

void Test_Ruler()
{
    constexpr int kObjectsOfEachKind = 10;
    const Rect available = Get_Available_Window_Position_Rect_Main_Screen();
    for (int made = 0; made < kObjectsOfEachKind; ++made) {
        for (const SInt32 kind : {kFloatingObjectLine, kFloatingObjectAngle}) {
            Floating_Object_class* object = New_Floating_Object(kind);
            if (!object)
                return;
            const Rect frame = contentRectOf(object->window);
            const int room_h = std::max(0, (available.right - available.left) - (frame.right - frame.left));
            const int room_v = std::max(0, (available.bottom - available.top) - (frame.bottom - frame.top));
            MoveWindow(object->window, static_cast<SInt16>(available.left + Random_01(room_h)),
                       static_cast<SInt16>(available.top + Random_01(room_v)), false);
        }
    }
}

Floating_Object_class* FLOATING_OBJECT__of(WindowRef window)
{
    return window ? static_cast<Floating_Object_class*>(Object_Ptr(window, FLOATING_OBJECT_WINDOW)) : nullptr;
}

WindowRef Get_Floating_Object_Window_if_mouse_Over_HOT_SPOT(Point point, SInt32& hotSpot, SInt32& line)
{
    hotSpot = -1;
    line = -1;
    for (NSWindow* window : NSWindow::orderedWindows()) {
        const Floating_Object_class* object = FLOATING_OBJECT__of(window->windowRef_());
        if (!object || !PtInRect__64(point, contentRectOf(window->windowRef_())))
            continue;
        hotSpot = object->Get_Hot_Spot(point, true);
        line = object->Get_Line_point_is_Over(point, true);
        if (hotSpot >= 0 || line >= 0)
            return window->windowRef_();
    }
    return nullptr;
}

void Draw_All_Floating_Objects()
{
    if (g_Number_Floating_Object_Windows > 0)
        forEachFloatingObject([](Floating_Object_class& object) { object.Draw_Content_(); });
}

void Redraw_All_Floating_Objects()
{
    forEachFloatingObject([](Floating_Object_class& object) { object.Erase(); });
}

void FLOATING_OBJECT__Register()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    WINDOW__Register_Kind(FLOATING_OBJECT_WINDOW, std::make_unique<FloatingObjectKind>());
}
