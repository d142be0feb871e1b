#include "importers/nba/nba_entertainment_import.h"

#include "importers/shared/import_failures.h"
#include "importers/shared/provider_files.h"

#include "core/text/numbers_text.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "importers/shared/grouped_labels.h"
#include "importers/shared/import_timelines.h"
#include "importers/shared/imported_items.h"
#include "importers/nba/nba_entertainment_possession.h"
#include "importers/nba/nba_web_import.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "platform/appkit/services/file_data.h"
#include "platform/appkit/controls/prompt.h"
#include "ui/dialogs/alerts.h"
#include "ui/cursors.h"
#include "ui/windows/window_layouts.h"
#include "ui/windows/window_order.h"
#include "ui/dialogs/file_dialog_utilities.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>

namespace {

using platform::xml::NodeKind;
using platform::xml::TreeNode;

constexpr SInt32 nbaEnt_kExtraItems = 2000;
constexpr SInt32 nbaEnt_kOrderedTimelines = 3;
constexpr long nbaEnt_kStaggerStep = 225;

constexpr std::array kPlayerTypes{"Missed Shot:", "Made Shot:", "Free Throw:", "Foul:", "Rebound", "Turnover:"};
constexpr std::array kOffenceDefenceTypes{"Missed Shot:", "Made Shot:", "Free Throw:", "Foul:", "Violation:", "Turnover:"};
constexpr std::array kAcceptedCrossReferences{"After Timeout",          "After Jumpball",         "After Free Throw",
                                              "Transition",             "3/4 Court Out of Bounds", "Sideline Out of Bounds",
                                              "Baseline out of Bounds"};
constexpr std::array kNonAcceptedTypes{"livecall", "Number", "facial"};
constexpr std::array kEventGroupTypes{"Rebound", "Assist", "Foul", "Turnover"};
constexpr std::array kTeams{"Hawks",   "Celtics",  "Bobcats",   "Bulls",   "Cavaliers",    "Mavericks", "Nuggets",
                            "Pistons", "Warriors", "Rockets",   "Pacers",  "Clippers",     "Lakers",    "Grizzlies",
                            "Heat",    "Bucks",    "Timberwolves", "Nets", "Hornets",      "Knicks",    "Magic",
                            "76ers",   "Suns",     "Trail Blazers", "Kings", "Spurs",      "Supersonics", "Raptors",
                            "Jazz",    "Wizards"};

struct nbaEnt_CategoryGroup {
    const char* group;
    std::vector<const char*> entries;
};

const std::vector<nbaEnt_CategoryGroup>& nbaEnt_categoryGroups()
{
    static const std::vector<nbaEnt_CategoryGroup> groups{
        {"Court Location", {"Left Corner", "Left Side", "Middle", "Right Corner", "Right Side", "Paint", "Left Block", "Right Block"}},
        {"Drive", {"Drive Left", "Drive Right"}},
        {"Post", {"Face Up and Drive Left", "Face Up and Shoot", "Face Up and Drive Right", "Left Shoulder", "Right Shoulder",
                  "Post Touch", "Right Block Touch", "Left Block Touch"}},
        {"Shot Type", {"3 Pointer", "Fadeaway", "Floater", "Off Drive", "Off Post Up", "Off Screen", "Spot Up",
                       "Stationary Dribble", "Stationary No Dribble"}},
    };
    return groups;
}

bool nbaEnt_beginsWith(const std::string& text, std::string_view prefix) { return !text.empty() && text.starts_with(prefix); }
bool nbaEnt_endsWith(const std::string& text, std::string_view suffix) { return !text.empty() && text.ends_with(suffix); }

template <std::size_t N>
bool nbaEnt_beginsWithAny(const std::string& text, const std::array<const char*, N>& prefixes)
{
    return std::ranges::any_of(prefixes, [&](const char* prefix) { return nbaEnt_beginsWith(text, prefix); });
}

template <std::size_t N>
bool nbaEnt_isAny(const std::string& text, const std::array<const char*, N>& entries)
{
    return !text.empty() && std::ranges::any_of(entries, [&](const char* entry) { return text == entry; });
}

CFRef<CFStringRef> nbaEnt_textOf(const std::string& text) { return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)); }

double nbaEnt_numberOf(const std::string& text) { return CFString__to_double_strip_non_numbers(nbaEnt_textOf(text).get()); }

// A non-empty text of digits, points and minus signs (every character below ':').
bool nbaEnt_isTimeValue(const std::string& text)
{
    return !text.empty() && std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < ':'; });
}

std::string nbaEnt_grouped(const std::string& group, const std::string& label) { return IMPORT__Grouped_Label_Text(group, label); }

// The category as its group's label when it is an entry of a category group.
std::string c_Add_group_to_matching_xref(const std::string& category)
{
    for (const nbaEnt_CategoryGroup& group : nbaEnt_categoryGroups())
        if (std::ranges::any_of(group.entries, [&](const char* entry) { return category == entry; }))
            return nbaEnt_grouped(group.group, category);
    return category;
}

// The event split at its first ':' (the detail without one space after the colon).
bool nbaEnt_splitEvent(const std::string& event, std::string& type, std::string& detail)
{
    CFStringRef first = nullptr;
    CFStringRef second = nullptr;
    Separate_String_TERYOIUYQ(nbaEnt_textOf(event).get(), first, second, ':');
    const auto ownedFirst = CFRef<CFStringRef>::adopt(first);
    const auto ownedSecond = CFRef<CFStringRef>::adopt(second);
    if (!first || !second)
        return false;
    type = CFStringToUTF8(first);
    detail = CFStringToUTF8(second);
    return true;
}

bool nbaEnt_isFoul(const std::string& event) { return nbaEnt_beginsWith(event, "Foul") || nbaEnt_endsWith(event, "Foul"); }

bool nbaEnt_isNamedPlayer(const std::string& name, std::size_t longerThan) { return name.size() > longerThan && name != "null"; }

template <typename List>
bool nbaEnt_contains(const List& list, const std::string& name)
{
    return std::ranges::find(list, name) != list.end();
}

void nbaEnt_addOnce(std::vector<std::string>& list, const std::string& name)
{
    if (!nbaEnt_contains(list, name))
        list.push_back(name);
}

}  // namespace

SInt32 NBA_ENTERTAINMENT__Import_Data()
{
    platform::OpenPanelRequest request;
    request.title = CFStringToUTF8(KQTranslate(CFSTR("Import NBA entertainment data"), nullptr));
    request.allowsMultipleSelection = true;
    const platform::OpenPanelAnswer answer = FILE_DIALOG__Run_Older_Open_Dialog(request);
    std::vector<std::string> paths;
    if (answer.confirmed)
        for (const std::string& path : answer.paths.empty() ? std::vector<std::string>{answer.path} : answer.paths)
            if (!path.empty())
                paths.push_back(path);
    c_NBA_ENTERTAINMENT import(paths);
    return 0;
}

void Trim_name_to_first_initial_last_name(std::string& name)
{
    const std::size_t space = name.find(' ');
    if (name.size() < 3 || name.back() == ' ' || space == std::string::npos)
        return;
    name = name.substr(space + 1) + " " + name.front();
}

c_NBA_ENTERTAINMENT::c_NBA_ENTERTAINMENT(const std::vector<std::string>& paths)
    : possessions_(std::make_unique<KQNBAEntertainmentImporter>())
{
    Set_Watch_Cursor();
    possessions_->setc_NBA_ENTERTAINMENT_(this);
    possessions_->rememberRows();
    for (const std::string& path : paths)
        NBA_ENTERTAINMENT__Traverse_XML_File(path);
    possessions_->addDataToTimeline();
}

c_NBA_ENTERTAINMENT::~c_NBA_ENTERTAINMENT() { possessions_->finishUpNBA(); }

SInt32 c_NBA_ENTERTAINMENT::teamIndex(const std::string& team)
{
    if (team.size() < 3)
        return 0;
    const auto found = std::ranges::find_if(kTeams, [&](const char* name) { return team == name; });
    return found == kTeams.end() ? 0 : static_cast<SInt32>(found - kTeams.begin()) + 1;
}

void c_NBA_ENTERTAINMENT::NBA_ENTERTAINMENT__Traverse_XML_File(const std::string& path)
{
    std::string bytes;
    std::string error;
    if (const auto failure = platform::readRegularFile(path, platform::xml::TreeLimits{}.maxBytes, bytes);
        failure != platform::FileReadFailure::none)
        return IMPORT__Tell_Cannot_Read(path, failure);
    const std::unique_ptr<platform::xml::Tree> tree = platform::xml::Tree::parse(bytes, error);
    if (!tree)
        return IMPORT__Tell_No_Data_In_File(path, CFSTR("NBA entertainment"));
    // The reading state carries over from file to file; each file gets its own count and items.
    counting_ = true;
    itemCount_ = 0;
    Show_xml(0, tree->document());
    counting_ = false;
    items_ = std::make_unique<generic_IMPORT_class>(itemCount_ + nbaEnt_kExtraItems);
    itemIndex_ = 0;
    Show_xml(0, tree->document());
    c_Handle_CLIP_XML_Element();
    c_complete_end_of_period_substitutions();
    IMPORT___NBA_ENTERTAINMENT_Paste_Stats__copy_Instances_into_Timeline(items_.get(), path);
    items_.reset();
}

void c_NBA_ENTERTAINMENT::Show_xml(SInt32 depth, const TreeNode& node)
{
    for (const auto& child : node.children) {
        if (child->kind == NodeKind::element && child->name == "CLIP") {
            c_Handle_CLIP_XML_Element();
        } else if (child->kind == NodeKind::element && child->name == "App_Data" && child->attributes.size() >= 3) {
            readAppData(*child);
            if (child->attributes[2].value.starts_with("Free Throw"))
                return;
        }
        Show_xml(depth + 1, *child);
    }
}

// The data name is the attribute beside "MOD" among the first three, found by position.
void c_NBA_ENTERTAINMENT::readAppData(const TreeNode& element)
{
    const std::string a(element.attributes[0].value);
    const std::string b(element.attributes[1].value);
    const std::string c(element.attributes[2].value);
    if (a == "MOD")
        handleNamedValue(b, c);
    else if (b == "MOD")
        handleNamedValue(a, c);
    else if (c == "MOD")
        handleNamedValue(a, b);
    else
        handleOtherValue(nullptr, c);
}

void c_NBA_ENTERTAINMENT::handleNamedValue(const std::string& name, const std::string& value)
{
    if (name == "Primary_Player") {
        primary_ = value;
        possessions_->add_Primary_Player(value, clipCounter_);
    } else if (name == "Secondary_Player") {
        secondary_ = value;
    } else if (name == "Team") {
        if (value.size() >= 2) {
            trackTeam(value);
            possessions_->add_Team(value, clipCounter_);
        }
    } else if (name == "Game_Time") {
        gameTime_ = value;
        possessions_->add_game_time(value, clipCounter_);
    } else if (name == "Quarter") {
        period_ = value;
        possessions_->add_Quarter(value, clipCounter_);
    } else if (name == "In_Time") {
        if (nbaEnt_isTimeValue(value))
            inTime_ = nbaEnt_numberOf(value);
    } else if (name == "Out_Time") {
        lastOutTime_ = outTime_;
        if (!counting_)
            handlePeriodAtOutTime(nbaEnt_numberOf(value));
        if (nbaEnt_isTimeValue(value))
            outTime_ = nbaEnt_numberOf(value);
    } else if (name == "Play_In_Time") {
        possessions_->add_Play_In_Time(nbaEnt_numberOf(value), clipCounter_);
    } else if (name == "Play_Out_Time") {
        possessions_->add_Play_Out_Time(nbaEnt_numberOf(value), clipCounter_);
    } else {
        handleOtherValue(&name, value);
    }
}

void c_NBA_ENTERTAINMENT::handleOtherValue(const std::string* name, const std::string& value)
{
    if (name && *name == "Event_Type") {
        ++clipCounter_;
        possessions_->addEventType(value, clipCounter_);
    }
    const bool primaryKnown = !primary_.empty();
    if (nbaEnt_beginsWithAny(value, kOffenceDefenceTypes) || nbaEnt_beginsWithAny(value, kPlayerTypes)) {
        if (counting_) {
            itemCount_ += (nbaEnt_beginsWithAny(value, kOffenceDefenceTypes) ? 1 : 0) + (nbaEnt_beginsWithAny(value, kPlayerTypes) ? 1 : 0);
        } else {
            event_ = value;
            eventFound_ = true;
        }
    }
    if (nbaEnt_isAny(value, kAcceptedCrossReferences)) {
        if (counting_)
            ++itemCount_;
        else
            crossReferences_.push_back(value);
    }
    if (value == "Substitution" && primaryKnown) {
        if (counting_) {
            itemCount_ += 2;
        } else {
            event_ = value;
            substitution_ = true;
        }
    }
    if (value == "Start Period" && primaryKnown)
        periodStart_ = true;
    if (value == "Jump Ball" && primaryKnown && !jumpBallSeen_) {
        jumpBallPending_ = true;
        jumpBallSeen_ = true;
    }
    if (!name) {
        if (value == "Assist")
            counting_ ? void(++itemCount_) : void(assistingPlayer_.empty() ? assistingPlayer_ = lastNamedPlayer_ : assistingPlayer_);
        return;
    }
    if (nbaEnt_endsWith(*name, "Category") && primaryKnown && categoryOpen_ && !counting_) {
        if (!nbaEnt_beginsWithAny(value, kNonAcceptedTypes))
            categories_.push_back(value);
        categoryOpen_ = false;
    }
    const bool playerName = nbaEnt_endsWith(*name, "_Player_Name");
    if (counting_) {
        itemCount_ += (playerName ? 1 : 0) + (value == "Assist" ? 1 : 0);
        return;
    }
    if (playerName)
        lastNamedPlayer_ = value;
    if (value == "Assist" && assistingPlayer_.empty())
        assistingPlayer_ = lastNamedPlayer_;
    if (playerName && value == primary_)
        categoryOpen_ = true;
}

void c_NBA_ENTERTAINMENT::trackTeam(const std::string& value)
{
    const auto writeHeaders = [this](const std::string& team) {
        addItem(300, team + " Player Stats", 0, 0, {});
        addItem(300, team + " Minutes", 0, 0, {});
    };
    team_ = value;
    if (firstTeam_.empty()) {
        firstTeam_ = value;
        firstIndex_ = teamIndex(value);
        currentIndex_ = firstIndex_;
        ++itemIndex_;
        return;
    }
    if (value == firstTeam_) {
        currentIndex_ = firstIndex_;
        if (!counting_ && !firstHeadersWritten_) {
            firstHeadersWritten_ = true;
            writeHeaders(firstTeam_);
        }
        return;
    }
    if (secondTeam_.empty()) {
        secondTeam_ = value;
        secondIndex_ = teamIndex(value);
    }
    currentIndex_ = teamIndex(value);
    if (!counting_ && !secondHeadersWritten_) {
        secondHeadersWritten_ = true;
        writeHeaders(secondTeam_);
    }
}

void c_NBA_ENTERTAINMENT::handlePeriodAtOutTime(double milliseconds)
{
    periodEndTime_ = milliseconds / 1000;
    if (periodStart_) {
        periodStart_ = false;
        c_complete_end_of_period_substitutions();
    }
    if (jumpBallPending_) {
        jumpBallPending_ = false;
        periodStartTime_ = milliseconds / 1000;
    }
}

SInt32 c_NBA_ENTERTAINMENT::NBA_ENTERTAINMENT__Add_Player_Team_Combination(const std::string& name, SInt32 team_index)
{
    if (name.empty())
        return 0;
    auto vote = std::ranges::find(votes_, name, &std::pair<std::string, SInt32>::first);
    if (vote == votes_.end())
        vote = votes_.insert(votes_.end(), {name, 0});
    vote->second += team_index == firstIndex_ ? 1 : -1;
    return vote->second > 0 ? firstIndex_ : secondIndex_;
}

void c_NBA_ENTERTAINMENT::addItem(SInt32 colour, const std::string& row, double start, double end,
                                  const std::vector<std::string>& labels)
{
    auto array = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (const std::string& label : labels)
        CFArrayAppendValue(array.get(), nbaEnt_textOf(label).get());
    XOS__Add_single_instance_to_import_class(colour, nbaEnt_textOf(row).get(), start, end, array.get(), itemIndex_++, items_.get());
}

SInt32 c_NBA_ENTERTAINMENT::c_Handle_CLIP_XML_Element()
{
    if (counting_ || !eventFound_)
        return 0;
    if (!nbaEnt_isNamedPlayer(primary_, 1) || event_.size() < 3)
        return -1;
    std::string type, detail;
    const bool hasDetail = nbaEnt_splitEvent(event_, type, detail);
    if (event_ == "Foul: Technical" || (event_ == "Turnover: Foul" && outTime_ == offensiveFoulTime_))
        return 0;
    if (substitution_) {
        std::string leaving = primary_;
        std::string entering = secondary_;
        Trim_name_to_first_initial_last_name(leaving);
        Trim_name_to_first_initial_last_name(entering);
        c_handle_substitution(outTime_, leaving, team_, entering);
        substitution_ = false;
    }
    if (nbaEnt_beginsWithAny(event_, kPlayerTypes) && event_ != "Foul: Defense 3 Second")
        addPlayerItem(type, detail, hasDetail);
    if (nbaEnt_beginsWithAny(event_, kOffenceDefenceTypes) && primary_ != "null")
        addTeamItem(type, detail, hasDetail);
    if (!assistingPlayer_.empty()) {
        std::string assisting = assistingPlayer_;
        Trim_name_to_first_initial_last_name(assisting);
        const SInt32 index = NBA_ENTERTAINMENT__Add_Player_Team_Combination(assisting, currentIndex_);
        addItem(100 + index, assisting + " Stats", inTime_ / 1000, outTime_ / 1000, {nbaEnt_grouped("Event", "Assist")});
        c_record_player_participation_in_period(assisting, team_);
    }
    assistingPlayer_.clear();
    categories_.clear();
    crossReferences_.clear();
    return 0;
}

void c_NBA_ENTERTAINMENT::addPlayerItem(const std::string& type, const std::string& detail, bool hasDetail)
{
    std::string player = primary_;
    Trim_name_to_first_initial_last_name(player);
    SInt32 teamIndexNow = currentIndex_;
    std::string teamNow = team_;
    bool swapped = false;
    const bool offensive = event_ == "Foul: Offensive";
    if (nbaEnt_isFoul(event_) && !offensive && event_ != "Foul: Technical" && nbaEnt_isNamedPlayer(secondary_, 2)) {
        player = secondary_;
        Trim_name_to_first_initial_last_name(player);
        swapped = true;
        const bool firstIsCurrent = currentIndex_ == firstIndex_;
        teamIndexNow = firstIsCurrent ? secondIndex_ : firstIndex_;
        teamNow = firstIsCurrent ? secondTeam_ : firstTeam_;
    }
    if (offensive) {
        offensiveFoulTime_ = outTime_;
        if (!secondary_.empty()) {
            std::string drawn = secondary_;
            Trim_name_to_first_initial_last_name(drawn);
            const SInt32 index = NBA_ENTERTAINMENT__Add_Player_Team_Combination(
                drawn, currentIndex_ == firstIndex_ ? firstIndex_ : secondIndex_);
            addItem(100 + index, drawn + " Stats", inTime_ / 1000, outTime_ / 1000, {nbaEnt_grouped("Event", "Foul Drawn")});
        }
    }
    std::vector<std::string> labels;
    if (offensive) {
        labels = {nbaEnt_grouped("Event", "Turnover"), nbaEnt_grouped("Event Type", "Offensive Foul")};
    } else if (hasDetail) {
        labels.push_back(nbaEnt_grouped("Event", type));
    }
    if (!assistingPlayer_.empty())
        labels.push_back(nbaEnt_grouped("Assist By", assistingPlayer_));
    if (!offensive) {
        const std::string& shown = hasDetail ? detail : event_;
        labels.push_back(nbaEnt_grouped(nbaEnt_beginsWithAny(shown, kEventGroupTypes) ? "Event" : "Event Type", shown));
    }
    if (!swapped)
        for (const std::string& category : categories_)
            labels.push_back(c_Add_group_to_matching_xref(category));
    SInt32 index = 0;
    if (nbaEnt_beginsWith(event_, "Rebound")) {
        index = teamIndexNow;
        c_Add_player_with_unknown_team(player);
    } else {
        index = NBA_ENTERTAINMENT__Add_Player_Team_Combination(player, teamIndexNow);
    }
    addItem(100 + index, player + " Stats", inTime_ / 1000, outTime_ / 1000, labels);
    c_record_player_participation_in_period(player, teamNow);
}

void c_NBA_ENTERTAINMENT::addTeamItem(const std::string& type, const std::string& detail, bool hasDetail)
{
    std::vector<std::string> labels;
    for (const std::string& reference : crossReferences_)
        labels.push_back(nbaEnt_grouped("Special", reference));
    labels.push_back(nbaEnt_grouped("Game-Time", gameTime_));
    labels.push_back(nbaEnt_grouped("Quarter", period_));
    std::string player = primary_;
    if (nbaEnt_isFoul(event_) && event_ != "Foul: Technical" && event_ != "Foul: Offensive" && nbaEnt_isNamedPlayer(secondary_, 2))
        player = secondary_;
    Trim_name_to_first_initial_last_name(player);
    labels.push_back(nbaEnt_grouped("Result By", player));
    if (event_ == "Foul: Shooting" && outTime_ == lastOutTime_) {
        if (generic_import_item_class* earlier = items_->Item(itemIndex_ - 2))
            earlier->Add_Label(CFSTR("Fouled Shooting"));
        return;
    }
    static const std::vector<std::array<const char*, 3>> kResults{
        {"Foul: Loose Ball", "Foul Drawn", "Loose Ball"},
        {"Foul: Personal", "Foul Drawn", "Personal"},
        {"Foul: Offensive", "Turnover", "Offensive Foul"},
        {"Foul: Defense 3 Second", "Violation", "Defense 3 Seconds"},
    };
    const auto result = std::ranges::find_if(kResults, [&](const auto& entry) { return event_ == entry[0]; });
    if (result != kResults.end()) {
        labels.push_back(nbaEnt_grouped("Result", (*result)[1]));
        labels.push_back(nbaEnt_grouped("Result type", (*result)[2]));
    } else if (hasDetail) {
        labels.push_back(nbaEnt_grouped("Result", type));
        labels.push_back(nbaEnt_grouped("Result type", detail));
    }
    addItem(200 + currentIndex_, team_, inTime_ / 1000, outTime_ / 1000, labels);
}

SInt32 c_NBA_ENTERTAINMENT::c_handle_substitution(double out_time, const std::string& leaving, const std::string& team,
                                                  const std::string& entering)
{
    nbaEnt_addOnce(substitutionParticipants_, leaving);
    nbaEnt_addOnce(substitutionParticipants_, entering);
    const double outSeconds = static_cast<double>(static_cast<long>(out_time / 1000));
    entries_.push_back({entering, team, outSeconds});
    const auto entry = std::ranges::find(entries_, leaving, &Entry::name);
    const double from = entry == entries_.end() ? periodStartTime_ : entry->seconds;
    if (entry != entries_.end())
        entries_.erase(entry);
    addItem(100 + teamIndex(team), leaving + " Minutes", from, out_time / 1000, {});
    c_Add_player_with_unknown_team(leaving);
    return 0;
}

SInt32 c_NBA_ENTERTAINMENT::c_complete_end_of_period_substitutions()
{
    c_add_non_substituted_players_that_had_events_last_period();
    periodStartTime_ = periodEndTime_;
    for (const Entry& entry : entries_) {
        addItem(100 + teamIndex(entry.team), entry.name + " Minutes", entry.seconds, periodEndTime_, {});
        c_Add_player_with_unknown_team(entry.name);
    }
    entries_.clear();
    return 0;
}

SInt32 c_NBA_ENTERTAINMENT::c_add_non_substituted_players_that_had_events_last_period()
{
    for (const auto& [name, team] : participants_) {
        if (nbaEnt_contains(substitutionParticipants_, name))
            continue;
        addItem(100 + teamIndex(team), name + " Minutes", periodStartTime_, periodEndTime_, {});
        c_Add_player_with_unknown_team(name);
    }
    participants_.clear();
    substitutionParticipants_.clear();
    return 0;
}

void c_NBA_ENTERTAINMENT::c_record_player_participation_in_period(const std::string& name, const std::string& team)
{
    if (std::ranges::find(participants_, name, &std::pair<std::string, std::string>::first) == participants_.end())
        participants_.emplace_back(name, team);
}

void c_NBA_ENTERTAINMENT::c_Add_player_with_unknown_team(const std::string& name) { nbaEnt_addOnce(unplaced_, name); }

SInt32 c_NBA_ENTERTAINMENT::c_Add_additional_players_to_players_array_from_unknown_team_array()
{
    std::erase_if(unplaced_, [this](const std::string& name) {
        return std::ranges::find(votes_, name, &std::pair<std::string, SInt32>::first) != votes_.end();
    });
    for (const std::string& name : unplaced_) {
        const auto question = CFRef<CFMutableStringRef>::adopt(
            CFStringCreateMutableCopy(nullptr, 0, nbaEnt_textOf("Is " + name + " on the team " + firstTeam_).get()));
        votes_.emplace_back(name, Msg_cf(kMsgKindYesNo, question.get()) == 1 ? 100 : -100);
    }
    unplaced_.clear();
    return 0;
}

SInt32 c_NBA_ENTERTAINMENT::c_Add_Values_to_minutes_and_stats_rows_records()
{
    for (auto* list : {&firstStatsRows_, &firstMinutesRows_, &secondStatsRows_, &secondMinutesRows_})
        list->clear();
    for (const auto& [name, votes] : votes_) {
        (votes > 0 ? firstStatsRows_ : secondStatsRows_).push_back(name + " Stats");
        (votes > 0 ? firstMinutesRows_ : secondMinutesRows_).push_back(name + " Minutes");
    }
    return 1;
}

SInt32 c_NBA_ENTERTAINMENT::IMPORT___NBA_ENTERTAINMENT_Paste_Stats__copy_Instances_into_Timeline(generic_IMPORT_class* items,
                                                                                               const std::string& path)
{
    if (!items)
        return -1;
    const bool open = Get_Nth_Window_of_Type(1, TIMELINE_WINDOW) != nullptr;
    IMPORT_METI__Create_Timeline(CFSTR("NBA ENTERTAINMENT"));
    const WindowRef target = Get_Nth_Window_of_Type(1, TIMELINE_WINDOW);
    const Time_Line__* timeline = target ? timelineOfWindow(target) : nullptr;
    const long before = timeline ? timeline->count_number_of_instances_in_timeline() : 0;
    items->Add_Instances_to_Timelines();
    if (IMPORT__Nothing_Imported(target, !open, before, path, CFSTR("NBA entertainment")))
        return -1;
    if (Time_Line__* front = timelineOfWindow(Get_Nth_Window_of_Type(1, TIMELINE_WINDOW)))
        IMPORT__Group_Marked_Labels(*front);
    std::vector<WindowRef> windows;
    for (SInt32 n = 1; n <= nbaEnt_kOrderedTimelines; ++n)
        if (WindowRef window = Get_Nth_Window_of_Type(n, TIMELINE_WINDOW))
            windows.push_back(window);
    for (WindowRef window : windows)
        orderRows(window);
    Stagger_Windows_of_Type(TIMELINE_WINDOW, nbaEnt_kStaggerStep);
    return 0;
}

namespace {

constexpr const char* nbaEnt_kCombinedRowName = "Combine Offence/Defence rows";

SInt32 nbaEnt_firstRowNamed(const Time_Line__& timeline, const std::string& name)
{
    return name.empty() ? 0 : timeline.Get_Row_with_category_Name_cf(nbaEnt_textOf(name).get());
}

SInt32 nbaEnt_lastRowNamed(const Time_Line__& timeline, const std::string& name)
{
    const auto wanted = nbaEnt_textOf(name);
    for (SInt32 row = timeline.Number_Code_Rows(); row >= 1 && !name.empty(); --row)
        if (CFStringRef each = timeline.Get_Row_Name_cfStr_Ptr(row); each && CFEqual(each, wanted.get()))
            return row;
    return 0;
}

RGBColor nbaEnt_colourOfCode(SInt32 code)
{
    RGBColor colour{0, 0, 0};
    Import_Row_Colour(code, colour);
    return colour;
}

void nbaEnt_showFirstRow(Time_Line__& timeline)
{
    TimelineChange first;
    first.kinds = kTimelineChangeScrollToRow | kTimelineChangeRedraw;
    first.scroll_row = 1;
    timeline.Ask_Window(std::move(first));
}

void nbaEnt_colourToEnd(Time_Line__& timeline, const std::string& name, const RGBColor& colour)
{
    if (const SInt32 row = nbaEnt_firstRowNamed(timeline, name)) {
        timeline.Set_Row_Colour_v2(row, colour);
        timeline.Move_Row_to_last_row(row);
    }
}

// The minutes row replaced by a new last row holding row 1 AND it, without labels.
void nbaEnt_clipMinutesRow(Time_Line__& timeline, const std::string& name, const RGBColor& colour)
{
    const SInt32 row = nbaEnt_firstRowNamed(timeline, name);
    if (row <= 1)
        return;
    const SInt32 clipped = timeline.Add_Row();
    if (clipped == 0)
        return;
    timeline.Set_Row_Name_cf(clipped, nbaEnt_textOf(name).get(), 1);
    timeline.Do_Combine_Row_Operation(1, row, clipped, kRowOperationAAndB);
    for (SInt32 instance = 1; instance <= timeline.Get_Number_Of_Instances_In_row_Abs(clipped); ++instance)
        timeline.Delete_All_XLabels(clipped, instance);
    timeline.Set_Row_Colour_v2(clipped, colour);
    timeline.Move_Row_to_last_row(row);
    timeline.Dispose_Row(timeline.Number_Code_Rows());
    nbaEnt_showFirstRow(timeline);
}

}  // namespace

void c_NBA_ENTERTAINMENT::orderRows(WindowRef window)
{
    Time_Line__* timeline = timelineOfWindow(window);
    if (!timeline)
        return;
    generic_IMPORT_class::Tidy_up_Timeline_after_import(window);
    if (Time_Line__* front = timelineOfWindow(Get_Nth_Window_of_Type(1, TIMELINE_WINDOW)))
        front->Sort_TiLi_Rows_by_Name();
    c_Add_additional_players_to_players_array_from_unknown_team_array();
    if (timeline->Add_Row() == 0)
        return;
    timeline->Set_Row_Name_cf(timeline->Number_Code_Rows(), nbaEnt_textOf(nbaEnt_kCombinedRowName).get(), 1);
    timeline->Move_last_Row_To(1);
    nbaEnt_showFirstRow(*timeline);
    const SInt32 firstTeamRow = nbaEnt_lastRowNamed(*timeline, firstTeam_);
    timeline->Do_Combine_Row_Operation(1, firstTeamRow ? firstTeamRow : 1, 1, kRowOperationAOrB);
    if (const SInt32 secondTeamRow = nbaEnt_lastRowNamed(*timeline, secondTeam_))
        timeline->Do_Combine_Row_Operation(1, secondTeamRow, 1, kRowOperationAOrB);
    c_Add_Values_to_minutes_and_stats_rows_records();
    const RGBColor black{0, 0, 0};
    const RGBColor firstPlayers = nbaEnt_colourOfCode(100 + firstIndex_);
    const RGBColor secondPlayers = nbaEnt_colourOfCode(100 + secondIndex_);
    nbaEnt_colourToEnd(*timeline, firstTeam_, nbaEnt_colourOfCode(200 + firstIndex_));
    nbaEnt_colourToEnd(*timeline, secondTeam_, nbaEnt_colourOfCode(200 + secondIndex_));
    const std::array teams{std::tuple{&firstTeam_, &firstStatsRows_, &firstMinutesRows_, firstPlayers},
                           std::tuple{&secondTeam_, &secondStatsRows_, &secondMinutesRows_, secondPlayers}};
    for (const auto& [team, stats, minutes, colour] : teams) {
        nbaEnt_colourToEnd(*timeline, *team + " Player Stats", black);
        for (const std::string& row : *stats)
            nbaEnt_colourToEnd(*timeline, row, colour);
    }
    for (const auto& [team, stats, minutes, colour] : teams) {
        nbaEnt_colourToEnd(*timeline, *team + " Minutes", black);
        for (const std::string& row : *minutes)
            nbaEnt_clipMinutesRow(*timeline, row, colour);
    }
    timeline->Move_Row_to_last_row(1);
    timeline->Dispose_Row(timeline->Number_Code_Rows());
    nbaEnt_showFirstRow(*timeline);
}
