// The current time display in the row-name header of a timeline window, and its popup menu.
#include "timeline/window/time_display.h"

#include "model/timeline/time_line.h"

#include "core/text/numbers_text.h"
#include "core/text/translation.h"
#include "ui/controls/drawn_popup_menu.h"
#include "movie/timecode.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/cf/clock.h"
#include "platform/appkit/graphics.h"
#include "platform/cf/string.h"
#include "moviewindow/source/source_movie_storing.h"
#include "timeline/window/timecode_sheet.h"
#include "timeline/window/timeline_view.h"
#include "timeline/window/timeline_window.h"
#include "timeline/window/timeline_window_state.h"
#include "ui/port_accessors.h"

#include <cmath>
#include <vector>

namespace {

const CGTextStyle kTimeStyle{14, false, false};
constexpr UInt32 kTicksBetweenDraws = 4;

UInt32 sg_last_draw_tick = 0;
bool sg_drawing = false;

QTMovie* sourceQTMovie(const Time_Line__& timeline)
{
    const Source_Movie_Class__* source = timeline.Get_Source_Movie_Class();
    return source ? source->qt_movie.get() : nullptr;
}

Movie sourceMovie(const Time_Line__& timeline)
{
    QTMovie* movie = sourceQTMovie(timeline);
    return movie ? movie->quickTimeMovie() : nullptr;
}

CFRef<CFStringRef> headerTimeText(double seconds)
{
    Str255 text{};
    Get_Time_pString_from_seconds(std::fabs(seconds), text, 0, 0);
    return CFRef<CFStringRef>::adopt(CFStringCreateWithPascalString(nullptr, text, kCFStringEncodingMacRoman));
}

// The colours of the text: negative time, timecode, movie time, no movie.
struct TextColour {
    CGFloat red, green, blue;
};
constexpr TextColour kNegativeColour{1, 0.5, 0.5};
constexpr TextColour kTimecodeColour{0.64, 0.78, 0.88};
constexpr TextColour kMovieTimeColour{1, 1, 1};
constexpr TextColour kNoMovieColour{0.5, 0.5, 0.5};

// The items of the popup, numbered as the chooser answers them (separators count).
enum TimeDisplayItem : SInt32 {
    kUseMovieTime = 1,
    kUseTimecode = 2,
    kSetTimeToZero = 4,
    kSetTimecode = 6,
    kDeleteTimecode = 7,
    kFramesForTimecode = 9,
    kSecondsForTimecode = 10,
};

CFStringRef translated(CFStringRef english)
{
    return KQTranslate(english, nullptr);
}

}  // namespace

void Draw_Current_Time_In_Time_Line_Window_Of_attached_Movie_Window(Time_Line__& timeline, Rect& out, SInt32 force)
{
    auto& state = timeline.window_state();
    out = Rect{};
    const UInt32 now = platform::clock().ticks();
    if (!force && !Button_OSX() && now - sg_last_draw_tick < kTicksBetweenDraws)
        return;
    Rect header;
    Get_Category_List_Header_Rect(timeline, header);
    QTMovie* movie = sourceQTMovie(timeline);
    if (!movie) {
        if (force || state.c_last_drawn_movie_time != 0)
            Draw_Current_Time_In_Time_Line_Window_Of_attached_Movie_Window__Part_2__805(timeline, CFSTR("00:00:00.00"),
                                                                                        header, 0);
        state.c_last_drawn_movie_time = 0;
        return;
    }
    const QTTime time = movie->currentTime();
    const auto t = static_cast<SInt32>(time.timeValue);
    if (!force && t == state.c_last_drawn_movie_time)
        return;
    sg_last_draw_tick = now;
    if (timeline.timecode_draw_time_for_movie_time()) {
        CFStringRef text = nullptr;
        if (TIMECODE__Get_Current_TimeCode_for_Movie_cf__805(movie->quickTimeMovie(),
                                                              !timeline.timecode_use_frames_for_display(), text) == 0 &&
            text) {
            const auto owned = CFRef<CFStringRef>::adopt(text);
            Draw_Current_Time_In_Time_Line_Window_Of_attached_Movie_Window__Part_2__805(timeline, owned.get(), header,
                                                                                        0);
            state.c_last_drawn_movie_time = t;
            return;
        }
        timeline.set_timecode_draw_time_for_movie_time(0);   // the next draw shows movie time
    }
    const double seconds = (time.timeScale > 0 ? static_cast<double>(time.timeValue) / time.timeScale : 0) -
                           timeline.movie_time_seconds_offset();
    Draw_Current_Time_In_Time_Line_Window_Of_attached_Movie_Window__Part_2__805(timeline, headerTimeText(seconds).get(),
                                                                               header, seconds < 0);
    state.c_last_drawn_movie_time = t;
}

void Draw_Current_Time_In_Time_Line_Window_Of_attached_Movie_Window__Part_2__805(Time_Line__& timeline,
                                                                                 CFStringRef text, const Rect& r,
                                                                                 long negative)
{
    if (sg_drawing || !text)
        return;
    bool made_context = false;
    CGContextRef context = NSWINDOW__get_set_and_Lock_nsCurrentContext(timeline, made_context);
    if (!context)
        return;
    sg_drawing = true;
    const CGFloat H = timeline.window_state().c_pass_flip_height;
    const CGRect band = CGRectMake(r.left, H - r.bottom, r.right - r.left, r.bottom - r.top);
    const bool hasMovie = sourceQTMovie(timeline) != nullptr;
    CGContextSaveGState(context);
    CGContextClipToRect(context, band);
    if (hasMovie) {
        const CGFloat components[] = {0.32, 0.34, 0.38, 1, 0.12, 0.13, 0.15, 1};
        const CGFloat locations[] = {0, 1};
        CGGradientRef gradient = CGGradientCreateWithColorComponents(components, locations, 2);
        CGContextDrawLinearGradient(context, gradient, CGPointMake(0, band.origin.y + band.size.height),
                                    CGPointMake(0, band.origin.y), 0);
        CGGradientRelease(gradient);
    } else {
        const RGBColor& c = timeline.window_state().header_colour;
        CGContextSetRGBFillColor(context, c.red / 65535.0, c.green / 65535.0, c.blue / 65535.0, 1);
        CGContextFillRect(context, band);
    }
    const TextColour colour = !hasMovie                                   ? kNoMovieColour
                              : negative                                  ? kNegativeColour
                              : timeline.timecode_draw_time_for_movie_time() ? kTimecodeColour
                                                                           : kMovieTimeColour;
    static const CGFloat templateWidth = CGTextMeasure(CFSTR("00:00:00.00"), kTimeStyle).width;
    const CGFloat left = r.left + ((r.right - r.left) - templateWidth) / 2;
    const CGFloat baseline = (H - r.bottom) + ((r.bottom - r.top) - 14) / 2.0 + 2;
    if (hasMovie) {   // the shadow, one point below
        CGContextSetRGBFillColor(context, 0, 0, 0, 1);
        CGContextShowTextAtPoint(context, text, kTimeStyle, CGPointMake(left, baseline - 1));
    }
    CGContextSetRGBFillColor(context, colour.red, colour.green, colour.blue, 1);
    CGContextShowTextAtPoint(context, text, kTimeStyle, CGPointMake(left, baseline));
    CGContextRestoreGState(context);
    sg_drawing = false;
    NSWINDOW__zero_and_unlock_nsCurrentContext(timeline, made_context);
}

SInt32 Do_PopUp_Menu__in_Timeline_TIME_Display(Time_Line__& timeline, Point)
{
    auto& state = timeline.window_state();
    Movie movie = sourceMovie(timeline);
    const bool hasTrack = TIMECODE__Get_First_TimeCode_track(movie) != nullptr;
    if (!hasTrack)
        timeline.set_timecode_draw_time_for_movie_time(0);
    const UInt8 useTimecode = timeline.timecode_draw_time_for_movie_time();
    const UInt8 inFrames = timeline.timecode_use_frames_for_display();
    const double offset = timeline.movie_time_seconds_offset();
    const double timecodeStart = TIMECODE__Get_START_TimeCode_seconds_for_Movie(movie);

    const std::vector<Drawn_Popup_Item> items{
        {translated(CFSTR("Use movie time")), true, !useTimecode},
        {translated(CFSTR("Use TimeCode")), hasTrack, hasTrack && useTimecode},
        {CFSTR("--")},
        {translated(CFSTR("Set current movie time to zero")), movie != nullptr},
        {CFSTR("--")},
        {translated(CFSTR("Set TimeCode")), movie != nullptr},
        {translated(CFSTR("Delete TimeCode track")), hasTrack},
        {CFSTR("--")},
        {translated(CFSTR("Use frames for TimeCode")), useTimecode != 0, useTimecode && inFrames},
        {translated(CFSTR("Use seconds for TimeCode")), useTimecode != 0, useTimecode && !inFrames},
    };
    switch (Drawn_Popup_Choice(items)) {
    case kUseMovieTime:
        timeline.set_timecode_draw_time_for_movie_time(0);
        break;
    case kUseTimecode:
        timeline.set_timecode_draw_time_for_movie_time(1);
        break;
    case kSetTimeToZero:
        timeline.set_timecode_draw_time_for_movie_time(0);
        if (QTMovie* qtMovie = sourceQTMovie(timeline)) {
            const QTTime now = qtMovie->currentTime();
            timeline.set_movie_time_seconds_offset(now.timeScale > 0 ? static_cast<double>(now.timeValue) / now.timeScale : 0);
        }
        break;
    case kSetTimecode:
        TIMECODE__Change_Timeline_TimeCode(timeline);
        break;
    case kDeleteTimecode:
        TIMECODE__Delete_existing_TimeCode_tracks(movie);
        if (Source_Movie_Class__* source = timeline.Get_Source_Movie_Class())
            MOVIE_REFERENCE__Update_Movie_Resource_if_Timeline_Source_Movie__v2_911(source->window_ref, true);
        break;
    case kFramesForTimecode:
        timeline.set_timecode_use_frames_for_display(1);
        break;
    case kSecondsForTimecode:
        timeline.set_timecode_use_frames_for_display(0);
        break;
    default:
        break;
    }
    movie = sourceMovie(timeline);
    state.c_has_timecode_track = TIMECODE__Get_First_TimeCode_track(movie) != nullptr;
    if (!state.c_has_timecode_track)
        timeline.set_timecode_draw_time_for_movie_time(0);
    if (useTimecode != timeline.timecode_draw_time_for_movie_time() ||
        inFrames != timeline.timecode_use_frames_for_display() || offset != timeline.movie_time_seconds_offset() ||
        timecodeStart != TIMECODE__Get_START_TimeCode_seconds_for_Movie(movie))
        timeline.set_changed_since_save(1);
    if (state.c_timecode_sheet)
        TIMECODE__Sheet_Settings_Copy_TimeCode_To_Sheet(timeline, state.c_timecode_sheet);
    Rect ignored{};
    Draw_Current_Time_In_Time_Line_Window_Of_attached_Movie_Window(timeline, ignored, 1);
    return 0;
}
