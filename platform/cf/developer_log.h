// The developer log: one report per call, "Quillmatch: <level>: <module>: <text>" on standard error,
// written whole so that lines of different threads never mix. For misuse of a call and
// conditions a developer should see; never for what the user must be told. Once the program has
// set a sink for its log file, every report goes there and standard error keeps the warnings and
// errors only, so that a start with nothing wrong prints nothing. Any thread.
#pragma once

#include <string>

namespace platform {

enum class LogLevel { Note, Warning, Error };

// The text is a printf format with its arguments; the module names the calling unit
// ("cf/array", "appkit/main_queue").
void developerLog(LogLevel level, const char* module, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Takes every report once set (null: none). A report made while the sink runs on the same thread
// goes to standard error alone. Set at start-up, before other threads report.
using DeveloperLogSink = void (*)(LogLevel level, const char* module, const std::string& text);
void setDeveloperLogSink(DeveloperLogSink sink);
// Whether a sink is set.
bool hasDeveloperLogSink();

// A save that failed (told to the user by its caller): the error report of the module "saving",
// "<path> could not be saved: <reason>".
void logSaveFailure(const std::string& path, const std::string& reason);

}  // namespace platform
