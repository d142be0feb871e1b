// The link timer of movie display windows: a full-screen presentation that should still play
// starts again, and a movie made from spreadsheet rows keeps the spreadsheet's row selection on the
// source instance on screen. Also the pointer hiding of the full-screen presentation.
#include "moviewindow/movie_display.h"

#include "core/time.h"
#include "core/window_types.h"
#include "core/xml_elements.h"
#include "movie/movie_info.h"
#include "movie/text_track_layers.h"
#include "movie/text_track_reading.h"
#include "movie/user_data_text.h"
#include "platform/appkit/cursor_hiding.h"
#include "platform/appkit/services/timer.h"
#include "platform/cf/string.h"
#include "platform/toolbox/events.h"
#include "ui/windows/front_windows.h"
#include "ui/windows/window_kind.h"
#include "ui/windows/window_registry.h"
#include "moviewindow/window_unique_ids.h"

#include <algorithm>
#include <optional>

namespace {

constexpr double kLinkInterval = 0.01;
constexpr double kLinkWorkInterval = 0.2;
constexpr size_t kLongestWindowId = 255;
constexpr double kBottomMarginShare = 0.02;
constexpr double kSmallestBottomMargin = 10;
constexpr OSType kInstanceInformationKey = 'U_IN';

// The text of the first element of the tag.
std::optional<std::string> firstElement(CFStringRef text, CFStringRef tag)
{
    const auto element = CFRef<CFStringRef>::adopt(XML__Get_data(tag, text));
    if (!element)
        return std::nullopt;
    return CFStringToUTF8(element.get());
}

// The spreadsheet window that the movie was made from, named in its "U_IN" text.
WindowRef sourceSpreadsheet(Movie movie)
{
    CFStringRef information = nullptr;
    USER_DATA_TEXT__Get_Movie_Text_cf(movie, kInstanceInformationKey, &information);
    if (!information)
        return nullptr;
    const std::optional<std::string> id = firstElement(information, CFSTR("WINDOW_UNIQUE_ID"));
    CFRelease(information);
    if (!id)
        return nullptr;
    Str255 pascal{};
    pascal[0] = static_cast<unsigned char>(std::min(id->size(), kLongestWindowId));
    std::copy_n(id->begin(), pascal[0], pascal + 1);
    const WindowRef window = UNIQUE_ID__Get_Window_from_ID(pascal);
    return windowType_F(window) == SPREAD_SHEET_WINDOW ? window : nullptr;
}

// The unique id of the source instance whose stretch is on screen.
std::optional<std::string> sourceInstanceOnScreen(Movie movie)
{
    Track track = Find_TEXT_Track_with_LAYER(movie, kTextLayerSourceLink);
    if (!track)
        return std::nullopt;
    CFStringRef text = nullptr;
    const OSErr error =
        TEXT_TRACK__Get_Text_Track__as_CFSTRING__from_TRACK_time__908(movie, track, GetMovieTime_Seconds(movie), &text, nullptr);
    if (!text)
        return std::nullopt;
    const std::optional<std::string> id = firstElement(text, CFSTR("SI"));
    CFRelease(text);
    if (error != noErr)
        return std::nullopt;
    return id;
}

}  // namespace

SInt32 Movie_Display_Cocoa_Class::Timer__SETUP_custom_timer_to_link_to_source_instances(Movie_Display_Class__& display)
{
    Timer__STOP_custom_timer_to_link_to_source_instances();
    c_nsTimer__linked_to_source_instances = MOVIE_DISPLAY__Schedule_Repeating_Timer(
        display, kLinkInterval, Timer___genericLinkToSourceInstancesAndCheckMovieSpeed);
    return 0;
}

SInt32 Movie_Display_Cocoa_Class::Timer__STOP_custom_timer_to_link_to_source_instances()
{
    stopLinkTimer();
    return 0;
}

SInt32 Movie_Display_Cocoa_Class::Timer___genericLinkToSourceInstancesAndCheckMovieSpeed(Movie_Display_Class__& display)
{
    Movie movie = display.q_Movie_MD;
    Movie_Display_Cocoa_Class* companion = display.c_Cocoa_MD.get();
    if (display.terminating || !movie || !companion)
        return 0;
    const double now = Secs();
    if (now - companion->lastTimeLinkToInstancesWasChecked < kLinkWorkInterval)
        return 0;
    companion->lastTimeLinkToInstancesWasChecked = now;
    display.restartFullScreenMovieIfItWasPreviouslyPlayingAndThereIsSomeMovieToPlay();
    if (Front_Window_Of_Type(MOVIE_DISPLAY_WINDOW) != display.window_Ref_MD)
        return 0;
    const WindowRef sheet = sourceSpreadsheet(movie);
    if (!sheet)
        return 0;
    if (const std::optional<std::string> instance = sourceInstanceOnScreen(movie))
        WINDOW__Kind(SPREAD_SHEET_WINDOW).selectRowOfInstance(sheet, *instance);
    return 0;
}

bool MOVIE_DISPLAY__Pointer_at_Bottom_of_Frame(const Rect& frame, Point pointer)
{
    const double margin = std::max(kSmallestBottomMargin, kBottomMarginShare * (frame.bottom - frame.top));
    return pointer.h > frame.left && pointer.h < frame.right && pointer.v > frame.bottom - margin;
}

SInt32 Movie_Display_Cocoa_Class::hide_cursor_if_at_bottom_of_screen(NSWindow* window)
{
    if (!window)
        return 0;
    Rect frame{};
    std::ignore = GetWindowBounds(window->windowRef_(), kWindowStructureRgn, &frame);
    Point pointer{};
    GetGlobalMouse(&pointer);
    if (MOVIE_DISPLAY__Pointer_at_Bottom_of_Frame(frame, pointer))
        NSCursor_setHiddenUntilMouseMoves(true);
    return 0;
}

SInt32 Movie_Display_Class__::Timer__update_displays_linked_to_source_instances__START_TIMER()
{
    if (terminating || !NSWindow::isLive(c_ns_Window_MD) || !c_Cocoa_MD)
        return -1;
    return c_Cocoa_MD->Timer__SETUP_custom_timer_to_link_to_source_instances(*this);
}

SInt32 Movie_Display_Class__::Timer__update_displays_linked_to_source_instances__STOP_TIMER()
{
    return c_Cocoa_MD ? c_Cocoa_MD->Timer__STOP_custom_timer_to_link_to_source_instances() : -1;
}

void Movie_Display_Class__::restartFullScreenMovieIfItWasPreviouslyPlayingAndThereIsSomeMovieToPlay()
{
    if (full_Screen && was_Playing && (!synchronized_Window || windowType_F(synchronized_Window) != INSTANCE_EDIT_POPUP_MOVIE_WINDOW))
        KQStartMovieIfMovieDurationIsGreaterThanTheCurrentTime(qt_Movie_MD.get());
}

SInt32 KQStartMovieIfMovieDurationIsGreaterThanTheCurrentTime(QTMovie* movie)
{
    if (!movie || movie->rate() != 0)
        return 0;
    if (movie->currentTime().timeValue < movie->duration().timeValue)
        movie->play();
    return 0;
}
