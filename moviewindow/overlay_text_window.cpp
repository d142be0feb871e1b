#include "overlay_text_window.h"

#include "movie/services.h"
#include "movie/movie_info.h"
#include "movie/movie_view.h"
#include "movie/overlay_text.h"
#include "movie_display.h"
#include "platform/appkit/graphics.h"
#include "platform/cf/developer_log.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kForcedRedrawTime = -996.0;
constexpr double kTimeNudge = 0.0001;

// Draws the chapter the display shows (last_drawn_b) over the picture of its movie view.
void drawChapterOverPicture(NSView* view, NSRect picture)
{
    NSWindow* host = view ? view->window() : nullptr;
    const Movie_Display_Class__* display = host ? Movie_Display_Object(host->windowRef_()) : nullptr;
    const OVERLAY_Multi__TEXT_and_DRAWNG__MAIN_class__* overlay =
        display ? display->c_linked_OVERLAY_TEXT_MAIN_object.get() : nullptr;
    if (!overlay || display->overlay_Text_Off || display->overlay_Text_Blocked || display->qt_Movie_View != view
        || overlay->last_drawn_b < 0 || overlay->last_drawn_b >= overlay->count())
        return;
    CFStringRef text = overlay->items[static_cast<std::size_t>(overlay->last_drawn_b)].overlay_text.get();
    NSGraphicsContext* graphics = NSGraphicsContext::currentContext();
    CGContextRef context = graphics ? graphics->CGContext() : nullptr;
    if (!text || !context)
        return;
    CGContextSaveGState(context);
    CGContextTranslateCTM(context, picture.origin.x, picture.origin.y);
    OVERLAY_TEXT__Draw_Text_over_Picture(text, display->q_Movie_MD, picture.size, display->overlay_Scale, graphics);
    CGContextRestoreGState(context);
}

}  // namespace

SInt32 OVERLAY_TEXT_and_DRAWING__Draw_on_Movie__INITIALISE_if_necessary_701(Movie_Display_Class__& display)
{
    if (display.overlay_Draw_State != 0)
        return 0;
    display.overlay_Draw_State = 1;
    if (display.c_linked_OVERLAY_TEXT_MAIN_object) {
        platform::developerLog(platform::LogLevel::Note, "overlay_text", "the display has its overlay already");
        return 0;
    }
    OVERLAY_Multi__TEXT_and_DRAWNG__MAIN_class__* overlay = OVERLAY_TEXT__Read_Overlay_Track(display.q_Movie_MD, false);
    if (!overlay) {
        display.overlay_Draw_State = -1;
        return 0;
    }
    display.c_linked_OVERLAY_TEXT_MAIN_object.reset(overlay);
    return 0;
}

SInt32 OVERLAY_TEXT__Draw_TEXT_Item_on_Movie(Movie_Display_Class__& display, long chapter)
{
    static bool drawing = false;
    OVERLAY_Multi__TEXT_and_DRAWNG__MAIN_class__* overlay = display.c_linked_OVERLAY_TEXT_MAIN_object.get();
    if (drawing || display.overlay_Text_Blocked || display.overlay_Text_Off || !overlay || chapter < 0
        || chapter >= overlay->count() || !display.c_ns_Window_MD || !display.qt_Movie_View)
        return 0;
    drawing = true;
    overlay->last_drawn_b = chapter;
    display.qt_Movie_View->setNeedsDisplay(true);
    drawing = false;
    return 0;
}

void OVERLAY_TEXT__Clear_all_checks_so_overlay_will_redraw(Movie_Display_Class__& display)
{
    display.overlay_Last_Time_1 = kForcedRedrawTime;
    display.overlay_Last_Time_2 = kForcedRedrawTime;
    if (OVERLAY_Multi__TEXT_and_DRAWNG__MAIN_class__* overlay = display.c_linked_OVERLAY_TEXT_MAIN_object.get()) {
        overlay->last_drawn_a = -1;
        overlay->last_drawn_b = -1;
    }
}

void OVERLAY_TEXT__Clear_all_checks_so_overlay_will_redraw()
{
    for (NSWindow* window : NSWindow::windows()) {
        Movie_Display_Class__* display = Movie_Display_Object(window->windowRef_());
        if (display && display->q_Movie_MD && !display->overlay_Text_Off)
            OVERLAY_TEXT__Clear_all_checks_so_overlay_will_redraw(*display);
    }
}

SInt32 OVERLAY_TEXT__Draw_on_Movie(Movie_Display_Class__& display)
{
    if (display.overlay_Text_Off || display.overlay_Draw_State == -1 || !display.q_Movie_MD)
        return 0;
    OVERLAY_TEXT_and_DRAWING__Draw_on_Movie__INITIALISE_if_necessary_701(display);
    OVERLAY_Multi__TEXT_and_DRAWNG__MAIN_class__* overlay = display.c_linked_OVERLAY_TEXT_MAIN_object.get();
    if (!overlay) {
        display.overlay_Draw_State = -1;
        return 0;
    }
    const double seconds = GetMovieTime_Seconds(display.q_Movie_MD);
    const double probe = seconds + kTimeNudge;
    if (probe == display.overlay_Last_Time_1)
        return 0;
    display.overlay_Last_Time_1 = probe;
    const long chapter = OVERLAY__TEXT_and_DRAWING__Get_movie_Segment_from_current_Movie_Time__702(
        seconds, GetMovieDuration_Seconds(display.q_Movie_MD), overlay);
    if (chapter >= 0 && chapter < overlay->count() && chapter != overlay->last_drawn_a) {
        overlay->last_drawn_a = chapter;
        OVERLAY_TEXT__Draw_TEXT_Item_on_Movie(display, chapter);
    }
    return 0;
}

SInt32 OVERLAY_TEXT__Draw_on_ALL_Movies()
{
    if (g_OVERLAY_TEXT_block_access)
        return 0;
    for (NSWindow* window : NSWindow::windows()) {
        Movie_Display_Class__* display = Movie_Display_Object(window->windowRef_());
        if (display && display->q_Movie_MD && !display->terminating)
            OVERLAY_TEXT__Draw_on_Movie(*display);
    }
    return 0;
}

void registerOverlayText()
{
    movieServices().drawOverPicture = drawChapterOverPicture;
}
