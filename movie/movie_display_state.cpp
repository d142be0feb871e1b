// The movie display state's own members, and the lookup and makers of the windows as the movie
// windows answer them.
#include "movie/movie_display_state.h"

#include "movie/services.h"
#include "platform/cf/clock.h"

namespace {

const MovieServices::DisplayWindows& displayWindows()
{
    return movieServices().displayWindows;
}

}  // namespace

SInt32 Movie_Display_State::QTMOVIE__Attach_Movie_to_Window(QTMovie* qtMovie, Movie movie, long keepHidden)
{
    return QTMOVIE__Attach_Movie_to_Window(qtMovie, movie, keepHidden, 1, nullptr);
}

SInt32 Movie_Display_State::Movie_Not_recently_checked_for_stop()
{
    const auto tick = static_cast<SInt32>(platform::clock().ticks());
    if (tick == last_Stop_Check_Tick)
        return 0;
    last_Stop_Check_Tick = tick;
    return 1;
}

void Movie_Display_State::setMarkerProportions(std::vector<double> proportions)
{
    marker_Count = static_cast<SInt32>(proportions.size());
    proportions.insert(proportions.begin(), 0.0);
    c_TAB_marker_strip___instance_PROPORTION_markers_Handle_MDW = std::move(proportions);
}

Movie_Display_State* Movie_Display_State_of_Window(WindowRef window)
{
    return window && displayWindows().state_of_window ? displayWindows().state_of_window(window) : nullptr;
}

SInt32 MOVIE__Create_new_Movie_Display_Class_Window(NSWindow*& window, WindowRef& windowRef, SInt32 offset)
{
    window = nullptr;
    windowRef = nullptr;
    return displayWindows().make_window ? displayWindows().make_window(window, windowRef, offset) : -1;
}

WindowRef MOVIE_DISPLAY__Open_Movie_File(CFStringRef posixPath)
{
    return displayWindows().open_movie_file ? displayWindows().open_movie_file(posixPath) : nullptr;
}

WindowRef FULL_SCREEN__Present_Movie(QTMovie* qtMovie, Movie movie, SInt32 option)
{
    return displayWindows().present_full_screen ? displayWindows().present_full_screen(qtMovie, movie, option) : nullptr;
}

SInt32 FULL_SCREEN__Exit_Presentation()
{
    return displayWindows().exit_full_screen ? displayWindows().exit_full_screen() : 0;
}

SInt32 Arrange_all_temp_FLAGged_Movie_Display_Windows_Down_RHS_of_screen()
{
    return displayWindows().arrange_numbered ? displayWindows().arrange_numbered() : 0;
}
