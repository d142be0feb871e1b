// The import of a league game file of events ("EVS" XML): each event's local wall-clock time is
// turned into movie time through the timecode of the front timeline's source movie, and its
// elements (face-offs, hits, goals, shots, penalties, line changes...) become items with grouped
// labels. The file is read twice: a counting pass learns clubs and rosters, then, after a window
// that shows the first face-off time and time zone and takes lead and lag times per kind of event,
// an import pass fills the items, which go into the front timeline with the players' shift rows
// below the event rows. Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/xml/xml_tree.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class generic_IMPORT_class;
struct generic_import_item_class;

inline constexpr int kNHL_EVS_Slots = 12;
// Whole seconds per kind of event (slot 2: goals).
extern SInt32 g_nhl_evs_lead_times[kNHL_EVS_Slots];
extern SInt32 g_nhl_evs_lag_times[kNHL_EVS_Slots];

// The menu command "NHL EVS". 0.
SInt32 Import__NHL_EVS();
// The seconds of the day of a local time "hh:mm:ss" followed by four characters, else of a day
// fraction; -999 for null. 1.
SInt32 NHL_EVS__import_get_instance_time(CFStringRef text, double& seconds);
// The slots from the stored preferences when both arrays exist with one non-zero length, else the
// built-in values; and the slots stored.
void NHL_EVS__Load_Lead_and_Lag_Times();
void NHL_EVS__Store_Lead_and_Lag_Times();
// The items written into the front timeline (made titled when none is open), their grouped labels
// made, the timeline tidied and the shift rows moved to the end: 0, -1 for null items or a window
// without a timeline.
SInt32 IMPORT___NHL_EVS_Paste_Stats__copy_Instances_into_Timeline(generic_IMPORT_class* list, CFStringRef title);

class NHL_EVS_Class {
public:
    // movie_start: the timecode at the movie's start, in seconds of the day.
    explicit NHL_EVS_Class(double movie_start);
    ~NHL_EVS_Class();
    NHL_EVS_Class(const NHL_EVS_Class&) = delete;
    NHL_EVS_Class& operator=(const NHL_EVS_Class&) = delete;

    // The file read and parsed, then the counting pass: 0; -1 unreadable, 1 not XML (each with its
    // message).
    SInt32 importDataNow(const std::string& path);
    // The same for bytes, without messages.
    SInt32 readDocument(std::string_view bytes);
    // The lead and lag window; OK runs the import. 0.
    SInt32 Get_User_input();
    // The lead and lag slots stored, the import pass and the items written. 0.
    SInt32 complete_import_after_information_gather();
    // The import pass over the document read: the items made, players' labels grouped by club. 0.
    SInt32 importPass();
    generic_IMPORT_class* items() const { return import_list.get(); }

    // The movie time of a local time text.
    double movieTime(const std::string& local_time) const;

    std::string path_;   // the file being imported
    std::string time_zone;
    std::string first_faceoff_time;
    SInt32 items_planned = 0;
    SInt32 items_made = 0;

private:
    using Names = std::vector<std::string>;
    // The attributes of one element, in document order.
    struct Element {
        const std::vector<platform::xml::Attribute>& attributes;
        const std::string* operator[](std::string_view name) const;
    };

    class Walk;
    NHL_EVS_Class& operator=(NHL_EVS_Class&&) = default;   // a fresh importer's state, after a failed read
    // The counting pass over the document held: 0, or 1 with the state of a fresh importer.
    SInt32 countDocument();
    // One pass over the document's elements; false when it is no XML.
    bool walkDocument();
    void handle(std::string_view name, std::string_view parent, const Element& element);

    generic_import_item_class* newItem(const char* row, int slot, SInt32 colour);
    generic_import_item_class* lastItem(SInt32 back = 1);
    void append(generic_import_item_class* item, const std::string& label);
    void append(generic_import_item_class* item, const std::optional<std::string>& label);
    void appendOnIce(generic_import_item_class* item, const std::string* team_id);

    std::optional<std::string> teamLabel(const std::string* id) const;
    const std::string& periodLabel() const;
    const std::string& playerName(const std::string* id) const;
    std::string otherTeamId(const std::string& id) const;

    void Handle_Team_Type(const Element& e);
    void Handle_initial_player_Type(const Element& e);
    void Handle_SUB_Type(const Element& e);
    void Handle_SUB_Player_Type(const Element& e);
    void Handle_FAC_Type(const Element& e);
    void Handle_Team_FAC_Type(const Element& e);
    void Handle_Goal_Type(const Element& e);
    void Handle_Goal_Type1(const Element& e);
    void Handle_Shooter_ongoal_Type(const Element& e);
    void Handle_Goalie_ongoal_Type(const Element& e);
    void appendInAttributeOrder(generic_import_item_class* item, const Element& e, bool period);
    void playerAction(const char* row, int slot, SInt32 colour, const Element& e);
    // The clubs of the registered players' names, for the labels of the import pass.
    void learnPlayerClubs();
    // The text of the UTF-8, made once per import.
    CFStringRef text(const std::string& utf8);
    // The text of a row name, made once per import.
    CFStringRef rowText(const char* row);
    // The text of a label as it goes in, made once per import pass.
    CFStringRef labelText(const std::string& label);

    double movie_start_;
    std::string document_;
    bool counting_pass = true;
    std::unique_ptr<generic_IMPORT_class> import_list;

    Names team_ids;
    std::map<std::string, std::string> team_names, team_codes, team_sides;
    std::string home_team_id, first_team_code, roster_team_code;
    Names player_ids;
    std::map<std::string, std::string> player_names, player_teams;
    std::string event_time, last_event_time;
    double last_event_movie_time = 0;
    SInt32 period = 0;
    Names on_ice_1, on_ice_2;

    // The times of each side's line changes, taken from the front as the import pass meets them.
    std::deque<std::string> home_sub_times, away_sub_times;
    SInt32 sub_players_made = 0;
    std::string shift_end_time;
    SInt32 sub_side = 0;
    long scoring_team_id = 0, goal_on_ice_team = 0;
    std::optional<std::string> scoring_team_label, other_team_label, goal_strength_label;
    std::string goal_period_label, goal_shot_type;
    double goal_time = 0;
    long goal_distance = 0;
    std::string faceoff_winner_id;
    bool faceoff_winner_side = false;
    std::map<std::string, const std::string*> club_of_name_;
    std::unordered_map<std::string, CFRef<CFStringRef>> texts_;
    std::unordered_map<const char*, CFRef<CFStringRef>> row_texts_;
    std::unordered_map<std::string, CFRef<CFStringRef>> label_texts_;
    std::optional<std::string> missed_shot_type_label, missed_distance_label, shot_type_label, shot_distance_label,
        penalty_type_label;
};
