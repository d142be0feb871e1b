// The one door through which the rest of the program reaches the recorder: find the visible
// capture window, open it, start, pause, resume and stop it, and ask about the running capture.
// Nothing here knows more of a recorder than its window controller answers. Main thread.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"

#include <optional>
#include <string>

class Time_Line__;

// The visible capture window, or null.
NSWindow* RECORDER__window();
bool RECORDER__windowExists();

// Brings the capture window that the capture-type preference chooses (the newer one at 2, the
// grabber window at 0, else the older recorder window) to the front, opening it when none is
// visible.
void RECORDER__new_window_or_bring_to_front();
// The same, then a quick recording into the quick capture folder ("Quickstart capture").
void RECORDER__new_window_and_start_capture();
// A quick recording named fileName in folder, in a visible capture window or a new one.
void RECORDER__new_window_and_start_capture_to_file(const std::string& folder, const std::string& fileName);

void RECORDER__start_quick_capture();
void RECORDER__start_capture();
void RECORDER__stop_capture();
// Pauses (true) or resumes (false) a recording that is not in that state already.
void RECORDER__pause_capture(bool pause);
void RECORDER__pause_or_resume_capture();

// The running capture's time in seconds (package movie before this recording included) of the
// first capture window found: a shown or miniaturised older recorder, the newer recorder, the IP
// capture window (the seconds of the feed it recorded, so that instances coded after a cut of the
// feed stay on their pictures); -1 when no capture window is open. Coding during a capture times
// instances by it.
double RECORDER__capture_time();
// Whether a recording runs into the timeline (into any timeline for null).
bool RECORDER__timeline_is_capturing(const Time_Line__* timeline);
// The capture time of the recording into that timeline; -1 when none records into it.
double RECORDER__timeline_time(const Time_Line__* timeline);
// Whether a finished part has not reached the timeline yet.
bool RECORDER__capturing_and_behind();
// Asks the shown recorders to close their movie part: the older one now when ignoreMinimum, else
// only when it may change parts now; the newer one once its part has its minimum length. False
// when the older recorder's camera is slow (more than 1.5 s a frame), else true.
bool RECORDER__updateIgnoringMinimumTime(bool ignoreMinimum);

// The capture start date of a package's "movie_information.plist" (seconds since 1970); none when
// the file or its "time" cannot be read. Setting keeps every other key and writes atomically;
// false (creating nothing) when the file cannot be read or written.
std::optional<double> RECORDER__date(const std::string& informationFile);
bool RECORDER__set_date(const std::string& informationFile, double secondsSince1970);

// Windows > "Natural movie size" (1), "Movie proportions 4 x 3" (3), "16 x 9" (4) and "- native"
// (5) for a recorder in front: the older recorder takes the proportion code 1 to 8; the newer one
// stretches its picture to the proportion (1 and 2 the camera's own) or sizes it to the movie at
// 1, 1/4, 1/2 or 2 times (5 to 8). False, doing nothing, when no recorder is in front.
bool RECORDER__scalePreview(SInt32 size);

