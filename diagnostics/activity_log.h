// The activity log: single lines that describe what the program is doing, appended to
// "activity.ActivityLogger2" in the log folder of the program's user data folder
// ($XDG_DATA_HOME/Quillmatch/Logs). Logging is off until switched on. Each line, padded with a run
// of blanks, passes the character-swapping scrambler and ends with "<E>" and a line feed; the
// decoder turns such a file back into readable text. Main thread.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/url.h"

#include <string>
#include <vector>

class KQLogActivity {
public:
    // Whether activity lines are written.
    static bool allow_logging();
    static void setAllowLogging(bool allow);
    // Appends the text as one line to the activity log file; nothing while logging is off.
    static void KQLogToFile(CFStringRef text);

    // The line key cut into four-character decimal fields; a shorter rest is ignored.
    static std::vector<int> get_Array_of_swaps(const std::string& key);
    // Swaps two characters; nothing when either position lies outside the text.
    static void Swap_val_at(std::string& text, int a, int b);
    // Scrambles (encode) or unscrambles the text in place: in blocks as long as the key has fields,
    // the characters at each pair of field positions are swapped, pair after pair (the reverse
    // order undoes it).
    static void Encode_decode_v2(std::string& text, bool encode, const std::string& key);
    // The readable form of an activity log's bytes: each "<E>"-ended record unscrambled and its
    // blank run removed, one line each.
    static std::string decodedText(const std::string& bytes);
    // Writes the readable form of the activity log at the URL beside it, under its name with
    // ".txt" added; false when the file cannot be read (or exceeds 64 MiB) or the text not written.
    static bool decode_and_resave_file(CFURLRef url);
};
