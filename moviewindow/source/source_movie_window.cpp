// The source movie window: its creation, registration, attached movie and link to a timeline.
#include "source_movie_window.h"

#include "core/cocoa_support.h"
#include "core/window_calls.h"
#include "core/window_types.h"
#include "drawing/kq_drawing.h"
#include "drawing/movie_drawings.h"
#include "movie/movie_view.h"
#include "movie/track_queries.h"
#include "moviewindow/movie_overlay_window.h"
#include "moviewindow/movie_window_sizes.h"
#include "platform/appkit/event.h"
#include "platform/appkit/services/pasteboard.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/windows/carbon_host_window.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_titles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

bool TIMELINE__g_temp__dont_show_timelines_or_source_movie_windows_when_opening = false;

namespace {

constexpr double kDefaultWidth = 320;
constexpr double kDefaultHeight = 240;

// The movie view's side of a source movie window.
class SourceMovieViewObject : public MovieViewWindowObject {
public:
    explicit SourceMovieViewObject(Source_Movie_Class__& source) : source_(source) {}
    QTMovie* qtMovie() const override { return source_.qt_movie.get(); }
    void dragMovie(const NSEvent* event) override { source_.DRAG__Movie_64_32(event); }

private:
    Source_Movie_Class__& source_;
};

constexpr SInt32 kNarrowest = 50;

void clickInContent(NSWindow* window, const NSEvent* event)
{
    Source_Movie_Class__* source = Source_Movie_Class_of_Window(window->windowRef_());
    if (!source)
        return;
    source->Handle_Cocoa_Click_in_Content(event);
    if (auto* host = NSWindow_Carbon_replacement_YL::of(window->windowRef_()))
        host->draw_Content();
}

// The movie's size: the rectangle, else its box, else its natural bounds, each taken when it is at
// least 50 pixels wide; else 320 x 240 at the rectangle's top left.
Rect movieSize(Movie movie, Rect rect)
{
    const auto wideEnough = [](const Rect& r) {
        return r.right - r.left >= kNarrowest && r.bottom != 0 && r.right != 0;
    };
    if (wideEnough(rect))
        return rect;
    const Rect at = rect;
    GetMovieBox(movie, &rect);
    if (wideEnough(rect))
        return rect;
    GetMovieNaturalBoundsRect(movie, &rect);
    if (wideEnough(rect))
        return rect;
    std::fprintf(stderr, "QTMOVIE__Attach_Movie_to_Window: no movie size, 320 x 240 taken\n");
    return Rect{at.top, at.left, static_cast<SInt16>(at.top + kDefaultHeight),
                static_cast<SInt16>(at.left + kDefaultWidth)};
}

double durationSeconds(const QTMovie* movie)
{
    double seconds = 0;
    return movie && QTGetTimeInterval(movie->duration(), &seconds) ? seconds : 0;
}

// The timeline's drawing, made first when it has none (zero size, the movie's duration when known),
// becomes the drawing of chapter 0 of the movie, kept with the timeline: a change drawn on it marks
// the timeline changed, so that it is saved.
void attachTimelineDrawing(Time_Line__& timeline, QTMovie* movie)
{
    auto* drawing = dynamic_cast<KQDrawing*>(timeline.drawing());
    if (!drawing) {
        const auto made = CFRef<KQDrawing*>::adopt(KQDrawing::make());
        made->setSize(CGSizeMake(0, 0));
        double seconds = 0;
        if (movie && QTGetTimeInterval(movie->duration(), &seconds))
            made->setDuration(seconds);
        timeline.setDrawing(made.get());
        drawing = made.get();
    }
    if (!movie)
        return;
    const auto info = CFRef<KQMovieChapterInfo*>::adopt(KQMovieChapterInfo::make());
    info->setDrawing(drawing);
    info->setDrawingCanBeSaved(true);
    info->setDrawingKeeper([window = timeline.window_ref()](const KQDrawing*) {
        if (Time_Line__* kept = timelineOfWindow(window))
            kept->set_changed_since_save(1);
    });
    QTMovie_KQMovieDrawings::kq_setInfo_forChapter(movie, info.get(), 0);
}

}  // namespace

Source_Movie_Class__* Source_Movie_Class_of_Window(WindowRef window)
{
    Source_Movie_Class__* source = nullptr;
    return window && Get_Window_Object_Ptr(window, &source) ? source : nullptr;
}

SInt32 Source_Movie_Class__::QTMOVIE__Attach_Movie_to_Window(QTMovie* qtMovie, CFStringRef title, Rect rect)
{
    if (!qtMovie)
        return -1;
    // Text tracks and empty tracks leave the movie in memory only: its file stays as it is.
    KQQTTrackRemoveTracksOfType(qtMovie, TextMediaType);
    std::ignore = Dispose_Tracks_with_zero_duration(qtMovie->quickTimeMovie());
    qtMovie->setEditable(false);
    qt_movie = CFRef<QTMovie*>::retain(qtMovie);
    std::ignore = SetWindowTitleWithCFString(window_ref, title ? title : CFSTR(""));
    rect = movieSize(qtMovie->quickTimeMovie(), rect);
    c_movie_height = rect.bottom - rect.top;
    c_movie_width = rect.right - rect.left;
    destroyMovieOverlay();
    const auto view = CFRef<QTMovieView__MD_AM_Y*>::adopt(
        new QTMovieView__MD_AM_Y(NSMakeRect(0, c_bottom_ribbon_height, c_movie_width, c_movie_height)));
    if (movie_view) {
        movie_view->Remove_movie_notifications();
        movie_view->removeFromSuperview();
    }
    NSWindow_contentView(ns_window)->addSubview(view.get());
    view->setMovie(qtMovie);
    view->Add_movie_notifications(qtMovie);
    movie_view = view.get();
    Force_Zoom_to_Movie_Size();
    return 0;
}

SInt32 Source_Movie_Class__::Bottom_Bar_Height() const
{
    return movie_view ? c_bottom_ribbon_height + static_cast<SInt32>(movie_view->controllerBarHeight()) : 0;
}

void Source_Movie_Class__::Set_Movie_Rects()
{
    Rect port{};
    GetWindowPortBounds(window_ref, &port);
    const SInt32 bottom = port.bottom - Bottom_Bar_Height();
    const SInt32 left = (port.right - c_movie_width) / 2;
    c_movie_rect = Rect{static_cast<SInt16>(bottom - c_movie_height), static_cast<SInt16>(left),
                        static_cast<SInt16>(bottom), static_cast<SInt16>(left + c_movie_width)};
}

void Source_Movie_Class__::QTMOVIE__Reposition_Movie_and_Controller()
{
    Set_Movie_Rects();
    if (!movie_view)
        return;
    Rect port{};
    GetWindowPortBounds(window_ref, &port);
    const SInt32 width = port.right - port.left;
    const MovieSize shown = fittedMovieSize(
        {c_movie_width, c_movie_height}, {width, port.bottom - port.top - Bottom_Bar_Height() - c_zoom_extra_height});
    movie_view->setFrame(NSMakeRect((width - shown.width) / 2, c_bottom_ribbon_height, shown.width,
                                    shown.height + movie_view->controllerBarHeight() + c_zoom_extra_height));
}

void Source_Movie_Class__::Get_Zoom_Rect_for_movie_Display_Window(Rect& r) const
{
    r = Rect{};
    if (!window_ref || !NSWindow::isLive(ns_window))
        return;
    Rect content{};
    std::ignore = GetWindowBounds(window_ref, kWindowContentRgn, &content);
    r.top = std::max<SInt16>(content.top, 0);
    r.left = content.left;
    r.bottom = static_cast<SInt16>(r.top + c_movie_height + Bottom_Bar_Height() + c_zoom_extra_height);
    r.right = static_cast<SInt16>(r.left + std::max(c_movie_width, c_min_window_width));
}

void Source_Movie_Class__::Force_Zoom_to_Movie_Size()
{
    Rect r{};
    Get_Zoom_Rect_for_movie_Display_Window(r);
    if (r.right <= r.left)
        return;
    const SInt32 aroundMovie = Bottom_Bar_Height() + c_zoom_extra_height;
    const MovieSize shown = movieSizeFittingScreen(ns_window, {c_movie_width, c_movie_height}, {0, aroundMovie});
    SizeWindow(window_ref, static_cast<SInt16>(std::max(shown.width, c_min_window_width)),
               static_cast<SInt16>(shown.height + aroundMovie), true);
    layOutForWindowSize();
}

void Source_Movie_Class__::layOutForWindowSize()
{
    QTMOVIE__Reposition_Movie_and_Controller();
    MOVIE_ICON_RIBBON___Draw_Whole_Bottom_Ribbon();
}

void Source_Movie_Class__::Change_Source_Movie_Size(SInt32 step)
{
    MOVIE_RESIZE__Double_or_Halve_Movie_Size(window_ref, step, 0);
}

Source_Movie_Class__::Source_Movie_Class__() : movieViewObject_(std::make_unique<SourceMovieViewObject>(*this)) {}

Source_Movie_Class__::~Source_Movie_Class__()
{
    if (speed_Window_Ref)
        DisposeWindow(speed_Window_Ref);
}

void Source_Movie_Class__::makeMovieOverlay()
{
    if (c_movie_overlay)
        return;
    if (!ns_window || !qt_movie || !movie_view) {
        core::cocoa::assertionFailed("c_ns_Window_AM && c_qt_Movie_TL && qt_Movie_View_TL");
        return;
    }
    c_movie_overlay = CFRef<KQMovieOverlayWindowController*>::adopt(
        KQMovieOverlayWindowController::initWithMovieView_sourceType(movie_view, nullptr));
    if (c_movie_overlay)
        ns_window->addChildWindow_ordered(c_movie_overlay->window(), NSWindowAbove);
}

void Source_Movie_Class__::destroyMovieOverlay()
{
    if (!c_movie_overlay)
        return;
    if (!ns_window) {
        core::cocoa::assertionFailed("c_ns_Window_AM");
        return;
    }
    KQMovieOverlayWindowController::dismiss(c_movie_overlay, ns_window);
}

void Source_Movie_Class__::windowWillClose(NSWindow*)
{
    destroyMovieOverlay();
    if (movie_view) {
        movie_view->Remove_movie_notifications();
        movie_view->setMovie(nullptr);
    }
    delete this;
}

SInt32 Create_new_Source_Movie_Class_Window(WindowRef& window, NSWindow*& nsWindow)
{
    window = nullptr;
    auto* host = new NSWindow_Carbon_replacement_YL(NSMakeRect(0, 0, kDefaultWidth, kDefaultHeight),
                                                    NSWindowStyleMaskTitled | NSWindowStyleMaskMiniaturizable);
    nsWindow = host;
    nsWindow->setContentColor(RGBColor{0, 0, 0});   // black around the movie
    NSWindow_setContentView(nsWindow, CFRef<NSView*>::adopt(new MovieIconRibbonContentView(
                                          NSMakeRect(0, 0, kDefaultWidth, kDefaultHeight), clickInContent))
                                          .get());
    auto* source = new Source_Movie_Class__;
    source->ns_window = nsWindow;
    source->window_ref = nsWindow->windowRef_();
    // Registered first, then set up: the content view then knows it shows a movie.
    if (WINDOW_LIST_PRV__Add_Window(nsWindow, SOURCE_MOVIE_WINDOW, source, SOURCE_MOVIE_WINDOW) != 1) {
        nsWindow->close();
        nsWindow = nullptr;
        delete source;
        return -1;
    }
    host->set_up_nswindow();
    nsWindow->setDelegate(source);
    host->setInspectorFocusOwnerQuery([host]() -> NSObject* {
        const Source_Movie_Class__* shown = Source_Movie_Class_of_Window(host->windowRef_());
        return shown ? KQMovieOverlayInspectorFocusOwner(shown->c_movie_overlay.get()) : nullptr;
    });
    window = nsWindow->windowRef_();
    Str255 name{};
    Create_Unique_Window_Document_Name(name);
    SetWTitle_(window, name);
    followUserResizesOfMovieWindows();
    return 0;
}

SInt32 Source_Movie_Class__::Do_Key_Down(UInt8 character, UInt16 key_code)
{
    constexpr UInt8 kTab = 9;
    constexpr UInt16 kTabKeyCode = 48;
    if (character == kTab && key_code == kTabKeyCode) {
        if (Time_Line__* timeline = timelineOfWindow(window_ref, TimelineReach::partners))
            timeline->Do_Key_Down_in_TimeLine_Window(static_cast<SInt8>(character));
    }
    return 0;
}

SInt32 Link_Timeline_and_Source_Movie_Windows(WindowRef timelineWindow, WindowRef movieWindow, SInt32)
{
    Time_Line__* timeline = timelineWindow ? Class_TiLi(timelineWindow) : nullptr;
    Source_Movie_Class__* source = Source_Movie_Class_of_Window(movieWindow);
    if (!timeline || !source)
        return -1;
    if (timeline->source_movie_window() != movieWindow) {
        if (Source_Movie_Class__* previous = Source_Movie_Class_of_Window(timeline->source_movie_window()))
            previous->ns_window->close();
    }
    timeline->set_source_movie_window(movieWindow);
    source->timeline_window = timelineWindow;
    timeline->set_movie_duration(durationSeconds(source->qt_movie.get()));
    attachTimelineDrawing(*timeline, source->qt_movie.get());
    source->makeMovieOverlay();
    return 0;
}

SInt32 Source_Movie_Class__::DRAG__Movie_64_32(const NSEvent* event)
{
    return movie_view ? movie_view->dragMovieFile(qt_movie.get(), event) : 0;
}
