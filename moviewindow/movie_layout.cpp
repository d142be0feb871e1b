// Attaching a movie to a movie display window and laying it out between the ribbon at the top of
// the content and the controller at the bottom. Layout arithmetic is QuickDraw's: 16-bit values,
// each halving truncated toward zero on its own.
#include "movie_display.h"

#include "core/error_log.h"
#include "core/window_calls.h"
#include "movie/front_movie_start.h"
#include "movie/movie_box.h"
#include "movie/track_queries.h"
#include "controller_slider.h"
#include "controller_window.h"
#include "core/cocoa_support.h"
#include "drawing/drawing_overlay.h"
#include "movie_overlay_window.h"
#include "movie_window_sizes.h"
#include "platform/appkit/services/notification_center.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr SInt32 kControllerGap = 15;
constexpr SInt32 kInitialControllerBarHeight = 17;
constexpr SInt16 kWidthWithoutVideo = 300;
constexpr SInt32 kMovieSides = 2;   // a pixel left and right of the movie in the zoomed window
// The movie area of a movie without a picture: a strip where its view says so.
constexpr SInt32 kNoPictureHeight = 40;
constexpr SInt32 kHideOldControllersLimit = 50;
constexpr SInt16 kIconWidth = 16;
constexpr SInt16 kIconHeight = 16;
constexpr SInt16 kZoomOutIconGap = 10;

Rect portRect(WindowRef window)
{
    Rect port{};
    if (window)
        GetWindowPortBounds(window, &port);
    return port;
}

}  // namespace

SInt32 MOVIE_DISPLAY___Get_Number_of_Valid_Track_of_Type(Movie movie, OSType mediaType)
{
    if (!movie)
        return 0;
    SInt32 count = 0;
    for (long i = 1; i <= GetMovieTrackCount(movie); ++i) {
        Track track = GetMovieIndTrack(movie, i);
        if (GetTrackMediaType(track) == mediaType && GetTrackDuration(track) != 0)
            ++count;
    }
    return count;
}

void Movie_Display_Class__::Set_Movie_Rects()
{
    const Rect port = portRect(window_Ref_MD);
    movie_Rect.left = static_cast<SInt16>((port.right - movie_Width) / 2);
    movie_Rect.top = static_cast<SInt16>((port.bottom - kControllerGap - strip_Height - movie_Height) / 2
                                         + (ribbon_Height + 2) / 2);
    movie_Rect.bottom = static_cast<SInt16>(movie_Rect.top + movie_Height);
    movie_Rect.right = static_cast<SInt16>(movie_Rect.left + movie_Width);
}

SInt32 Movie_Display_Class__::QTMOVIE__Attach_Movie_to_Window(QTMovie* qtMovie, Movie movie, long keepHidden,
                                                              signed char makeOverlay, CFStringRef)
{
    if (!qtMovie && !movie) {
        Bug(CFSTR("QTMOVIE__Attach_Movie_to_Window: no movie"));
        return -1;
    }
    if (!window_Ref_MD || !c_ns_Window_MD)
        return 0;
    if (!qt_Movie_MD && q_Movie_MD != movie)
        DisposeMovie(q_Movie_MD);
    qt_Movie_MD = CFRef<QTMovie*>::retain(qtMovie);
    q_Movie_MD = qtMovie ? qtMovie->quickTimeMovie() : movie;

    Rect box{};
    GetMovieBox_(q_Movie_MD, &box);
    movie_Height = box.bottom - box.top;
    movie_Width = box.right - box.left;
    if (movie_Height <= 0 && KQMovieHasNoPicture(qtMovie)) {
        movie_Width = kWidthWithoutVideo - kMovieSides;
        movie_Height = kNoPictureHeight;
    }
    Set_Movie_Rects();

    if (qtMovie) {
        const NSRect frame = NSMakeRect(1, 0, movie_Width, movie_Height + strip_Height + kInitialControllerBarHeight);
        const auto view = CFRef<QTMovieView__MD_AM_Y*>::adopt(new QTMovieView__MD_AM_Y(frame));
        if (qt_Movie_View) {
            destroyMovieOverlay();
            qt_Movie_View->Remove_movie_notifications();
            qt_Movie_View->removeFromSuperview();
        }
        qt_Movie_View = view.get();
        qt_Movie_View->setControllerVisible(true);
        NSWindow_contentView(c_ns_Window_MD)->addSubview(qt_Movie_View);
        qt_Movie_View->setMovie(qtMovie);
        qt_Movie_View->Add_movie_notifications(qtMovie);
        qtMovie->setEditable(false);
    }
    if (c_controller_Overlay_Window)
        c_controller_Overlay_Window->setAlphaValue(1);
    if (qtMovie)
        KQGiveChaptersWithoutInfoADrawing(qtMovie);
    if (qtMovie && makeOverlay)
        makeMovieOverlay(CFSTR("movieDisplay"));
    Force_Zoom_to_Movie_Size();
    QTMOVIE__Reposition_Movie_and_Controller();
    Force_Zoom_to_Movie_Size();

    if (!keepHidden) {
        WINDOW__ShowWindow(c_ns_Window_MD, window_Ref_MD);
        WINDOW__SelectWindow(c_ns_Window_MD, window_Ref_MD);
        if (c_controller_Overlay_Window)
            c_controller_Overlay_Window->positionThumb();
    }
    if (qtMovie)
        KQMovieSetPreferredRateToDefault(qtMovie);
    return 0;
}

void Movie_Display_Class__::QTMOVIE__Reposition_Movie_and_Controller()
{
    if (!qt_Movie_View)
        return;
    Set_Movie_Rects();
    const Rect port = portRect(window_Ref_MD);
    Rect zoom{};
    Get_Zoom_Rect_for_movie_Display_Window(zoom);
    const SInt32 aroundMovie = zoom.bottom - zoom.top - movie_Height;   // ribbon, strip and controller
    const SInt32 contentWidth = port.right - port.left;
    // A presentation has sized its movie for the screen.
    const MovieSize shown =
        full_Screen ? MovieSize{movie_Width, movie_Height}
                    : fittedMovieSize({movie_Width, movie_Height},
                                      {contentWidth - kMovieSides, port.bottom - port.top - aroundMovie});
    const SInt32 left = 1 + std::max(0, contentWidth - zoomedWidth(shown.width)) / 2;
    qt_Movie_View->setFrameSize({static_cast<CGFloat>(shown.width),
                                 static_cast<CGFloat>(shown.height) + qt_Movie_View->controllerBarHeight()});
    qt_Movie_View->setFrameOrigin({static_cast<CGFloat>(left), static_cast<CGFloat>(strip_Height)});
    if (c_controller_Overlay_Window)
        c_controller_Overlay_Window->updatePosition();
}

void Movie_Display_Class__::makeMovieOverlay(CFStringRef sourceType)
{
    if (c_movie_Overlay && c_movie_Overlay->movieView() == qt_Movie_View)
        return;
    if (!c_ns_Window_MD || !qt_Movie_MD || !qt_Movie_View) {
        core::cocoa::assertionFailed("c_ns_Window_MD && qt_Movie_MD && qt_Movie_View");
        return;
    }
    destroyMovieOverlay();
    c_movie_Overlay = CFRef<KQMovieOverlayWindowController*>::adopt(
        KQMovieOverlayWindowController::initWithMovieView_sourceType(qt_Movie_View, sourceType));
    if (!c_movie_Overlay)
        return;
    c_ns_Window_MD->addChildWindow_ordered(c_movie_Overlay->window(), NSWindowAbove);
    // The controller bar adds the movie's chapter popup once the movie has its controls.
    NSNotificationCenter::defaultCenter()->postNotificationName(KQMovieAddedNotification, qt_Movie_MD.get());
}

void Movie_Display_Class__::destroyMovieOverlay()
{
    if (!c_movie_Overlay)
        return;
    if (!c_ns_Window_MD) {
        core::cocoa::assertionFailed("c_ns_Window_MD");
        return;
    }
    KQMovieOverlayWindowController::dismiss(c_movie_Overlay, c_ns_Window_MD);
}

KQMovieFloatingControlsViewController* Movie_Display_Class__::movieControls() const
{
    return c_movie_Overlay ? c_movie_Overlay->movieController() : nullptr;
}

void Movie_Display_Class__::Force_Zoom_to_Movie_Size()
{
    if (!window_Ref_MD)
        return;
    Rect zoom{};
    Get_Zoom_Rect_for_movie_Display_Window(zoom);
    const SInt32 aroundMovie = zoom.bottom - zoom.top - movie_Height;   // ribbon, strip and controller
    // A presentation has sized its movie for the screen.
    const MovieSize shown =
        full_Screen ? MovieSize{movie_Width, movie_Height}
                    : movieSizeFittingScreen(c_ns_Window_MD, {movie_Width, movie_Height}, {kMovieSides, aroundMovie});
    SizeWindow(window_Ref_MD, zoomedWidth(shown.width), static_cast<SInt16>(aroundMovie + shown.height), false);
    layOutForWindowSize();
}

SInt16 Movie_Display_Class__::zoomedWidth(SInt32 movieWidth) const
{
    if (MOVIE_DISPLAY___Get_Number_of_Valid_Track_of_Type(q_Movie_MD, VideoMediaType)
            + MOVIE_DISPLAY___Get_Number_of_Valid_Track_of_Type(q_Movie_MD, MPEGMediaType)
        == 0)
        return kWidthWithoutVideo;
    return static_cast<SInt16>(std::max(movieWidth + kMovieSides, minimum_Width));
}

void Movie_Display_Class__::layOutForWindowSize()
{
    QTMOVIE__Reposition_Movie_and_Controller();
    drawCustomMovieControllerWithChapterMarkersAndThumb();
    MOVIE_ICON_RIBBON___Draw_Whole_RIBBON___TOP_for_AM___or___BOTTOM_f0r_MD__v2();
}

void Movie_Display_Class__::hideOldControllers()
{
    if (hide_Old_Controllers_Count > kHideOldControllersLimit || !qt_Movie_View)
        return;
    KQSetHiddenForController(qt_Movie_View, true);
    ++hide_Old_Controllers_Count;
}

void Movie_Display_Class__::Update_window()
{
    if (!qt_Movie_MD) {
        Bug(CFSTR("Update_window: no movie"));
        return;
    }
    drawCustomMovieControllerWithChapterMarkersAndThumb();
    MOVIE_ICON_RIBBON___Draw_Whole_RIBBON___TOP_for_AM___or___BOTTOM_f0r_MD__v2();
}

void Movie_Display_Class__::drawCustomMovieControllerWithChapterMarkersAndThumb()
{
    if (!c_overlay_Child_Window)
        return;
    c_overlay_Child_Window->setFrame_display(NSZeroRect, false);
    if (c_controller_Overlay_Window)
        c_controller_Overlay_Window->positionThumb();
    hideOldControllers();
}

void Movie_Display_Class__::Get_Rect_Ribbon(Rect& r)
{
    r = portRect(window_Ref_MD);
    r.bottom = ribbon_Height;
}

Rect Movie_Display_Class__::Get_Nth_Rect_for_Sound_Track_Icon(SInt16 n)
{
    const Rect port = portRect(window_Ref_MD);
    Rect r{};
    r.top = static_cast<SInt16>((port.top + ribbon_Height) / 2 - kIconHeight / 2);
    r.bottom = static_cast<SInt16>(r.top + kIconHeight);
    r.left = static_cast<SInt16>(sound_Icon_Left + (n - 1) * (kIconWidth + sound_Icon_Gap));
    r.right = static_cast<SInt16>(r.left + kIconWidth);
    return r;
}

Rect Movie_Display_Class__::Get_Rect_for_All_Sound_Track_Icons()
{
    if (!q_Movie_MD)
        return Rect{};
    const SInt32 count = MOVIE_DISPLAY___Get_Number_of_Valid_Track_of_Type(q_Movie_MD, SoundMediaType);
    Rect all = Get_Nth_Rect_for_Sound_Track_Icon(1);
    if (count > 1)
        all.right = Get_Nth_Rect_for_Sound_Track_Icon(static_cast<SInt16>(count)).right;
    return all;
}

Rect Movie_Display_Class__::Get_Rect_Icon_for_Zoom_out_Pic()
{
    Rect r = Get_Nth_Rect_for_Sound_Track_Icon(1);
    r.right = static_cast<SInt16>(sound_Icon_Left - kZoomOutIconGap);
    r.left = static_cast<SInt16>(r.right - kIconWidth);
    return r;
}
