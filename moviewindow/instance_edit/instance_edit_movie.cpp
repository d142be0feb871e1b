#include "instance_edit_movie.h"

#include "core/rectangles.h"
#include "core/text/bytestrings.h"
#include "core/error_log.h"
#include "core/files/file_paths.h"
#include "core/flags.h"
#include "core/main_thread.h"
#include "core/text/numbers_text.h"
#include "core/time.h"
#include "core/window_calls.h"
#include "core/window_types.h"
#include "movie/playing.h"
#include "movie/movie_box.h"
#include "movie/movie_handles.h"
#include "movie/movie_view.h"
#include "moviemaking/organiser/organiser_window.h"
#include "movie/movie_control.h"
#include "movie/remembered_windows.h"
#include "moviewindow/controller_window.h"
#include "moviewindow/fullscreen/full_screen_handover.h"
#include "moviewindow/movie_window_sizes.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/view.h"
#include "platform/cf/developer_log.h"
#include "platform/cf/string.h"
#include "platform/media/movie.h"
#include "platform/toolbox/events.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/windows/carbon_host_window.h"
#include "ui/windows/window_mouse.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/messages.h"
#include "ui/port_accessors.h"
#include "ui/preferences/preference_store.h"
#include "ui/undo_dispatcher.h"
#include "ui/windows/window_kind.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTickSeconds = 0.025;
constexpr double kQuietAfterCreation = 0.4;
constexpr double kHideDelay = 1.0;
constexpr double kFirstRepeatDelay = 0.2;
constexpr double kRepeatFactor = 0.7;
constexpr double kRepeatFloor = 0.02;
constexpr double kExtendSeconds = 0.5;
constexpr SInt16 kMinimumWidth = 180;
constexpr SInt16 kOpenAtOffset = 50;
constexpr SInt16 kLowestTop = 40;
constexpr SInt32 kControllerSlack = 20;
constexpr SInt16 kButtonWidth = 9;
constexpr SInt16 kButtonHeight = 16;
constexpr SInt16 kButtonTop = 2;
constexpr CGFloat kLabelFontSize = 10;
constexpr RGBColor kGrey{40000, 40000, 40000};
constexpr RGBColor kDark{15000, 15000, 15000};
constexpr RGBColor kLight{50000, 50000, 50000};
constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kMarkerGrey{20000, 20000, 20000};
constexpr double kLoopStripShade = 0.9;
constexpr SInt32 kMarkerHalfWidth = 4;
constexpr CGFloat kLabelBaselineDrop = 7;
constexpr CGFloat kDurationBaselineShare = 0.4;

}  // namespace

bool EDIT_INSTANCE_MOVIE__g_set_movie_to_end_active_time_when_creating = false;

namespace {

// One clock for every instance edit window's tick, and the last movie time any of them drew.
double sg_last_tick = 0;
double g_last_current_movie_time_for_Quick_Popup = -1;

Rect portRect(WindowRef window)
{
    Rect port{};
    if (window)
        GetWindowPortBounds(window, &port);
    return port;
}

bool inside(Point p, const Rect& r)
{
    return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

void setFill(CGContextRef context, const RGBColor& c)
{
    CGContextSetRGBFillColor(context, c.red / 65535.0, c.green / 65535.0, c.blue / 65535.0, 1);
}

CGRect flipped(const Rect& r, CGFloat height)
{
    CGRect rect;
    Copy_Rect_to_CGRect_with_FLIP(r, rect, height);
    return rect;
}

CFRef<CFStringRef> timeText(double seconds)
{
    Str255 text{};
    Get_Time_pString_from_seconds(seconds, text, 0);
    return CFRef<CFStringRef>::adopt(CFStringCreateWithPascalString(nullptr, text, kCFStringEncodingUTF8));
}

// The content view: draws the window's ribbon, time strip and controller line.
class Quick_Popup_Content_View : public NSView {
public:
    explicit Quick_Popup_Content_View(NSRect frame) : NSView(frame) {}
    void drawRect(NSRect) override
    {
        NSGraphicsContext* current = NSGraphicsContext::currentContext();
        CGContextRef context = current ? current->CGContext() : nullptr;
        Quick_Popup_Movie_class__* object = window() ? Quick_Popup_Object(window()->windowRef_()) : nullptr;
        if (context && object)
            object->drawContent(context, bounds().size.height);
    }
};

std::vector<Quick_Popup_Movie_class__*> allObjects()
{
    std::vector<Quick_Popup_Movie_class__*> objects;
    for (NSWindow* window : NSWindow::windows()) {
        if (Quick_Popup_Movie_class__* object = Quick_Popup_Object(window->windowRef_()))
            objects.push_back(object);
    }
    return objects;
}

void closeWindow(Quick_Popup_Movie_class__* object)
{
    if (object->c_ns_Window_QP)
        object->c_ns_Window_QP->close();
}

Quick_Popup_Movie_class__* objectOfUndoWindow(WindowRef window)
{
    return Quick_Popup_Object(window);
}

// The movie view's side of the window: its movie, and Tab typed for it.
class QuickPopupViewObject : public MovieViewWindowObject {
public:
    explicit QuickPopupViewObject(Quick_Popup_Movie_class__& popup) : popup_(popup) {}
    QTMovie* qtMovie() const override { return popup_.qt_Movie_QP.get(); }
    void typeTab() override { Quick_Popup_Movie_class__::Do_Key_Down__SPECIAL_KEYS_and_circumstances__1101('\t', 0); }

private:
    Quick_Popup_Movie_class__& popup_;
};

}  // namespace

Point Instance_Edit_Open_At_Point()
{
    if (Quick_Popup_Movie_class__* front = Front_Quick_Popup_Object()) {
        Rect content{};
        std::ignore = GetWindowBounds(front->window_Ref_QP, kWindowContentRgn, &content);
        return Point{content.top, content.left};
    }
    Point mouse{};
    GetGlobalMouse(&mouse);
    return Point{mouse.v, static_cast<SInt16>(mouse.h + kOpenAtOffset)};
}

Quick_Popup_Movie_class__* Quick_Popup_Object(WindowRef window)
{
    if (!window || windowType_BASE(window) != INSTANCE_EDIT_POPUP_MOVIE_WINDOW)
        return nullptr;
    return static_cast<Quick_Popup_Movie_class__*>(Object_Ptr_BASE(window, INSTANCE_EDIT_POPUP_MOVIE_WINDOW));
}

Quick_Popup_Movie_class__* Front_Quick_Popup_Object()
{
    NSWindow* front = Front_NSWindow_Of_Type(INSTANCE_EDIT_POPUP_MOVIE_WINDOW);
    return front && front->isVisible() ? Quick_Popup_Object(front->windowRef_()) : nullptr;
}

Quick_Popup_Movie_class__::Quick_Popup_Movie_class__(NSWindow* sourceNSWindow, WindowRef sourceWindowRef)
    : time_Created(Secs()),
      source_Window_Ref(sourceWindowRef),
      source_NSWindow(sourceNSWindow),
      movieViewObject_(std::make_unique<QuickPopupViewObject>(*this))
{
    MOVIE__Stop_All_Movies();
    if (!source_NSWindow && sourceWindowRef)
        source_NSWindow = NSWindow::fromWindowRef(sourceWindowRef);
}

Quick_Popup_Movie_class__::Quick_Popup_Movie_class__(QTMovie* sourceMovie, double start, double end,
                                                     NSWindow* sourceNSWindow, WindowRef sourceWindowRef, Point openAt)
    : Quick_Popup_Movie_class__(sourceNSWindow, sourceWindowRef)
{
    if (sourceWindowRef && sourceMovie) {
        qt_Movie_QP = CFRef<QTMovie*>::adopt(sourceMovie->copy());
        build(start, end, openAt);
    }
    EDIT_INSTANCE_MOVIE__g_set_movie_to_end_active_time_when_creating = false;
}

Quick_Popup_Movie_class__::Quick_Popup_Movie_class__(const FSRef& movieFile, double start, double end,
                                                     NSWindow* sourceNSWindow, WindowRef sourceWindowRef, Point openAt)
    : Quick_Popup_Movie_class__(sourceNSWindow, sourceWindowRef)
{
    if (sourceWindowRef) {
        if (FSGetCatalogInfo(&movieFile, kFSCatInfoNone, nullptr, nullptr, nullptr, nullptr) != noErr) {
            Bug(CFSTR("Instance edit movie: the movie file does not exist"));
        } else {
            const CFStringRef path = FILE__Copy_FSRef_to_NSString(&movieFile);
            qt_Movie_QP = CFRef<QTMovie*>::adopt(QTMOVIE__Open_Movie_from_Disk(path, false, false, false));
            QTMOVIE__Wait_until_fully_loaded(qt_Movie_QP.get());
            build(start, end, openAt);
        }
    }
    EDIT_INSTANCE_MOVIE__g_set_movie_to_end_active_time_when_creating = false;
}

void Quick_Popup_Movie_class__::build(double start, double end, Point openAt)
{
    q_Movie_QP = qt_Movie_QP ? qt_Movie_QP->quickTimeMovie() : nullptr;
    if (!q_Movie_QP) {
        Msg(PSTR("Could not make movie."));
        return;
    }
    qt_Movie_QP->setIdling(false);
    qt_Movie_QP->setEditable(false);
    qt_Movie_QP->setLoops(false);
    start_Seconds = std::clamp(start, 0.0, durationSeconds());
    end_Seconds = end;
    markEdges();
    sortMarkers();

    Rect box{};
    GetMovieBox_(q_Movie_QP, &box);
    box = Rect{0, 0, static_cast<SInt16>(box.bottom - box.top), static_cast<SInt16>(box.right - box.left)};
    if (const SInt32 height = PREFERENCE__load_HEIGHT_of_last_Movie(INSTANCE_EDIT_POPUP_MOVIE_WINDOW); height > 0)
        Adjust_Rect_so_it_is_closest_Height(box, height);
    SInt16 width = box.right;
    SInt16 movieHeight = box.bottom;
    if (width < kMinimumWidth) {
        movieHeight = width > 0 ? static_cast<SInt16>(movieHeight * kMinimumWidth / width) : movieHeight;
        width = kMinimumWidth;
    }
    const SInt16 bars = static_cast<SInt16>(ribbon_Height + controller_Height + time_Strip_Height + loop_Strip_Height);
    SInt16 height = static_cast<SInt16>(movieHeight + bars);
    Point topLeft = openAt;
    const SInt32 remembered = PREFERENCE__load_Position_of_last_Window_TYPE(INSTANCE_EDIT_POPUP_MOVIE_WINDOW, 0);
    if (Remembered_Left(remembered) && Remembered_Top(remembered))
        topLeft = Point{Remembered_Top(remembered), Remembered_Left(remembered)};
    if (!topLeft.h || !topLeft.v)
        topLeft = Point{kLowestTop, kLowestTop};
    topLeft.v = std::max(topLeft.v, kLowestTop);

    auto* host = new NSWindow_Carbon_replacement_YL(NSMakeRect(0, 0, width, height),
                              NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | NSWindowStyleMaskMiniaturizable);
    c_ns_Window_QP = host;
    NSWindow_setContentView(host, CFRef<NSView*>::adopt(new Quick_Popup_Content_View(NSMakeRect(0, 0, width, height))).get());
    // Set up first, then registered.
    host->set_up_nswindow();
    host->setDelegate(this);
    host->setLevel(NSFloatingWindowLevel);
    if (WINDOW_LIST_PRV__Add_Window(host, INSTANCE_EDIT_POPUP_MOVIE_WINDOW, this, INSTANCE_EDIT_POPUP_MOVIE_WINDOW) != 1) {
        host->setDelegate(nullptr);
        host->close();
        c_ns_Window_QP = nullptr;
        Msg(PSTR("Could not create window."));
        return;
    }
    window_Ref_QP = host->windowRef_();
    c_controller_Overlay_Window = KQMovieControllerOverlayNSWindow::createKQMovieControllerOverlayNSWindow(host);
    std::ignore = SetWindowTitleWithCFString(window_Ref_QP, CFSTR("Instance edit"));
    MoveWindow(window_Ref_QP, topLeft.h, topLeft.v, false);
    const MovieSize shown = movieSizeFittingScreen(host, {width, movieHeight}, {0, bars});
    width = static_cast<SInt16>(shown.width);
    height = static_cast<SInt16>(shown.height + bars);
    SizeWindow(window_Ref_QP, width, height, false);
    layOut();

    const auto view = CFRef<QTMovieView__MD_AM_Y*>::adopt(new QTMovieView__MD_AM_Y(
        NSMakeRect(0, height - movie_Box.bottom, width, movie_Box.bottom - movie_Box.top)));
    qt_Movie_View_QP = view.get();
    qt_Movie_View_QP->setControllerVisible(false);
    NSWindow_contentView(host)->addSubview(qt_Movie_View_QP);
    qt_Movie_View_QP->setMovie(qt_Movie_QP.get());
    qt_Movie_View_QP->Add_movie_notifications(qt_Movie_QP.get());

    Reset_Movie_Active_Segment();
    setSeconds(start_Seconds);
    WINDOW__ShowWindow(host, window_Ref_QP);
    host->makeKeyAndOrderFront();
    const bool toEnd = EDIT_INSTANCE_MOVIE__g_set_movie_to_end_active_time_when_creating;
    if (Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Movies"), CFSTR("auto_play_movies_created")) && !toEnd &&
        !g_FULL_SCREEN__MOVIES_ON)
        MOVIE__start_QT(qt_Movie_QP.get());
    if (toEnd)
        setSeconds(end_Seconds);
    PREFERENCE__save_HEIGHT_of_last_Movie(q_Movie_QP, window_Ref_QP);
    PREFERENCE__save_Position_of_last_Window_TYPE(host, window_Ref_QP);
    last_Thumb_X = 0;
    ready = true;
    startTimer();
    qt_Movie_QP->setIdling(true);
    c_controller_Overlay_Window->updatePosition();
    c_controller_Overlay_Window->setAlphaValue(1);
    Update_window();
    KQTabToNextEditInstanceMovieIfFullScreen();
}

Quick_Popup_Movie_class__::~Quick_Popup_Movie_class__()
{
    if (destroyed)
        return;
    destroyed = true;
    if (playback_timer)
        playback_timer->invalidate();
    playback_timer = {};
    if (g_last_undo_Window && g_last_undo_Window == window_Ref_QP)
        Zero_flag_for_Undo();
    if (qt_Movie_QP)
        qt_Movie_QP->stop();
    if (qt_Movie_View_QP) {
        qt_Movie_View_QP->Remove_movie_notifications();
        qt_Movie_View_QP->setMovie(nullptr);
        qt_Movie_View_QP->removeFromSuperview();
        qt_Movie_View_QP = nullptr;
    }
    qt_Movie_QP = {};
    q_Movie_QP = nullptr;
    if (c_controller_Overlay_Window) {
        c_controller_Overlay_Window->setAlphaValue(0);
        c_controller_Overlay_Window->finishUp();
        c_controller_Overlay_Window = nullptr;
    }
    if (c_ns_Window_QP) {
        WINDOW_LIST_PRV__Remove_Window(c_ns_Window_QP);
        c_ns_Window_QP->setDelegate(nullptr);
        c_ns_Window_QP->close();
    }
    c_ns_Window_QP = nullptr;
    window_Ref_QP = nullptr;
}

void Quick_Popup_Movie_class__::windowWillClose(NSWindow* window)
{
    if (window != c_ns_Window_QP || destroyed)
        return;
    if (c_controller_Overlay_Window) {
        c_controller_Overlay_Window->finishUp();
        c_controller_Overlay_Window = nullptr;
    }
    WINDOW_LIST_PRV__Remove_Window(c_ns_Window_QP);
    c_ns_Window_QP->setDelegate(nullptr);
    c_ns_Window_QP = nullptr;
    delete this;
}

void Quick_Popup_Movie_class__::layOut()
{
    const Rect port = portRect(window_Ref_QP);
    movie_Box = Rect{static_cast<SInt16>(port.top + ribbon_Height), port.left,
                     static_cast<SInt16>(port.bottom - time_Strip_Height - controller_Height), port.right};
    time_Strip_Rect = Rect{movie_Box.bottom, port.left, static_cast<SInt16>(movie_Box.bottom + time_Strip_Height), port.right};
    controller_Rect = Rect{static_cast<SInt16>(port.bottom - controller_Height - loop_Strip_Height),
                           static_cast<SInt16>(port.left + 10), static_cast<SInt16>(port.bottom - loop_Strip_Height),
                           static_cast<SInt16>(port.right - 9)};
    ribbon_Rect = Rect{port.top, port.left, static_cast<SInt16>(ribbon_Height), port.right};
    loop_Strip_Rect = Rect{static_cast<SInt16>(port.bottom - loop_Strip_Height), port.left, port.bottom, port.right};
}

void Quick_Popup_Movie_class__::startTimer()
{
    const NSInteger number = c_ns_Window_QP->windowNumber();
    playback_timer = CFRef<NSTimer*>::retain(NSTimer::scheduledTimerWithTimeInterval(kTickSeconds, true, [number](NSTimer*) {
        NSWindow* window = NSWindow::windowWithWindowNumber(number);
        if (Quick_Popup_Movie_class__* object = window ? Quick_Popup_Object(window->windowRef_()) : nullptr)
            object->Update_controller_on_Null_QUICK_MOVIE();
    }));
}

double Quick_Popup_Movie_class__::currentSeconds() const
{
    const QTTime time = qt_Movie_QP->currentTime();
    return time.timeScale > 0 ? static_cast<double>(time.timeValue) / time.timeScale : 0;
}

double Quick_Popup_Movie_class__::durationSeconds() const
{
    const QTTime time = qt_Movie_QP->duration();
    return time.timeScale > 0 ? static_cast<double>(time.timeValue) / time.timeScale : 0;
}

void Quick_Popup_Movie_class__::setSeconds(double seconds)
{
    const long scale = GetMovieTimeScale(q_Movie_QP);
    qt_Movie_QP->setCurrentTime(QTMakeTime(static_cast<long long>(std::max(0.0, seconds) * scale + 0.5), scale));
}

SInt32 Quick_Popup_Movie_class__::Reset_Movie_Active_Segment()
{
    if (!q_Movie_QP)
        return -1;
    const long scale = GetMovieTimeScale(q_Movie_QP);
    SetMovieActiveSegment(q_Movie_QP, static_cast<TimeValue>(start_Seconds * scale),
                          static_cast<TimeValue>(std::max(0.0, end_Seconds - start_Seconds) * scale));
    return 0;
}

void Quick_Popup_Movie_class__::Stop_Movie_this()
{
    if (!destroyed && qt_Movie_QP)
        qt_Movie_QP->stop();
}

SInt32 Quick_Popup_Movie_class__::MOVIE__Is_Movie_Playing() const
{
    return qt_Movie_QP && qt_Movie_QP->rate() != 0 ? 1 : 0;
}

SInt32 Quick_Popup_Movie_class__::Update_controller_on_Null_QUICK_MOVIE()
{
    const double now = Secs();
    if (closing || now - time_Created < kQuietAfterCreation || !c_ns_Window_QP || !c_ns_Window_QP->isVisible())
        return 0;
    if (now - sg_last_tick < kTickSeconds)
        return 0;
    sg_last_tick = now;
    if (!ready || destroyed || !qt_Movie_QP)
        return -1;
    const double time = static_cast<double>(GetMovieTime(q_Movie_QP, nullptr));
    if (time == g_last_current_movie_time_for_Quick_Popup)
        return -1;
    g_last_current_movie_time_for_Quick_Popup = time;
    qt_Movie_QP->setLoops(false);
    Reset_Movie_Active_Segment();
    Update_window();
    return 0;
}

void Quick_Popup_Movie_class__::Update_window()
{
    if (destroyed || !c_ns_Window_QP)
        return;
    if (NSView* content = NSWindow_contentView(c_ns_Window_QP))
        content->setNeedsDisplay(true);
    Draw_movie_controller_thumb(0);
}

void Quick_Popup_Movie_class__::redrawPart(const Rect& part)
{
    NSView* content = destroyed || !c_ns_Window_QP ? nullptr : NSWindow_contentView(c_ns_Window_QP);
    if (content)
        content->setNeedsDisplayInRect(
            NSMakeRect(part.left, content->bounds().size.height - part.bottom, part.right - part.left, part.bottom - part.top));
}

double Quick_Popup_Movie_class__::Get_Movie_Time_Seconds_for_Pt_in_Controller_Rect(SInt32 x) const
{
    return Stretch_Time_at_X(*this, controller_Rect.left, controller_Rect.right, x);
}

SInt32 Quick_Popup_Movie_class__::Get_X_position_in_controller_from_secs(double seconds) const
{
    return Stretch_X_of_Time(*this, controller_Rect.left, controller_Rect.right, seconds);
}

Rect Quick_Popup_Movie_class__::Get_Button_Rect(SInt32 button) const
{
    const Rect port = portRect(window_Ref_QP);
    static constexpr SInt16 fromLeft[] = {3, 13};
    static constexpr SInt16 fromRight[] = {20, 10};
    const SInt16 left = button <= 2 ? fromLeft[button - 1] : static_cast<SInt16>(port.right - fromRight[button - 3]);
    return Rect{kButtonTop, left, static_cast<SInt16>(kButtonTop + kButtonHeight), static_cast<SInt16>(left + kButtonWidth)};
}

SInt32 Quick_Popup_Movie_class__::Get_Button_Point_is_in(Point local) const
{
    for (SInt32 button = 1; button <= 4; ++button) {
        if (inside(local, Get_Button_Rect(button)))
            return button;
    }
    return 0;
}

void Quick_Popup_Movie_class__::drawContent(CGContextRef context, CGFloat height)
{
    if (destroyed || !qt_Movie_QP)
        return;
    // Ribbon: the four buttons (triangles pointing the way they move the edge) and the labels.
    setFill(context, kGrey);
    CGContextFillRect(context, flipped(ribbon_Rect, height));
    setFill(context, kBlack);
    for (SInt32 button = 1; button <= 4; ++button) {
        const CGRect r = flipped(Get_Button_Rect(button), height);
        const bool pointsLeft = button == 1 || button == 3;
        const CGFloat tip = pointsLeft ? r.origin.x + 1 : r.origin.x + r.size.width - 1;
        const CGFloat base = pointsLeft ? r.origin.x + r.size.width - 1 : r.origin.x + 1;
        CGContextBeginPath(context);
        CGContextMoveToPoint(context, base, r.origin.y + 3);
        CGContextAddLineToPoint(context, base, r.origin.y + r.size.height - 3);
        CGContextAddLineToPoint(context, tip, r.origin.y + r.size.height / 2);
        CGContextClosePath(context);
        CGContextFillPath(context);
    }
    Draw_Start_Active_Movie_Time(context, height);
    Draw_End_Active_Movie_Time(context, height);
    Draw_Duration_Active_Movie_Time(context, height);
    drawTimeStrip(context, height);

    // The controller line lies under the controller bar window; the loop strip below it.
    const Rect port = portRect(window_Ref_QP);
    setFill(context, kGrey);
    CGContextFillRect(context, flipped(Rect{controller_Rect.top, port.left, controller_Rect.bottom, port.right}, height));
    drawLineAboveController(context, height);
    drawLoopStrip(context, height);
}

namespace {

const CGTextStyle kLabelStyle{kLabelFontSize, false, false};

// A ribbon label: the time text in black at (left, baseline) over its rectangle, one pixel taller
// above and below and 5 pixels further left, filled first with the fill colour.
void drawLabel(CGContextRef context, CFStringRef text, CGFloat left, CGFloat baseline, const RGBColor& fill)
{
    const CGTextMetrics metrics = CGTextMeasure(text, kLabelStyle);
    setFill(context, fill);
    CGContextFillRect(context, CGRectMake(left - 5, baseline + metrics.descender - 1, metrics.width,
                                          metrics.ascent - metrics.descender + 2));
    setFill(context, kBlack);
    CGContextShowTextAtPoint(context, text, kLabelStyle, CGPointMake(left, baseline));
}

}  // namespace

void Quick_Popup_Movie_class__::Draw_Start_Active_Movie_Time(CGContextRef context, CGFloat height) const
{
    const CFRef<CFStringRef> text = timeText(start_Seconds);
    const CGTextMetrics metrics = CGTextMeasure(text.get(), kLabelStyle);
    const CGFloat left = Get_Button_Rect(2).right + 0.1 * metrics.width;
    // The label's rectangle: from the top, the font's height, inset by 1.
    const CGRect label = CGRectMake(left - 4, height - metrics.height + 1, metrics.width - 2, metrics.height - 2);
    setFill(context, kGrey);
    CGContextFillRect(context, label);
    CGContextSetRGBStrokeColor(context, 0, 0, 0, 1);
    CGContextSetLineWidth(context, 1);
    CGContextStrokeRect(context, label);
    drawLabel(context, text.get(), left, height - (metrics.height / 2 + kLabelBaselineDrop), kGrey);
}

void Quick_Popup_Movie_class__::Draw_End_Active_Movie_Time(CGContextRef context, CGFloat height) const
{
    const CFRef<CFStringRef> text = timeText(end_Seconds);
    const CGTextMetrics metrics = CGTextMeasure(text.get(), kLabelStyle);
    const CGFloat left = Get_Button_Rect(3).left - 1.1 * metrics.width;
    drawLabel(context, text.get(), left, height - (metrics.height / 2 + kLabelBaselineDrop), kGrey);
}

void Quick_Popup_Movie_class__::Draw_Duration_Active_Movie_Time(CGContextRef context, CGFloat height) const
{
    const CFRef<CFStringRef> text = timeText(end_Seconds - start_Seconds);
    const CGTextMetrics metrics = CGTextMeasure(text.get(), kLabelStyle);
    const CGFloat left = (ribbon_Rect.left + ribbon_Rect.right - metrics.width) / 2;
    drawLabel(context, text.get(), left, height - ribbon_Rect.bottom + kDurationBaselineShare * metrics.height, kGrey);
}

void Quick_Popup_Movie_class__::drawTimeStrip(CGContextRef context, CGFloat height)
{
    setFill(context, kDark);
    CGContextFillRect(context, flipped(time_Strip_Rect, height));
    setFill(context, kLight);
    CGContextFillRect(context, CGRectMake(0, height - time_Strip_Rect.top - 1, time_Strip_Rect.right, 1));
    const CFRef<CFStringRef> nowText = timeText(currentSeconds());
    const CGTextMetrics metrics = CGTextMeasure(nowText.get(), kLabelStyle);
    const CGPoint at = CGPointMake((time_Strip_Rect.left + time_Strip_Rect.right - metrics.width) / 2,
                                   height - ((time_Strip_Rect.top + time_Strip_Rect.bottom) / 2 + 4));
    setFill(context, kDark);
    CGContextFillRect(context, CGRectMake(at.x - 1, at.y + metrics.descender - 1, metrics.width + 2,
                                          metrics.ascent - metrics.descender + 2));
    setFill(context, kLight);
    CGContextShowTextAtPoint(context, nowText.get(), kLabelStyle, at);
    g_last_current_movie_time_for_Quick_Popup = static_cast<double>(GetMovieTime(q_Movie_QP, nullptr));
}

void Quick_Popup_Movie_class__::drawLineAboveController(CGContextRef context, CGFloat height) const
{
    setFill(context, kDark);
    CGContextFillRect(context, CGRectMake(0, height - controller_Rect.top, portRect(window_Ref_QP).right, 1));
}

void Quick_Popup_Movie_class__::drawLoopStrip(CGContextRef context, CGFloat height) const
{
    if (loop_Strip_Height < 2)
        return;
    const auto shaded = [](UInt16 c) { return static_cast<UInt16>(c * kLoopStripShade); };
    setFill(context, RGBColor{shaded(kGrey.red), shaded(kGrey.green), shaded(kGrey.blue)});
    CGContextFillRect(context, flipped(loop_Strip_Rect, height));
    Draw_Loop_Strip_Marker(context, height, strip_Marker_Times[1]);
    Draw_Loop_Strip_Marker(context, height, strip_Marker_Times[2]);
    CGContextSetRGBFillColor(context, 1, 1, 1, 1);
    CGContextFillRect(context, CGRectMake(loop_Strip_Rect.left, height - loop_Strip_Rect.top - 1,
                                          loop_Strip_Rect.right - loop_Strip_Rect.left, 1));
}

void Quick_Popup_Movie_class__::Draw_Loop_Strip_Marker(CGContextRef context, CGFloat height, double seconds) const
{
    if (seconds == kStripMarkerUnset)
        return;
    const SInt32 x = Get_X_position_in_controller_from_secs(seconds);
    const SInt32 middle = (loop_Strip_Rect.top + loop_Strip_Rect.bottom) / 2;
    setFill(context, kMarkerGrey);
    // A diamond of horizontal lines, one pixel high each, narrowing away from the middle.
    for (SInt32 i = 0; i <= kMarkerHalfWidth; ++i) {
        const CGFloat width = 2 * (kMarkerHalfWidth - i) + 1;
        CGContextFillRect(context, CGRectMake(x - kMarkerHalfWidth + i, height - (middle - i) - 1, width, 1));
        CGContextFillRect(context, CGRectMake(x - kMarkerHalfWidth + i, height - (middle + i) - 1, width, 1));
    }
}

void Quick_Popup_Movie_class__::Draw_Loop_Strip()
{
    if (!destroyed && loop_Strip_Height >= 2)
        redrawPart(loop_Strip_Rect);
}

SInt32 Quick_Popup_Movie_class__::Draw_movie_controller_thumb(SInt32 force)
{
    if (destroyed || !core::isMainThread())
        return 0;
    if (!qt_Movie_QP || !c_controller_Overlay_Window)
        return 1;
    const SInt32 x = Get_X_position_in_controller_from_secs(currentSeconds());
    if (!force && x == last_Thumb_X)
        return 0;
    last_Thumb_X = x;
    c_controller_Overlay_Window->positionThumb();
    const Rect port = portRect(window_Ref_QP);
    redrawPart(Rect{static_cast<SInt16>(controller_Rect.top - 1), port.left, controller_Rect.top, port.right});
    return 0;
}

SInt32 Quick_Popup_Movie_class__::Draw_current_movie_time_display()
{
    if (destroyed)
        return 0;
    if (!qt_Movie_QP)
        return 1;
    redrawPart(time_Strip_Rect);
    return 0;
}

SInt32 Quick_Popup_Movie_class__::Strip_Marker_Times__SORT()
{
    sortMarkers();
    return 0;
}

void Quick_Popup_Movie_class__::Strip_Marker_Times__Reset_to_Valid_Range()
{
    clampMarkers();
}

SInt32 Quick_Popup_Movie_class__::Strip_Marker_Times__Set_Movie_Time_to_between()
{
    if (!qt_Movie_QP || strip_Marker_Times[1] == kStripMarkerUnset || strip_Marker_Times[2] == kStripMarkerUnset)
        return 0;
    const double now = currentSeconds();
    if (now >= strip_Marker_Times[1] && now <= strip_Marker_Times[2])
        return 0;
    setSeconds(strip_Marker_Times[1]);
    return 1;
}

SInt32 Quick_Popup_Movie_class__::Get_Closest_Strip_Marker(SInt32 x) const
{
    return closestMarker(Get_Movie_Time_Seconds_for_Pt_in_Controller_Rect(x));
}

void Quick_Popup_Movie_class__::setPlayHeadToProportionThroughMovie(double proportion)
{
    if (!qt_Movie_QP)
        return;
    const QTTime now = qt_Movie_QP->currentTime();
    if (now.timeScale <= 0)
        return;
    const double seconds = start_Seconds + (end_Seconds - start_Seconds) * proportion;
    qt_Movie_QP->setCurrentTime(QTTime{static_cast<long long>(seconds * now.timeScale), now.timeScale, now.flags});
}

void Quick_Popup_Movie_class__::Update_linked_SPREADSHEET___remembered_strip_marker_times()
{
    WINDOW__Kind(SPREAD_SHEET_WINDOW).rememberStripMarkers(linked_Sheet_Window, linked_Cell_Column, linked_Cell_Row, strip_Marker_Times);
}

double Quick_Popup_Movie_class__::nextFrameEdge(const StretchButtonSearch& search) const
{
    const long scale = GetMovieTimeScale(q_Movie_QP);
    TimeValue found = -1;
    GetMovieNextInterestingTime(q_Movie_QP, nextTimeStep | nextTimeIgnoreActiveSegment, 0, nullptr,
                                static_cast<TimeValue>(std::max(0.0, search.from) * scale), search.forward ? 0x10000 : -0x10000,
                                &found, nullptr);
    return found < 0 ? search.from : static_cast<double>(found) / scale;
}

void Quick_Popup_Movie_class__::Adjust_Start_End_Active_Movie_Segment(SInt32 button)
{
    static StretchStepAcceleration acceleration;
    if (destroyed || !qt_Movie_QP)
        return;
    const double extra = acceleration.extraFor(Secs());
    qt_Movie_QP->stop();
    sortMarkers();
    const double found = nextFrameEdge(Stretch_Button_Search(button, *this, extra));
    Stretch_Apply_Button_Step(*this, button, found);
    repeat_Delay = repeat_Delay * kRepeatFactor < kRepeatFloor ? 0 : repeat_Delay * kRepeatFactor;
    Update_Edit_Instance_Window_and_source_instances_after_adjustment_to_start_or_end_movie_times__810();
    setSeconds(found);
    Update_window();
}

void Quick_Popup_Movie_class__::recordUndo()
{
    previous_Start = start_Seconds;
    previous_End = end_Seconds;
    Prepare_Undo(kUndoInstanceEditTrim, window_Ref_QP);
}

SInt32 Quick_Popup_Movie_class__::TRIM_INSTANCE__Adjust__START__Active_Movie_Segment_to_current_time__1011()
{
    if (!qt_Movie_QP)
        return -1;
    recordUndo();
    Stretch_Mark_Start(*this, currentSeconds());
    return Update_Edit_Instance_Window_and_source_instances_after_adjustment_to_start_or_end_movie_times__810();
}

SInt32 Quick_Popup_Movie_class__::TRIM_INSTANCE__Adjust__END__Active_Movie_Segment_to_current_time__1011()
{
    if (!qt_Movie_QP)
        return -1;
    recordUndo();
    Stretch_Mark_End(*this, currentSeconds());
    return Update_Edit_Instance_Window_and_source_instances_after_adjustment_to_start_or_end_movie_times__810();
}

SInt32 Quick_Popup_Movie_class__::TRIM_INSTANCE__Adjust__START_or_END__Active_Movie_Segment__by_seconds__1011(
    long moveStart, long moveEnd, double seconds)
{
    if (!qt_Movie_QP)
        return -1;
    recordUndo();
    Stretch_Move_Edges_by_Seconds(*this, moveStart != 0, moveEnd != 0, seconds, durationSeconds());
    const SInt32 result =
        Update_Edit_Instance_Window_and_source_instances_after_adjustment_to_start_or_end_movie_times__810();
    if (moveEnd)
        setSeconds(end_Seconds);
    else if (moveStart)
        setSeconds(start_Seconds);
    Update_window();
    return result;
}

SInt32 Quick_Popup_Movie_class__::TRIM_INSTANCE__Adjust_Start_End_Active_Movie_Segment_by_ADDING__1011(double seconds)
{
    if (!qt_Movie_QP)
        return -1;
    recordUndo();
    Stretch_Widen_Nearer_Edge(*this, currentSeconds(), seconds, durationSeconds());
    return Update_Edit_Instance_Window_and_source_instances_after_adjustment_to_start_or_end_movie_times__810();
}

SInt32 Quick_Popup_Movie_class__::TRIM_INSTANCE__Adjust_Start_End_Active_Movie_Segment_using_Trim__810()
{
    if (!qt_Movie_QP)
        return -1;
    recordUndo();
    Stretch_Trim_Nearer_Edge(*this, currentSeconds());
    return Update_Edit_Instance_Window_and_source_instances_after_adjustment_to_start_or_end_movie_times__810();
}

SInt32 Quick_Popup_Movie_class__::Undo()
{
    if (g_last_undo_action != kUndoInstanceEditTrim || g_last_undo_Window != window_Ref_QP)
        return -1;
    start_Seconds = previous_Start;
    end_Seconds = previous_End;
    markEdges();
    Update_Edit_Instance_Window_and_source_instances_after_adjustment_to_start_or_end_movie_times__810();
    g_last_undo_Window = nullptr;
    return 0;
}

SInt32 Quick_Popup_Movie_class__::Update_Edit_Instance_Window_and_source_instances_after_adjustment_to_start_or_end_movie_times__810()
{
    if (!qt_Movie_QP)
        return -1;
    sortMarkers();
    const double endGap = end_Seconds - strip_Marker_Times[2];
    const double startGap = strip_Marker_Times[1] - start_Seconds;
    if (windowType_F(source_Window_Ref) == TIMELINE_WINDOW) {
        if (Time_Line__* timeline = Class_TiLi(source_Window_Ref)) {
            SInt32 row = row_Number, instance = instance_Number;
            if (timeline->Find_Instance_with_Unique_ID_in_row(instance_Unique_ID, row_Number, instance) != 0 || !instance)
                timeline->Find_Instance_with_Unique_ID(instance_Unique_ID, row, instance);
            if (instance)
                timeline->Constrain_this_instance_to_existing_instance_and_movie_times(row, instance, start_Seconds,
                                                                                       end_Seconds);
        }
    }
    start_Seconds = std::max(0.0, start_Seconds);
    end_Seconds = std::min(end_Seconds, durationSeconds());
    Reset_Movie_Active_Segment();
    writeBackToSource();
    if (end_Seconds - strip_Marker_Times[2] > endGap)
        strip_Marker_Times[2] = end_Seconds - endGap;
    if (strip_Marker_Times[1] - start_Seconds > startGap)
        strip_Marker_Times[1] = start_Seconds + startGap;
    sortMarkers();
    Update_window();
    return 0;
}

void Quick_Popup_Movie_class__::writeBackToSource()
{
    switch (windowType_F(source_Window_Ref)) {
    case TIMELINE_WINDOW: writeBackToTimeline(); break;
    case SPREAD_SHEET_WINDOW: writeBackToSheet(); break;
    case MOVIE_ORGANISER_WINDOW: writeBackToOrganiser(); break;
    default: Bug(CFSTR("Instance edit movie: the source window is of no kind it trims")); break;
    }
}

void Quick_Popup_Movie_class__::writeBackToSheet()
{
    const MovieReferenceCell trimmed{start_Seconds, end_Seconds, movie_Cell_ID, sorter_Cell_ID, {}};
    WINDOW__Kind(SPREAD_SHEET_WINDOW).trimMovieReference(source_Window_Ref, trimmed, column_Number, row_Number);
}

void Quick_Popup_Movie_class__::writeBackToOrganiser()
{
    Movie_Organiser_Class__* organiser = Movie_Organiser_of_Window(source_Window_Ref);
    if (!organiser)
        return;
    SInt32 row = 0, clip = 0;
    organiser->Find_Instance_with_Unique_ID(instance_Unique_ID, &row, &clip);
    if (!clip) {
        Bug(CFSTR("Instance edit movie: its clip is no longer in the organiser"));
        return;
    }
    row_Number = row;
    instance_Number = clip;
    organiser->Get_Instance(row, clip)->Set_Instance_Times(start_Seconds, end_Seconds);
    organiser->Calculate_maximum_time_for_all_instances_in_a_row();
    organiser->c_needs_saving = 1;
    organiser->Draw_Content_();
}

void Quick_Popup_Movie_class__::writeBackToTimeline()
{
    Time_Line__* timeline = timelineOfWindow(source_Window_Ref);
    if (!timeline)
        return;
    SInt32 row = row_Number, instance = 0;
    timeline->Find_Instance_with_Unique_ID_in_row(instance_Unique_ID, row, instance);
    if (!instance)
        timeline->Find_Instance_with_Unique_ID(instance_Unique_ID, row, instance);
    if (!instance) {
        Bug(CFSTR("Instance edit movie: its instance is no longer in the timeline"));
        return;
    }
    row_Number = row;
    instance_Number = instance;
    timeline->Set_Instance_Times(row, instance, start_Seconds, end_Seconds, 1);
    timeline->set_changed_since_save(1);
    timeline->Note_Change(kTimelineChangeInstances, row);
}

SInt32 Quick_Popup_Movie_class__::Do_Key_Down__TAB(SInt32 direction, UInt32 modifiers)
{
    if (!qt_Movie_QP)
        return 0;
    const bool backwards = direction < 0 || (modifiers & shiftKey);
    tabMarkers(backwards, (modifiers & controlKey) != 0, (modifiers & optionKey) != 0);
    Strip_Marker_Times__Set_Movie_Time_to_between();
    Draw_Loop_Strip();
    Draw_movie_controller_thumb(1);
    Draw_current_movie_time_display();
    if (backwards) {
        setSeconds(strip_Marker_Times[1]);
        Reset_Movie_Active_Segment();
    }
    Update_linked_SPREADSHEET___remembered_strip_marker_times();
    Update_window();
    return 0;
}

SInt32 Quick_Popup_Movie_class__::Do_Key_Down(UInt8 character, UInt32 modifiers)
{
    if (character == '\t')
        Do_Key_Down__TAB(1, modifiers);
    return 0;
}

SInt32 Quick_Popup_Movie_class__::Do_Key_Down__SPECIAL_KEYS_and_circumstances__1101(UInt8 character, UInt32 modifiers)
{
    if (character == '\t')
        MOVIE__Stop_All_Movies();
    for (NSWindow* window : NSWindow::orderedWindows()) {
        const SInt32 type = windowType_FB(window);
        if (type == TIMELINE_WINDOW) {
            Time_Line__* timeline = Class_TiLi(window->windowRef_());
            if (!timeline || character != '\t')
                return 1;
            // Within the selected rows in the order of label and trim mode; without a selected row,
            // on to the next instance of any row.
            const bool backward = (modifiers & shiftKey) != 0;
            SInt32 row = 0, instance = 0;
            double start = 0;
            if (timeline->GetNextInstanceForLabelModeOrTrimInstanceMode(backward, instance, row) != 0)
                timeline->tabToNextInstanceAfterOrBeforeCurrentTimeOrSelectedInstance312(backward, instance, row,
                                                                                         start);
            if (instance > 0) {
                timeline->Deselect_all_instances(0);
                timeline->Set_Instance_Selection(row, instance, 1);
                timeline->Note_Selection_Changed();
                Open_Timeline_Instance_Edit_movie(*timeline, row, instance);
            }
            return 1;
        }
        if (type == MOVIE_ORGANISER_WINDOW) {
            Movie_Organiser_Window__* organiser = Movie_Organiser_Window__::of(window->windowRef_());
            if (organiser && character == '\t')
                organiser->Do_key_down__TAB(modifiers);
            return 1;
        }
        if (type == SPREAD_SHEET_WINDOW)
            return WINDOW__Kind(SPREAD_SHEET_WINDOW).navigationKey(window->windowRef_(), character, modifiers);
    }
    return 0;
}

void Quick_Popup_Movie_class__::HandleClick_in_PopUp_Movie_Content(Point local)
{
    if (destroyed)
        return;
    const Rect scrub{time_Strip_Rect.top, static_cast<SInt16>(controller_Rect.left - kControllerSlack),
                     controller_Rect.bottom, static_cast<SInt16>(controller_Rect.right + kControllerSlack)};
    if (loop_Strip_Height >= 2 && inside(local, loop_Strip_Rect))
        Handle_Click_in_Marker_Strip_with_Drag();
    else if (inside(local, scrub))
        Handle_Click_in_Controller_with_Drag();
    else if (inside(local, ribbon_Rect))
        Handle_Click_In_Ribbon(local);
}

void Quick_Popup_Movie_class__::Handle_Click_In_Ribbon(Point local)
{
    const SInt32 button = Get_Button_Point_is_in(local);
    if (destroyed || !button)
        return;
    const NSInteger number = c_ns_Window_QP->windowNumber();
    qt_Movie_QP->stop();
    repeat_Delay = kFirstRepeatDelay;
    do {
        Adjust_Start_End_Active_Movie_Segment(button);
        const double stepped = Secs();
        while (Button_OSX() && Secs() - stepped < repeat_Delay) {
        }
    } while (Button_OSX() && NSWindow::windowWithWindowNumber(number) && !destroyed);
}

SInt32 Quick_Popup_Movie_class__::Handle_Click_in_Controller_with_Drag()
{
    const NSInteger number = c_ns_Window_QP->windowNumber();
    qt_Movie_QP->stop();
    busy = true;
    dragging_Controller = true;
    do {
        const long scale = GetMovieTimeScale(q_Movie_QP);
        const double seconds = Get_Movie_Time_Seconds_for_Pt_in_Controller_Rect(timelineWindowMouse(window_Ref_QP).h);
        qt_Movie_QP->setCurrentTime(QTMakeTime(static_cast<long long>(seconds * scale), scale));
        MoviesTask(q_Movie_QP, 0);
        Draw_movie_controller_thumb(0);
        Draw_current_movie_time_display();
    } while (Button_OSX() && NSWindow::windowWithWindowNumber(number) && !destroyed);
    dragging_Controller = false;
    busy = false;
    return 0;
}

SInt32 Quick_Popup_Movie_class__::Handle_Click_in_Marker_Strip_with_Drag()
{
    const NSInteger number = c_ns_Window_QP->windowNumber();
    Strip_Marker_Times__SORT();
    SInt32 lastX = -1;
    do {
        const SInt32 x = timelineWindowMouse(window_Ref_QP).h;
        if (x != lastX) {
            lastX = x;
            if (const SInt32 marker = Get_Closest_Strip_Marker(x))
                strip_Marker_Times[static_cast<std::size_t>(marker)] = Get_Movie_Time_Seconds_for_Pt_in_Controller_Rect(x);
            Strip_Marker_Times__SORT();
            Draw_movie_controller_thumb(1);
        }
        Update_controller_on_Null_QUICK_MOVIE();
        Draw_current_movie_time_display();
        Draw_Loop_Strip();
    } while (Button_OSX() && NSWindow::windowWithWindowNumber(number) && !destroyed);
    if (destroyed)
        return 0;
    Strip_Marker_Times__SORT();
    Draw_Loop_Strip();
    Update_linked_SPREADSHEET___remembered_strip_marker_times();
    return 0;
}

void KQEditInstanceMoviesDeleteAllExistingHiddenWindows312()
{
    for (Quick_Popup_Movie_class__* object : allObjects()) {
        if (object->c_ns_Window_QP && !object->c_ns_Window_QP->isVisible())
            closeWindow(object);
    }
}

void KQEditInstanceWindowsHideAndPatriallyCloseDownAll()
{
    KQEditInstanceMoviesDeleteAllExistingHiddenWindows312();
    for (Quick_Popup_Movie_class__* object : allObjects()) {
        object->Stop_Movie_this();
        if (object->playback_timer)
            object->playback_timer->invalidate();
        object->playback_timer = {};
        const NSInteger number = object->c_ns_Window_QP->windowNumber();
        NSTimer::scheduledTimerWithTimeInterval(kHideDelay, false, [number](NSTimer*) {
            NSWindow* window = NSWindow::windowWithWindowNumber(number);
            if (Quick_Popup_Movie_class__* hidden = window ? Quick_Popup_Object(window->windowRef_()) : nullptr) {
                hidden->time_Hidden = Secs();
                window->orderOut();
            }
        });
    }
}

SInt32 Open_Timeline_Instance_Edit_movie(Time_Line__& timeline, SInt32 row, SInt32 instance)
{
    static bool running = false;
    if (row <= 0 || instance <= 0 || !timeline.window_ref())
        return -1;
    if (running)
        return 0;
    Source_Movie_Class__* source = timeline.Get_Source_Movie_Class();
    if (!source) {
        Msg(PSTR("A source movie is not linked to this Timeline window."));
        return -1;
    }
    if (!source->qt_movie)
        return -1;
    double start = 0, end = 0;
    SInt32 selected = 0, visible = 0;
    if (timeline.Get_Instance_Info(0, row, instance, start, end, selected, visible) != 0)
        return -1;
    running = true;
    const Point openAt = Instance_Edit_Open_At_Point();
    KQEditInstanceWindowsHideAndPatriallyCloseDownAll();
    auto* object = new Quick_Popup_Movie_class__(source->qt_movie.get(), start, end, NSWindow::fromWindowRef(timeline.window_ref()),
                                                 timeline.window_ref(), openAt);
    running = false;
    if (!object->window_Ref_QP) {
        delete object;
        return -1;
    }
    object->analytics_Source_Type = CFRef<CFStringRef>::retain(CFSTR("timeline"));
    object->linked_Source_NSWindow = NSWindow::fromWindowRef(timeline.window_ref());
    object->row_Number = row;
    object->instance_Number = instance;
    timeline.Set_Instance_Unique_ID_if_0(row, instance);
    timeline.Get_Instance_Unique_ID(row, instance, object->instance_Unique_ID);
    return 0;
}

SInt32 Switch_Instance_Edit_movie_to_Timeline_Selection(Time_Line__& timeline)
{
    Quick_Popup_Movie_class__* popup = Front_Quick_Popup_Object();
    if (!popup || timeline.Get_Number_Of_Selected_Instances() != 1)
        return 0;
    SInt32 row = 0, instance = 0;
    timeline.INSTANCE_SELECTED_VISIBLE_Get_First(row, instance);
    if (!instance)
        return 0;
    Str255 id{};
    timeline.Get_Instance_Unique_ID(row, instance, id);
    if (popup->source_Window_Ref == timeline.window_ref() && id[0] && EqualString_(id, popup->instance_Unique_ID, true))
        return 0;
    return Open_Timeline_Instance_Edit_movie(timeline, row, instance) == 0 ? 1 : 0;
}

SInt32 MENU__Mark_In()
{
    if (Quick_Popup_Movie_class__* popup = Front_Quick_Popup_Object())
        popup->TRIM_INSTANCE__Adjust__START__Active_Movie_Segment_to_current_time__1011();
    return 0;
}

SInt32 MENU__Mark_Out()
{
    if (Quick_Popup_Movie_class__* popup = Front_Quick_Popup_Object())
        popup->TRIM_INSTANCE__Adjust__END__Active_Movie_Segment_to_current_time__1011();
    return 0;
}

SInt32 MENU__Mark_In_Extend()
{
    if (Quick_Popup_Movie_class__* popup = Front_Quick_Popup_Object())
        popup->TRIM_INSTANCE__Adjust__START_or_END__Active_Movie_Segment__by_seconds__1011(1, 0, -kExtendSeconds);
    return 0;
}

SInt32 MENU__Mark_Out_Extend()
{
    if (Quick_Popup_Movie_class__* popup = Front_Quick_Popup_Object())
        popup->TRIM_INSTANCE__Adjust__START_or_END__Active_Movie_Segment__by_seconds__1011(0, 1, kExtendSeconds);
    return 0;
}

Undo_Kinds instanceEditMovieUndoKinds()
{
    return {{kUndoInstanceEditTrim, {nullptr, [](WindowRef window) -> SInt32 {
                 Quick_Popup_Movie_class__* popup = objectOfUndoWindow(window);
                 return popup ? popup->Undo() : -1;
             }}}};
}
