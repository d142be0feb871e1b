// The icon ribbon along the bottom of a source movie window: its drawing and its clicks.
#include "source_movie_window.h"

#include "core/drawing_host.h"
#include "core/flags.h"
#include "platform/appkit/event.h"
#include "moviewindow/movie_window_sizes.h"
#include "source_movie_storing.h"
#include "platform/appkit/image.h"
#include "moviewindow/window_groups.h"

namespace {

constexpr CGFloat kSourceSizeDownX = 5;
constexpr CGFloat kSourceRibbonGrey = 0.8;
constexpr CGFloat kSourceRibbonOutline = 0.1;
constexpr MovieIconRibbonAngleToggle kSourceAngleToggle{10, 10, 0.1};

}  // namespace

MovieIconRibbonLayout Source_Movie_Class__::ribbonLayout() const
{
    Rect port{};
    if (window_ref)
        GetWindowPortBounds(window_ref, &port);
    const NSRect row = NSMakeRect(0, 0, port.right - port.left, c_bottom_ribbon_height);
    return MovieIconRibbon_Layout(qt_movie ? qt_movie->quickTimeMovie() : nullptr, row, kSourceSizeDownX);
}

NSRect Source_Movie_Class__::MOVIE_ICON_RIBBON___Get_NSRect___Movie_frame_MIN_Image() const
{
    return ribbonLayout().sizeDown();
}

NSRect Source_Movie_Class__::MOVIE_ICON_RIBBON___Get_NSRect___Movie_frame_MAX_Image() const
{
    return ribbonLayout().sizeUp();
}

NSRect Source_Movie_Class__::MOVIE_ICON_RIBBON___Get_NSRect___Nth__MOVIE__Spliced_position_icon(SInt32 angle) const
{
    return ribbonLayout().angle(angle);
}

NSRect Source_Movie_Class__::MOVIE_ICON_RIBBON___Get_NSRect___Nth__SOUND__Spliced_position_icon(SInt32 sound) const
{
    return ribbonLayout().sound(sound);
}

void Source_Movie_Class__::MOVIE_ICON_RIBBON___Get_lHS_and_RHS_of_Link_Image(double& left, double& right) const
{
    const NSImage* link = NSImage::imageNamed(CFSTR("movie-frame-link.png"));
    left = kSourceSizeDownX;
    right = kSourceSizeDownX + (link ? link->size().width : 0);
}

SInt32 Source_Movie_Class__::MOVIE_ICON_RIBBON___Get_Spliced_MOVIE_ICON_Clicked_in(NSPoint point) const
{
    return ribbonLayout().angleAt(point);
}

SInt32 Source_Movie_Class__::MOVIE_ICON_RIBBON___Get_Spliced_SOUND_ICON_Clicked_in_and_Handle_Click_in_Icon(NSPoint point)
{
    const SInt32 sound =
        MovieIconRibbon_Toggle_Sound_at(qt_movie ? qt_movie->quickTimeMovie() : nullptr, ribbonLayout(), point);
    if (sound != 0)
        MOVIE_ICON_RIBBON___Draw_Whole_RIBBON___TOP_for_AM___or___BOTTOM_f0r_MD__v2();
    return sound;
}

void Source_Movie_Class__::MOVIE_ICON_RIBBON___Draw_Whole_Bottom_Ribbon()
{
    c_loop = g_PREFERENCE_option_LOOP_ON != 0 ? 1 : 0;
    MOVIE_ICON_RIBBON___Draw_Whole_RIBBON___TOP_for_AM___or___BOTTOM_f0r_MD__v2();
}

SInt32 Source_Movie_Class__::MOVIE_ICON_RIBBON___Draw_Whole_RIBBON___TOP_for_AM___or___BOTTOM_f0r_MD__v2()
{
    if (!NSWindow::isLive(ns_window))
        return -1;
    const MovieIconRibbonLayout layout = ribbonLayout();
    NSGraphicsContext* nsContext = nullptr;
    CGContextRef context = nullptr;
    CGFloat flipHeight = 0;
    QDX_CTX__Start_Contexts_for_Window(ns_window, nullptr, nsContext, context, flipHeight);
    CGContextSaveGState(context);
    CGContextClipToRect(context, layout.row);
    CGContextSetRGBFillColor(context, kSourceRibbonGrey, kSourceRibbonGrey, kSourceRibbonGrey, 1);
    CGContextFillRect(context, layout.row);
    CGContextSetRGBStrokeColor(context, kSourceRibbonOutline, kSourceRibbonOutline, kSourceRibbonOutline, 1);
    CGContextSetLineWidth(context, 1);
    CGContextStrokeRect(context, CGRectInset(layout.row, 0.5, 0.5));
    MovieIconRibbon_Draw_Image(CFSTR("decreaseMovieSize.png"), layout.sizeDown());
    MovieIconRibbon_Draw_Image(CFSTR("increaseMovieSize.png"), layout.sizeUp());
    const Movie movie = qt_movie ? qt_movie->quickTimeMovie() : nullptr;
    MovieIconRibbon_Draw_Angle_Icons(movie, layout);
    MovieIconRibbon_Draw_Sound_Icons(movie, layout);
    CGContextRestoreGState(context);
    QDX_CTX__End_Contexts_for_Window(ns_window, nullptr, nsContext, context);
    return 0;
}

SInt32 Source_Movie_Class__::MOVIE_ICON_RIBBON___Handle_Cocoa_Click_in__MOVIE_Icon(SInt32 angle)
{
    MovieIconRibbon_Toggle_Angle(window_ref, qt_movie.get(), angle, kSourceAngleToggle);
    MOVIE_REFERENCE__Update_Movie_Resource_if_Timeline_Source_Movie(window_ref);
    MOVIE_ICON_RIBBON___Draw_Whole_RIBBON___TOP_for_AM___or___BOTTOM_f0r_MD__v2();
    return 0;
}

SInt32 Source_Movie_Class__::Handle_Cocoa_Click_in_Content(const NSEvent* event)
{
    if (!event || !NSWindow::isLive(ns_window))
        return 0;
    const NSPoint point = event->locationInWindow();
    if (point.y > c_bottom_ribbon_height)
        return 0;
    const MovieIconRibbonLayout layout = ribbonLayout();
    const bool down = MovieIconRibbon_Contains(layout.sizeDown(), point);
    if (down || MovieIconRibbon_Contains(layout.sizeUp(), point)) {
        MOVIE_RESIZE__Double_or_Halve_Movie_Size(window_ref, down ? -1 : 1, 0);
        WINDOW_GROUP__Group_Timeline_and_Source_Window__1012(ns_window, 1, 0);
        return 0;
    }
    if (const SInt32 angle = layout.angleAt(point); angle != 0) {
        MOVIE_ICON_RIBBON___Handle_Cocoa_Click_in__MOVIE_Icon(angle);
        return 0;
    }
    MOVIE_ICON_RIBBON___Get_Spliced_SOUND_ICON_Clicked_in_and_Handle_Click_in_Icon(point);
    return 0;
}
