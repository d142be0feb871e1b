// The icon ribbon along the top of a movie display window: its drawing and its clicks.
#include "movie_display.h"

#include "core/drawing_host.h"
#include "core/text/numbers_text.h"
#include "movie/layer/time_box.h"
#include "movie/movie_info.h"
#include "movie_window_sizes.h"
#include "overlay_text_window.h"
#include "platform/appkit/event.h"
#include "platform/cf/string.h"

namespace {

constexpr Point kRibbonTimeBoxPlace{3, 6};   // top, left
constexpr SInt32 kRibbonTimeFontOption = 3;
constexpr CGFloat kDurationPointSize = 10;
constexpr CGFloat kDurationAboveTimeBottom = 3;
constexpr CGFloat kIconsAfterText = 10;
constexpr CGFloat kIconsWithoutMovie = 10;
constexpr CGFloat kSizeTextGap = 8;
constexpr CGFloat kSizeTextPointSize = 9;

bool ribbonHiddenFullScreen(const Movie_Display_Class__& display)
{
    switch (display.variation) {
    case MOVIE_DISPLAY_FULL_SCREEN:
    case MOVIE_DISPLAY_FULL_SCREEN_SPLICED:
    case MOVIE_DISPLAY_FULL_SCREEN_OVERLAID:
    case MOVIE_DISPLAY_FULL_SCREEN_ALL_FRAMES:
        return true;
    default:
        return display.full_Screen;
    }
}

CGFloat ribbonComponent(unsigned short value)
{
    return value / 65535.0;
}

}  // namespace

NSRect Movie_Display_Class__::MOVIE_ICON_RIBBON__Get_Top_Ribbon_NSRect() const
{
    if (!NSWindow::isLive(c_ns_Window_MD))
        return NSZeroRect;
    const Rect port = WINDOW__Port_Rect(c_ns_Window_MD, nullptr);
    const CGFloat height = port.bottom - port.top;
    return NSMakeRect(0, height - ribbon_Height, port.right - port.left, ribbon_Height);
}

NSRect Movie_Display_Class__::ribbonIconRow() const
{
    const NSRect ribbon = MOVIE_ICON_RIBBON__Get_Top_Ribbon_NSRect();
    return NSMakeRect(ribbon_Time_Right, ribbon.origin.y, ribbon.size.width - ribbon_Time_Right, ribbon.size.height);
}

MovieIconRibbonLayout Movie_Display_Class__::ribbonLayout(NSRect row) const
{
    return MovieIconRibbon_Layout(q_Movie_MD, row, row.origin.x);
}

NSRect Movie_Display_Class__::MOVIE_ICON_RIBBON___Get_NSRect___Movie_frame_MIN_Image(NSRect row) const
{
    return ribbonLayout(row).sizeDown();
}

NSRect Movie_Display_Class__::MOVIE_ICON_RIBBON___Get_NSRect___Movie_frame_MAX_Image(NSRect row) const
{
    return ribbonLayout(row).sizeUp();
}

NSRect Movie_Display_Class__::MOVIE_ICON_RIBBON___Get_NSRect___Nth__MOVIE__Spliced_position_icon(NSRect row,
                                                                                               SInt32 angle) const
{
    return ribbonLayout(row).angle(angle);
}

NSRect Movie_Display_Class__::MOVIE_ICON_RIBBON___Get_NSRect___Nth__SOUND__Spliced_position_icon(NSRect row,
                                                                                               SInt32 sound) const
{
    return ribbonLayout(row).sound(sound);
}

NSRect Movie_Display_Class__::MOVIE_ICON_RIBBON___Get_NSRect___OVERLAY_TEXT__icon(NSRect row) const
{
    return ribbonLayout(row).overlayText();
}

SInt32 Movie_Display_Class__::MOVIE_ICON_RIBBON___Get_Spliced_MOVIE_ICON_Clicked_in(NSPoint point, NSRect row) const
{
    return ribbonLayout(row).angleAt(point);
}

SInt32 Movie_Display_Class__::MOVIE_ICON_RIBBON___Get_Spliced_SOUND_ICON_Clicked_in_and_Handle_Click_in_Icon(NSPoint point,
                                                                                                          NSRect row)
{
    const SInt32 sound = MovieIconRibbon_Toggle_Sound_at(q_Movie_MD, ribbonLayout(row), point);
    if (sound != 0)
        MOVIE_ICON_RIBBON___Draw_Whole_RIBBON___TOP_for_AM___or___BOTTOM_f0r_MD__v2();
    return sound;
}

void Movie_Display_Class__::drawRibbonTimes(CGContextRef context, CGFloat flipHeight)
{
    Rect box{kRibbonTimeBoxPlace.v, kRibbonTimeBoxPlace.h, static_cast<SInt16>(ribbon_Height - kDurationAboveTimeBottom),
             kRibbonTimeBoxPlace.h};
    Draw_Current_Time_Movie_Display__v2_710(window_Ref_MD, box, 1);
    if (!q_Movie_MD) {
        ribbon_Time_Right = kIconsWithoutMovie;
        return;
    }
    Str255 text{};
    Get_Time_pString_from_seconds(GetMovieDuration_Seconds(q_Movie_MD), text, 0);
    const auto duration = CFRef<CFStringRef>::adopt(CFStringCreateWithPascalString(nullptr, text, kCFStringEncodingMacRoman));
    CGTextStyle style;
    style.fontSize = kDurationPointSize;
    CGContextSetRGBFillColor(context, 0, 0, 0, 1);
    const CGFloat width = CGContextShowTextAtPoint(
        context, duration.get(), style, CGPointMake(duration_Text_X, flipHeight - (box.bottom - kDurationAboveTimeBottom)));
    ribbon_Time_Right = duration_Text_X + width + kIconsAfterText;
}

SInt32 Draw_Current_Time_Movie_Display__v2_710(WindowRef window, Rect& box, SInt32 force)
{
    Movie_Display_Class__* display = Movie_Display_Object(window);
    if (!display || ribbonHiddenFullScreen(*display))
        return 0;
    const Movie movie = display->q_Movie_MD;
    const double seconds = movie ? GetMovieTime_Seconds(movie) : 0;
    if (!force && seconds == display->last_Time_Drawn)
        return 0;
    Draw_Time(display->c_ns_Window_MD, kRibbonTimeBoxPlace, seconds, box, 0, kRibbonTimeFontOption,
              movie ? display->time_Display_Offset : 0);
    display->last_Time_Drawn = seconds;
    return 0;
}

void Movie_Display_Class__::MOVIE_ICON_RIBBON___Draw_Display_Movie_Size(double x, double y, double size,
                                                                        CGContextRef context)
{
    const auto text = CFRef<CFStringRef>::adopt(
        CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%d \u00D7 %d"), static_cast<int>(movie_Width),
                                 static_cast<int>(movie_Height)));
    CGTextStyle style;
    style.fontSize = size;
    CGContextSetRGBFillColor(context, 0.2, 0.2, 0.2, 1);
    CGContextShowTextAtPoint(context, text.get(), style, CGPointMake(x, y));
}

void Movie_Display_Class__::MOVIE_ICON_RIBBON___Draw_Whole_RIBBON___TOP_for_AM___or___BOTTOM_f0r_MD__v2()
{
    if (ribbonHiddenFullScreen(*this) || !NSWindow::isLive(c_ns_Window_MD))
        return;
    NSGraphicsContext* nsContext = nullptr;
    CGContextRef context = nullptr;
    CGFloat flipHeight = 0;
    QDX_CTX__Start_Contexts_for_Window(c_ns_Window_MD, nullptr, nsContext, context, flipHeight);
    CGContextSaveGState(context);
    const NSRect ribbon = MOVIE_ICON_RIBBON__Get_Top_Ribbon_NSRect();
    CGContextClipToRect(context, ribbon);
    CGContextSetRGBFillColor(context, ribbonComponent(fore_Colour.red), ribbonComponent(fore_Colour.green),
                             ribbonComponent(fore_Colour.blue), 1);
    CGContextFillRect(context, ribbon);
    drawRibbonTimes(context, flipHeight);

    const MovieIconRibbonLayout layout = ribbonLayout(ribbonIconRow());
    ribbon_Size_Down_Rect = layout.sizeDown();
    ribbon_Size_Up_Rect = layout.sizeUp();
    MovieIconRibbon_Draw_Image(CFSTR("movie-frame-min.png"), ribbon_Size_Down_Rect);
    MovieIconRibbon_Draw_Image(CFSTR("increaseMovieSize.png"), ribbon_Size_Up_Rect);
    MovieIconRibbon_Draw_Angle_Icons(q_Movie_MD, layout);
    MovieIconRibbon_Draw_Sound_Icons(q_Movie_MD, layout);
    const NSRect overlayText = layout.overlayText();
    MOVIE_ICON_RIBBON___Draw_Display_Movie_Size(overlayText.origin.x + overlayText.size.width + kSizeTextGap,
                                                ribbon.origin.y + (ribbon.size.height - kSizeTextPointSize) / 2 + 1,
                                                kSizeTextPointSize, context);
    CGContextRestoreGState(context);
    QDX_CTX__End_Contexts_for_Window(c_ns_Window_MD, nullptr, nsContext, context);
}

void Movie_Display_Class__::MOVIE_ICON_RIBBON___Draw_Whole_RIBBON___TOP_for_AM___or___BOTTOM_f0r_MD__v1()
{
    MOVIE_ICON_RIBBON___Draw_Whole_RIBBON___TOP_for_AM___or___BOTTOM_f0r_MD__v2();
}

SInt32 Movie_Display_Class__::MOVIE_ICON_RIBBON___Handle_Cocoa_Click_in__MOVIE_Icon(SInt32 angle)
{
    MovieIconRibbon_Toggle_Angle(window_Ref_MD, qt_Movie_MD.get(), angle, MovieIconRibbonAngleToggle{});
    MOVIE_ICON_RIBBON___Draw_Whole_RIBBON___TOP_for_AM___or___BOTTOM_f0r_MD__v2();
    return 0;
}

void Movie_Display_Class__::MOVIE_ICON_RIBBON___Handle_Click_in___OVERLAY_TEXT__icon()
{
    overlay_Text_Off = overlay_Text_Off ? 0 : 1;
    MOVIE_ICON_RIBBON___Draw_Whole_RIBBON___TOP_for_AM___or___BOTTOM_f0r_MD__v2();
    OVERLAY_TEXT__Clear_all_checks_so_overlay_will_redraw(*this);
    // The overlay text is drawn by the movie view over its picture: a redraw shows or clears it.
    if (qt_Movie_View)
        qt_Movie_View->setNeedsDisplay(true);
}

SInt32 Movie_Display_Class__::Handle_Cocoa_Click_in_Content(const NSEvent* event)
{
    if (!event || !NSWindow::isLive(c_ns_Window_MD) || ribbonHiddenFullScreen(*this))
        return 0;
    const NSPoint point = event->locationInWindow();
    const NSRect ribbon = MOVIE_ICON_RIBBON__Get_Top_Ribbon_NSRect();
    if (point.y < ribbon.origin.y || point.y >= ribbon.origin.y + ribbon.size.height)
        return 0;
    if (MovieIconRibbon_Contains(ribbon_Size_Down_Rect, point) || MovieIconRibbon_Contains(ribbon_Size_Up_Rect, point)) {
        MOVIE_RESIZE__Double_or_Halve_Movie_Size(window_Ref_MD, MovieIconRibbon_Contains(ribbon_Size_Up_Rect, point) ? 1 : -1, 0);
        return 0;
    }
    const NSRect row = ribbonIconRow();
    if (const SInt32 angle = MOVIE_ICON_RIBBON___Get_Spliced_MOVIE_ICON_Clicked_in(point, row); angle != 0) {
        MOVIE_ICON_RIBBON___Handle_Cocoa_Click_in__MOVIE_Icon(angle);
        return 0;
    }
    if (MOVIE_ICON_RIBBON___Get_Spliced_SOUND_ICON_Clicked_in_and_Handle_Click_in_Icon(point, row) != 0)
        return 0;
    if (MovieIconRibbon_Contains(MOVIE_ICON_RIBBON___Get_NSRect___OVERLAY_TEXT__icon(row), point))
        MOVIE_ICON_RIBBON___Handle_Click_in___OVERLAY_TEXT__icon();
    return 0;
}
