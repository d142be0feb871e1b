// Analytics lines: one line per event with an operation, a function and key/value attributes,
// completed with the program's version, the system's version and the user's language, appended to
// this run's log file "log-yyyyMMdd-HHmmss.txt" in the analytics log folder
// ($XDG_DATA_HOME/Quillmatch/Logs/Quillmatch) and written to standard error. The user default
// "DisableLogging" (read once per run) keeps the file away; standard error still gets each line.
// Nothing is reported to the caller. Any thread: lines of different threads never mix.
#pragma once

#include "diagnostics/analytics_attributes.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>

class KQAnalyticsReporter {
public:
    // True unless the user default "DisableLogging" is set.
    static bool isLoggingEnabled();
    // The one reporter of the run, made by the first call when logging is enabled; null otherwise.
    static KQAnalyticsReporter* sharedReporter();
    static std::string logDirectoryPath();

    // This run's log file, made (with its folder) by the first call; none when the folder cannot be
    // made, which the next call tries again.
    std::optional<std::string> currentLogFileName();
    // Appends the text to this run's log file; false when the file cannot be opened or written
    // (it is not made again once gone).
    bool appendLog(const std::string& text);

    // An INFO line; the attributes given (or none) are extended by the reporter's pairs.
    static void logInfoWithOp_func(const std::string& op, const std::string& func,
                                   KQAnalyticsAttributes* attributes = nullptr);
    // The "menuAccessed" line of a menu item's text; asked for, and with an instance edit movie in
    // front, it also names the source type of that movie's clips.
    static void logMenuItemAccess(const std::string& item, bool withInstanceEditMovieSourceType = false);
    // The source type of the front instance edit movie, empty without one: set by the movie windows,
    // which lie above this folder. Main thread.
    using SourceTypeLookup = std::string (*)();
    static void setInstanceEditMovieSourceTypeLookup(SourceTypeLookup lookup);

    // "Language": the user's first preferred language.
    static const std::map<std::string, std::string>& languageAndRegion();
    // The kernel's release numbers, "major.minor.patch".
    static const std::string& systemVersion();

private:
    // Time stamp, level, op, func and the pairs, ended by CR LF, to the file and standard error.
    static void writeLine(const char* level, const std::string& op, const std::string& func,
                          const std::map<std::string, std::string>& pairs);

    std::mutex lock_;
    std::optional<std::string> currentLogFileName_;
};
