// The league's game event file converted into timeline XML.
#include "importers/import_library/nhl_importer.h"

#include "platform/cf/developer_log.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <unordered_map>

const RGBColor ZBRGBSyncColor = {65535, 65535, 65535};
const RGBColor ZBRGBPeriodColor = {65535, 65535, 65535};
const RGBColor ZBRGBHomeTeamColor = {512, 39168, 56064};
const RGBColor ZBRGBAwayTeamColor = {37888, 256, 16128};
const RGBColor ZBRGBDevelopmentColor = {65535, 55255, 0};

namespace {

constexpr long kDevelopmentTimeline = 0;
constexpr long kUserTimeline = 2;
constexpr const char* kDeadTimeCode = "Debug Dead Time";
constexpr const char* kDebugFaceOffCode = "Debug Face-off";
constexpr const char* kDebugPenaltyCode = "Debug Penalty";

ZBLabels& operator<<(ZBLabels& labels, std::shared_ptr<ZBLarkfieldXMLLabel> label)
{
    labels.push_back(std::move(label));
    return labels;
}

std::shared_ptr<ZBLarkfieldXMLLabel> label(const char* group, std::string text)
{
    return ZBLarkfieldXMLLabel::labelWithGroup_text(std::string(group), std::move(text));
}

// The rows and instances of one kind of team event, for one side.
struct TeamEventLists {
    ZBRows rows;
    ZBInstances instances;
    ZBInstances againstInstances;
};

// Kinds in the order their rows and instances are gathered.
const char* const kEventKinds[] = {"Shot", "Goal", "Goal Replay", "Save", "Giveaway", "Takeaway", "Penalty", "Hit", "Face-Off"};

// One conversion of the importer's game for a timeline type.
class Conversion {
public:
    Conversion(ZBNHLImporter& importer, long timelineType)
        : importer_(importer), dc_(*importer.nhl()), development_(timelineType == kDevelopmentTimeline)
    {
    }

    std::optional<std::string> run(ZBErrorOut error)
    {
        if (!dc_.eventWhere([&](const ZBEvent& event) { return dc_.isStartFirstPeriodEvent(event); })) {
            ZBSetError(error, ZBImportErrorInvalidContent);
            return std::nullopt;
        }
        addMatchInformation();
        addSync();
        makeDeadTime();
        if (!addPeriods()) {
            ZBSetError(error, ZBImportErrorInvalidContent);
            return std::nullopt;
        }
        const ZBNodeList& teams = dc_.teams();
        for (const ZBNodeRef& team : teams)
            teamIDs_.push_back(team->stringForKeyPath("ID"));
        for (std::size_t i = 0; i < teams.size() && i < 2; ++i)
            addTeam(*teams[i], i == 0 ? ZBRGBHomeTeamColor : ZBRGBAwayTeamColor, opponentOf(teamIDs_[i]));
        return assemble();
    }

private:
    std::string opponentOf(const std::string& teamID) const
    {
        for (const std::string& id : teamIDs_) {
            if (id != teamID)
                return id;
        }
        return {};
    }

    double timeOf(const ZBEvent& event) const { return dc_.timelineTimeWithTimestampedEvent(event); }

    // The label of the group and text: one label object for each pair, which the instances that
    // carry it share.
    std::shared_ptr<ZBLarkfieldXMLLabel> label(const char* group, std::string text)
    {
        labelKey_.assign(group).append(1, '\0').append(text);
        auto [kept, made] = labels_.try_emplace(labelKey_);
        if (made)
            kept->second = ::label(group, std::move(text));
        return kept->second;
    }

    std::shared_ptr<ZBLarkfieldXMLInstance> at(const std::string& codeTemplate, const ZBLarkfieldXMLInstance::TemplateValues& values,
                                               double time, ZBLabels labels) const
    {
        return ZBLarkfieldXMLInstance::instanceWithCodeTemplate(codeTemplate, values, time, time, &importer_, std::move(labels));
    }

    void addMatchInformation()
    {
        ZBLarkfieldXMLRow::addUniqueRowWithCode_rgb_toRows(ZBLarkfieldXMLImporterMatchInfoCodeTemplate, ZBRGBInfoColor, headRows_);
        ZBLabels labels;
        labels << label("Timeline Version", ZBImporter::libraryVersion()) << label("Game ID", dc_.matchID())
               << label("Match Date", dc_.matchDate()) << label("Match Time", dc_.matchTime())
               << label("Home Team", dc_.homeTeam()) << label("Away Team", dc_.awayTeam());
        headInstances_.push_back(at(ZBLarkfieldXMLImporterMatchInfoCodeTemplate, {}, 0, std::move(labels)));
    }

    void addSync()
    {
        ZBLarkfieldXMLRow::addUniqueRowWithCode_rgb_toRows(ZBLarkfieldXMLImporterSyncCodeTemplate, ZBRGBSyncColor, headRows_);
        for (const ZBEvent& event : dc_.syncEvents()) {
            ZBLabels labels;
            labels << label("Game Clock", event.value("GameTime"))
                   << label("Shot Outcome", ZBNHLImporter::shotOutcomeWithEventID(event.value("ID")));
            headInstances_.push_back(at(ZBLarkfieldXMLImporterSyncCodeTemplate, {}, timeOf(event), std::move(labels)));
        }
    }

    void makeDeadTime()
    {
        const ZBLarkfieldXMLDeadTimeInstance penaltyShot{"Penalty Shot", {10000, 0}};
        ZBLarkfieldXMLDeadTimeController controller(
            {{"GSCH", {{"Out of Period"}}},
             {"PEND", {{"Out of Period"}}},
             {"STOP", {{"Stoppage"}}},
             {"PENL", {{"Penalty"}}},
             {"GOAL", {penaltyShot, {"Goal"}}},
             {"ONGOAL", {penaltyShot}},
             {"MISSED", {penaltyShot}}},
            kDeadTimeCode, {"FAC", "GOAL", "ONGOAL", "MISSED", "GEND"}, &dc_, &importer_, &importer_);
        deadTime_ = controller.ZBLarkfieldXMLInstancesWithTimestampedEvents(
            dc_.eventsWhere([](const ZBEvent& event) { return event.value("ID") != "SUB"; }));
        ZBLarkfieldXMLRow::addUniqueRowWithCode_rgb_toRows(kDeadTimeCode, ZBRGBDevelopmentColor, developmentRows_);
    }

    bool addPeriods()
    {
        for (const ZBEvent& start : dc_.startPeriodEvents()) {
            const std::string period = start.value("Period");
            std::optional<ZBEvent> end = dc_.eventWhere(
                [&](const ZBEvent& event) { return dc_.isEndPeriodEvent(event) && event.value("Period") == period; });
            if (!end)
                return false;
            auto instance = ZBLarkfieldXMLInstance::instanceWithCodeTemplate(
                ZBLarkfieldXMLImporterPeriodCodeTemplate, {{"Period", period}}, timeOf(start), timeOf(*end), &importer_, {});
            ZBLarkfieldXMLRow::addUniqueRowWithCode_rgb_toRows(instance->code(), ZBRGBPeriodColor, headRows_);
            periods_.push_back(std::move(instance));
        }
        return true;
    }

    ZBLabels playersOnIceLabels(const ZBEvent::PlayersOnList& playersOn, const std::string& teamID)
    {
        ZBLabels labels;
        for (const std::string& team : {teamID, opponentOf(teamID)}) {
            for (const auto& [id, players] : playersOn) {
                if (id != team)
                    continue;
                for (const std::string& player : players)
                    labels << label("Players on Ice", dc_.playerNameWithPlayerID(player));
            }
        }
        return labels;
    }

    // The players-on-ice labels of the event's list of players on, made once for the events that
    // share the list (consecutive ones, as a rule).
    const ZBLabels& playersOnIceLabels(const ZBEvent& event, const std::string& teamID)
    {
        const ZBEvent::PlayersOnList* list = &event.playersOn();
        if (list != onIceList_ || teamID != onIceTeam_) {
            onIceLabels_ = playersOnIceLabels(*list, teamID);
            onIceList_ = list;
            onIceTeam_ = teamID;
        }
        return onIceLabels_;
    }

    void addPlayerLabel(const ZBEvent& event, const char* keyPath, const char* group, ZBLabels& labels)
    {
        if (const std::string* player = event.text(keyPath))
            labels << label(group, dc_.playerNameWithPlayerID(*player));
    }

    void addZoneLabel(const ZBEvent& event, const char* keyPath, bool against, ZBLabels& labels)
    {
        const std::string zone = event.value(keyPath);
        if (zone == "N")
            labels << label("Zone", "Neutral");
        else if (zone == "D")
            labels << label("Zone", against ? "Offensive" : "Defensive");
        else if (zone == "O")
            labels << label("Zone", against ? "Defensive" : "Offensive");
    }

    // The instance of "<Team> name" (" Against" for the other side) at the event, with its row.
    void addTeamEvent(const char* kind, const ZBEvent& event, const std::string& teamName, RGBColor color, ZBLabels labels,
                      bool against)
    {
        const std::string codeTemplate = std::string("<Team> ") + kind + (against ? " Against" : "");
        auto instance = at(codeTemplate, {{"Team", teamName}}, timeOf(event), std::move(labels));
        TeamEventLists& lists = team_.events[kind];
        ZBLarkfieldXMLRow::addUniqueRowWithCode_rgb_toRows(instance->code(), color, lists.rows);
        (against ? lists.againstInstances : lists.instances).push_back(std::move(instance));
    }

    void addDevelopmentInstance(const char* code, const ZBEvent& event)
    {
        ZBLabels labels;
        labels << label("Period", event.value("Period")) << label("Game Time", event.value("GameTime"));
        developmentInstances_.push_back(at(code, {}, timeOf(event), std::move(labels)));
        ZBLarkfieldXMLRow::addUniqueRowWithCode_rgb_toRows(code, ZBRGBDevelopmentColor, developmentRows_);
    }

    // Whether the event belongs to the other team: the ID at the key path is not this team's.
    static bool isAgainst(const ZBEvent& event, const char* keyPath, const std::string& teamID)
    {
        return event.value(keyPath) != teamID;
    }

    void addTeamEvents(const std::string& teamID, const std::string& teamName, RGBColor color)
    {
        if (!teamEvents_)
            teamEvents_ = dc_.teamEvents();
        for (const ZBEvent& event : *teamEvents_) {
            const std::string kind = event.value("ID");
            ZBLabels labels;
            labels << label("Period", event.value("Period"));
            const ZBLabels& onIce = playersOnIceLabels(event, teamID);
            labels.insert(labels.end(), onIce.begin(), onIce.end());
            const std::string strength = ZBNHLImporter::strengthWithPlayersOn(event, teamID);
            const std::string outcome = ZBNHLImporter::shotOutcomeWithEventID(kind);
            auto withOutcome = [&](ZBLabels list) {
                list << label("Shot Outcome", outcome);
                return list;
            };
            if (kind == "GOAL") {
                const bool against = isAgainst(event, "GOAL.Scoring.TeamID", teamID);
                labels << label("Shooter", dc_.playerNameWithPlayerID(event.value("GOAL.Scoring.ScorerID")))
                       << label("Goaltender", dc_.playerNameWithPlayerID(event.value("GOAL.Goalie.GoalieID")))
                       << label("Strength", strength);
                addZoneLabel(event, "GOAL.Zone", against, labels);
                labels << label("Shot Type", event.value("GOAL.Type")) << label("Penalty Shot", event.value("GOAL.PenaltyShot"));
                addPlayerLabel(event, "GOAL.Scoring.Assist1ID", "Assister 1", labels);
                addPlayerLabel(event, "GOAL.Scoring.Assist2ID", "Assister 2", labels);
                const auto& zones = ZBNHLDataController::goalZoneNamesForGoalZone();
                const auto zone = zones.find(event.value("GOAL.GoalZone"));
                labels << label("Empty Net", event.value("GOAL.IsEmptyNet")) << label("Awarded", event.value("GOAL.IsAwarded"))
                       << label("Goal Zone", zone == zones.end() ? std::string() : zone->second);
                addTeamEvent("Goal", event, teamName, color, labels, against);
                addTeamEvent("Goal Replay", event, teamName, color, labels, against);
                addTeamEvent("Shot", event, teamName, color, withOutcome(labels), against);
            } else if (kind == "ONGOAL") {
                const bool against = isAgainst(event, "ONGOAL.Goalie.TeamID", teamID);
                addPlayerLabel(event, "ONGOAL.Shooter.PlayerID", "Shooter", labels);
                addPlayerLabel(event, "ONGOAL.Goalie.GoalieID", "Goaltender", labels);
                labels << label("Strength", strength);
                addZoneLabel(event, "ONGOAL.Zone", !against, labels);
                labels << label("Shot Type", event.value("ONGOAL.Type"));
                if (ZBNHLDataController::isTrueWithString(event.text("ONGOAL.PenaltyShot")))
                    labels << ZBLarkfieldXMLLabel::labelWithText("Penalty Shot");
                addTeamEvent("Save", event, teamName, color, labels, against);
                addTeamEvent("Shot", event, teamName, color, withOutcome(labels), !against);
            } else if (kind == "MISSED") {
                const bool against = isAgainst(event, "MISSED.Shooter.TeamID", teamID);
                addPlayerLabel(event, "MISSED.Shooter.PlayerID", "Shooter", labels);
                labels << label("Strength", strength);
                addZoneLabel(event, "MISSED.Zone", against, labels);
                labels << label("Reason Missed", event.value("MISSED.Reason"));
                addTeamEvent("Shot", event, teamName, color, withOutcome(labels), against);
            } else if (kind == "BLOCKED") {
                const bool against = isAgainst(event, "BLOCKED.Blocker.TeamID", teamID);
                addPlayerLabel(event, "BLOCKED.Shooter.PlayerID", "Shooter", labels);
                addPlayerLabel(event, "BLOCKED.Blocker.PlayerID", "Blocker", labels);
                labels << label("Strength", strength);
                addZoneLabel(event, "BLOCKED.Zone", against, labels);
                addTeamEvent("Shot", event, teamName, color, withOutcome(labels), !against);
            } else if (kind == "GIVEAWAY" || kind == "TAKEAWAY") {
                const bool give = kind == "GIVEAWAY";
                const std::string element = give ? "Giveaway" : "Takeaway";
                const bool against = isAgainst(event, (element + ".TeamID").c_str(), teamID);
                addZoneLabel(event, (element + ".Zone").c_str(), against, labels);
                addPlayerLabel(event, (element + ".PlayerID").c_str(),
                               give ? "Player Committing Giveaway" : "Player Receiving Takeaway", labels);
                labels << label("Strength", strength);
                addTeamEvent(give ? "Giveaway" : "Takeaway", event, teamName, color, labels, against);
            } else if (kind == "PENL") {
                const bool against = isAgainst(event, "Penalty.PenaltyOn.TeamID", teamID);
                addZoneLabel(event, "Penalty.Zone", against, labels);
                labels << label("Penalty Duration",
                                ZBNHLImporter::penaltyDurationMinutesFromPenaltyDuration(event.value("Penalty.Duration")))
                       << label("Penalty Type", event.value("Penalty.Description")) << label("Strength", strength);
                addPlayerLabel(event, "Penalty.PenaltyOn.PlayerID", "Player Committing Penalty", labels);
                addPlayerLabel(event, "Penalty.ServedBy.PlayerID", "Player Serving Penalty", labels);
                addPlayerLabel(event, "Penalty.DrewBy.PlayerID", "Player Drawing Penalty", labels);
                addTeamEvent("Penalty", event, teamName, color, labels, against);
                if (development_)
                    addDevelopmentInstance(kDebugPenaltyCode, event);
            } else if (kind == "HIT") {
                const bool against = isAgainst(event, "HIT.Hitter.TeamID", teamID);
                addZoneLabel(event, "HIT.Zone", against, labels);
                addPlayerLabel(event, "HIT.Hitter.PlayerID", "Hitter", labels);
                addPlayerLabel(event, "HIT.Hittee.PlayerID", "Hittee", labels);
                labels << label("Strength", strength);
                addTeamEvent("Hit", event, teamName, color, labels, against);
            } else if (kind == "FAC") {
                for (const ZBNodeRef& team : event.node->nodesForKeyPath("FAC.Team")) {
                    for (const ZBNodeRef& player : team->nodesForKeyPath("Player"))
                        labels << label("Face-Off Players", dc_.playerNameWithPlayerID(player->stringForKeyPath("ID")));
                }
                addZoneLabel(event, "FAC.Zone", false, labels);
                labels << label("Face-Off Result", event.value("FAC.WinTeamID") == teamID ? "Won" : "Lost")
                       << label("Strength", strength);
                addTeamEvent("Face-Off", event, teamName, color, labels, false);
                if (development_)
                    addDevelopmentInstance(kDebugFaceOffCode, event);
            }
        }
    }

    // The team's side of every change of advantage that lasts.
    void addPowerPlays(const std::string& teamID, const std::string& teamName, RGBColor color)
    {
        int state = 0;
        double start = -1.0;
        ZBEvent::StrengthList strength;
        std::shared_ptr<const ZBEvent::PlayersOnList> playersOn;
        for (const ZBEvent& event : dc_.events()) {
            const int now = event.advatageTeamID == teamID ? 1 : (event.disadvatageTeamID == teamID ? -1 : 0);
            if (now == state)
                continue;
            const double time = timeOf(event);
            if (state != 0 && start > 0 && time - start >= 1.0) {
                ZBLabels labels;
                labels << label("Period", event.value("Period"));
                for (auto& player : playersOnIceLabels(playersOn ? *playersOn : ZBEvent::PlayersOnList(), teamID))
                    labels << player;
                auto instance = ZBLarkfieldXMLInstance::instanceWithCodeTemplate(
                    state > 0 ? "<Team> Power Play <X>-on-<Y>" : "<Team> Penalty Killing <X>-on-<Y>",
                    {{"Team", teamName}, {"X", onIce(strength, teamID)}, {"Y", onIce(strength, opponentOf(teamID))}}, start,
                    time, &importer_, std::move(labels));
                ZBLarkfieldXMLRow::addUniqueRowWithCode_rgb_toRows(instance->code(), color,
                                                                   state > 0 ? team_.powerPlayRows : team_.penaltyKillingRows);
                team_.powerPlays.push_back(std::move(instance));
            }
            state = now;
            start = now == 0 ? -1.0 : time;
            strength = event.strength;
            playersOn = event.playersOnList;
        }
    }

    // Skaters of the team in the strength (players on, minus the goaltender).
    static std::string onIce(const ZBEvent::StrengthList& strength, const std::string& teamID)
    {
        for (const auto& [team, count] : strength) {
            if (team == teamID)
                return std::to_string(count - 1);
        }
        return "-1";
    }

    void addPlayers(const ZBNode& team, RGBColor color)
    {
        ZBNodeList players = team.nodesForKeyPath("Players.Player");
        std::stable_sort(players.begin(), players.end(), [](const ZBNodeRef& a, const ZBNodeRef& b) {
            const std::string aLast = a->stringForKeyPath("LName"), bLast = b->stringForKeyPath("LName");
            return aLast != bLast ? aLast < bLast : a->stringForKeyPath("FName") < b->stringForKeyPath("FName");
        });
        const std::string teamID = team.stringForKeyPath("ID");
        if (!substitutions_)
            substitutions_ = dc_.substitutions();
        const ZBEvents& substitutions = *substitutions_;
        for (const ZBNodeRef& player : players) {
            const std::string id = player->stringForKeyPath("ID");
            const std::string code = dc_.playerNameWithPlayerID(id);
            ZBLarkfieldXMLRow::addUniqueRowWithCode_rgb_toRows(code, color, playerRows_);
            ZBInstances shifts;
            const ZBEvent* shiftStart = nullptr;
            for (const ZBEvent& event : substitutions) {
                const auto* on = event.playersOnForTeam(teamID);
                const bool onIce = on && std::find(on->begin(), on->end(), id) != on->end();
                if (onIce && !shiftStart) {
                    shiftStart = &event;
                } else if (!onIce && shiftStart) {
                    shifts.push_back(ZBLarkfieldXMLInstance::instanceWithCode_start_end_labels(code, timeOf(*shiftStart), timeOf(event), {}));
                    shiftStart = nullptr;
                }
            }
            if (shiftStart)
                shifts.push_back(ZBLarkfieldXMLInstance::instanceWithCode_start_end_labels(code, timeOf(*shiftStart),
                                                                                           timeOf(substitutions.back()), {}));
            for (auto& shift : ZBNHLImporter::instancesWithInstances_takingInAccountDeadTimeInstances(shifts, deadTime_))
                playerInstances_.push_back(std::move(shift));
        }
    }

    void addTeam(const ZBNode& team, RGBColor color, const std::string&)
    {
        team_ = {};
        const std::string teamID = team.stringForKeyPath("ID");
        const std::string teamName = team.stringForKeyPath("Name");
        addPowerPlays(teamID, teamName, color);
        addTeamEvents(teamID, teamName, color);
        for (auto& row : team_.powerPlayRows)
            teamRows_.push_back(row);
        for (auto& row : team_.penaltyKillingRows)
            teamRows_.push_back(row);
        for (const char* kind : kEventKinds) {
            for (auto& row : team_.events[kind].rows)
                teamRows_.push_back(row);
        }
        for (auto& instance : ZBNHLImporter::instancesWithInstances_takingInAccountDeadTimeInstances(team_.powerPlays, deadTime_))
            teamInstances_.push_back(std::move(instance));
        for (const char* kind : kEventKinds) {
            for (auto& instance : team_.events[kind].instances)
                teamInstances_.push_back(instance);
            for (auto& instance : team_.events[kind].againstInstances)
                teamInstances_.push_back(instance);
        }
        addPlayers(team, color);
    }

    std::string assemble()
    {
        ZBRows rows = headRows_;
        rows.insert(rows.end(), teamRows_.begin(), teamRows_.end());
        for (const auto& row : playerRows_)
            ZBLarkfieldXMLRow::addUniqueRowWithCode_rgb_toRows(row->code(), row->rgb(), rows);
        ZBInstances instances = headInstances_;
        for (auto& period : ZBNHLImporter::instancesWithInstances_takingInAccountDeadTimeInstances(periods_, deadTime_))
            instances.push_back(std::move(period));
        instances.insert(instances.end(), teamInstances_.begin(), teamInstances_.end());
        instances.insert(instances.end(), playerInstances_.begin(), playerInstances_.end());
        if (development_) {
            rows.insert(rows.end(), developmentRows_.begin(), developmentRows_.end());
            instances.insert(instances.end(), deadTime_.begin(), deadTime_.end());
            instances.insert(instances.end(), developmentInstances_.begin(), developmentInstances_.end());
        }
        ZBLarkfieldXML file(instances, ZBNHLImporter::rowsWithoutInstancesFromRows_instances(rows, instances), 0,
                            dc_.matchDateTime());
        return file.wrappedStringValue();
    }

    struct Team {
        ZBRows powerPlayRows;
        ZBRows penaltyKillingRows;
        ZBInstances powerPlays;
        std::map<std::string, TeamEventLists> events;
    };

    ZBNHLImporter& importer_;
    ZBNHLDataController& dc_;
    const bool development_;
    std::vector<std::string> teamIDs_;
    ZBRows headRows_;
    ZBInstances headInstances_;
    ZBInstances deadTime_;
    ZBInstances periods_;
    Team team_;
    ZBRows teamRows_;
    ZBInstances teamInstances_;
    ZBRows playerRows_;
    ZBInstances playerInstances_;
    ZBRows developmentRows_;
    ZBInstances developmentInstances_;
    std::unordered_map<std::string, std::shared_ptr<ZBLarkfieldXMLLabel>> labels_;   // by group, NUL and text
    std::string labelKey_;
    // The team events and line changes of the game, gathered once for both teams.
    std::optional<ZBEvents> teamEvents_;
    std::optional<ZBEvents> substitutions_;
    // The last players-on-ice labels made, with the list and team they were made for.
    const ZBEvent::PlayersOnList* onIceList_ = nullptr;
    std::string onIceTeam_;
    ZBLabels onIceLabels_;
};

}  // namespace

std::unique_ptr<ZBLarkfieldDataController> ZBNHLImporter::makeDataController(ZBNodeRef rawData) const
{
    return std::make_unique<ZBNHLDataController>(std::move(rawData));
}

bool ZBNHLImporter::isValid() const
{
    return ZBLarkfieldXMLSportsDataImporter::isValid() && rawData()->stringForKeyPath("Msg.Type") == "EVS";
}

std::optional<std::string> ZBNHLImporter::larkfieldXMLStringForTimelineType_error(long timelineType, ZBErrorOut error)
{
    if (timelineType != kDevelopmentTimeline && timelineType != kUserTimeline) {
        platform::developerLog(platform::LogLevel::Warning, "import_library",
                               "larkfieldXMLStringForTimelineType: unsupported timeline type (%ld)", timelineType);
        ZBSetError(error, ZBImportErrorUnsupportedTimelineType);
        return std::nullopt;
    }
    return Conversion(*this, timelineType).run(error);
}

std::optional<std::string> ZBNHLImporter::larkfieldXMLStringForTimelineType_period_error(long, long, ZBErrorOut error)
{
    ZBSetError(error, ZBImportErrorNotImplemented);
    return std::nullopt;
}

ZBLeadLag ZBNHLImporter::leadLagForCodeTemplate(const std::string& codeTemplate) const
{
    static const LeadLagCases cases = [] {
        LeadLagCases table;
        const auto both = [&table](const char* kind, ZBLeadLag leadLag) {
            table[std::string("<Team> ") + kind] = [leadLag] { return leadLag; };
            table[std::string("<Team> ") + kind + " Against"] = [leadLag] { return leadLag; };
        };
        for (const char* kind : {"Shot", "Goal", "Save", "Giveaway", "Takeaway", "Hit"})
            both(kind, {10000, 5000});
        both("Goal Replay", {-5000, 65000});
        both("Penalty", {30000, 10000});
        table["<Team> Face-Off"] = [] { return ZBLeadLag{0, 30000}; };
        table["<Team> Power Play <X>-on-<Y>"] = [] { return ZBZeroLeadLag; };
        table["<Team> Penalty Killing <X>-on-<Y>"] = [] { return ZBZeroLeadLag; };
        table[kDeadTimeCode] = [] { return ZBLeadLag{-5000, 0}; };
        table[kDebugFaceOffCode] = [] { return ZBLeadLag{0, 1000}; };
        table[kDebugPenaltyCode] = [] { return ZBLeadLag{0, 1000}; };
        return table;
    }();
    return leadLagWithSwitchAction(cases, codeTemplate, ZBLarkfieldXMLSportsDataImporter::leadLagForCodeTemplate(codeTemplate));
}

ZBLabels ZBNHLImporter::labelsWithDeadTimeEvent_deadTimeLabel(const ZBEvent& event, const std::string& title) const
{
    ZBLabels labels;
    labels << label("Period", event.value("Period")) << label("Game Time", event.value("GameTime"))
           << ZBLarkfieldXMLLabel::labelWithText(title);
    if (event.value("ID") == "STOP") {
        labels << label("Primary Reason", event.value("Stoppage.PrimaryReason"));
        if (const std::string secondary = event.value("Stoppage.SecondaryReason"); !secondary.empty())
            labels << label("Secondary Reason", secondary);
    }
    return labels;
}

std::string ZBNHLImporter::shotOutcomeWithEventID(const std::string& eventID)
{
    static const std::map<std::string, std::string> outcomes = {
        {"GOAL", "Goal"},         {"ONGOAL", "Save"},       {"MISSED", "Miss"}, {"BLOCKED", "Block"}, {"GIVEAWAY", "Giveaway"},
        {"TAKEAWAY", "Takeaway"}, {"PENL", "Penalty"},      {"HIT", "Hit"},     {"FAC", "Face-Off"}};
    const auto found = outcomes.find(eventID);
    return found == outcomes.end() ? std::string() : found->second;
}

std::string ZBNHLImporter::strengthWithPlayersOn(const ZBEvent& event, const std::string& teamID)
{
    long own = 0;
    long other = 0;
    for (const auto& [team, players] : event.playersOn()) {
        if (team == teamID)
            own = static_cast<long>(players.size());
        else if (!other)
            other = static_cast<long>(players.size());
    }
    return std::to_string(own - 1) + "-" + std::to_string(other - 1);
}

std::string ZBNHLImporter::penaltyDurationMinutesFromPenaltyDuration(const std::string& duration)
{
    int minutes = 0;
    int seconds = 0;
    char end = 0;
    if (std::sscanf(duration.c_str(), "%d:%d%c", &minutes, &seconds, &end) != 2)
        return "0";
    return std::to_string(minutes);
}

ZBInstances ZBNHLImporter::instancesWithInstances_takingInAccountDeadTimeInstances(const ZBInstances& instances,
                                                                                  const ZBInstances& deadTimes)
{
    ZBInstances result;
    for (const auto& instance : instances) {
        double start = instance->start();
        double end = instance->end();
        bool dropped = false;
        for (const auto& dead : deadTimes) {
            if (dead->start() <= start) {
                if (dead->end() <= start)
                    continue;
                if (end <= dead->end()) {
                    dropped = true;
                    break;
                }
                start = dead->end();
            } else {
                if (end <= dead->start())
                    break;
                if (end <= dead->end()) {
                    end = dead->start();
                } else {
                    result.push_back(instance->copyWithStart_end(start, dead->start()));
                    start = dead->end();
                }
            }
        }
        if (!dropped)
            result.push_back(instance->copyWithStart_end(start, end));
    }
    return result;
}

ZBRows ZBNHLImporter::rowsWithoutInstancesFromRows_instances(const ZBRows& rows, const ZBInstances& instances)
{
    std::set<std::string> codes;
    for (const auto& instance : instances)
        codes.insert(instance->code());
    ZBRows kept;
    for (const auto& row : rows) {
        if (codes.count(row->code()))
            kept.push_back(row);
    }
    return kept;
}
