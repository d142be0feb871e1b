// The movie progress window: one process-wide window that the progress procedure of a long movie
// operation (converting, flattening, exporting) builds on its first call and updates on each:
// the message, the percentage, a bar and the estimated time remaining, with an optional button
// that stops the operation when interrupting is allowed; Escape stops it too while the program is
// in front. Once stopped, every later call answers the cancel code until the next set-up. Main
// thread only.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/media/movie.h"
#include "platform/cf/types.h"

#include <functional>

enum : SInt16 {
    movieProgressOpen = 0,
    movieProgressUpdatePercent = 1,
    movieProgressClose = 2,
};
inline constexpr OSErr kMovieProgressCancelled = 10002;

// The procedure a movie operation calls: message (above), operation, the fraction done as 16.16
// fixed point, the caller's reference. 0 to go on, kMovieProgressCancelled to stop.
using MovieProgressProcedure = OSErr (*)(Movie movie, SInt16 message, SInt16 operation, Fixed fraction, long reference);

extern NSWindow* g_progress_Movie_windowPtr;
extern Str255 g_progress_Movie_window_name;      // "Progress" by default
extern Str255 g_Progress_Movie_window_message;
extern Str255 g_progress_Button_Name;            // empty: no button
extern double g_progress_proportion_min;          // the part of the bar this operation fills: 0..1
extern double g_progress_proportion_max;
extern SInt32 g_progesss_bar_allow_interrupting_and_stopping;
extern SInt32 g_progress_procedure_cancelled;
extern UInt32 g_Progress_Start_Ticks;

// What reports its progress through a procedure while it works (an export): the procedure is
// called with movieProgressUpdatePercent as the work goes on, and when it answers
// kMovieProgressCancelled the work in hand stops. Once nothing is left to do, the reporter calls
// finished and forgets the procedure.
class Movie_Progress_Reporter {
public:
    virtual ~Movie_Progress_Reporter() = default;
    virtual void setProgressProcedure(MovieProgressProcedure procedure, long reference,
                                      std::function<void()> finished) = 0;
};

// Copies the message, resets the start, the update count and the cancelled flag; the procedure to
// hand to the movie operation and later to FinishUp_Progress_Window.
MovieProgressProcedure PROGRESS__Set_Up_Progress_Window_for_MOVIE(Movie movie, ConstStr255Param message);
// The same set-up, with the procedure installed on the exporter; the window is finished up (as
// FinishUp_Progress_Window) when the exporter has nothing left to do. Null without an exporter.
MovieProgressProcedure PROGRESS__Set_Up_Progress_Window_for_EXPORT(Movie_Progress_Reporter* exporter,
                                                                  ConstStr255Param message);
[[nodiscard]] OSErr MyProgressProc(Movie movie, SInt16 message, SInt16 operation, Fixed fraction, long reference);
// When the procedure is set: clears it, disposes of the window and resets every setting to its
// default (range 0..1, no interrupting, title "Progress", no button).
void FinishUp_Progress_Window(MovieProgressProcedure& procedure);
// Disposes of the window; the settings stay.
void Dispose_Movie_Progress_Window();
// Builds and shows the window when there is none.
void Create_Show_Movie_Progress_Window();
// Builds the window when needed and shows the current message.
void Show_Progress_window_Now();
// Sets the bar to the fraction of its range; beeps without a window.
void Draw_progress_Bar(double fraction);
// A non-empty message becomes the current one; shows it (console line without a window).
void Draw_progress_message(ConstStr255Param message);
void Dim_Button_in_Progress_window();

// Below 60 s unchanged; below 120 s down to a multiple of 5; below 300 s of 10; else of 60.
void Round_Seconds_Remaining(double& seconds);
// The part of the bar filled at the fraction done: min + (max − min) × fraction, within
// 0.00001..1.
double PROGRESS__Proportion(double fraction);
// 1.1 × (elapsed ÷ proportion − elapsed), rounded as above.
double PROGRESS__Seconds_Remaining(double elapsed, double proportion);
// The texts the window shows: "50.0 %" and "Estimated time remaining:  0:00:33"-like.
std::string PROGRESS__Percent_Text(double proportion);
std::string PROGRESS__Remaining_Text(double seconds);
