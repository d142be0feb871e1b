// Analytics lines: one line per event with an operation, a function and key/value attributes,
// completed with the machine, the program's version, the system's version and the user's language
// and region, appended to this run's log file "log-yyyyMMdd-HHmmss.txt" in the analytics log folder
// ($XDG_STATE_HOME/Quillmatch/Logs/Quillmatch) and handed to the system log as a notice, never to
// the terminal. The user default "DisableLogging" (read once per run) keeps the file away; the
// system log still gets each line. Failures of the log file itself are said on standard error.
// A line holds no line break but its closing one: breaks inside its texts become "-". Nothing is
// reported to the caller. Any thread: lines of different threads never mix, and each reaches the
// file by one append.
#pragma once

#include "diagnostics/analytics_attributes.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class NSEvent;

class KQAnalyticsReporter {
public:
    // True unless the user default "DisableLogging" is set.
    static bool isLoggingEnabled();
    // The one reporter of the run, made by the first call when logging is enabled; null otherwise.
    static KQAnalyticsReporter* sharedReporter();
    static std::string logDirectoryPath();

    // This run's log file, made (with its folder) by the first call under a name nothing else has
    // (a numbered one when a run of the same second holds the plain name); none when the folder
    // cannot be made, which the next call tries again.
    std::optional<std::string> currentLogFileName();
    // Appends the text to this run's log file; false when the file cannot be opened or written
    // (it is not made again once gone).
    bool appendLog(const std::string& text);

    // An INFO line; the attributes given (or none) are extended by the machine's pairs.
    static void logInfoWithOp_func(const std::string& op, const std::string& func,
                                   KQAnalyticsAttributes* attributes = nullptr);
    // An ERROR line whose pair "Error" holds the text, "errorDescriptionNotProvided" without one.
    static void logErrorWithOp_func_errorString(const std::string& op, const std::string& func,
                                                const std::optional<std::string>& error);
    // The INFO line only when the call stack names one of the texts; whether it does.
    static bool logInfoWithOp_func_attributes_stackContainStrings(const std::string& op, const std::string& func,
                                                                  KQAnalyticsAttributes* attributes,
                                                                  const std::vector<std::string>& texts);
    // Whether a symbol of the current thread's call stack contains one of the texts.
    static bool doesStackContainStrings(const std::vector<std::string>& texts);

    // The "openWindow" line of a window type, with the source type when there is one; the types
    // of movie and sheet windows also say whether a capture runs.
    static void logWindowOpened(const std::string& windowType, const std::string& source = {},
                                KQAnalyticsAttributes* attributes = nullptr);
    // The "openWindow" line unless the call stack names one of the texts.
    static void logWindowOpened_stackTraceExceptions(const std::string& windowType,
                                                     const std::vector<std::string>& exceptions);
    // The "menuAccessed" line of a menu item's text; asked for, and with an instance edit movie in
    // front, it also names the source type of that movie's clips.
    static void logMenuItemAccess(const std::string& item, bool withInstanceEditMovieSourceType = false);
    // The "handleTagEvent" line of the remote's tag key: "Coding" when a code button takes the key,
    // "Flagging" or "Switching Angles" when a preference holds it, else "None".
    static void logFenwyRemoteTagButtonClicked(const NSEvent* event);

    // "Language": the user's first preferred language; "Region": the English name of the
    // country of the user's locale, when it names one.
    static const std::map<std::string, std::string>& languageAndRegion();
    // The operating system's version (the kernel's release when the system names none) as
    // "major.minor.patch".
    static const std::string& systemVersion();

private:
    // Time stamp, level, op, func and the pairs, ended by CR LF, to the file; without the CR LF to
    // the system log.
    static void writeLine(const char* level, const std::string& op, const std::string& func,
                          const std::map<std::string, std::string>& pairs);

    std::mutex lock_;
    std::optional<std::string> currentLogFileName_;
};
