// The league's game event file converted into timeline XML.
#include "importers/import_library/nhl_importer.h"

#include "platform/cf/developer_log.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <span>
#include <string_view>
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

// Dead times in time order, with the furthest start or end reached up to each: an instance that
// starts at or after that reach is untouched by every dead time up to there.
class DeadTimes {
public:
    void add(double start, double end)
    {
        spans_.emplace_back(start, end);
        reach_.push_back(std::max(reach_.empty() ? start : std::max(reach_.back(), start), end));
    }

    // Each piece of the span from start to end that lies outside the dead times, in order: none when
    // one dead time holds it whole, two around one that lies inside it.
    template <class Piece>
    void cut(double start, double end, Piece piece) const
    {
        const auto first = std::upper_bound(reach_.begin(), reach_.end(), start) - reach_.begin();
        for (auto i = static_cast<std::size_t>(first); i < spans_.size(); ++i) {
            const auto [deadStart, deadEnd] = spans_[i];
            if (deadStart <= start) {
                if (deadEnd <= start)
                    continue;
                if (end <= deadEnd)
                    return;
                start = deadEnd;
            } else {
                if (end <= deadStart)
                    break;
                if (end <= deadEnd) {
                    end = deadStart;
                } else {
                    piece(start, deadStart);
                    start = deadEnd;
                }
            }
        }
        piece(start, end);
    }

private:
    std::vector<std::pair<double, double>> spans_;
    std::vector<double> reach_;
};

using Table = ZBLarkfieldXMLTable;
using Label = Table::Label;

// The text at the key path of the event, or empty.
std::string_view field(const ZBEvent& event, std::string_view keyPath)
{
    return event.text(keyPath).value_or(std::string_view());
}

// Kinds of team events, in the order their rows and instances are gathered.
enum Kind : std::size_t { Shot, Goal, GoalReplay, Save, Giveaway, Takeaway, Penalty, Hit, FaceOff, KindCount };
const char* const kKindNames[KindCount] = {"Shot", "Goal", "Goal Replay", "Save", "Giveaway", "Takeaway", "Penalty", "Hit", "Face-Off"};

// One event as the conversion reads it: its kind, period, clock and timeline time, looked up once.
struct Play {
    const ZBEvent* event = nullptr;
    std::string_view id;
    std::string_view period;
    std::string_view gameTime;
    double time = 0;
    bool teamEvent = false;
    bool startsPeriod = false;
    bool endsPeriod = false;
    bool substitution = false;
};

// One conversion of the importer's game for a timeline type. Instances, codes and labels are held
// flat in one table, which writes the text.
class Conversion {
public:
    Conversion(ZBNHLImporter& importer, long timelineType)
        : importer_(importer), dc_(*importer.nhl()), development_(timelineType == kDevelopmentTimeline)
    {
    }

    std::optional<std::string> run(ZBErrorOut error)
    {
        readPlays();
        if (!std::any_of(dc_.events().begin(), dc_.events().end(),
                         [&](const ZBEvent& event) { return dc_.isStartFirstPeriodEvent(event); })) {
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
            addTeam(*teams[i], i == 0 ? ZBRGBHomeTeamColor : ZBRGBAwayTeamColor);
        return assemble();
    }

private:
    // A code made from a template, with the template's lead and lag.
    struct Template {
        Table::Code code = 0;
        ZBLeadLag leadLag;
    };

    void readPlays()
    {
        const std::vector<std::string>& teamKinds = ZBNHLDataController::teamEventsIDs();
        plays_.reserve(dc_.events().size());
        for (const ZBEvent& event : dc_.events()) {
            Play play{&event, field(event, "ID"), field(event, "Period"), field(event, "GameTime"), timeOf(event)};
            play.teamEvent = std::find(teamKinds.begin(), teamKinds.end(), play.id) != teamKinds.end();
            play.startsPeriod = dc_.isStartPeriodEvent(event);
            play.endsPeriod = dc_.isEndPeriodEvent(event);
            play.substitution = dc_.isSubstitutionEvent(event);
            plays_.push_back(play);
        }
    }

    std::string_view opponentOf(std::string_view teamID) const
    {
        for (const std::string& id : teamIDs_) {
            if (id != teamID)
                return id;
        }
        return {};
    }

    double timeOf(const ZBEvent& event) const { return dc_.timelineTimeWithTimestampedEvent(event); }

    // The label of a group named by a literal, whose number is kept by its address.
    Label label(const char* group, std::string_view text)
    {
        auto [kept, made] = groups_.try_emplace(group);
        if (made)
            kept->second = table_.group(group);
        return table_.label(kept->second, text);
    }

    // "LName, FName (Jersey)" of the player, looked up once per ID.
    const std::string& playerName(std::string_view id)
    {
        auto found = playerNames_.find(id);
        if (found == playerNames_.end())
            found = playerNames_.emplace(std::string(id), dc_.playerNameWithPlayerID(std::string(id))).first;
        return found->second;
    }

    Template templateOf(const std::string& codeTemplate, const ZBLarkfieldXMLInstance::TemplateValues& values)
    {
        return {table_.code(ZBLarkfieldXMLInstance::codeWithCodeTemplate_templateValues(codeTemplate, values)),
                importer_.leadLagForCodeTemplate(codeTemplate)};
    }

    // The instance of the template from start to end, widened by its lead and lag.
    Table::Instance at(const Template& made, double start, double end, std::span<const Label> labels)
    {
        return {made.code, start - static_cast<double>(made.leadLag.lead), end + static_cast<double>(made.leadLag.lag),
                table_.labels(labels)};
    }

    void cut(const Table::Instance& instance, Table::Instances& into) const
    {
        deadTimes_.cut(instance.start, instance.end, [&](double start, double end) {
            into.push_back({instance.code, start, end, instance.labels});
        });
    }

    void addMatchInformation()
    {
        const Template info = templateOf(ZBLarkfieldXMLImporterMatchInfoCodeTemplate, {});
        Table::addUniqueRow(info.code, ZBRGBInfoColor, headRows_);
        const Label labels[] = {label("Timeline Version", ZBImporter::libraryVersion()), label("Game ID", dc_.matchID()),
                                label("Match Date", dc_.matchDate()),                   label("Match Time", dc_.matchTime()),
                                label("Home Team", dc_.homeTeam()),                     label("Away Team", dc_.awayTeam())};
        headInstances_.push_back(at(info, 0, 0, labels));
    }

    void addSync()
    {
        const Template sync = templateOf(ZBLarkfieldXMLImporterSyncCodeTemplate, {});
        Table::addUniqueRow(sync.code, ZBRGBSyncColor, headRows_);
        for (const Play& play : plays_) {
            if (play.id != "GOAL" && play.id != "ONGOAL" && play.id != "MISSED" && play.id != "BLOCKED")
                continue;
            const Label labels[] = {label("Game Clock", play.gameTime),
                                    label("Shot Outcome", ZBNHLImporter::shotOutcomeWithEventID(std::string(play.id)))};
            headInstances_.push_back(at(sync, play.time, play.time, labels));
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
        std::vector<const ZBEvent*> events;
        for (const Play& play : plays_) {
            if (play.id != "SUB")
                events.push_back(play.event);
        }
        const ZBInstances deadTime = controller.ZBLarkfieldXMLInstancesWithTimestampedEvents(events);
        for (const auto& instance : deadTime) {
            deadTime_.push_back(table_.instance(*instance));
            deadTimes_.add(instance->start(), instance->end());
        }
        Table::addUniqueRow(table_.code(kDeadTimeCode), ZBRGBDevelopmentColor, developmentRows_);
    }

    bool addPeriods()
    {
        for (const Play& start : plays_) {
            if (!start.startsPeriod)
                continue;
            const auto end = std::find_if(plays_.begin(), plays_.end(),
                                          [&](const Play& play) { return play.endsPeriod && play.period == start.period; });
            if (end == plays_.end())
                return false;
            const Template period = templateOf(ZBLarkfieldXMLImporterPeriodCodeTemplate, {{"Period", std::string(start.period)}});
            Table::addUniqueRow(period.code, ZBRGBPeriodColor, headRows_);
            periods_.push_back(at(period, start.time, end->time, {}));
        }
        return true;
    }

    // The players-on-ice labels of a list of players on, the team's players first, made once for the
    // events that share the list (consecutive ones, as a rule).
    const std::vector<Label>& playersOnIceLabels(const std::shared_ptr<const ZBEvent::PlayersOnList>& list,
                                                 std::string_view teamID)
    {
        if (list.get() == onIceList_ && teamID == onIceTeam_ && onIceMade_)
            return onIceLabels_;
        onIceLabels_.clear();
        if (list) {
            for (const std::string_view team : {teamID, opponentOf(teamID)}) {
                for (const auto& [id, players] : *list) {
                    if (id != team)
                        continue;
                    for (const std::string& player : players)
                        onIceLabels_.push_back(label("Players on Ice", playerName(player)));
                }
            }
        }
        onIceList_ = list.get();
        onIceTeam_ = teamID;
        onIceMade_ = true;
        return onIceLabels_;
    }

    void addPlayerLabel(const ZBEvent& event, std::string_view keyPath, const char* group, std::vector<Label>& labels)
    {
        if (const std::optional<std::string_view> player = event.text(keyPath))
            labels.push_back(label(group, playerName(*player)));
    }

    void addZoneLabel(const ZBEvent& event, std::string_view keyPath, bool against, std::vector<Label>& labels)
    {
        const std::string_view zone = field(event, keyPath);
        if (zone == "N")
            labels.push_back(label("Zone", "Neutral"));
        else if (zone == "D")
            labels.push_back(label("Zone", against ? "Offensive" : "Defensive"));
        else if (zone == "O")
            labels.push_back(label("Zone", against ? "Defensive" : "Offensive"));
    }

    // The instance of "<Team> kind" (" Against" for the other side) at the play, with its row.
    void addTeamEvent(Kind kind, const Play& play, std::span<const Label> labels, bool against)
    {
        const Template& made = team_.templates[kind][against];
        TeamEventLists& lists = team_.events[kind];
        Table::addUniqueRow(made.code, team_.color, lists.rows);
        (against ? lists.againstInstances : lists.instances).push_back(at(made, play.time, play.time, labels));
    }

    void addDevelopmentInstance(const char* code, const Play& play)
    {
        const Template made = templateOf(code, {});
        const Label labels[] = {label("Period", play.period), label("Game Time", play.gameTime)};
        developmentInstances_.push_back(at(made, play.time, play.time, labels));
        Table::addUniqueRow(made.code, ZBRGBDevelopmentColor, developmentRows_);
    }

    void addTeamEvents(const std::string& teamID)
    {
        std::vector<Label> labels;
        std::vector<Label> withOutcome;
        const ZBEvent::PlayersOnList* strengthList = nullptr;
        bool strengthMade = false;
        Label strength = 0;
        const auto outcome = [&](std::string_view kind) -> std::span<const Label> {
            withOutcome.assign(labels.begin(), labels.end());
            withOutcome.push_back(label("Shot Outcome", ZBNHLImporter::shotOutcomeWithEventID(std::string(kind))));
            return withOutcome;
        };
        for (const Play& play : plays_) {
            if (!play.teamEvent)
                continue;
            const ZBEvent& event = *play.event;
            const std::string_view kind = play.id;
            labels.assign(1, label("Period", play.period));
            const std::vector<Label>& onIce = playersOnIceLabels(event.playersOnList, teamID);
            labels.insert(labels.end(), onIce.begin(), onIce.end());
            // The strength follows the players on: it is made again only when their list changes.
            if (!strengthMade || event.playersOnList.get() != strengthList) {
                strength = label("Strength", ZBNHLImporter::strengthWithPlayersOn(event, teamID));
                strengthList = event.playersOnList.get();
                strengthMade = true;
            }
            if (kind == "GOAL") {
                const bool against = field(event, "GOAL.Scoring.TeamID") != teamID;
                labels.push_back(label("Shooter", playerName(field(event, "GOAL.Scoring.ScorerID"))));
                labels.push_back(label("Goaltender", playerName(field(event, "GOAL.Goalie.GoalieID"))));
                labels.push_back(strength);
                addZoneLabel(event, "GOAL.Zone", against, labels);
                labels.push_back(label("Shot Type", field(event, "GOAL.Type")));
                labels.push_back(label("Penalty Shot", field(event, "GOAL.PenaltyShot")));
                addPlayerLabel(event, "GOAL.Scoring.Assist1ID", "Assister 1", labels);
                addPlayerLabel(event, "GOAL.Scoring.Assist2ID", "Assister 2", labels);
                const auto& zones = ZBNHLDataController::goalZoneNamesForGoalZone();
                const auto zone = zones.find(std::string(field(event, "GOAL.GoalZone")));
                labels.push_back(label("Empty Net", field(event, "GOAL.IsEmptyNet")));
                labels.push_back(label("Awarded", field(event, "GOAL.IsAwarded")));
                labels.push_back(label("Goal Zone", zone == zones.end() ? std::string_view() : std::string_view(zone->second)));
                addTeamEvent(Goal, play, labels, against);
                addTeamEvent(GoalReplay, play, labels, against);
                addTeamEvent(Shot, play, outcome(kind), against);
            } else if (kind == "ONGOAL") {
                const bool against = field(event, "ONGOAL.Goalie.TeamID") != teamID;
                addPlayerLabel(event, "ONGOAL.Shooter.PlayerID", "Shooter", labels);
                addPlayerLabel(event, "ONGOAL.Goalie.GoalieID", "Goaltender", labels);
                labels.push_back(strength);
                addZoneLabel(event, "ONGOAL.Zone", !against, labels);
                labels.push_back(label("Shot Type", field(event, "ONGOAL.Type")));
                if (ZBNHLDataController::isTrueWithString(event.text("ONGOAL.PenaltyShot")))
                    labels.push_back(table_.label(Table::kNoGroup, "Penalty Shot"));
                addTeamEvent(Save, play, labels, against);
                addTeamEvent(Shot, play, outcome(kind), !against);
            } else if (kind == "MISSED") {
                const bool against = field(event, "MISSED.Shooter.TeamID") != teamID;
                addPlayerLabel(event, "MISSED.Shooter.PlayerID", "Shooter", labels);
                labels.push_back(strength);
                addZoneLabel(event, "MISSED.Zone", against, labels);
                labels.push_back(label("Reason Missed", field(event, "MISSED.Reason")));
                addTeamEvent(Shot, play, outcome(kind), against);
            } else if (kind == "BLOCKED") {
                const bool against = field(event, "BLOCKED.Blocker.TeamID") != teamID;
                addPlayerLabel(event, "BLOCKED.Shooter.PlayerID", "Shooter", labels);
                addPlayerLabel(event, "BLOCKED.Blocker.PlayerID", "Blocker", labels);
                labels.push_back(strength);
                addZoneLabel(event, "BLOCKED.Zone", against, labels);
                addTeamEvent(Shot, play, outcome(kind), !against);
            } else if (kind == "GIVEAWAY" || kind == "TAKEAWAY") {
                const bool give = kind == "GIVEAWAY";
                const std::string element = give ? "Giveaway" : "Takeaway";
                const bool against = field(event, element + ".TeamID") != teamID;
                addZoneLabel(event, element + ".Zone", against, labels);
                addPlayerLabel(event, element + ".PlayerID", give ? "Player Committing Giveaway" : "Player Receiving Takeaway",
                               labels);
                labels.push_back(strength);
                addTeamEvent(give ? Giveaway : Takeaway, play, labels, against);
            } else if (kind == "PENL") {
                const bool against = field(event, "Penalty.PenaltyOn.TeamID") != teamID;
                addZoneLabel(event, "Penalty.Zone", against, labels);
                labels.push_back(label("Penalty Duration", ZBNHLImporter::penaltyDurationMinutesFromPenaltyDuration(
                                                               std::string(field(event, "Penalty.Duration")))));
                labels.push_back(label("Penalty Type", field(event, "Penalty.Description")));
                labels.push_back(strength);
                addPlayerLabel(event, "Penalty.PenaltyOn.PlayerID", "Player Committing Penalty", labels);
                addPlayerLabel(event, "Penalty.ServedBy.PlayerID", "Player Serving Penalty", labels);
                addPlayerLabel(event, "Penalty.DrewBy.PlayerID", "Player Drawing Penalty", labels);
                addTeamEvent(Penalty, play, labels, against);
                if (development_)
                    addDevelopmentInstance(kDebugPenaltyCode, play);
            } else if (kind == "HIT") {
                const bool against = field(event, "HIT.Hitter.TeamID") != teamID;
                addZoneLabel(event, "HIT.Zone", against, labels);
                addPlayerLabel(event, "HIT.Hitter.PlayerID", "Hitter", labels);
                addPlayerLabel(event, "HIT.Hittee.PlayerID", "Hittee", labels);
                labels.push_back(strength);
                addTeamEvent(Hit, play, labels, against);
            } else if (kind == "FAC") {
                for (const ZBNodeRef& team : event.node->nodesForKeyPath("FAC.Team")) {
                    for (const ZBNodeRef& player : team->nodesForKeyPath("Player"))
                        labels.push_back(label("Face-Off Players", playerName(player->stringForKeyPath("ID"))));
                }
                addZoneLabel(event, "FAC.Zone", false, labels);
                labels.push_back(label("Face-Off Result", field(event, "FAC.WinTeamID") == teamID ? "Won" : "Lost"));
                labels.push_back(strength);
                addTeamEvent(FaceOff, play, labels, false);
                if (development_)
                    addDevelopmentInstance(kDebugFaceOffCode, play);
            }
        }
    }

    // The team's side of every change of advantage that lasts.
    void addPowerPlays(const std::string& teamID, const std::string& teamName)
    {
        int state = 0;
        double start = -1.0;
        ZBEvent::StrengthList strength;
        std::shared_ptr<const ZBEvent::PlayersOnList> playersOn;
        std::vector<Label> labels;
        for (const Play& play : plays_) {
            const ZBEvent& event = *play.event;
            const int now = event.advatageTeamID() == teamID ? 1 : (event.disadvatageTeamID() == teamID ? -1 : 0);
            if (now == state)
                continue;
            if (state != 0 && start > 0 && play.time - start >= 1.0) {
                labels.assign(1, label("Period", play.period));
                const std::vector<Label>& onIceLabels = playersOnIceLabels(playersOn, teamID);
                labels.insert(labels.end(), onIceLabels.begin(), onIceLabels.end());
                const Template made = templateOf(
                    state > 0 ? "<Team> Power Play <X>-on-<Y>" : "<Team> Penalty Killing <X>-on-<Y>",
                    {{"Team", teamName}, {"X", onIce(strength, teamID)}, {"Y", onIce(strength, std::string(opponentOf(teamID)))}});
                Table::addUniqueRow(made.code, team_.color, state > 0 ? team_.powerPlayRows : team_.penaltyKillingRows);
                team_.powerPlays.push_back(at(made, start, play.time, labels));
            }
            state = now;
            start = now == 0 ? -1.0 : play.time;
            strength = event.strength();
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

    void addPlayers(const ZBNode& team)
    {
        ZBNodeList players = team.nodesForKeyPath("Players.Player");
        std::stable_sort(players.begin(), players.end(), [](const ZBNodeRef& a, const ZBNodeRef& b) {
            const std::string aLast = a->stringForKeyPath("LName"), bLast = b->stringForKeyPath("LName");
            return aLast != bLast ? aLast < bLast : a->stringForKeyPath("FName") < b->stringForKeyPath("FName");
        });
        const std::string teamID = team.stringForKeyPath("ID");
        // Which players of the team are on at each line change, found once for all of them.
        std::unordered_map<std::string_view, std::vector<std::size_t>> positions;
        for (std::size_t p = 0; p < players.size(); ++p) {
            positions[players[p]->textForKeyPath("ID").value_or(std::string_view())].push_back(p);
        }
        std::vector<const Play*> substitutions;
        for (const Play& play : plays_) {
            if (play.substitution)
                substitutions.push_back(&play);
        }
        std::vector<char> on(players.size() * substitutions.size(), 0);
        for (std::size_t s = 0; s < substitutions.size(); ++s) {
            const auto* list = substitutions[s]->event->playersOnForTeam(teamID);
            if (!list)
                continue;
            for (const std::string& id : *list) {
                if (const auto found = positions.find(id); found != positions.end()) {
                    for (const std::size_t p : found->second)
                        on[s * players.size() + p] = 1;
                }
            }
        }
        for (std::size_t p = 0; p < players.size(); ++p) {
            const Table::Code code = table_.code(playerName(players[p]->stringForKeyPath("ID")));
            Table::addUniqueRow(code, team_.color, playerRows_);
            const Play* shiftStart = nullptr;
            for (std::size_t s = 0; s < substitutions.size(); ++s) {
                const bool onIce = on[s * players.size() + p];
                if (onIce && !shiftStart) {
                    shiftStart = substitutions[s];
                } else if (!onIce && shiftStart) {
                    cut({code, shiftStart->time, substitutions[s]->time, {}}, playerInstances_);
                    shiftStart = nullptr;
                }
            }
            if (shiftStart)
                cut({code, shiftStart->time, substitutions.back()->time, {}}, playerInstances_);
        }
    }

    void addTeam(const ZBNode& team, RGBColor color)
    {
        team_ = {};
        team_.color = color;
        const std::string teamID = team.stringForKeyPath("ID");
        const std::string teamName = team.stringForKeyPath("Name");
        for (std::size_t kind = 0; kind < KindCount; ++kind) {
            for (const bool against : {false, true}) {
                team_.templates[kind][against] =
                    templateOf(std::string("<Team> ") + kKindNames[kind] + (against ? " Against" : ""), {{"Team", teamName}});
            }
        }
        addPowerPlays(teamID, teamName);
        addTeamEvents(teamID);
        teamRows_.insert(teamRows_.end(), team_.powerPlayRows.begin(), team_.powerPlayRows.end());
        teamRows_.insert(teamRows_.end(), team_.penaltyKillingRows.begin(), team_.penaltyKillingRows.end());
        for (const TeamEventLists& lists : team_.events)
            teamRows_.insert(teamRows_.end(), lists.rows.begin(), lists.rows.end());
        for (const Table::Instance& instance : team_.powerPlays)
            cut(instance, teamInstances_);
        for (const TeamEventLists& lists : team_.events) {
            teamInstances_.insert(teamInstances_.end(), lists.instances.begin(), lists.instances.end());
            teamInstances_.insert(teamInstances_.end(), lists.againstInstances.begin(), lists.againstInstances.end());
        }
        addPlayers(team);
    }

    std::string assemble()
    {
        Table::Rows rows = headRows_;
        rows.insert(rows.end(), teamRows_.begin(), teamRows_.end());
        for (const Table::Row& row : playerRows_)
            Table::addUniqueRow(row.code, row.rgb, rows);
        Table::Instances instances = headInstances_;
        for (const Table::Instance& period : periods_)
            cut(period, instances);
        instances.insert(instances.end(), teamInstances_.begin(), teamInstances_.end());
        instances.insert(instances.end(), playerInstances_.begin(), playerInstances_.end());
        if (development_) {
            rows.insert(rows.end(), developmentRows_.begin(), developmentRows_.end());
            instances.insert(instances.end(), deadTime_.begin(), deadTime_.end());
            instances.insert(instances.end(), developmentInstances_.begin(), developmentInstances_.end());
        }
        // Only the rows that some instance has as code.
        std::vector<char> used;
        for (const Table::Instance& instance : instances) {
            if (instance.code >= used.size())
                used.resize(instance.code + 1, 0);
            used[instance.code] = 1;
        }
        std::erase_if(rows, [&](const Table::Row& row) { return row.code >= used.size() || !used[row.code]; });
        return table_.fileText(instances, rows, 0, dc_.matchDateTime());
    }

    // The rows and instances of one kind of team event, for one side.
    struct TeamEventLists {
        Table::Rows rows;
        Table::Instances instances;
        Table::Instances againstInstances;
    };
    struct Team {
        RGBColor color{};
        Template templates[KindCount][2];   // by kind, then whether against
        Table::Rows powerPlayRows;
        Table::Rows penaltyKillingRows;
        Table::Instances powerPlays;
        TeamEventLists events[KindCount];
    };

    ZBNHLImporter& importer_;
    ZBNHLDataController& dc_;
    const bool development_;
    Table table_;
    std::vector<Play> plays_;
    std::vector<std::string> teamIDs_;
    Table::Rows headRows_;
    Table::Instances headInstances_;
    Table::Instances deadTime_;
    DeadTimes deadTimes_;
    Table::Instances periods_;
    Team team_;
    Table::Rows teamRows_;
    Table::Instances teamInstances_;
    Table::Rows playerRows_;
    Table::Instances playerInstances_;
    Table::Rows developmentRows_;
    Table::Instances developmentInstances_;
    std::unordered_map<std::string, std::string, Table::TextHash, std::equal_to<>> playerNames_;
    std::unordered_map<const char*, Table::Group> groups_;
    // The last players-on-ice labels made, with the list and team they were made for.
    const ZBEvent::PlayersOnList* onIceList_ = nullptr;
    std::string onIceTeam_;
    bool onIceMade_ = false;
    std::vector<Label> onIceLabels_;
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
    DeadTimes dead;
    for (const auto& deadTime : deadTimes)
        dead.add(deadTime->start(), deadTime->end());
    ZBInstances result;
    for (const auto& instance : instances) {
        dead.cut(instance->start(), instance->end(),
                 [&](double start, double end) { result.push_back(instance->copyWithStart_end(start, end)); });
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
