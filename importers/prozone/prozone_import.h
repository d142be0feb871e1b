// Prozone event files: fields ended by a comma, tab, carriage return or zero byte, lines by a
// carriage return; per line the time in seconds, a definition number naming the event (from the
// table "Prozonedefinitions.csv" among the application's resources) and the names taking part,
// each of which gets an instance labelled with the event on its row of a new timeline. Main thread
// only.
#pragma once

#include "platform/cf/types.h"

#include <string>
#include <string_view>
#include <vector>

class Time_Line__;

// The event names indexed by definition number, empty where the table has no line.
std::vector<std::string> PROZONE__Read_Definitions(std::string_view table);
// The events of the file's bytes into the timeline.
void PROZONE__Import_Events(Time_Line__& timeline, std::string_view events, const std::vector<std::string>& names);

// Import > Other > "Prozone file": the open panel, then the import. 0.
SInt32 IMPORT___Prozone_file();
// A new timeline titled with the file name without extension, filled from the file. 0; -998 for
// an empty path.
SInt32 Open_and_Import_Prozone(const std::string& path);
