// Champion Data files of the second version: a text of tagged lines, read line by line (a line
// ends at CR, LF or TAB) in three passes: the two teams and their players, the stat types (short
// code and description), then the transactions of the quarter chosen. They become player rows,
// possession rows of both teams, passage rows and rows of events without a player, then per team
// goal, behind and kicks rows. Main thread only.
#pragma once

#include "importers/champion/champion_data_import.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The three parts of one line, at most 255 bytes each: the text between the first "<" and the
// next ">", the text after it up to the next "<", and the text between that "<" and the next ">".
struct Champion_V2_Line {
    std::string tag;
    std::string content;
    std::string closing;
};
Champion_V2_Line CHAMPION_V2__Split_Line(std::string_view line);

struct Champion_V2_Team {
    std::string identifier;
    std::string name;
};

struct Champion_V2_Stat {
    std::string code;
    std::string description;
};

// One transaction of the periods chosen.
struct Champion_V2_Transaction {
    std::string code;
    std::string side;       // a team identifier
    std::string period;
    std::string zone;
    bool zone_read = false;
    double time = 0;        // seconds within the period
    std::string player;     // shirt number, or empty
};

struct Champion_V2_Match {
    Champion_V2_Team home;
    Champion_V2_Team away;
    Champion_players_list players;   // home players first (colour 1), then away players (colour 4)
    std::vector<Champion_V2_Stat> stats;
    std::vector<Champion_V2_Transaction> transactions;
    bool teams_read = false;           // false: no rows are made
    bool stats_read = false;           // false: no transaction is read
    bool transactions_ended = false;   // false: the file failed inside a transaction kept
};

// The periods a quarter setting keeps: 5 to 8 the period setting − 4, ALL (9) every period.
bool CHAMPION_V2__Period_Kept(std::string_view period, SInt32 quarter_setting);
// Told the content of each "TIME_STAMP" line the third pass meets.
using Champion_V2_Time_Stamp_Seen = std::function<void(const std::string& content)>;
// The three passes over the open file, each from its start.
Champion_V2_Match CHAMPION_V2__Read_Match(FSIORefNum file, SInt32 quarter_setting,
                                          const Champion_V2_Time_Stamp_Seen& time_stamp_seen = {});
// "Defensive 50", "Forward 50", "Midfield", "Umpire" by the zone's first character, else
// "Logical zone " and the zone.
std::string CHAMPION_V2__Zone_Label(const std::string& zone);
// The rows, the instances of the transactions and, when they ended well, the team rows, the
// substitutions the options ask for and the row colours.
void CHAMPION_V2__Fill_Timeline(Time_Line__& timeline, const Champion_V2_Match& match);

// The options, a new timeline titled by the file and quarter, the passes and the tidy-up: the
// last read error, 0 when the import ran to its end.
SInt32 Open_and_Import_CHAMPION_Data_VERSION_2(const std::string& path);
