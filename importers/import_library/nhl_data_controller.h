// The league's game event files (message type "EVS"): where teams, players and events lie, each
// event's local date and time as a timestamp, and for every event the players of each team on the
// ice and which team has a power play, worked out from the line changes.
#pragma once

#include "importers/import_library/data_controller.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class ZBNHLDataController : public ZBLarkfieldDataController {
public:
    using ZBLarkfieldDataController::ZBLarkfieldDataController;

    std::string eventsKeyPath() const override { return "Msg.Game.Event"; }
    std::string teamsKeyPath() const override { return "Msg.Game.Team"; }
    std::string playersKeyPath() const override { return "Msg.Game.Team.Players.Player"; }
    bool isStartPeriodEvent(const ZBEvent& event) const override { return event.value("ID") == "PSTR"; }
    bool isEndPeriodEvent(const ZBEvent& event) const override { return event.value("ID") == "PEND"; }
    bool isStartFirstPeriodEvent(const ZBEvent& event) const override
    {
        return isStartPeriodEvent(event) && event.value("Period") == "1";
    }
    bool isSubstitutionEvent(const ZBEvent& event) const override { return event.value("ID") == "SUB"; }
    // "GOAL", "ONGOAL", "MISSED", "BLOCKED", "GIVEAWAY", "TAKEAWAY", "PENL", "HIT", "FAC".
    static const std::vector<std::string>& teamEventsIDs();
    // "1" to "6": "Upper Left" ... "Lower Right".
    static const std::map<std::string, std::string>& goalZoneNamesForGoalZone();

    ZBNodeRef matchData() const;
    std::string matchID() override;
    ZBNodeRef homeTeamData();
    ZBNodeRef awayTeamData();
    std::string teamA() override;
    std::string teamB() override;
    std::string venue() override { return homeTeam(); }
    std::string localTimeZone() const override;
    std::optional<double> date() override;
    unsigned numberOfPeriods() override { return static_cast<unsigned>(startPeriodEvents().size()); }
    // The players of the first team, then of the second.
    ZBNodeList playersFromRawData() const override;

    // "LName, FName (Jersey)" of the first player of the ID.
    std::string playerNameWithPlayerID(const std::string& playerID);
    static bool isTrueWithString(std::optional<std::string_view> text) { return !text || *text != "False"; }

    ZBEvents syncEvents() { return shotEvents(); }
    ZBEvents shotEvents() { return eventsWithIDs({"GOAL", "ONGOAL", "MISSED", "BLOCKED"}); }
    ZBEvents eventsWithIDs(const std::vector<std::string>& ids);
    ZBEvents teamEvents() { return eventsWithIDs(teamEventsIDs()); }

    // Timestamps, sorts and drops malformed line changes, and gives every event who is on the ice
    // and the advantage after the line changes up to it; events of one number all take those of
    // the last of them.
    ZBEvents preprocessEvents(ZBEvents events) override;
    // Notes an event out of time order.
    ZBEvent processedEvent(ZBEvent event) override;
    // The event with "timestamp" from its local date and time; false when they do not read.
    bool timestampedEventWithEvent(ZBEvent& event) const;

private:
    using PlayersOn = std::vector<std::pair<std::string, std::vector<std::string>>>;
    double previousEventTimestamp_ = 0;
    std::optional<std::map<std::string, std::string>> playerNames_;   // ID to name, first player of each ID
    mutable std::optional<std::string> zoneName_;   // the zone named by the file's abbreviation, found once
    // The last minute read whole: its local date and "HH:mm:", and its start in milliseconds since 1970.
    mutable std::string minuteDate_;
    mutable std::string minuteClock_;
    mutable std::optional<double> minuteStart_;
};
