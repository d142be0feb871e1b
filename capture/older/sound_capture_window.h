// The sound capture window (window type 125): records sound alone from the chosen sound input
// into a temporary movie in the preferences folder, plays it back and saves it as a stand-alone
// movie. Buttons "Record", "Stop", "Play", "Save" and "Settings"; while it records the window
// shows the megabytes, seconds and data rate recorded so far and stops below 300 MB free. The
// chosen input is kept in the preferences file "GZ AUDIO CAPTURE". Each command opens a new
// window. Main thread.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <string>

// 1 while a sound capture window records.
extern SInt32 sg_CAPTURING_AUDIO;

// The temporary recording file in the folder: "GZ temp AUDIO", then that name followed by " 1",
// " 2" and so on. A file of the name is deleted first; the first name under which nothing remains
// is taken. Empty when every name up to 999 is taken.
std::string SOUND__Temp_File_Name(const std::string& folder);

// The recording's figures, worked out at each idle from the free space.
struct SoundRecordingFigures {
    double storage_at_start_MB = 0;
    double record_start_seconds = 0;
    double recorded_MB = 0;
    double elapsed_seconds = 0;
    double data_rate = 0;          // kilobytes per second; 0: not shown yet
    SInt32 rate_update_count = 0;  // changes of the free space during this recording
    double lastFreeMB = -1;

    void start(double freeMB, double seconds);
    // The rate is shown from the eighth change of the free space on.
    void idle(double freeMB, double seconds);
};
// "Size: 1.50 MB     Time: 12 s     Rate: 128 K/s"; the time and rate only when not 0; empty
// before anything was recorded.
std::string SOUND__Status_Text(const SoundRecordingFigures& figures);

// Writes the recorded movie at source as a stand-alone movie at destination: into a new file
// beside the destination, which then replaces it, so that a failed save leaves an existing
// destination as it was. noErr, or the error (the destination untouched).
[[nodiscard]] OSErr SOUND__Save_Stand_Alone_Movie(const std::string& source, const std::string& destination);

// Opens a new window; null when it cannot be made.
WindowRef Create_Capture_Sound_Window();
// The event loop's idle work: the recording of the front sound window, while one records.
SInt32 Idle_Sequence_Grabber_AUDIO_Capture();
// The buttons of the front sound window, for the menu and tests: 1 Record, 2 Stop, 4 Play,
// 5 Save, 6 Settings. The operation's result; -1 without a window.
SInt32 SOUND__Press_Button(SInt32 button);
// The front sound window's temporary file and status line; empty without a window.
std::string SOUND__Temp_File();
std::string SOUND__Status_Line();
