// The developer log's reports as lines of this run's analytics log, the sink the program sets at
// start-up (platform/cf/developer_log.h): a note or a warning becomes the INFO line of op "logging"
// whose func is the reporting module and whose pair "note" or "warning" holds the text; an error
// becomes the ERROR line of op "logging" and that func, its "Error" the text. Any thread.
#pragma once

#include "platform/cf/developer_log.h"

#include <string>

void Log_Developer_Report(platform::LogLevel level, const char* module, const std::string& text);
