// Capture into the timeline: the timeline of a capture package that the analyst codes into while a
// recorder writes the package's movie parts. A capture starts by preparing an empty timeline and
// movie in a new package, or by opening an existing package's timeline for appending; each
// finished part is appended to the timeline's movie, so coding and playback go on during the
// recording; completion ends the open-ended instances at the movie's end and saves the timeline and
// its reference movie into the package under the package's name. The timeline is saved after every
// part, so a crash loses no coding. "timeline_share_information.plist" in the package tells other
// readers whether the capture is complete and which part the timeline holds last. Main thread.
#pragma once

#include "platform/media/qttime.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/windows/window.h"

#include <optional>
#include <string>

class NSWindow;
class QTMovie;
class Time_Line__;

// An instance coded while the recorder had no time yet ends here until the capture completes.
inline constexpr double kCaptureOpenEndedTime = 35999900.0;

// Watches the memory the program holds (its resident size; its virtual size is mostly reserved
// address space), read after each part: the fifth reading in a row above 3,500 MB, and every one
// after it, calls for the capture to stop. Readings of 30,000 MB or more are taken as wrong and
// break the row like a low one.
inline constexpr double kCaptureMemoryLimitMB = 3500;
inline constexpr double kCaptureMemoryImplausibleMB = 30000;
inline constexpr SInt32 kCaptureMemoryReadingsToStop = 5;
class CaptureMemoryGuard {
public:
    bool tooHigh(double megabytes);

private:
    SInt32 readingsAbove_ = 0;
};

// The window of a new empty timeline (and empty movie) inside the existing package, kept hidden
// until its first part arrives; null after "Could not find movie package." or when no timeline
// window opens. Sets g_CAPTURING_HD. When the front legacy code window is in edit or capture coding
// mode, every legacy code window codes against the recording (capture coding mode).
WindowRef CAPTURE_HD__Prepare_Empty_Timeline(const FSRef* package);
// The window of the package's timeline, opened (or found open) to take more parts; null when the
// package or its timeline cannot be opened. Stops every movie; sets g_CAPTURING_HD and puts the
// legacy code windows into capture coding mode.
WindowRef CAPTURE_HD__Open_Timeline__for_Appending(const FSRef* package);

// The part's length in its movie's time scale: where its pictures end. The sound, encoded in whole
// frames, runs a little past the last picture; counting it would put a gap at every part change.
QTTime captureMoviePartLength(QTMovie& part);

// Appends the part (number counted from 1 over the package) to the timeline's movie. 1 when done
// (also when nothing could be added), 0 when the addition is deferred: parts that arrive out of
// order or while another addition runs wait in the queue and follow with the next call.
// *duration receives the timeline movie's new length in seconds (0 when nothing was added).
// cutOfPrevious: how much of the previous part's end the part repeats at its start; the part is
// taken in from there, so the movie holds that stretch once. The first part of a new capture writes
// the capture date into the movie; after every addition the memory guard reads the program's
// virtual memory and may stop the capture.
long CAPTURE_HD__Update_Timeline_to_include_movie_part(WindowRef timelineWindow, const FSRef* package, SInt32 part,
                                                       CFURLRef partURL, double* duration, QTTime cutOfPrevious = QTZeroTime);

// Completes the capture, showing "Completing capture" meanwhile: a capture without timeline
// updates gets the movie of all the package's parts (captured_movie.h), other captures the parts
// that had not arrived; every part file becomes an ordinary movie file; a new recording's sound
// moves by the allowed audio delay; the capture date goes into the movie's user data, open-ended
// instances end at the movie's end, the timeline and a reference movie are saved into the package
// as "<package name>.TLcodes" and ".mov", with the whole movie self-contained, as other players
// read it, as "<package name>.playable.mov" (written whole or not at all, handling events
// meanwhile), and, with "create_single_movie_file_after_capture", a self-contained
// "<package name>.mov" beside the package, later on the main queue; legacy code
// windows in capture coding mode go back to edit mode; the timeline shows its whole movie; the share
// information says the capture completed, g_CAPTURING_HD is cleared; a capture the memory guard
// stopped says so. 0.
SInt32 CAPTURE_HD__Capture_Completed__MAIN(const FSRef* package, WindowRef timelineWindow);
// Saves the timeline (no dialog), then once more inside the folder that holds its movie (the
// package), under the folder's name with the extension ".TLcodes", which becomes its file. 0; -1
// without a timeline or when that file cannot be named.
SInt32 CAPTURE_HD__Save_Timeline_on_completion(WindowRef timelineWindow);
// Sets the open-ended instances' ends to the movie's duration; the number changed.
SInt32 CAPTURE_HD__TidyUpInstancesAfterCaptureHasCompleted(Time_Line__& timeline);

// Writes one integer key of the package's "timeline_share_information.plist", keeping the others.
// False when the file cannot be written.
bool CAPTURE_HD__Write_share_information(const std::string& package, CFStringRef key, SInt32 value);
// "last_movie_part_added_to_timeline". 0.
SInt32 TIMELINE_SHARE__Write_timeline_share_info_into_package_during_capture(const FSRef* package, SInt32 part);

// The file reference of a package path; none when it cannot be made.
std::optional<FSRef> capturePackageReference(const std::string& package);
// A file URL of the path.
CFRef<CFURLRef> captureFileURL(const std::string& path, bool folder);

// Whether the timeline is the target of a running capture: from its preparing or opening until its
// completion, unless released.
bool CAPTURE_HD__Timeline_is_capture_target(const Time_Line__* timeline);
// Lets the target timeline go before its window closes while the capture still runs: the timeline
// and its movie are saved into the package as they are and the capture touches that timeline and
// window no more, while the recording goes on into the package. Its completion opens the
// package's timeline again and adds the parts recorded since. Nothing for another timeline.
void CAPTURE_HD__Release_Capture_Target(const Time_Line__* timeline);
// 1 when the window's timeline captures without timeline updates: prepared while the Capture
// preference "show_TIMELINE_during_capture" was off, it stays hidden with an inactive movie, takes
// no part while recording and gets them all at completion; else 0.
SInt32 KQIfCapturingWithoutATimeline(NSWindow* window);

// The idle-time signal (every 0.05 s from the idle pass, force 0): while the mouse has rested for
// half a second, the capture's timeline view follows the recording every 0.4 s when the Capture
// preference "update_timeline_regularly_during_capture" asks; once coding set
// g_CAPTURE_HD__signal_front_capture_HD_movie_needs_to_UPDATE (or with force), the shown recorders
// close their movie part now, unless a finished part has not reached the timeline yet, and the
// flag is cleared when they did. Nothing while the mouse button is down, unless forced. 0.
SInt32 CAPTURE_HD__signal_front_recorder_to_UPDATE_movie_part(SInt32 force);

// Shows the movie window of the capture's timeline, grouped with it, while the timeline shows and
// the Capture preferences "show_timeline_movie_during_capture" and "show_TIMELINE_during_capture"
// are both on; hides it otherwise. Applied with the first part and whenever either preference
// changes during the capture. 0.
SInt32 CAPTURE_HD__Set_Movie_Visibility_for_Show_Timeline_Movie_During_Capture();

// A capture's timeline waits hidden for its first part; when the Capture preferences
// "min_update_time" and "max_update_time" are both 0 or less (parts only at the end), an edit of
// it (instances or rows) shows it 0.1 s later, below the front code window. Edits of the capture's
// timeline call it during the capture. 0.
SInt32 CAPTURE_4_HD__Set_up_Timeline_if_Default_movie_segment_is_Never(WindowRef window);

// The "Capture" button of the legacy code windows: with a recorder window open, or the Capture
// preference "Capture_type" above 0, it opens the recorder window of that kind, or, while a
// recording runs, puts the legacy code windows into capture coding mode; otherwise, unless a
// grabber recording runs, it opens the grabber window and records in it. A click that comes while
// one is handled is ignored. 0.
SInt32 CAPTURE_HD__Handle_Click_in_capture_button_for_CODE_INPUT_Window__906();

// The menu commands "Capture stop" and "Capture pause / resume" (a second call within 0.3 s does
// nothing). 0.
SInt32 CAPTURE_HD__stop();
SInt32 CAPTURE_HD__resume_pause();
