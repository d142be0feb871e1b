#include "dark_frames.h"

#include "core/input_state.h"
#include "core/time.h"
#include "core/window_types.h"
#include "movie/movie_box.h"
#include "movie/track_offsets.h"
#include "platform/appkit/event_pump.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/messages.h"
#include "ui/port_accessors.h"

using platform::media::StillFrame;

namespace {

constexpr double kCoarseLimit = 0.002;
constexpr double kDarkLimit = 0.000001;
constexpr double kInstanceLength = 0.8;
constexpr double kProgressInterval = 1.0;
constexpr SInt32 kCoarseSteps = 5;
constexpr SInt32 kFineSteps = 31;

// The mean squared brightness of the points at k x width / steps, m x height / steps for k and m
// from 1 to steps - 1; with divideFirst the step is a whole number of pixels.
double meanSquaredBrightness(const StillFrame& picture, SInt32 steps, bool divideFirst)
{
    const SInt32 w = picture.width();
    const SInt32 h = picture.height();
    double sum = 0;
    SInt32 count = 0;
    for (SInt32 k = 1; k < steps; ++k)
        for (SInt32 m = 1; m < steps; ++m) {
            const SInt32 x = divideFirst ? k * (w / steps) : k * w / steps;
            const SInt32 y = divideFirst ? m * (h / steps) : m * h / steps;
            const UInt32 pixel = picture.pixel(x, y);
            const double brightness = (((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF)) / 765.0;
            sum += brightness * brightness;
            ++count;
        }
    return sum / count;
}

// The picture the source movie window shows now, at the movie box's size.
StillFrame shownPicture(Movie movie)
{
    Rect box{};
    GetMovieBox_(movie, &box);
    if (box.right <= box.left || box.bottom <= box.top)
        GetMovieNaturalBoundsRect(movie, &box);
    return platform::media::MoviePictureAtTime(movie, GetMovieTime(movie, nullptr), box.right - box.left,
                                               box.bottom - box.top);
}

// The start of the next frame after the movie's current time; -1 at the end of the movie.
TimeValue nextFrame(Movie movie)
{
    const OSType video = VideoMediaType;
    const TimeValue now = GetMovieTime(movie, nullptr);
    TimeValue next = -1;
    GetMovieNextInterestingTime(movie, nextTimeStep, 1, &video, now, fixed1, &next, nullptr);
    return next > now ? next : -1;
}

// Lets a pressed key reach the key state without handing it to the program's key handling.
void takeWaitingKeys()
{
    platform::eventPump().takeInputEvent(0);
}

void showProgress(Time_Line__& timeline)
{
    timeline.PLAY_HEAD__Draw_TIME_bar_with_Times();
    timeline.PLAY_HEAD__Resposition_Line_window_with_Scroll_and_Loop(1);
    UpdateSystemActivity_();
}

}  // namespace

double Dark_Frame_Darkness(const StillFrame& picture)
{
    if (!picture.valid())
        return 1;
    const double coarse = meanSquaredBrightness(picture, kCoarseSteps, false);
    return coarse < kCoarseLimit ? meanSquaredBrightness(picture, kFineSteps, true) : coarse;
}

SInt32 Find_Next_Dark_Frames()
{
    Time_Line__* timeline = timelineOfWindow(Front_Window_Of_Type(TIMELINE_WINDOW));
    Movie movie = timeline ? timeline->Get_Source_QuickTime_Movie() : nullptr;
    if (!movie)
        return -1;
    const SInt32 row = timeline->First_Selected_Row();
    if (row < 1) {
        Msg(CFSTR("Please select a row."));
        return -1;
    }
    if (!TRACK__get_First_Video_Track(movie, 0))
        return -1;
    StopMovie(movie);
    const WindowRef window = timeline->window_ref();
    const TimeScale scale = GetMovieTimeScale(movie);
    takeWaitingKeys();
    double lastProgress = Secs();
    while (scale > 0 && !ESC_Key()) {
        takeWaitingKeys();
        if (SpaceBar_Key())
            break;
        const TimeValue next = nextFrame(movie);
        if (next < 0)
            break;
        SetMovieTimeValue(movie, next);
        const double darkness = Dark_Frame_Darkness(shownPicture(movie));
        if (Secs() - lastProgress >= kProgressInterval) {
            lastProgress = Secs();
            showProgress(*timeline);
        }
        if (darkness < kDarkLimit) {
            const double t = static_cast<double>(next) / scale;
            timeline->Add_Instance(row, t, t + kInstanceLength, 0, 0);
            timeline->Ask_Window(kTimelineChangeRedraw | kTimelineChangeAtOnce, row);
            Flush(window);
        }
        takeWaitingKeys();
    }
    timeline->Rationalise_Redundant_Overlapping_Instances(row, 0);
    timeline->Ask_Window(kTimelineChangeRedraw | kTimelineChangeAtOnce, row);
    showProgress(*timeline);
    return 0;
}
