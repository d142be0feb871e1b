// The automatic log: "KQAutoLog.json" in the temporary folder of the user data folder, a JSON
// object holding the run times of script batches ("Scripts overall time", an array) and the latest
// dropped-frame record of a capture ("Dropped frame"). Each change reads the file, changes the
// member and writes the whole file again in place of the old one. A file that is not a JSON object
// starts afresh. Main thread.
#pragma once

#include "platform/cf/base.h"

#include <string>

class KQFileLogger {
public:
    // Appends the seconds to "Scripts overall time".
    static void writeScriptOverTimeToFile(double seconds);
    // "Dropped frame" becomes {"Number of frame dropped": frames, "Capture duration": duration}.
    static void writeDropFrameToFile_captureDuration(CFTypeRef frames, CFTypeRef duration);
    // The file's path; empty when there is no temporary folder.
    static std::string path();
};
