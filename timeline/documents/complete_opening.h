// Opening a timeline file with its movie: a new timeline window, the file read into it with its
// source movie found and attached, both windows placed on a screen that holds them, the movie at
// the time where the analyst left it (or at the start, when the preference asks for it), the
// play-head line in place and "KQTimelineCreated" posted. The windows stay transparent until the
// open is complete, and the timeline window refuses to close meanwhile.
//
// Also here: opening a movie file into a new source movie window linked to a timeline, asking the
// user to locate a movie that cannot be opened. Main thread.
#pragma once

#include "platform/toolbox/files.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

class NSWindow;
class Time_Line__;

// Returned when the timeline file could not be read (the reader has told the user).
inline constexpr SInt32 kTimelineFileNotRead = -1847436;

// The timeline window last opened from disk; null when none is.
extern WindowRef g_last_windowRef_opened_from_disk;

// Opens the timeline file and its movie in new windows. 0; -1 when no timeline window could be
// made ("Out of memory."); kTimelineFileNotRead when the file could not be read (the new window is
// closed again). The option is handed to the file reader as its third option. *window, when
// given, receives the timeline's window (null on failure). Unless shown, the windows are made
// ready but left hidden.
SInt32 Open_A_Complete_TIMELINE_and_MOVIE_from_FILE(const FSRef* file, long option);
SInt32 Open_A_Complete_TIMELINE_and_MOVIE_from_FILE(const FSRef* file, long option, NSWindow** window);
SInt32 Open_A_Complete_TIMELINE_and_MOVIE_from_FILE(const FSRef* file, long option, NSWindow** window, bool shown);

// Opens the movie file into a new source movie window linked to the timeline of the window. A
// missing file is told ("Movie file does not exist."); a movie that cannot be opened is told
// ("Cannot find '**1**'.  Please locate it.") and the user is asked for it. With show (unless
// windows are being opened hidden) the movie window is shown at (40, 40) behind the timeline's.
// 0 linked; 1 no window could be made or the user located nothing; -1 the window has no timeline.
SInt32 QTMOVIE__Open_Movie_File_and_link_to_Time_Line_Window(const FSRef* movie, WindowRef timelineWindow, long show);

// With the preference "Open_timelines_with_playhead_set_to_start" (pane "Timeline") on, a timeline
// whose file is not among the recent documents starts at time 0 and forgets its remembered time.
void KQIfPrefenceToSetPlayHeadToStartAndTimelineIsNotInRecentListThenSetStartMovieTimeToZero(Time_Line__* timeline);

// Makes the source movie window of a timeline one size step smaller while it is wider than its best
// screen's usable width - 20 (at most 8 steps), then moves it onto that screen; when it moved, the
// timeline window is put directly below it. 0.
SInt32 KQMoveTimelineMovieOnScreenAndResizeIfTooBig(NSWindow* movieWindow);

// Redraws the play-head line of the timeline of the window where the movie time puts it.
void KQEnsurePlayHeadIsAtTheCorrectPosition(NSWindow* window);

// Gives the window its default rectangle and shows it (twice over, events handled between).
void positionTimelineInDefaultPositionOnBestScreenWhenNoMovieWindowIsAttached(Time_Line__& timeline);
