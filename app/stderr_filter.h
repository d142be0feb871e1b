// The standard-error filter and the log level of the process. At entry the program writes its
// start line to the system log and limits its own system-log messages to warnings and worse; then
// standard error is replaced by a pipe that a background reader filters: each chunk that contains
// a known harmless platform warning is dropped, every other chunk is passed on unchanged to
// standard output. Chunks pass or drop as a whole. Any failure leaves standard error as it was.
#pragma once

#include <cstddef>

// Writes the start line and sets the own process's level to warnings; 0.
int KQSetConsoleWarningLevel();
// Sets a process's level: "w" warnings, "c" critical, "p" the most severe only. Only the own
// process (null or its own identifier) can be set; -1 for another process or an unknown letter.
int KQSetConsoleWarningLevel(const char* process, const char* level);
// Critical only now, warnings again 0.1 s later (main queue).
void KQSetConsoleWarningLevelTemporarilyStop();
// Starts the filter; once per process, first thing at entry.
void setPipe();
// Whether the chunk is to be dropped (it is ASCII and holds a filtered text).
bool doesPipeContain(const char* bytes, std::size_t length);
