// The activity log: single lines that describe what the program is doing, appended to
// "activity.ActivityLogger2" in the log folder of the program's user data folder
// ($XDG_DATA_HOME/Quillmatch/Logs). Logging is off until switched on. Main thread.
#pragma once

#include "platform/cf/string.h"

class KQLogActivity {
public:
    // Whether activity lines are written.
    static bool allow_logging();
    static void setAllowLogging(bool allow);
    // Appends the text as one line to the activity log file; nothing while logging is off.
    static void KQLogToFile(CFStringRef text);
};
