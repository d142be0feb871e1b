#include "moviewindow/toolbar_speed.h"

#include "core/window_calls.h"
#include "core/window_types.h"
#include "movie/front_movie_start.h"
#include "movie/movie_handles.h"
#include "movie/movie_control.h"
#include "platform/appkit/views/window.h"
#include "platform/media/qtmovie.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/controls/floating_toolbar.h"
#include "ui/windows/front_windows.h"
#include "ui/windows/window_registry.h"

#include <cmath>

namespace {

constexpr double kFixedOne = 65536.0;

}  // namespace

SInt32 Get_Append_Slow_Control_Value_for_front_TimeLine_W()
{
    WindowRef window = Front_Window_Of_Type(TIMELINE_WINDOW);
    const Time_Line__* timeline = window ? Class_TiLi(window) : nullptr;
    return timeline ? timeline->Is_Append_Slow_Motion_Button_Checked() : 0;
}

Fixed TOOLBAR__Get_preferred_Movie_Rate_from_Toolbar_as_Fixed(Movie movie, double factor)
{
    if (!movie)
        return 0;
    double speed = TOOLBAR__Get_Exponent_Speed_control_value();
    if (windowType_F(FrontWindow_64_32()) != MOVIE_ORGANISER_WINDOW && Get_Append_Slow_Control_Value_for_front_TimeLine_W())
        speed = 1.0;
    return static_cast<Fixed>(std::trunc(speed * kFixedOne * factor));
}

void Set_Movie_Speed_to_Toolbar_speed_Control_Value(Movie movie, double factor)
{
    if (!movie)
        return;
    const Fixed rate = TOOLBAR__Get_preferred_Movie_Rate_from_Toolbar_as_Fixed(movie, factor);
    if (QTMovie* partner = QTMOVIE__get_partner_from_class(movie)) {
        const auto floating = static_cast<float>(rate / kFixedOne);
        KQMovieSetPreferredRate(partner, floating);
        if (partner->rate() != 0)
            partner->setRate(floating);
        return;
    }
    SetMoviePreferredRate(movie, rate);
    if (GetMovieRate(movie) != 0)
        SetMovieRate(movie, rate);
}

void Set_All_Movie_Speeds()
{
    if (!FrontWindow_64_32())
        return;
    for (NSWindow* window : NSWindow::windows()) {
        const SInt32 type = windowType_F(window);
        if (type == MOVIE_DISPLAY_WINDOW || type == SOURCE_MOVIE_WINDOW)
            Set_Movie_Speed_to_Toolbar_speed_Control_Value(MOVIE__Movies_of_Window(window->windowRef_()).movie, 1.0);
    }
}
