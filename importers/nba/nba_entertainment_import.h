// The import of basketball clip logs: XML files in which every clip carries its event, players,
// team, game clock, period and in and out times. Each file is read twice (a counting pass, then a
// building pass); every finished clip becomes imported items (a " Stats" row per player, a row per
// team, a " Minutes" row per player with his stretches on court), which are written into the front
// timeline at the end of each file, with team colours and a fixed row order; the possession rows
// follow after all files. Main thread only.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"
#include "platform/xml/xml_tree.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class generic_IMPORT_class;
class KQNBAEntertainmentImporter;

// The menu command: the files chosen in the open panel imported. 0.
SInt32 NBA_ENTERTAINMENT__Import_Data();

// "Sam Ortley" becomes "Ortley S": a name of three or more characters that holds a space and does
// not end with one; other names stay.
void Trim_name_to_first_initial_last_name(std::string& name);

class c_NBA_ENTERTAINMENT {
public:
    // The whole import of the files, in order; the possession rows are added at the end.
    explicit c_NBA_ENTERTAINMENT(const std::vector<std::string>& paths);
    ~c_NBA_ENTERTAINMENT();
    c_NBA_ENTERTAINMENT(const c_NBA_ENTERTAINMENT&) = delete;
    c_NBA_ENTERTAINMENT& operator=(const c_NBA_ENTERTAINMENT&) = delete;

    // The team's position (from 1) in the league's list; 0 for a name of fewer than three
    // characters or one not in the list.
    static SInt32 teamIndex(const std::string& team);
    // The player's vote for the team grows (first team) or falls (other): the first team's index
    // while the votes are above 0, else the second team's; 0 for an empty name.
    SInt32 NBA_ENTERTAINMENT__Add_Player_Team_Combination(const std::string& name, SInt32 team_index);

private:
    struct Entry {
        std::string name, team;
        double seconds = 0;
    };

    void NBA_ENTERTAINMENT__Traverse_XML_File(const std::string& path);
    void Show_xml(SInt32 depth, const platform::xml::TreeNode& node);
    void readAppData(const platform::xml::TreeNode& element);
    void handleNamedValue(const std::string& name, const std::string& value);
    void handleOtherValue(const std::string* name, const std::string& value);
    void trackTeam(const std::string& value);
    void handlePeriodAtOutTime(double milliseconds);

    SInt32 c_Handle_CLIP_XML_Element();
    void addPlayerItem(const std::string& type, const std::string& detail, bool hasDetail);
    void addTeamItem(const std::string& type, const std::string& detail, bool hasDetail);
    SInt32 c_handle_substitution(double out_time, const std::string& leaving, const std::string& team,
                                 const std::string& entering);
    SInt32 c_complete_end_of_period_substitutions();
    SInt32 c_add_non_substituted_players_that_had_events_last_period();
    void c_record_player_participation_in_period(const std::string& name, const std::string& team);
    void c_Add_player_with_unknown_team(const std::string& name);
    SInt32 c_Add_additional_players_to_players_array_from_unknown_team_array();
    SInt32 c_Add_Values_to_minutes_and_stats_rows_records();
    void addItem(SInt32 colour, const std::string& row, double start, double end, const std::vector<std::string>& labels);
    SInt32 IMPORT___NBA_ENTERTAINMENT_Paste_Stats__copy_Instances_into_Timeline(generic_IMPORT_class* items,
                                                                              const std::string& path);
    void orderRows(WindowRef window);

    std::unique_ptr<KQNBAEntertainmentImporter> possessions_;
    std::unique_ptr<generic_IMPORT_class> items_;
    bool counting_ = true;
    SInt32 itemCount_ = 0;
    SInt32 itemIndex_ = 0;
    SInt32 clipCounter_ = 0;

    std::string event_, primary_, secondary_, team_, gameTime_, period_;
    double inTime_ = 0, outTime_ = 0, lastOutTime_ = 0, offensiveFoulTime_ = -1;
    std::vector<std::string> crossReferences_, categories_;
    std::string lastNamedPlayer_, assistingPlayer_;
    bool eventFound_ = false, substitution_ = false, periodStart_ = false, jumpBallPending_ = false;
    bool jumpBallSeen_ = false, categoryOpen_ = false;

    std::string firstTeam_, secondTeam_;
    SInt32 firstIndex_ = 0, secondIndex_ = 0, currentIndex_ = 0;
    bool firstHeadersWritten_ = false, secondHeadersWritten_ = false;
    double periodStartTime_ = 0, periodEndTime_ = 0;

    std::vector<Entry> entries_;
    std::vector<std::pair<std::string, std::string>> participants_;
    std::vector<std::string> substitutionParticipants_, unplaced_;
    std::vector<std::pair<std::string, SInt32>> votes_;
    std::vector<std::string> firstStatsRows_, firstMinutesRows_, secondStatsRows_, secondMinutesRows_;
};
