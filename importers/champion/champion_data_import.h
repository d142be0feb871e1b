// Champion Data match files of Australian football into a new timeline. Version 1 is a
// tab-separated text of records: "M" (match header), "P" (group, number, name: one player each),
// then "S" (code, quarter, time, ignored, player: one event each). Version 2 is a text of tagged
// lines holding "<MATCH>". Files the provider delivers enciphered are first exchanged for a plain
// copy by the provider-file service; the copy is deleted after the import. Main thread only.
#pragma once

#include "core/text/text_file_primitives.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/toolbox/files.h"

#include <string>
#include <vector>

class Time_Line__;

struct Champion_players_index_class {
    SInt32 number = 0;     // shirt number
    std::string name;      // at most 255 bytes, as read
    SInt32 colour = 0;     // colour number of the player's row
};

// Players counted from 1; the list is owned by the import that builds it.
struct Champion_players_list {
    std::vector<Champion_players_index_class> records;
    SInt32 count() const { return static_cast<SInt32>(records.size()); }
};

// The list becomes one of n records, the first min(old count, n) kept, the rest empty: 0; -1 for n
// below 0 or above 1,000,000 (the list unchanged).
SInt32 Set_Class_Size(Champion_players_list& list, SInt32 n);

// One "S" record of version 1.
struct Champion_V1_Event {
    std::string code;
    std::string quarter;
    double time = 0;       // seconds
    std::string player;    // shirt number, "0" for an event without a player
};

// The players of a version 1 file after its header line, and how far its records were read.
struct Champion_V1_Records {
    Champion_players_list players;
    bool players_read = false;    // false: the file failed among the players (no timeline is made)
    bool events_ended = false;    // false: the file ended among the events (the import stops there)
    bool events_failed = false;   // the file failed among the events: no more are read
    std::string tag;              // the tag of the next record
};

// Reads from the first tag after the header line: the "P" records, each record's tag being the
// field that follows the previous record.
Champion_V1_Records CHAMPION_V1__Read_Players(FSIORefNum file);
// The next "S" record after the players (those with a time that is no number passed over): false
// at another tag (events_ended then set) or when the file fails among the events.
bool CHAMPION_V1__Read_Event(FSIORefNum file, Champion_V1_Records& records, Champion_V1_Event& event);

// The players' rows (named by number, coloured), then the events read from the file one by one,
// those of the quarter chosen (g_PREFERENCE_champion_data_quarter_selected) as instances from
// max(0, t - lead) to t + lag, then, when the events ended well, the substitutions the options ask
// for. No event is kept beyond its instance.
void CHAMPION_V1__Fill_Timeline(Time_Line__& timeline, Champion_V1_Records& records, FSIORefNum file);

// Every label equal to a short play code (any case) and every row named by one (same case) takes
// the code's full description. 0.
SInt32 Replace_Champion_PLAY_CODES_with_full_descriptors(Time_Line__& timeline);

// The title of a new timeline of the file: its name and the quarter chosen, cut to 30 characters.
CFRef<CFStringRef> CHAMPION__Timeline_Title(const std::string& path);
// Every label equal to find (any case) and every row named find (same case) take the replacement.
void CHAMPION__Replace_in_Labels_and_Row_Names(Time_Line__& timeline, const std::string& find, const std::string& replace);

// Import > Other > "Champion Data AFL basic...": the open panel, then the whole import. 0.
SInt32 IMPORT___Champion_Data();
// "Test Champion Data Import v2": the open panel, then the import of the chosen file's version as
// it is, without the provider-file exchange.
void Test_Chamption_Data_Import_V2();
// One file of either version (the exchanged copy deleted afterwards). 0.
SInt32 Open_and_Import_CHAMPION_DATA(const std::string& path);
// 1 when the file was exchanged for a plain copy (the path then names the copy), else 0.
SInt32 exchange_for_decrypted_file_50303(std::string& path);
// 1, 2, or 0 for any other content (or a file that cannot be opened, with a message).
SInt32 Get_Champion_Data_Version(const std::string& path);
// 0 when the dialog was cancelled, -1 when the file cannot be opened, else the result of closing it.
SInt32 Open_and_Import_CHAMPION_Data_VERSION_1(const std::string& path);
