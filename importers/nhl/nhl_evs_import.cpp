#include "importers/nhl/nhl_evs_import.h"

#include "importers/shared/import_failures.h"

#include "core/text/numbers_text.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "importers/shared/grouped_labels.h"
#include "importers/shared/import_timelines.h"
#include "importers/shared/imported_items.h"
#include "importers/shared/provider_files.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "movie/timecode.h"
#include "platform/appkit/services/file_data.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/number.h"
#include "platform/xml/xml_events.h"
#include "ui/dialogs/messages.h"
#include "ui/preferences/preference_store.h"
#include "ui/windows/window_order.h"
#include "ui/dialogs/file_dialog_utilities.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <tuple>

namespace {

constexpr double evs_kSecondsPerDay = 86400;
constexpr double evs_kHalfDay = 43200;
constexpr SInt32 evs_kBuiltInLead = 2, evs_kBuiltInLag = 5, evs_kGoalLead = 15, evs_kGoalLag = 30;
constexpr int evs_kGoalSlot = 2;
constexpr SInt32 evs_kHomeShiftColour = 1, evs_kAwayShiftColour = 2;

CFRef<CFStringRef> evs_textOf(const std::string& text) { return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)); }

long evs_integerOf(const std::string* text)
{
    long value = 0;
    if (text)
        std::from_chars(text->data(), text->data() + text->size(), value);
    return value;
}

std::optional<std::string> evs_groupedIf(const char* group, const std::string* value, const std::string& prefix = {})
{
    if (!value)
        return std::nullopt;
    return IMPORT__Grouped_Label_Text(group, prefix + *value);
}

std::string evs_mirrored(const std::string& value, const char* a, const char* b)
{
    return value == a ? b : value == b ? a : std::string();
}

CFStringRef evs_importsPane() { return CFSTR("Imports"); }

// "hh:mm:ss" and four more characters: true with the seconds of the day (at least 0).
bool evs_localTimeSeconds(const std::string& local, double& seconds)
{
    if (local.size() != 12 || local[2] != ':' || local[5] != ':')
        return false;
    const auto d = [&](std::size_t at) { return local[at] - '0'; };
    seconds = std::max(0, (10 * d(0) + d(1)) * 3600 + (10 * d(3) + d(4)) * 60 + 10 * d(6) + d(7));
    return true;
}

}  // namespace

SInt32 g_nhl_evs_lead_times[kNHL_EVS_Slots];
SInt32 g_nhl_evs_lag_times[kNHL_EVS_Slots];

SInt32 NHL_EVS__import_get_instance_time(CFStringRef text, double& seconds)
{
    if (!text) {
        seconds = -999;
        return 1;
    }
    if (evs_localTimeSeconds(CFStringToUTF8(text), seconds))
        return 1;
    const double dayFraction = CFString__to_double_strip_non_numbers(text) * evs_kSecondsPerDay;
    const double whole = std::floor(dayFraction);
    seconds = whole + (dayFraction - whole > 0.5 ? 1 : 0);
    return 1;
}

void NHL_EVS__Load_Lead_and_Lag_Times()
{
    for (int slot = 0; slot < kNHL_EVS_Slots; ++slot) {
        g_nhl_evs_lead_times[slot] = slot == evs_kGoalSlot ? evs_kGoalLead : evs_kBuiltInLead;
        g_nhl_evs_lag_times[slot] = slot == evs_kGoalSlot ? evs_kGoalLag : evs_kBuiltInLag;
    }
    CFArrayRef leads = Quillmatch_Preferences::array_forPane_withKey(evs_importsPane(), CFSTR("NHL_EVS_LeadTimes"));
    CFArrayRef lags = Quillmatch_Preferences::array_forPane_withKey(evs_importsPane(), CFSTR("NHL_EVS_LagTimes"));
    if (!leads || !lags || CFArrayGetCount(leads) != CFArrayGetCount(lags) || CFArrayGetCount(leads) == 0)
        return;
    const CFIndex count = std::min<CFIndex>(CFArrayGetCount(leads), kNHL_EVS_Slots);
    const auto integerAt = [](CFArrayRef array, CFIndex at, SInt32& out) {
        const auto number = static_cast<CFNumberRef>(CFArrayGetValueAtIndex(array, at));
        if (number && CFGetTypeID(number) == CFNumberGetTypeID())
            CFNumberGetValue(number, kCFNumberSInt32Type, &out);
    };
    for (CFIndex slot = 0; slot < count; ++slot) {
        integerAt(leads, slot, g_nhl_evs_lead_times[slot]);
        integerAt(lags, slot, g_nhl_evs_lag_times[slot]);
    }
}

void NHL_EVS__Store_Lead_and_Lag_Times()
{
    const auto arrayOf = [](const SInt32 (&slots)[kNHL_EVS_Slots]) {
        auto array = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        for (SInt32 value : slots)
            CFArrayAppendValue(array.get(), CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &value)).get());
        return array;
    };
    Quillmatch_Preferences::setArray_forPane_withKey_withColor(evs_importsPane(), CFSTR("NHL_EVS_LeadTimes"), arrayOf(g_nhl_evs_lead_times).get());
    Quillmatch_Preferences::setArray_forPane_withKey_withColor(evs_importsPane(), CFSTR("NHL_EVS_LagTimes"), arrayOf(g_nhl_evs_lag_times).get());
    Quillmatch_Preferences::sharedQuillmatch_Preferences()->save_preferences_dictionaries();
}

const std::string* NHL_EVS_Class::Element::operator[](std::string_view name) const
{
    for (const platform::xml::Attribute& attribute : attributes)
        if (attribute.name == name)
            return &attribute.value;
    return nullptr;
}

NHL_EVS_Class::NHL_EVS_Class(double movie_start) : movie_start_(movie_start) {}

NHL_EVS_Class::~NHL_EVS_Class() = default;

double NHL_EVS_Class::movieTime(const std::string& local_time) const
{
    double seconds = 0;
    if (!evs_localTimeSeconds(local_time, seconds))
        NHL_EVS__import_get_instance_time(evs_textOf(local_time).get(), seconds);
    double movie = std::floor(seconds) - movie_start_;
    if (movie < 0)
        movie += evs_kSecondsPerDay;
    if (movie > evs_kHalfDay)
        movie -= evs_kSecondsPerDay;
    return movie;
}

SInt32 NHL_EVS_Class::importDataNow(const std::string& path)
{
    path_ = path;
    if (platform::readRegularFile(path, platform::xml::TreeLimits{}.maxBytes, document_) != platform::FileReadFailure::none) {
        document_.clear();
        IMPORT__Tell_Failure(CFSTR("Could not read data from file."));
        return -1;
    }
    const SInt32 result = countDocument();
    if (result == 1)
        IMPORT__Tell_Failure_As_Is(CFSTR("The selected file does not contain valid XML."));
    return result;
}

SInt32 NHL_EVS_Class::readDocument(std::string_view bytes)
{
    document_.assign(bytes);
    return countDocument();
}

SInt32 NHL_EVS_Class::countDocument()
{
    counting_pass = true;
    if (!walkDocument()) {
        *this = NHL_EVS_Class(movie_start_);
        return 1;
    }
    return 0;
}

// The document's elements as a walk of its tree meets them: each named element with attributes
// handled on its start, with its parent's name (none for the root), and a goal again at its end.
class NHL_EVS_Class::Walk : public platform::xml::EventDelegate {
public:
    explicit Walk(NHL_EVS_Class& importer) : importer_(importer) {}

    bool sawElement() const { return sawElement_; }

    void didStartElement(platform::xml::EventParser&, std::string_view name, std::string_view, std::string_view,
                         const std::vector<platform::xml::Attribute>& attributes) override
    {
        sawElement_ = true;
        const std::string_view parent = open_.empty() ? std::string_view() : std::string_view(open_.back());
        const bool handled = !name.empty() && !attributes.empty();
        if (handled)
            importer_.handle(name, parent, Element{attributes});
        open_.emplace_back(name);
        goals_.push_back(handled && name == "GOAL" ? attributes : std::vector<platform::xml::Attribute>());
    }
    void didEndElement(platform::xml::EventParser&, std::string_view name, std::string_view, std::string_view) override
    {
        if (name == "GOAL" && !goals_.back().empty())
            importer_.Handle_Goal_Type1(Element{goals_.back()});
        open_.pop_back();
        goals_.pop_back();
    }

private:
    NHL_EVS_Class& importer_;
    std::vector<std::string> open_;   // the names of the open elements
    std::vector<std::vector<platform::xml::Attribute>> goals_;   // a goal's attributes, else none
    bool sawElement_ = false;
};

bool NHL_EVS_Class::walkDocument()
{
    const platform::xml::TreeLimits limits;
    if (document_.size() > limits.maxBytes)
        return false;
    platform::xml::EventParser parser(document_, platform::xml::outsideDocumentLimits(limits),
                                      platform::xml::DocumentType::externalSubsetPassedOver);
    Walk walk(*this);
    parser.setDelegate(&walk);
    return parser.parse() && walk.sawElement();
}

// The handlers of an element, in the order of the element table.
void NHL_EVS_Class::handle(std::string_view name, std::string_view parent, const Element& e)
{
    if (name == "Msg") {
        if (const std::string* zone = e["LocalTimeZone"])
            time_zone = *zone;
    } else if (name == "Giveaway") {
        playerAction("Giveaway", 9, 401, e);
    } else if (name == "Stoppage") {
        if (counting_pass)
            ++items_planned;
        else
            append(newItem("Stoppage", 6, 112), evs_groupedIf("Stoppage Type", e["PrimaryReason"]));
    } else if (name == "Takeaway") {
        playerAction("Takeaway", 8, 400, e);
    } else if (name == "Team") {
        Handle_Team_Type(e);
        if (parent == "FAC")
            Handle_Team_FAC_Type(e);
    } else if (name == "Player") {
        if (parent == "Players")
            Handle_initial_player_Type(e);
        else if (parent == "SUB")
            Handle_SUB_Player_Type(e);
        else if (parent == "OnIce")
            (goal_on_ice_team == scoring_team_id ? on_ice_1 : on_ice_2).push_back(playerName(e["ID"]));
        else if (parent == "Team")
            append(lastItem(faceoff_winner_side ? 2 : 1), playerName(e["ID"]));
    } else if (name == "SUB") {
        Handle_SUB_Type(e);
    } else if (name == "Penalty") {
        penalty_type_label = evs_groupedIf("Penalty Type", e["Description"]);
    } else if (name == "PenaltyOn" || name == "DrewBy") {
        const bool on = name == "PenaltyOn";
        if (counting_pass) {
            ++items_planned;
            return;
        }
        generic_import_item_class* item = newItem(on ? "Penalty On" : "Drew By", on ? 5 : 9, on ? 409 : 410);
        append(item, teamLabel(e["TeamID"]));
        append(item, playerName(e["PlayerID"]));
        append(item, penalty_type_label);
        append(item, periodLabel());
    } else if (name == "Event") {
        if (const std::string* time = e["LocalTime"]) {
            event_time = *time;
            const double at = movieTime(*time);
            if (last_event_time.empty() || at > last_event_movie_time) {
                last_event_time = *time;
                last_event_movie_time = at;
            }
        }
        if (e["Period"])
            period = static_cast<SInt32>(evs_integerOf(e["Period"]));
    } else if (name == "FAC") {
        Handle_FAC_Type(e);
    } else if (name == "HIT") {
        counting_pass ? void(++items_planned) : void(newItem("Hit", 1, 407));
    } else if (name == "Hitter") {
        appendInAttributeOrder(lastItem(), e, true);
    } else if (name == "MISSED") {
        if (!counting_pass && items_made > 0) {
            missed_shot_type_label = evs_groupedIf("Shot Type", e["Type"]);
            missed_distance_label = evs_groupedIf("Distance", e["Distance"]);
        }
    } else if (name == "OnIce") {
        if (parent == "GOAL")
            goal_on_ice_team = evs_integerOf(e["TeamID"]);
    } else if (name == "GOAL") {
        on_ice_1.clear();
        on_ice_2.clear();
        goal_shot_type = e["Type"] ? *e["Type"] : std::string();
        goal_distance = evs_integerOf(e["Distance"]);
    } else if (name == "Scoring") {
        Handle_Goal_Type(e);
    } else if (name == "Blocker") {
        appendInAttributeOrder(lastItem(2), e, false);
    } else if (name == "BLOCKED") {
        if (counting_pass) {
            items_planned += 2;
        } else {
            newItem("Blocked Shot / Blocker", 7, 111);
            newItem("Blocked Shot / Shooter", 7, 111);
        }
    } else if (name == "ONGOAL") {
        if (!counting_pass && items_made > 0) {
            shot_type_label = evs_groupedIf("Shot Type", e["Type"]);
            shot_distance_label = evs_groupedIf("Distance", e["Distance"]);
        }
    } else if (name == "Shooter") {
        if (parent == "MISSED") {
            if (counting_pass) {
                ++items_planned;
                return;
            }
            generic_import_item_class* item = newItem("Missed Shot", 3, 408);
            append(item, playerName(e["PlayerID"]));
            append(item, teamLabel(e["TeamID"]));
            append(item, missed_distance_label);
            append(item, missed_shot_type_label);
            append(item, periodLabel());
        } else if (parent == "BLOCKED") {
            appendInAttributeOrder(lastItem(), e, false);
        } else if (parent == "ONGOAL") {
            Handle_Shooter_ongoal_Type(e);
        }
    } else if (name == "Goalie") {
        if (parent == "ONGOAL")
            Handle_Goalie_ongoal_Type(e);
    }
}

generic_import_item_class* NHL_EVS_Class::newItem(const char* row, int slot, SInt32 colour)
{
    if (counting_pass || !import_list || items_made >= items_planned)
        return nullptr;
    generic_import_item_class* item = import_list->Item(items_made++);
    if (!item)
        return nullptr;
    const double at = slot == evs_kGoalSlot || std::string_view(row) == "Plus" || std::string_view(row) == "Minus"
                          ? goal_time
                          : movieTime(event_time);
    item->timeline_number = 1;
    item->colour_code = colour;
    item->Set_Row_Name(rowText(row));
    item->start_time = at - g_nhl_evs_lead_times[slot];
    item->end_time = at + g_nhl_evs_lag_times[slot];
    return item;
}

generic_import_item_class* NHL_EVS_Class::lastItem(SInt32 back)
{
    if (counting_pass || !import_list || items_made < back)
        return nullptr;
    return import_list->Item(items_made - back);
}

CFStringRef NHL_EVS_Class::text(const std::string& utf8)
{
    auto [found, added] = texts_.try_emplace(utf8);
    if (added)
        found->second = evs_textOf(utf8);
    return found->second.get();
}

CFStringRef NHL_EVS_Class::rowText(const char* row)
{
    auto [found, added] = row_texts_.try_emplace(row);
    if (added)
        found->second = evs_textOf(row);
    return found->second.get();
}

// A player's name is grouped under his club's code; other labels go in as they are.
CFStringRef NHL_EVS_Class::labelText(const std::string& label)
{
    auto [found, added] = label_texts_.try_emplace(label);
    if (added) {
        const auto club = label.empty() ? club_of_name_.end() : club_of_name_.find(label);
        found->second = evs_textOf(club != club_of_name_.end() && club->second
                                       ? IMPORT__Grouped_Label_Text(*club->second, label)
                                       : label);
    }
    return found->second.get();
}

void NHL_EVS_Class::append(generic_import_item_class* item, const std::string& label)
{
    if (item)
        item->Add_Label(labelText(label));
}

void NHL_EVS_Class::append(generic_import_item_class* item, const std::optional<std::string>& label)
{
    if (item && label)
        item->Add_Label(labelText(*label));
}

void NHL_EVS_Class::appendOnIce(generic_import_item_class* item, const std::string* team_id)
{
    const auto code = team_id ? team_codes.find(*team_id) : team_codes.end();
    const bool firstTeam = code != team_codes.end() && code->second == first_team_code;
    for (const std::string& name : firstTeam ? on_ice_1 : on_ice_2)
        append(item, name);
}

std::optional<std::string> NHL_EVS_Class::teamLabel(const std::string* id) const
{
    const auto code = id ? team_codes.find(*id) : team_codes.end();
    if (code == team_codes.end())
        return std::nullopt;
    return IMPORT__Grouped_Label_Text("Team", code->second);
}

const std::string& NHL_EVS_Class::periodLabel() const
{
    static const std::string kPeriods[] = {
        IMPORT__Grouped_Label_Text("Period", "Unknown Period"), IMPORT__Grouped_Label_Text("Period", "1st Period"),
        IMPORT__Grouped_Label_Text("Period", "2nd Period"),     IMPORT__Grouped_Label_Text("Period", "3rd Period"),
        IMPORT__Grouped_Label_Text("Period", "4th Period")};
    return kPeriods[period >= 1 && period <= 4 ? period : 0];
}

const std::string& NHL_EVS_Class::playerName(const std::string* id) const
{
    static const std::string kNobody;
    const auto name = id ? player_names.find(*id) : player_names.end();
    return name == player_names.end() ? kNobody : name->second;
}

std::string NHL_EVS_Class::otherTeamId(const std::string& id) const
{
    const auto other = std::ranges::find_if(team_ids, [&](const std::string& each) { return each != id; });
    return other == team_ids.end() ? std::string() : *other;
}

void NHL_EVS_Class::Handle_Team_Type(const Element& e)
{
    const std::string* name = e["Name"];
    const std::string* side = e["HomeAway"];
    const std::string* code = e["TriCode"];
    const std::string* id = e["ID"];
    if (code) {
        roster_team_code = *code;
        if (first_team_code.empty())
            first_team_code = *code;
    }
    if (side && *side == "H" && id)
        home_team_id = *id;
    if (name && id && code) {
        if (!team_codes.contains(*id))
            team_ids.push_back(*id);
        team_names.emplace(*id, *name);
        team_codes.emplace(*id, *code);
    }
    if (name && side && id)
        team_sides.emplace(*id, *side);
}

void NHL_EVS_Class::Handle_initial_player_Type(const Element& e)
{
    const std::string* id = e["ID"];
    const std::string* first = e["FName"];
    const std::string* last = e["LName"];
    const std::string* status = e["PlayerStatus"];
    if (!counting_pass || !id || !first || !last || !status || *status != "D")
        return;
    if (!player_names.contains(*id))
        player_ids.push_back(*id);
    player_names[*id] = *first + " " + *last;
    if (!roster_team_code.empty())
        player_teams[*id] = roster_team_code;
}

void NHL_EVS_Class::Handle_SUB_Type(const Element& e)
{
    const std::string* team = e["TeamID"];
    if (!team)
        return;
    const bool home = *team == home_team_id;
    std::deque<std::string>& times = home ? home_sub_times : away_sub_times;
    if (counting_pass) {
        times.push_back(event_time);
        return;
    }
    if (times.empty())
        return;
    times.pop_front();
    // The last change of a side runs to the latest event of the game.
    shift_end_time = times.empty() ? last_event_time : times.front();
    sub_side = home ? evs_kHomeShiftColour : evs_kAwayShiftColour;
    (home ? on_ice_1 : on_ice_2).clear();
}

void NHL_EVS_Class::Handle_SUB_Player_Type(const Element& e)
{
    const std::string* id = e["ID"];
    (sub_side == evs_kHomeShiftColour ? on_ice_1 : on_ice_2).push_back(playerName(id));
    if (!id || !player_names.contains(*id) || event_time.empty())
        return;
    if (counting_pass) {
        ++items_planned;
        return;
    }
    if (!import_list || items_made >= items_planned)
        return;
    ++sub_players_made;
    generic_import_item_class* item = import_list->Item(items_made++);
    item->timeline_number = 1;
    item->colour_code = sub_side;
    item->Set_Row_Name(text(player_names[*id]));
    item->start_time = movieTime(event_time);
    item->end_time = shift_end_time.empty() ? item->start_time : movieTime(shift_end_time);
}

void NHL_EVS_Class::Handle_FAC_Type(const Element& e)
{
    const std::string* zone = e["Zone"];
    const std::string loserZone = zone ? (*zone == "N" ? "N" : evs_mirrored(*zone, "D", "O")) : std::string();
    if (const std::string* winner = e["WinTeamID"]; winner && team_codes.contains(*winner))
        faceoff_winner_id = *winner;
    if (counting_pass) {
        if (first_faceoff_time.empty())
            first_faceoff_time = event_time;
        items_planned += 2;
        return;
    }
    append(newItem("Face Off / Won", 0, 104), evs_groupedIf("Zone", zone, "Zone "));
    append(newItem("Face Off / Lost", 0, 104),
           loserZone.empty() ? std::nullopt : std::optional(IMPORT__Grouped_Label_Text("Zone", "Zone " + loserZone)));
}

void NHL_EVS_Class::Handle_Team_FAC_Type(const Element& e)
{
    const std::string* id = e["ID"];
    const std::string* strength = e["Strength"];
    if (!id || !team_codes.contains(*id) || !strength || faceoff_winner_id.empty() || items_made < 2)
        return;
    faceoff_winner_side = *id == faceoff_winner_id;
    generic_import_item_class* item = lastItem(faceoff_winner_side ? 2 : 1);
    append(item, evs_groupedIf("Strength", strength));
    append(item, teamLabel(id));
}

void NHL_EVS_Class::Handle_Goal_Type(const Element& e)
{
    goal_strength_label = evs_groupedIf("Strength", e["Strength"]);
    if (const std::string* team = e["TeamID"]) {
        scoring_team_label = teamLabel(team);
        const std::string other = otherTeamId(*team);
        other_team_label = teamLabel(&other);
        scoring_team_id = evs_integerOf(team);
    }
    if (counting_pass) {
        items_planned += 5;
        return;
    }
    goal_time = movieTime(event_time);
    goal_period_label = periodLabel();
    generic_import_item_class* goal = newItem("Goal", evs_kGoalSlot, 402);
    append(goal, scoring_team_label);
    append(goal, playerName(e["ScorerID"]));
    append(goal, goal_strength_label);
    append(goal, goal_period_label);
    append(goal, IMPORT__Grouped_Label_Text("Shot Type", goal_shot_type));
    append(goal, IMPORT__Grouped_Label_Text("Distance", std::to_string(goal_distance)));
    for (const auto& [row, colour, assistant] : {std::tuple{"Assist #1", 403, "Assist1ID"}, std::tuple{"Assist #2", 404, "Assist2ID"}}) {
        generic_import_item_class* assist = newItem(row, 10, colour);
        append(assist, scoring_team_label);
        append(assist, playerName(e[assistant]));
        append(assist, goal_strength_label);
        append(assist, goal_period_label);
    }
}

void NHL_EVS_Class::Handle_Goal_Type1(const Element& e)
{
    if (e["Period"])
        period = static_cast<SInt32>(evs_integerOf(e["Period"]));
    if (counting_pass)
        return;
    for (const auto& [row, colour, team, players] :
         {std::tuple{"Plus", 405, &scoring_team_label, &on_ice_1}, std::tuple{"Minus", 406, &other_team_label, &on_ice_2}}) {
        generic_import_item_class* item = newItem(row, 11, colour);
        append(item, *team);
        append(item, goal_strength_label);
        append(item, goal_period_label);
        for (const std::string& name : *players)
            append(item, name);
    }
}

void NHL_EVS_Class::Handle_Shooter_ongoal_Type(const Element& e)
{
    if (counting_pass) {
        items_planned += 3;
        return;
    }
    const std::string* strength = e["Strength"];
    const std::string* team = e["TeamID"];
    generic_import_item_class* shotFor = newItem("Shot for (On Ice)", 4, 411);
    append(shotFor, evs_groupedIf("Strength", strength));
    const std::string against = strength ? (*strength == "EV" ? "EV" : evs_mirrored(*strength, "PP", "SH")) : std::string();
    append(newItem("Shot against (On Ice)", 4, 411),
           against.empty() ? std::nullopt : std::optional(IMPORT__Grouped_Label_Text("Strength", against)));
    generic_import_item_class* onGoal = newItem("Shot on Goal", 4, 411);
    append(onGoal, evs_groupedIf("Strength", strength));
    append(onGoal, teamLabel(team));
    append(onGoal, playerName(e["PlayerID"]));
    append(onGoal, shot_type_label);
    append(onGoal, shot_distance_label);
    if (onGoal) {
        append(shotFor, teamLabel(team));
        appendOnIce(shotFor, team);
    }
}

void NHL_EVS_Class::Handle_Goalie_ongoal_Type(const Element& e)
{
    const std::string* team = e["TeamID"];
    append(lastItem(), playerName(e["GoalieID"]));
    generic_import_item_class* against = lastItem(2);
    append(against, teamLabel(team));
    appendOnIce(against, team);
}

void NHL_EVS_Class::appendInAttributeOrder(generic_import_item_class* item, const Element& e, bool period)
{
    for (const platform::xml::Attribute& attribute : e.attributes) {
        const std::string& name = attribute.name;
        const std::string* value = &attribute.value;
        if (name == "PlayerID") {
            append(item, playerName(value));
        } else if (name == "TeamID") {
            append(item, teamLabel(value));
            if (period)
                append(item, periodLabel());
        } else if (name == "Strength" && !period) {
            append(item, evs_groupedIf("Strength", value));
        }
    }
}

void NHL_EVS_Class::playerAction(const char* row, int slot, SInt32 colour, const Element& e)
{
    if (counting_pass) {
        ++items_planned;
        return;
    }
    generic_import_item_class* item = newItem(row, slot, colour);
    append(item, evs_groupedIf("Zone", e["Zone"], "Zone "));
    append(item, teamLabel(e["TeamID"]));
    append(item, evs_groupedIf("Strength", e["Strength"]));
    append(item, playerName(e["PlayerID"]));
    append(item, periodLabel());
}

void NHL_EVS_Class::learnPlayerClubs()
{
    // A name's club: that of the first registered player of the name, when he has one.
    club_of_name_.clear();
    label_texts_.clear();
    for (const std::string& id : player_ids) {
        const auto club = player_teams.find(id);
        club_of_name_.emplace(player_names[id], club == player_teams.end() ? nullptr : &club->second);
    }
}

SInt32 NHL_EVS_Class::Get_User_input()
{
    NHL_EVS__Load_Lead_and_Lag_Times();
    const auto field = [](const std::string& label, const std::string& text) {
        platform::AccessoryControl control;
        control.kind = platform::AccessoryControl::Kind::textField;
        control.label = label;
        control.text = text;
        return control;
    };
    static const char* const kKinds[kNHL_EVS_Slots] = {"Face off", "Hit",      "Goal",      "Missed shot",
                                                      "Shot",     "Penalty",  "Stoppage",  "Blocked shot",
                                                      "Takeaway", "Giveaway / Drew by", "Assist", "Plus / Minus"};
    platform::Alert window;
    window.messageText = CFStringToUTF8(KQTranslate(CFSTR("NHL EVS import"), nullptr));
    window.buttons = {CFStringToUTF8(KQTranslate(CFSTR("OK"), nullptr)), CFStringToUTF8(KQTranslate(CFSTR("Cancel"), nullptr))};
    window.style = platform::AlertStyle::informational;
    window.accessory.push_back(field(CFStringToUTF8(KQTranslate(CFSTR("First face-off"), nullptr)), first_faceoff_time));
    window.accessory.push_back(field(CFStringToUTF8(KQTranslate(CFSTR("Time zone"), nullptr)), time_zone));
    for (int slot = 0; slot < kNHL_EVS_Slots; ++slot) {
        const std::string kind = CFStringToUTF8(KQTranslate(evs_textOf(kKinds[slot]).get(), nullptr));
        window.accessory.push_back(field(kind + " " + CFStringToUTF8(KQTranslate(CFSTR("lead (s)"), nullptr)),
                                         std::to_string(g_nhl_evs_lead_times[slot])));
        window.accessory.push_back(field(kind + " " + CFStringToUTF8(KQTranslate(CFSTR("lag (s)"), nullptr)),
                                         std::to_string(g_nhl_evs_lag_times[slot])));
    }
    const platform::AlertAnswer answer = platform::prompts().runAlertWithAccessory(window);
    if (answer.button != 0)
        return 0;
    if (answer.accessory.size() == window.accessory.size()) {
        for (int slot = 0; slot < kNHL_EVS_Slots; ++slot) {
            g_nhl_evs_lead_times[slot] = static_cast<SInt32>(evs_integerOf(&answer.accessory[2 + 2 * slot].text));
            g_nhl_evs_lag_times[slot] = static_cast<SInt32>(evs_integerOf(&answer.accessory[3 + 2 * slot].text));
        }
    }
    return complete_import_after_information_gather();
}

SInt32 NHL_EVS_Class::complete_import_after_information_gather()
{
    NHL_EVS__Store_Lead_and_Lag_Times();
    importPass();
    if (items_made == 0) {
        IMPORT__Tell_No_Data_In_File(path_, CFSTR("NHL EVS"));
        return 1;
    }
    IMPORT___NHL_EVS_Paste_Stats__copy_Instances_into_Timeline(import_list.get(), CFSTR("NHL EVS"));
    return 0;
}

SInt32 NHL_EVS_Class::importPass()
{
    counting_pass = false;
    import_list = std::make_unique<generic_IMPORT_class>(items_planned);
    items_made = 0;
    sub_players_made = 0;
    // The counting pass leaves the last goal's and line change's players behind: the import pass
    // starts with nobody on the ice.
    on_ice_1.clear();
    on_ice_2.clear();
    sub_side = 0;
    shift_end_time.clear();
    learnPlayerClubs();
    if (!document_.empty())
        walkDocument();
    return 0;
}

SInt32 IMPORT___NHL_EVS_Paste_Stats__copy_Instances_into_Timeline(generic_IMPORT_class* list, CFStringRef title)
{
    if (!list)
        return -1;
    IMPORT_METI__Create_Timeline(title);
    list->Add_Instances_to_Timelines();
    WindowRef window = Get_Nth_Window_of_Type(1, TIMELINE_WINDOW);
    Time_Line__* timeline = window ? timelineOfWindow(window) : nullptr;
    if (!timeline)
        return -1;
    IMPORT__Group_Marked_Labels(*timeline);
    Tidy_up_Timeline_after_import_TL(window, true);
    for (SInt32 code : {evs_kHomeShiftColour, evs_kAwayShiftColour}) {
        RGBColor shift{};
        Import_Row_Colour(code, shift);
        std::vector<row_struct*> rows;
        for (SInt32 row = 1; row <= timeline->Number_Code_Rows(); ++row) {
            RGBColor colour{};
            timeline->Get_Row_Colour_v2(row, colour);
            if (colour.red == shift.red && colour.green == shift.green && colour.blue == shift.blue)
                rows.push_back(timeline->Get_Handle_to_row_struct(row));
        }
        for (row_struct* record : rows)
            for (SInt32 row = 1; row <= timeline->Number_Code_Rows(); ++row)
                if (timeline->Get_Handle_to_row_struct(row) == record)
                    timeline->Move_Row_to_last_row(row);
    }
    timeline->Note_Change(kTimelineChangeRows);
    return 0;
}

SInt32 Import__NHL_EVS()
{
    const Movie movie = IMPORT__Front_Timeline_Movie();
    if (!movie)
        return 0;
    platform::OpenPanelRequest request;
    request.title = CFStringToUTF8(KQTranslate(CFSTR("Import NHL EVS data"), nullptr));
    const platform::OpenPanelAnswer answer = FILE_DIALOG__Run_Older_Open_Dialog(request);
    if (!answer.confirmed)
        return 0;
    for (const std::string& path : answer.paths.empty() ? std::vector<std::string>{answer.path} : answer.paths) {
        if (path.empty())
            continue;
        // Each import owns its importer for as long as its window is open.
        NHL_EVS_Class importer(TIMECODE__Get_START_TimeCode_seconds_for_Movie(movie));
        if (importer.importDataNow(path) == 0)
            importer.Get_User_input();
    }
    return 0;
}
