// The developer log: one line on standard error per report, "Quillmatch: <level>: <module>: <text>",
// written whole so that lines of different threads never mix. For misuse of a call and
// conditions a developer should see; never for what the user must be told. Any thread.
#pragma once

namespace platform {

enum class LogLevel { Note, Warning, Error };

// The text is a printf format with its arguments; the module names the calling unit
// ("cf/array", "appkit/main_queue").
void developerLog(LogLevel level, const char* module, const char* format, ...) __attribute__((format(printf, 3, 4)));

}  // namespace platform
