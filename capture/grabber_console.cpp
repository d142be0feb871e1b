#include "capture/grabber_console.h"

#include <cstdio>

void grabberConsole(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
}
