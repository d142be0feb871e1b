// Paging a source movie's timeline after the time of its full-screen presentation.
#include "source_movie_window.h"

#include "movie/movie_info.h"
#include "moviewindow/movie_display.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"

SInt32 Source_Movie_Class__::ScrollLeftOrRightIfZoomedInOnTimelineWhenPlayingFullScreen(NSWindow* fullScreen,
                                                                                      SInt32 redraw, SInt32 screens,
                                                                                      UInt8 synchronise)
{
    Movie_Display_Class__* display = fullScreen ? Movie_Display_Object(fullScreen->windowRef_()) : nullptr;
    if (!display || display->variation != MOVIE_DISPLAY_FULL_SCREEN)
        return 0;
    display->label_Mode_Time_Offset = 0;
    double play = GetMovieTime_Seconds(display->q_Movie_MD);
    Time_Line__* timeline = timelineOfWindow(timeline_window);
    if (!timeline)
        return 0;
    double start = 0, ignored = 0, end = 0;
    timeline->Get_Movie_Times(start, ignored, end);
    const double width = end - start;
    SInt32 moved = 0;
    if (play < start) {
        start -= width;
        end -= width;
        moved = 1;
    } else if (play > end) {
        start += width;
        end += width;
        moved = 1;
    }
    if (moved || redraw || (synchronise && screens > 1))
        timeline->Set_Movie_Times(start, play, end, moved);
    if (moved || redraw)
        timeline->MOVIE__VIEW__Update_TimeBar_Playhead_and_Scroll_bars_after_view_changed();
    return 0;
}
