#include "instance_monitor.h"

#include "core/error_log.h"
#include "core/flags.h"
#include "core/drawing_host.h"
#include "core/main_thread.h"
#include "core/text/string_conversions.h"
#include "core/text/translation.h"
#include "core/window_calls.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "movie/movie_box.h"
#include "movie/movie_frame_pictures.h"
#include "ui/controls/drawn_popup_menu.h"
#include "platform/appkit/event.h"
#include "platform/appkit/image.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/cf/data.h"
#include "platform/media/still_frame.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/controls/floating_toolbar.h"
#include "ui/windows/front_windows.h"
#include "ui/port_accessors.h"
#include "ui/port_drawing.h"
#include "ui/preferences/preferences_folder.h"
#include "ui/controls/ribbon_buttons.h"
#include "ui/windows/screen_updates.h"
#include "ui/windows/window_class_base.h"
#include "ui/windows/window_placement.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_titles.h"
#include "ui/windows/window_class_base.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

SInt32 g_PREFERENCE__Instance_Monitor_NU_Frames = 8;
double g_PREFERENCE__Instance_Monitor__proportion_Size_for_Frame = 0.125;

using platform::media::StillFrame;

namespace {

constexpr double kSmallestProportion = 0.0625;
constexpr SInt32 kScreenUpdateNest = 10;
constexpr SInt32 kFastEventPasses = 10;
constexpr SInt32 kMinimumCellWidth = 40;
constexpr SInt32 kMinimumCellHeight = 30;
constexpr SInt32 kWidestCell = 720;
constexpr SInt32 kTallestCell = 576;
constexpr SInt32 kWheelStep = 20;
constexpr double kFullPictureFrom = 0.5;   // from this proportion on, cells grab the full-size picture
const CFStringRef kLastSizePreference = CFSTR("Last instance monitor size");
const RGBColor kMonitorBlack{0, 0, 0};
const RGBColor kRibbonLine{35000, 35000, 35000};
const RGBColor kContentGrey{35000, 35000, 35000};
const RGBColor kCellGrey{30000, 30000, 30000};
const RGBColor kWindowGrey{20000, 20000, 20000};
const RGBColor kBarTrack{58000, 58000, 58000};

constexpr const char* kFrameChoices[] = {"1",  "2",  "3",  "4",  "6",  "8",   "10",  "12",  "16",  "20", "24",
                                         "25", "30", "40", "50", "60", "100", "150", "200", "225", "500"};
constexpr const char* kSizeChoices[] = {"100    %", " 50    %", " 25    %", " 12.5  %", "  6.25 %"};

// Set when a monitor may need a cell grabbed; the idle pass clears it and sets it again while
// cells remain.
bool sg_monitor_needs_cell = false;

SInt16 s16(SInt32 v)
{
    return static_cast<SInt16>(std::clamp<SInt32>(v, -32768, 32767));
}

bool contains(const Rect& r, Point p)
{
    return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right;
}

bool meets(const Rect& a, const Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

Instance_Monitor_class__* monitorOf(WindowRef window)
{
    Instance_Monitor_class__* monitor = nullptr;
    if (windowType_F(window) == INSTANCE_MONITOR_WINDOW)
        Get_Window_Object_Ptr(window, &monitor);
    return monitor;
}

Instance_Monitor_class__* frontMonitor()
{
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window)) {
        if (Instance_Monitor_class__* monitor = monitorOf(window))
            return monitor;
    }
    return nullptr;
}

CFRef<CFStringRef> utf8(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

// The picture as an image for drawing into a port.
CFRef<CGImageRef> imageOf(const StillFrame& frame)
{
    std::vector<UInt8> bytes;
    bytes.reserve(std::size_t(frame.width()) * std::size_t(frame.height()) * 4);
    for (SInt32 y = 0; y < frame.height(); ++y)
        for (SInt32 x = 0; x < frame.width(); ++x) {
            const UInt32 pixel = frame.pixel(x, y);
            bytes.insert(bytes.end(), {UInt8(pixel >> 16), UInt8(pixel >> 8), UInt8(pixel), 0xFF});
        }
    const auto data = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, bytes.data(), CFIndex(bytes.size())));
    return CFRef<CGImageRef>::adopt(
        platform::newImageWithPremultipliedRGBA(std::size_t(frame.width()), std::size_t(frame.height()), data.get()));
}

// The base size of a cell before the proportion: the remembered size, else 720 x 480.
void rememberedBaseSize(long& w, long& h)
{
    long size[2] = {0, 0};
    if (APPLICATION_PREFERENCES__Simple_LOAD__DEP(kLastSizePreference, size, 2) == 0 && size[0] > 0 && size[1] > 0) {
        w = size[0];
        h = size[1];
    } else {
        w = 720;
        h = 480;
    }
}

// The number a size item reads as ("12.5" of " 12.5  %"); 0 when it reads as none.
double sizeChoiceNumber(const char* item)
{
    char* end = nullptr;
    const double number = std::strtod(item, &end);
    return end == item ? 0 : number;
}

}  // namespace

// ---- The window object ----

Instance_Monitor_class__::Instance_Monitor_class__(const Rect& bounds)
    : frame_count(std::clamp<SInt32>(g_PREFERENCE__Instance_Monitor_NU_Frames, 1, kMostCells)),
      size_proportion(std::clamp(g_PREFERENCE__Instance_Monitor__proportion_Size_for_Frame, kSmallestProportion, 1.0))
{
    if (std::isnan(size_proportion))
        size_proportion = 0.125;
    std::ignore = CreateNewWindow(kDocumentWindowClass, kWindowCloseBoxAttribute | kWindowResizableAttribute, &bounds, &window_ref);
    NSWindow* host = NSWindow::fromWindowRef(window_ref);
    if (!host) {
        Bug(CFSTR("Instance_Monitor_class__: no window"));
        window_ref = nullptr;
        return;
    }
    host->setDelegate(this);
    host->setNextResponder(&wheel_);
    WINDOW_LIST_PRV__Add_Window(window_ref, BASE_CLASS_WINDOW, this, INSTANCE_MONITOR_WINDOW);
    resize_observer_ = NSNotificationCenter::defaultCenter()->addObserver(
        CFSTR("NSWindowDidResizeNotification"), host, [this](const NSNotification&) {
            Scroll_By(0, 0);
            Draw_Ribbon();
            Draw_Content_();
        });
    defineButtons();
}

Instance_Monitor_class__::~Instance_Monitor_class__()
{
    if (resize_observer_)
        NSNotificationCenter::defaultCenter()->removeObserver(resize_observer_);
    Delete_All_BUTTONv4s(buttons);
    WINDOW_LIST_PRV__Dispose_Owned_Window(window_ref);
}

void Instance_Monitor_class__::windowWillClose(NSWindow* window)
{
    if (NSWindow* host = NSWindow::fromWindowRef(window_ref); host && host->nextResponder() == &wheel_)
        host->setNextResponder(nullptr);
    WINDOW_LIST_PRV__Forget_Closing_Window(window, window_ref);
    delete this;
}

void Instance_Monitor_class__::defineButtons()
{
    struct Definition {
        SInt32 number;
        const char* title;
        CFStringRef picture;
        SInt16 left;
    };
    const Definition definitions[] = {{kButtonFrames, "Frames", CFSTR("GZ_BUTTON__frames.png"), 20},
                                      {kButtonSize, "Size", CFSTR("GZ_BUTTON__size.png"), 100}};
    for (const Definition& d : definitions) {
        Str255 title{};
        const auto translated = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(utf8(d.title).get()));
        Copy_CFString_to_pStr(translated ? translated.get() : utf8(d.title).get(), title);
        Rect r{8, d.left, 8, d.left};
        BUTTONv4_Class* button = Define_BUTTONv4_PNG(d.number, title, window_ref, 4, d.picture, r, 0, PSTR("feedback"));
        if (!button)
            continue;
        button->show_name = 1;
        button->name_offset_v = (button->rect.bottom - button->rect.top) / 2 + 14;
    }
}

Time_Line__* Instance_Monitor_class__::linkedTimeline() const
{
    return timelineOfWindow(linked_window);
}

// ---- Geometry ----

Rect Instance_Monitor_class__::Get_Rect_Ribbon() const
{
    return BASE_CLASS__Ribbon_Rect(Port_Rect(window_ref), ribbon_height);
}

Rect Instance_Monitor_class__::Get_Content_Display_Rect() const
{
    const Rect port = Port_Rect(window_ref);
    return {s16(ribbon_height + 1), 0, s16(port.bottom - kScrollBarWidth), s16(port.right - kScrollBarWidth)};
}

Rect Instance_Monitor_class__::Get_Rect_Vertical_scroll_bar() const
{
    const Rect content = Get_Content_Display_Rect();
    return {content.top, content.right, content.bottom, s16(content.right + kScrollBarWidth)};
}

Rect Instance_Monitor_class__::Get_Rect_Horizontal_scroll_bar() const
{
    const Rect content = Get_Content_Display_Rect();
    return {content.bottom, 0, s16(content.bottom + kScrollBarWidth), content.right};
}

SInt32 Instance_Monitor_class__::Get_Overall_Width_of_Output_Display() const
{
    SInt32 right = 0;
    for (SInt32 k = 1; k <= frame_count; ++k)
        right = std::max<SInt32>(right, cell_rects[k].right);
    return std::max(20, right + spacing);
}

SInt32 Instance_Monitor_class__::Get_Overall_Height_of_Output_Display() const
{
    SInt32 bottom = 0;
    for (SInt32 k = 1; k <= frame_count; ++k)
        bottom = std::max<SInt32>(bottom, cell_rects[k].bottom);
    return std::max(20, bottom + spacing - ribbon_height);
}

Rect Instance_Monitor_class__::Scrolled_Cell_Rect(SInt32 k) const
{
    if (k < 1 || k > kMostCells)
        return {0, 0, 0, 0};
    const Rect& r = cell_rects[k];
    return {s16(r.top + vert_scroll_offset), s16(r.left + horz_scroll_offset), s16(r.bottom + vert_scroll_offset),
            s16(r.right + horz_scroll_offset)};
}

SInt32 Instance_Monitor_class__::Rows_for_Frames(SInt32 n)
{
    switch (n) {
    case 10: return 2;
    case 40:
    case 50: return 5;
    case 60: return 6;
    default: return std::max<SInt32>(1, static_cast<SInt32>(std::sqrt(static_cast<double>(n))));
    }
}

double Instance_Monitor_class__::Cell_Time(SInt32 k, SInt32 n, double s, double e, double duration)
{
    const double t = n < 2 ? s : s + (k - 1) * (e - s) / (n - 1);
    return std::min(t, duration);
}

// ---- Layout ----

SInt32 Instance_Monitor_class__::Set_Frame_Display_Rects()
{
    for (SInt32 k = 0; k <= kMostCells; ++k) {
        cell_pictures[k] = {};
        cell_drawn[k] = 0;
        cell_rects[k] = {0, 0, 0, 0};
    }
    rows = Rows_for_Frames(frame_count);
    columns = static_cast<SInt32>(frame_count / static_cast<double>(rows) + 0.9999);

    long w = 0, h = 0;
    rememberedBaseSize(w, h);
    SInt32 W = std::max<SInt32>(kMinimumCellWidth, static_cast<SInt32>(w * size_proportion));
    SInt32 H = std::max<SInt32>(kMinimumCellHeight, static_cast<SInt32>(h * size_proportion));
    if (Time_Line__* timeline = linkedTimeline(); timeline && timeline->Get_Source_QuickTime_Movie()) {
        Rect box{};
        GetMovieBox_(timeline->Get_Source_QuickTime_Movie(), &box);
        w = box.right - box.left;
        h = box.bottom - box.top;
        if (w * size_proportion > 30)
            W = static_cast<SInt32>(w * size_proportion);
        if (h * size_proportion > 25)
            H = static_cast<SInt32>(h * size_proportion);
    }
    H = std::min(H, kTallestCell);
    W = std::min(W, kWidestCell);
    const long size[2] = {w, h};
    APPLICATION_PREFERENCES__Simple_Save__DEP(kLastSizePreference, size, 2);

    const SInt32 top = Get_Content_Display_Rect().top;
    for (SInt32 r = 0; r < rows; ++r)
        for (SInt32 c = 0; c < columns; ++c) {
            const SInt32 k = r * columns + c + 1;
            if (k > kMostCells)
                continue;
            const SInt32 left = spacing + c * (spacing + W);
            const SInt32 cellTop = top + spacing + r * (spacing + H);
            cell_rects[k] = {s16(cellTop), s16(left), s16(cellTop + H), s16(left + W)};
        }
    return 0;
}

SInt32 Instance_Monitor_class__::Resize_Window_Given_Display_Rects()
{
    std::ignore = SetWindowContentColor_(window_ref, kWindowGrey);
    SInt32 right = 0, bottom = 0;
    for (SInt32 k = 1; k <= std::min(rows * columns, kMostCells); ++k) {
        right = std::max<SInt32>(right, cell_rects[k].right);
        bottom = std::max<SInt32>(bottom, cell_rects[k].bottom);
    }
    const SInt32 width = std::max(right + spacing, 200) + kScrollBarWidth;
    const SInt32 height = bottom + spacing + kScrollBarWidth;
    SizeWindow(window_ref, s16(width), s16(height), true);
    return 0;
}

SInt32 Instance_Monitor_class__::Fit_Window_On_Screen()
{
    Move_Window_On_Screen_If_Necessary(window_ref);
    const Rect content = Port_Rect_Global(window_ref);
    const Rect available = Get_Available_Window_Position_Rect_Main_Screen();
    const SInt32 width = std::min<SInt32>(content.right, available.right) - content.left;
    const SInt32 height = std::min<SInt32>(content.bottom, available.bottom) - content.top;
    if (width > 0 && height > 0 && (width < content.right - content.left || height < content.bottom - content.top))
        SizeWindow(window_ref, s16(width), s16(height), true);
    Scroll_By(0, 0);
    return 0;
}

// ---- Drawing ----

void Instance_Monitor_class__::Draw_Content_()
{
    if (!core::isMainThread() || !IsValidWindowPtr(window_ref))
        return;
    sg_monitor_needs_cell = true;
    const Rect content = Get_Content_Display_Rect();
    {
        PortDrawing drawing(window_ref);
        if (!drawing.context())
            return;
        CGContextSaveGState(drawing.context());
        drawing.clip(content);
        drawing.paint(content, kContentGrey);
        for (SInt32 k = 1; k <= frame_count; ++k) {
            cell_drawn[k] = 0;
            const Rect r = Scrolled_Cell_Rect(k);
            if (!meets(r, content))
                continue;
            drawing.paint(r, kCellGrey);
            drawing.frame({s16(r.top - 1), s16(r.left - 1), s16(r.bottom + 1), s16(r.right + 1)}, kMonitorBlack);
            const auto number = utf8(std::to_string(k));
            const CGTextMetrics size = CGTextMeasure(number.get(), CGTextStyle{10});
            drawing.text(number.get(), (r.left + r.right - size.width) / 2.0, (r.top + r.bottom + size.ascent) / 2.0,
                         kMonitorBlack, 10, false);
        }
        CGContextRestoreGState(drawing.context());
    }
    Draw_Scroll_Bars();
}

void Instance_Monitor_class__::Draw_Ribbon()
{
    if (!core::isMainThread() || !IsValidWindowPtr(window_ref))
        return;
    const Rect ribbon = Get_Rect_Ribbon();
    {
        PortDrawing drawing(window_ref);
        if (!drawing.context())
            return;
        drawing.paint(ribbon, window_colour);
        drawing.paint({s16(ribbon.bottom - 2), ribbon.left, s16(ribbon.bottom - 1), ribbon.right}, kRibbonLine);
        drawing.paint({s16(ribbon.bottom - 1), ribbon.left, ribbon.bottom, ribbon.right}, kMonitorBlack);
    }
    for (SInt32 n = kButtonFrames; n <= kButtonSize; ++n)
        Draw_Button_v4(window_ref, n);
    PortDrawing drawing(window_ref);
    if (!drawing.context())
        return;
    char percent[32];
    std::snprintf(percent, sizeof percent, "%g%%", size_proportion * 100);
    const std::pair<SInt32, std::string> values[] = {{kButtonFrames, std::to_string(frame_count)},
                                                     {kButtonSize, percent}};
    for (const auto& [number, text] : values) {
        const Rect r = Get_Button_Rect(window_ref, number);
        drawing.text(utf8(text).get(), r.right + 6, (r.top + r.bottom) / 2 + 5, kMonitorBlack, 12, true);
    }
}

void Instance_Monitor_class__::Draw_Scroll_Bars()
{
    const Rect content = Get_Content_Display_Rect();
    const Rect vertical = Get_Rect_Vertical_scroll_bar();
    const Rect horizontal = Get_Rect_Horizontal_scroll_bar();
    BASE_CLASS__Draw_Scroll_Bar(window_ref, vertical, true, content.bottom - content.top,
                                Get_Overall_Height_of_Output_Display(), vert_scroll_offset);
    BASE_CLASS__Draw_Scroll_Bar(window_ref, horizontal, false, content.right - content.left,
                                Get_Overall_Width_of_Output_Display(), horz_scroll_offset);
    PortDrawing drawing(window_ref);
    if (drawing.context())
        drawing.paint({horizontal.top, vertical.left, horizontal.bottom, vertical.right}, kBarTrack);   // the corner
}

SInt32 Instance_Monitor_class__::Draw_Next_Undrawn_Cell()
{
    for (SInt32 k = 1; k <= frame_count; ++k) {
        if (cell_drawn[k])
            continue;
        cell_drawn[k] = 1;
        grabCell(k);
        return 1;
    }
    return 0;
}

void Instance_Monitor_class__::grabCell(SInt32 k)
{
    const Rect content = Get_Content_Display_Rect();
    const Rect r = Scrolled_Cell_Rect(k);
    if (k < 1 || k > frame_count || !meets(r, content))
        return;
    Time_Line__* timeline = linkedTimeline();
    Movie movie = timeline ? timeline->Get_Source_QuickTime_Movie() : nullptr;
    if (!movie || focus_instance < 1)
        return;
    double s = 0, e = 0;
    SInt32 selected = 0, visible = 0;
    if (timeline->Get_Instance_Info(0, focus_row, focus_instance, s, e, selected, visible) != 0)
        return;
    const TimeScale scale = GetMovieTimeScale(movie);
    if (scale <= 0)
        return;
    if (!cell_pictures[k]) {
        const double duration = static_cast<double>(GetMovieDuration(movie)) / scale;
        const auto time = static_cast<TimeValue>(Cell_Time(k, frame_count, s, e, duration) * scale);
        // The last frame begins before the movie's end; a time at the very end shows it.
        const TimeValue last = std::max<TimeValue>(0, GetMovieDuration(movie) - 1);
        const TimeValue at = std::min(time, last);
        const StillFrame picture =
            size_proportion < kFullPictureFrom
                ? platform::media::MoviePictureAtTime(movie, at, r.right - r.left, r.bottom - r.top)
                : GetMoviePict_(movie, at, 2);
        if (!picture.valid())
            return;
        cell_pictures[k] = imageOf(picture);
        if (!cell_pictures[k])
            return;
    }
    PortDrawing drawing(window_ref);
    if (!drawing.context())
        return;
    CGContextSaveGState(drawing.context());
    drawing.clip(content);
    CGContextDrawImage(drawing.context(), drawing.cgRect(r), cell_pictures[k].get());
    CGContextRestoreGState(drawing.context());
}

void Instance_Monitor_class__::Relayout_and_Redraw()
{
    Disable_Screen_Updates(kScreenUpdateNest);
    Set_Frame_Display_Rects();
    Resize_Window_Given_Display_Rects();
    Fit_Window_On_Screen();
    Draw_Ribbon();
    Draw_Content_();
    Flush(window_ref);
    Enable_Screen_Updates(kScreenUpdateNest);
}

// ---- Input ----

void Instance_Monitor_class__::Handle_Click_In_Content(Point where)
{
    if (contains(Get_Rect_Ribbon(), where))
        Handle_Click_In_Ribbon(where);
    else if (contains(Get_Rect_Vertical_scroll_bar(), where))
        trackScrollBar(true, where);
    else if (contains(Get_Rect_Horizontal_scroll_bar(), where))
        trackScrollBar(false, where);
}

SInt32 Instance_Monitor_class__::buttonAt(Point where) const
{
    for (SInt32 n = kButtonFrames; n <= kButtonSize; ++n) {
        if (Does_Button_Exist(window_ref, n) && contains(Get_BUTTONv4_Surrounding_Rect(window_ref, n), where))
            return n;
    }
    return 0;
}

SInt32 Instance_Monitor_class__::Handle_Click_In_Ribbon(Point where)
{
    const SInt32 number = buttonAt(where);
    if (!number || Is_Button_V4_Dimmed(window_ref, number))
        return 0;
    return Handle_Click_in_ButtonV4_on_mouse_Down(number);
}

SInt32 Instance_Monitor_class__::Handle_Click_in_ButtonV4_on_mouse_Down(SInt32 button)
{
    if (button != kButtonFrames && button != kButtonSize) {
        Bug(CFSTR("Instance monitor: no such ribbon button"));
        return -1;
    }
    if (Window_of_type_Exists(POPUP_MENU_WINDOW))
        return 0;
    std::vector<CFRef<CFStringRef>> titles;
    std::vector<Drawn_Popup_Item> items;
    const auto add = [&](const char* item) {
        titles.push_back(utf8(item));
        items.push_back({titles.back().get(), true, false});
    };
    if (button == kButtonFrames)
        std::ranges::for_each(kFrameChoices, add);
    else
        std::ranges::for_each(kSizeChoices, add);
    const WindowRef window = window_ref;
    Set_BUTTONv4_State(window, button, 2, Get_BUTTONv4_Pic_Stage(window, button), 1);
    const SInt32 chosen = Drawn_Popup_Choice(items);
    if (!IsValidWindowPtr(window))
        return 0;
    Set_BUTTONv4_State(window, button, 1, Get_BUTTONv4_Pic_Stage(window, button), 1);
    if (chosen < 1 || chosen > static_cast<SInt32>(items.size()))
        return 0;
    if (button == kButtonFrames) {
        Set_Frame_Count(std::atoi(kFrameChoices[chosen - 1]));
    } else if (const double number = sizeChoiceNumber(kSizeChoices[chosen - 1]); number != 0) {
        Set_Size_Proportion(number / 100);
    }
    return 0;
}

void Instance_Monitor_class__::Set_Frame_Count(SInt32 n)
{
    frame_count = std::clamp<SInt32>(n, 1, kMostCells);
    g_PREFERENCE__Instance_Monitor_NU_Frames = frame_count;
    vert_scroll_offset = horz_scroll_offset = 0;
    Relayout_and_Redraw();
}

void Instance_Monitor_class__::Set_Size_Proportion(double p)
{
    size_proportion = std::clamp(p, kSmallestProportion, 1.0);
    g_PREFERENCE__Instance_Monitor__proportion_Size_for_Frame = size_proportion;
    vert_scroll_offset = horz_scroll_offset = 0;
    Relayout_and_Redraw();
}

void Instance_Monitor_class__::Scroll_By(SInt32 dh, SInt32 dv)
{
    const Rect content = Get_Content_Display_Rect();
    const SInt32 hiddenHeight = std::max(0, Get_Overall_Height_of_Output_Display() - (content.bottom - content.top));
    const SInt32 hiddenWidth = std::max(0, Get_Overall_Width_of_Output_Display() - (content.right - content.left));
    const SInt32 v = std::clamp(vert_scroll_offset + dv, -hiddenHeight, 0);
    const SInt32 h = std::clamp(horz_scroll_offset + dh, -hiddenWidth, 0);
    if (v == vert_scroll_offset && h == horz_scroll_offset)
        return;
    vert_scroll_offset = v;
    horz_scroll_offset = h;
    Draw_Content_();
}

void Instance_Monitor_class__::trackScrollBar(bool vertical, Point where)
{
    const Rect content = Get_Content_Display_Rect();
    const SInt32 page = vertical ? content.bottom - content.top - spacing : content.right - content.left - spacing;
    const Rect bar = vertical ? Get_Rect_Vertical_scroll_bar() : Get_Rect_Horizontal_scroll_bar();
    const SInt32 track = vertical ? bar.bottom - bar.top : bar.right - bar.left;
    const SInt32 overall = vertical ? Get_Overall_Height_of_Output_Display() : Get_Overall_Width_of_Output_Display();
    const SInt32 shown = vertical ? content.bottom - content.top : content.right - content.left;
    const SInt32 offset = vertical ? vert_scroll_offset : horz_scroll_offset;
    const SInt32 along = vertical ? where.v - bar.top : where.h - bar.left;
    // The press pages towards it from the part of the track that the content shown stands for.
    const double from = overall > 0 ? track * (-offset) / static_cast<double>(overall) : 0;
    const double to = overall > 0 ? track * (shown - offset) / static_cast<double>(overall) : track;
    const SInt32 step = along < from ? page : along > to ? -page : 0;
    if (vertical)
        Scroll_By(0, step);
    else
        Scroll_By(step, 0);
}

void Instance_Monitor_class__::WheelResponder::scrollWheel(const NSEvent* event)
{
    if (!event)
        return;
    monitor_.Scroll_By(static_cast<SInt32>(std::lround(event->scrollingDeltaX() * kWheelStep)),
                       static_cast<SInt32>(std::lround(event->scrollingDeltaY() * kWheelStep)));
}

// ---- Opening, following and idle grabbing ----

WindowRef Create_Instance_Monitor_Window()
{
    Disable_Screen_Updates();
    const Rect screen = Get_Screen_Bits_Bounds_Rect_CB();
    const SInt32 toolbar = Get_ToolBar_bottom_Global();
    const Rect bounds{s16(toolbar + 23), s16(screen.right - 300), s16(toolbar + 523), screen.right};
    auto* monitor = new Instance_Monitor_class__(bounds);
    if (!monitor->window_ref) {
        delete monitor;
        Enable_Screen_Updates();
        return nullptr;
    }
    Str255 title{};
    Translate_LIST(970, PSTR("Instance monitor"), title);
    Create_Unique_Window_Name(title);
    SetWTitle_(monitor->window_ref, title);
    const WindowRef window = monitor->window_ref;
    monitor->Set_Frame_Display_Rects();
    monitor->Resize_Window_Given_Display_Rects();
    Move_Window_On_MAIN_Screen_If_Necessary(window);
    monitor->Fit_Window_On_Screen();
    ShowWindow(window);
    monitor->Draw_Content_();
    monitor->Draw_Ribbon();
    SelectWindow(window);
    Enable_Screen_Updates();

    WindowRef timelineWindow = Front_Window_Of_Type(TIMELINE_WINDOW);
    if (Time_Line__* timeline = timelineOfWindow(timelineWindow)) {
        SInt32 row = 0, instance = 0;
        timeline->INSTANCE_SELECTED_VISIBLE_Get_First(row, instance);
        if (instance > 0)
            Switch__Instance_Monitor_Focus_if_Necessary(NSWindow::fromWindowRef(timelineWindow), row, instance);
    }
    if (IsValidWindowPtr(window))
        monitor->Fit_Window_On_Screen();
    return window;
}

SInt32 Switch__Instance_Monitor_Focus_if_Necessary(NSWindow* timeline_window, SInt32 row, SInt32 instance)
{
    Instance_Monitor_class__* monitor = frontMonitor();
    if (!monitor)
        return -1;
    if (monitor->linked_window == timeline_window && monitor->focus_row == row && monitor->focus_instance == instance)
        return 0;
    monitor->linked_window = timeline_window;
    monitor->focus_row = row;
    monitor->focus_instance = instance;
    monitor->Relayout_and_Redraw();
    return 0;
}

void Draw_A_single_PICT_for_an_Instance_Minotor_if_necessary()
{
    if (!sg_monitor_needs_cell)
        return;
    sg_monitor_needs_cell = false;
    g_do_fast_EVENTS_for_a_while = kFastEventPasses;
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window)) {
        Instance_Monitor_class__* monitor = monitorOf(window);
        if (monitor && monitor->Draw_Next_Undrawn_Cell()) {
            sg_monitor_needs_cell = true;
            return;
        }
    }
}
