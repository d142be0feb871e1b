// Prowess data files of Australian football: comma-separated lines, one event each, with its
// quarter, player (or special behaviour), label, club and time "h:m:s:hh", into a new timeline
// with a row per player coloured by club. Main thread only.
#pragma once

#include "platform/cf/types.h"

#include <array>
#include <string>

class Time_Line__;

// What the lines of one import share.
struct Prowess_State {
    bool has_origin = false;
    double origin = 0;                   // seconds of the first kept line
    std::array<std::string, 2> clubs;    // the first two clubs met
};

// Seconds of "hours:minutes:seconds:hundredths"; any other form reads 0.
double PROWESS__Time_of_Text(const std::string& text);
// One line into the timeline, kept for quarter 0 (all) or its own quarter.
void PROWESS__Import_Line(Time_Line__& timeline, const std::string& line, Prowess_State& state, SInt32 quarter);

// Import > Other > "Prowess data": the open panel, then the import. 0.
SInt32 IMPORT___Prowess_Data();
// The options dialog, a new timeline titled with the file name and the quarter, and the lines. 0.
SInt32 Open_and_Import_PROWESS_DATA(const std::string& path);
