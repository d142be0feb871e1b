// The comma-separated "Statspack sync file" of the Stats Pack statistics program into the front or a
// new timeline: a header line ("...,Statspack sync file,<version>,"), then one line per event with
// its time (field 3), duration (field 4), row name (field 6) and labels (fields 7 on). Main thread
// only.
#pragma once

#include "platform/cf/types.h"

#include <string>
#include <vector>

class Time_Line__;

// Open > format "Import: Stats Pack file", or the command: the file chosen with the prompt
// "Import Stats Pack data".
void IMPORT___Stats_Pack_File();
// 0 on success, 1 on any refusal (told in a message).
SInt32 Open_and_Import_Stats_Pack_File(const std::string& path);

// The lines of the file's bytes: each ends at a carriage return, a line feed or the pair of both.
std::vector<std::string> STATS_PACK__Lines(const std::string& bytes);
// Field n (from 1) of a line: the text between its (n-1)-th and n-th comma, NULs dropped, spaces
// and carriage returns trimmed, at most 250 characters; none after the last comma.
std::vector<std::string> STATS_PACK__Fields(const std::string& line);
// Null when the header line is acceptable, else the English message that refuses the file.
const char* STATS_PACK__Header_Refusal(const std::vector<std::string>& lines);
// The event lines into the timeline, each instance from max(0, time - lead) to time + duration
// (at least 0.75 s).
void STATS_PACK__Read_into_Timeline(Time_Line__& timeline, const std::vector<std::string>& lines, double lead);
