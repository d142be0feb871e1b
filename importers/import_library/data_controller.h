// The sports data controller: where a provider's events, teams and players lie in its dictionary
// tree, the events prepared once (timestamped, sorted, extended), and timeline times: milliseconds
// from the timestamp of the first period's start. Providers fill the hooks in a subclass.
#pragma once

#include "importers/import_library/readers.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Which team has more players on, while the numbers differ.
struct ZBAdvantage {
    // Team ID to its number of players on.
    std::vector<std::pair<std::string, long>> strength;
    std::string advantaged;
    std::string disadvantaged;
};

// One event of the provider's file, with what the controller's processing adds.
struct ZBEvent {
    using PlayersOnList = std::vector<std::pair<std::string, std::vector<std::string>>>;
    using StrengthList = std::vector<std::pair<std::string, long>>;

    ZBNodeRef node;                 // the element: attributes and children
    double timestamp = 0;           // milliseconds since 1970
    bool hasTimestamp = false;
    // Team ID to the IDs of its players on the field or ice, in the order teams were first seen;
    // one list is shared by the events between two changes of players. Null for none.
    std::shared_ptr<const PlayersOnList> playersOnList;
    // Shared, like the players on, by the events between two changes. Null for none.
    std::shared_ptr<const ZBAdvantage> advantage;

    std::optional<std::string_view> advatageTeamID() const;
    std::optional<std::string_view> disadvatageTeamID() const;
    // Team ID to its number of players on, while the numbers differ; empty otherwise.
    const StrengthList& strength() const;
    // The text at the key path of the element, or empty.
    std::string value(std::string_view keyPath) const { return node ? node->stringForKeyPath(keyPath) : std::string(); }
    std::optional<std::string_view> text(std::string_view keyPath) const
    {
        return node ? node->textForKeyPath(keyPath) : std::nullopt;
    }
    const PlayersOnList& playersOn() const;
    // The player IDs on for the team, or null.
    const std::vector<std::string>* playersOnForTeam(const std::string& teamID) const;
};
using ZBEvents = std::vector<ZBEvent>;
using ZBEventPredicate = std::function<bool(const ZBEvent&)>;
using ZBNodePredicate = std::function<bool(const ZBNode&)>;

class ZBLarkfieldDataController {
public:
    explicit ZBLarkfieldDataController(ZBNodeRef rawData) : rawData_(std::move(rawData)) {}
    virtual ~ZBLarkfieldDataController() = default;
    ZBLarkfieldDataController(const ZBLarkfieldDataController&) = delete;
    ZBLarkfieldDataController& operator=(const ZBLarkfieldDataController&) = delete;

    // Hooks: where the lists lie, and which events start and end periods and change players.
    virtual std::string eventsKeyPath() const { return {}; }
    virtual std::string teamsKeyPath() const { return {}; }
    virtual std::string playersKeyPath() const { return {}; }
    virtual bool isStartPeriodEvent(const ZBEvent&) const { return false; }
    virtual bool isEndPeriodEvent(const ZBEvent&) const { return false; }
    virtual bool isStartFirstPeriodEvent(const ZBEvent&) const { return false; }
    virtual bool isSubstitutionEvent(const ZBEvent&) const { return false; }

    // Hooks: the match.
    virtual std::string localTimeZone() const { return {}; }   // a zone name, empty for none
    virtual std::optional<double> date() { return std::nullopt; }   // milliseconds since 1970
    virtual std::string venue() { return {}; }
    virtual std::string teamA() { return {}; }
    virtual std::string teamB() { return {}; }
    virtual std::string matchID() { return {}; }
    virtual unsigned numberOfPeriods() { return 0; }

    // Hooks: the event and player pipeline.
    virtual ZBEvents preprocessEvents(ZBEvents events) { return events; }
    virtual ZBEvent processedEvent(ZBEvent event) { return event; }
    virtual void preprocessPlayers(const ZBNodeList&) {}
    virtual ZBNodeRef processedPlayer(ZBNodeRef player) { return player; }

    const ZBNodeRef& rawData() const { return rawData_; }
    std::optional<ZBValue> rawDataValueWithKeyPath(std::string_view keyPath) const;
    virtual ZBNodeList eventsFromRawData() const;
    virtual ZBNodeList teamsFromRawData() const;
    virtual ZBNodeList playersFromRawData() const;

    // Computed on first use and kept.
    const ZBEvents& events();
    const ZBNodeList& teams();
    const ZBNodeList& players();

    ZBEvents eventsWhere(const ZBEventPredicate& predicate);
    std::optional<ZBEvent> eventWhere(const ZBEventPredicate& predicate);
    ZBNodeRef teamWhere(const ZBNodePredicate& predicate);
    static ZBNodeRef firstOccurenceInArray(const ZBNodeList& nodes, const ZBNodePredicate& predicate);
    ZBEvents startPeriodEvents();
    ZBEvents endPeriodEvents();
    ZBEvents substitutions();
    ZBEvents eventsWhenTeamIsInAdvatage(const std::string& teamID);
    ZBEvents eventsWhenTeamIsInDisadvatage(const std::string& teamID);

    // Milliseconds since 1970 of the first period's start; 0 until the events are computed.
    double startTimestamp() const { return startTimestamp_; }
    double timelineTimeWithTimestamp(double timestamp) const { return timestamp - startTimestamp_; }
    double timelineTimeWithTimestampedEvent(const ZBEvent& event) const { return timelineTimeWithTimestamp(event.timestamp); }
    // Milliseconds since 1970 of a date, as seconds since 1970 times 1000.
    static double timestampWithDate(double secondsSince1970) { return secondsSince1970 * 1000.0; }

    // The match date by the pattern in the local zone; empty without a date.
    std::string dateStringWithFormat(std::string_view pattern);
    std::string matchDateTime() { return dateStringWithFormat("yyyy-MM-dd HH:mm:ssSS Z"); }
    std::string matchDate() { return dateStringWithFormat("yyyy-MM-dd"); }
    std::string matchTime() { return dateStringWithFormat("HH:mm Z"); }
    std::string homeTeam() { return teamA(); }
    std::string awayTeam() { return teamB(); }

private:
    void updateGlobalVariablesWithProcessedEvents(const ZBEvents& events);

    ZBNodeRef rawData_;
    std::optional<ZBEvents> events_;
    std::optional<ZBNodeList> teams_;
    std::optional<ZBNodeList> players_;
    double startTimestamp_ = 0;
};
