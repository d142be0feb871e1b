// The possession rows of a clip-log import: the values of every clip are handed over while the
// files are read; afterwards one row per team ("<team> Possession") gets an instance per clip of
// that team from its play in to its play out time, labelled with game time, period, player and
// result, and new rows take their team's colour from the bundle's team list. Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

class Time_Line__;
struct row_struct;
class c_NBA_ENTERTAINMENT;

class KQNBAEntertainmentImporter {
public:
    void setc_NBA_ENTERTAINMENT_(c_NBA_ENTERTAINMENT* reader) { c_NBA_ENTERTAINMENT_ = reader; }
    // Remembers every row of every open timeline window as existing before the import.
    void rememberRows();

    // The clip values, appended in the order received (null or empty texts as empty texts); the
    // clip counter is not used.
    void addEventType(const std::string& text, SInt32 index);
    void add_Primary_Player(const std::string& text, SInt32 index);
    void add_Team(const std::string& text, SInt32 index);
    void add_game_time(const std::string& text, SInt32 index);
    void add_Quarter(const std::string& text, SInt32 index);
    void add_Play_In_Time(double milliseconds, SInt32 index);
    void add_Play_Out_Time(double milliseconds, SInt32 index);

    // The possession rows in the front timeline window, when any event type was received.
    void addDataToTimeline();
    // The rows before the first row not remembered; 0 when every row is remembered or the window
    // has no timeline.
    SInt32 getFirstRowCreatedForThisImport(WindowRef window) const;
    // "#RRGGBB" as components from 0 to 65025 (each byte times 255); 0, 0, 0 for null.
    static void hexStringToRGB(CFStringRef text, double& red, double& green, double& blue);
    // The colour of the first team of the bundle's list with that name; 0, 0, 0 when none.
    static void getRGBColorsForName(const std::string& team, double& red, double& green, double& blue);
    static void setRowColorForTeam(const std::string& team, SInt32 row, Time_Line__& timeline);
    static void tidy_timeline(WindowRef window);
    void finishUpNBA();

private:
    void addPossession(Time_Line__& timeline, std::size_t clip, SInt32 firstNewRow);
    static void Add_label(Time_Line__& timeline, const char* group, const std::string& label, SInt32 row, SInt32 instance);

    std::vector<std::string> eventTypeArray, primary_player_Array, team_Array, quarter_Array, game_time_Array;
    std::vector<double> play_In_Time_Array, play_Out_Time_Array;
    c_NBA_ENTERTAINMENT* c_NBA_ENTERTAINMENT_ = nullptr;
    // The rows found by rememberRows, with their names: a row made later that reuses a freed row's
    // memory is told apart by its name.
    std::set<std::pair<const row_struct*, std::string>> existingRows_;
};
