// The diagnostic console (standard error) of the capture windows. Any thread.
#pragma once

#include <string>

// Writes the line and a line end.
void grabberConsole(const std::string& line);
