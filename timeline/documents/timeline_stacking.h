// "Stack timeline movies": a new timeline in a new movie package whose movie shows the movies of
// the open timelines as the angles of one multi-angle movie, cut to a common stretch of time, with
// the rows and instances of those timelines copied in at the new movie's times. Main thread.
#pragma once

#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

// Choices of the stacking panel.
enum : SInt32 {
    kStackStartAtPlayheads = 0,    // start choice n > 0: at the nth timeline's play-head
    kStackEndAtShortest = 0,       // end choice n > 0: as long as the nth timeline's movie
    kStackByPlayheads = 0,         // method
    kStackByTimecodes = 1,
    kStackEarliestCommonTimecode = 0,   // timecode choice; 1 earliest, 2 latest play-head in the
                                        // common timecode, n >= 3 the (n - 2)th timeline's play-head
};

// Timelines are numbered from 1 over the timeline windows front to back but the excluded one, as
// the stacking panel lists them; only those whose source movie has a movie take part.

// The current time in seconds of the nth timeline's movie; 0 when it has none.
double KQ_Get_Seconds_Before_PlayHead_Position_To_Calculate_Minimum(SInt32 n, WindowRef excluded = nullptr);
// Over the other timelines with a movie: count = the sum of their largest angle positions (1
// without any), rect = the first one's movie box; each (end choice 0) or only the nth (end choice
// n) also gives the proportions while they are 0 and its remaining time, the shortest of which is
// duration (the nth counts its whole movie). 0.
SInt32 TIMELINE_STACK__KQCountMaximumNumberOfUniqueSplicedPositions(WindowRef excluded, double& duration, Rect& rect,
                                                                    double& proportionWidth, double& proportionHeight,
                                                                    long& count, SInt32 endChoice);
// Adds the angles of every other timeline's movie to the stacked timeline's movie, each from its
// start for the common duration, and sets each timeline's copy offset to the new movie's time.
// -1 without the window or without any movie to add, -2 without its timeline or source movie, -4
// without its source movie window, 0 while already running, else the last track copy's result.
SInt32 TIMELINE_STACK__Add_Open_Timelne_Movies_to_Created_Timeline_movie_y701(WindowRef stacked, SInt32 startChoice,
                                                                              SInt32 endChoice, long,
                                                                              SInt32 method, SInt32 timecodeChoice);
// Copies the rows, instances and row colours of every other timeline into the stacked one, shifted
// by each timeline's copy offset, which is then cleared. 0.
SInt32 Splice_Timelines___Add_Instances_from_all_open_Timelines_y701(WindowRef stacked);
// The timeline's view end becomes its movie's duration, start and play-head kept.
void KQZoomOutTimeline(WindowRef timelineWindow);
// The menu command. 0; -1 when the chosen place cannot be used.
SInt32 Stack_timeline_movies_y701();
