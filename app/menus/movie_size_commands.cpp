#include "app/menus/movie_size_commands.h"

#include "capture/older/recorder_wx.h"
#include "capture/recorder_window_controller.h"
#include "core/window_types.h"
#include "movie/movie_control.h"
#include "movie/remembered_windows.h"
#include "moviewindow/movie_window_sizes.h"
#include "timeline/window/window_placement.h"
#include "ui/windows/window_registry.h"

SInt32 Modify_Front_Movie_Size(SInt32 step)
{
    if (RECORDER__resize_front_preview(step) || Recorder_WX__resize_front_preview(step))
        return 0;
    WindowRef window = nullptr;
    Movie movie = nullptr;
    if (!Get_Front_Movie_Window_and_Movie(window, movie) || !movie)
        return 0;
    if (windowType_F(window) == SOURCE_MOVIE_WINDOW)
        Reduce_Increase_Front_source_Movie_Size(step);
    else
        MOVIE_RESIZE__Double_or_Halve_Movie_Size(window, step, 0);
    PREFERENCE__save_HEIGHT_of_last_Movie(movie, window);
    return 0;
}
