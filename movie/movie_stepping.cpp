// The arrow-key stepping of movies and the paging of a timeline whose movie steps past its view.
#include "movie_stepping.h"

#include "core/input_state.h"
#include "platform/media/qtmovie.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kAtTheEdge = 0.00001;

}  // namespace

double KQGetModifierStepSeconds()
{
    if (Control_Key_Real_Time())
        return 10;
    if (Option_Key_Real_Time())
        return 1;
    if (Shift_Key_Real_Time())
        return 0.25;
    if (Command_Key_Real_Time())
        return 0.1666666;
    return 0;
}

SInt32 MOVIE__Move_QTMovie_Foward_Backward(long direction, WindowRef window, QTMovie* movie, double seconds)
{
    if (!window || !movie)
        return 0;
    const bool forward = direction == 1;
    const double step = seconds != 0 ? seconds : KQGetModifierStepSeconds();
    if (step > 0) {
        QTTime now = movie->currentTime();
        const QTTime duration = movie->duration();
        if (now.timeScale > 0) {
            const double target = static_cast<double>(now.timeValue) / now.timeScale + (forward ? step : -step);
            const auto value = static_cast<long long>(std::llround(target * now.timeScale));
            now.timeValue = std::clamp<long long>(value, 0, duration.timeValue);
            movie->setCurrentTime(now);
        }
    } else if (forward) {
        movie->stepForward();
    } else {
        movie->stepBackward();
    }
    Time_Line__* timeline = timelineOfWindow(window, TimelineReach::partners);
    if (!timeline)
        return 0;
    double start = 0, play = 0, end = 0;
    timeline->Get_Movie_Times(start, play, end);
    if ((forward && std::fabs(play - end) < kAtTheEdge) || (!forward && std::fabs(play - start) < kAtTheEdge)) {
        timeline->Scroll_Code_Section_LEFT_RIGHT_of_Time_Line_Window(forward, 1, 1, 1);
        return 1;
    }
    timeline->PLAY_HEAD__Resposition_Line_window_with_Scroll_and_Loop(0);
    return 0;
}
