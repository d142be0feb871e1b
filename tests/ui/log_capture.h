// Captures what the logging functions write, for the length of a scope.
#pragma once

#include "core/logging.h"

#include <cstdio>
#include <string>

class LogCapture {
public:
    LogCapture() : saved_(g_logFile), file_(std::tmpfile()) { g_logFile = file_; }
    ~LogCapture()
    {
        g_logFile = saved_;
        std::fclose(file_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Everything written so far.
    std::string text() const
    {
        std::fflush(file_);
        std::rewind(file_);
        std::string all;
        for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_))
            all += static_cast<char>(c);
        return all;
    }

private:
    std::FILE* saved_;
    std::FILE* file_;
};
