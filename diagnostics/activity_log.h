// The activity log: time-stamped lines that describe what the program is doing in this run,
// appended to "Activity log yyyy-MM-dd HH.mm.ss (version).ActivityLogger2" in the "Activity Logs"
// folder of the user data folder. It is off unless a settings file "debug.plist" (on the desktop,
// else in the documents folder, else among the resources) holds under "activity log" the switch
// "Activate"; decided at the first question for the whole run. Each line, padded with a run of
// blanks, passes the character-swapping scrambler and ends with "<E>" and a line feed; the decoder
// turns such a file back into readable text. At normal termination the run's file is deleted
// unless the settings' "Keep all logs" is set, so files that remain come from runs that ended
// abnormally. Main thread.
#pragma once

#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"
#include "platform/cf/url.h"

#include <optional>
#include <string>
#include <vector>

class KQLogActivity {
public:
    // The logger of the run, made by the first call; lines are written only once it exists.
    static KQLogActivity* create_logger();
    static KQLogActivity* get_logger();

    // Whether activity lines are written: decided by the first call (or setAllowLogging) for the run.
    static bool allow_logging();
    static void setAllowLogging(bool allow);
    // "Keep all logs" of the settings, read at each call; false without settings.
    static bool allow_KEEP_log_file();
    // The settings' "activity log" dictionary; null without one.
    static CFRef<CFDictionaryRef> get_activity_log_dictionary();
    // The first settings file found; none without one.
    static std::optional<std::string> get_path_to_ActivityLogger_plist();
    // The folder of the activity logs, made when missing; empty when it cannot be made.
    static std::string get_or_create_Path_to_Folder_for_activity_Logs();
    // The run's file, named at the first call.
    static std::string get_log_file_path();
    // The local time, "HH:mm:ss".
    static std::string get_hour();

    // Appends the text as one line, after the time unless noTime; nothing while logging is off or
    // before the logger is made.
    static void KQLogToFile(CFStringRef text, bool noTime = false);
    // The line of a message code ("MO00002") and a text, either of which may be missing.
    static void KQLogToFile_prv(const char* code, CFStringRef text);
    // The header of the run: the settings file's path, then the program's name, version and build
    // with the system's version, then a blank line.
    static void Log_app_name_version_and_build(CFStringRef applicationNameVersionAndBuild);
    // Deletes the run's file unless the settings keep all logs.
    static void delete_log_file();
    // The most recently modified activity log of an earlier run; none when there is none.
    static std::optional<std::string> get_last_Activity_log_URL_except_current_one();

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
