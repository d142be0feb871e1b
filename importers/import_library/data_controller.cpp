// The sports data controller's lists, queries and times.
#include "importers/import_library/data_controller.h"

#include "platform/cf/date.h"

const ZBEvent::PlayersOnList& ZBEvent::playersOn() const
{
    static const PlayersOnList none;
    return playersOnList ? *playersOnList : none;
}

std::optional<std::string_view> ZBEvent::advatageTeamID() const
{
    return advantage ? std::optional<std::string_view>(advantage->advantaged) : std::nullopt;
}

std::optional<std::string_view> ZBEvent::disadvatageTeamID() const
{
    return advantage ? std::optional<std::string_view>(advantage->disadvantaged) : std::nullopt;
}

const ZBEvent::StrengthList& ZBEvent::strength() const
{
    static const StrengthList none;
    return advantage ? advantage->strength : none;
}

const std::vector<std::string>* ZBEvent::playersOnForTeam(const std::string& teamID) const
{
    for (const auto& [team, players] : playersOn()) {
        if (team == teamID)
            return &players;
    }
    return nullptr;
}

std::optional<ZBValue> ZBLarkfieldDataController::rawDataValueWithKeyPath(std::string_view keyPath) const
{
    return rawData_ ? rawData_->valueForKeyPath(keyPath) : std::nullopt;
}

ZBNodeList ZBLarkfieldDataController::eventsFromRawData() const
{
    return rawData_ ? rawData_->nodesForKeyPath(eventsKeyPath()) : ZBNodeList{};
}

ZBNodeList ZBLarkfieldDataController::teamsFromRawData() const
{
    return rawData_ ? rawData_->nodesForKeyPath(teamsKeyPath()) : ZBNodeList{};
}

ZBNodeList ZBLarkfieldDataController::playersFromRawData() const
{
    return rawData_ ? rawData_->nodesForKeyPath(playersKeyPath()) : ZBNodeList{};
}

const ZBEvents& ZBLarkfieldDataController::events()
{
    if (!events_) {
        ZBEvents raw;
        {
            ZBNodeList nodes = eventsFromRawData();
            raw.reserve(nodes.size());
            for (ZBNodeRef& node : nodes) {
                ZBEvent event;
                event.node = std::move(node);
                raw.push_back(std::move(event));
            }
        }
        events_ = preprocessEvents(std::move(raw));
        for (ZBEvent& event : *events_)
            event = processedEvent(std::move(event));
        updateGlobalVariablesWithProcessedEvents(*events_);
    }
    return *events_;
}

const ZBNodeList& ZBLarkfieldDataController::teams()
{
    if (!teams_)
        teams_ = teamsFromRawData();
    return *teams_;
}

const ZBNodeList& ZBLarkfieldDataController::players()
{
    if (!players_) {
        const ZBNodeList raw = playersFromRawData();
        preprocessPlayers(raw);
        ZBNodeList processed;
        for (const ZBNodeRef& player : raw)
            processed.push_back(processedPlayer(player));
        players_ = std::move(processed);
    }
    return *players_;
}

void ZBLarkfieldDataController::updateGlobalVariablesWithProcessedEvents(const ZBEvents& events)
{
    for (const ZBEvent& event : events) {
        if (isStartFirstPeriodEvent(event)) {
            startTimestamp_ = event.timestamp;
            return;
        }
    }
}

ZBEvents ZBLarkfieldDataController::eventsWhere(const ZBEventPredicate& predicate)
{
    ZBEvents matching;
    for (const ZBEvent& event : events()) {
        if (predicate(event))
            matching.push_back(event);
    }
    return matching;
}

std::optional<ZBEvent> ZBLarkfieldDataController::eventWhere(const ZBEventPredicate& predicate)
{
    for (const ZBEvent& event : events()) {
        if (predicate(event))
            return event;
    }
    return std::nullopt;
}

ZBNodeRef ZBLarkfieldDataController::firstOccurenceInArray(const ZBNodeList& nodes, const ZBNodePredicate& predicate)
{
    for (const ZBNodeRef& node : nodes) {
        if (node && predicate(*node))
            return node;
    }
    return nullptr;
}

ZBNodeRef ZBLarkfieldDataController::teamWhere(const ZBNodePredicate& predicate)
{
    return firstOccurenceInArray(teams(), predicate);
}

ZBEvents ZBLarkfieldDataController::startPeriodEvents()
{
    return eventsWhere([this](const ZBEvent& event) { return isStartPeriodEvent(event); });
}

ZBEvents ZBLarkfieldDataController::endPeriodEvents()
{
    return eventsWhere([this](const ZBEvent& event) { return isEndPeriodEvent(event); });
}

ZBEvents ZBLarkfieldDataController::substitutions()
{
    return eventsWhere([this](const ZBEvent& event) { return isSubstitutionEvent(event); });
}

ZBEvents ZBLarkfieldDataController::eventsWhenTeamIsInAdvatage(const std::string& teamID)
{
    return eventsWhere([&](const ZBEvent& event) { return event.advatageTeamID() == teamID; });
}

ZBEvents ZBLarkfieldDataController::eventsWhenTeamIsInDisadvatage(const std::string& teamID)
{
    return eventsWhere([&](const ZBEvent& event) { return event.disadvatageTeamID() == teamID; });
}

std::string ZBLarkfieldDataController::dateStringWithFormat(std::string_view pattern)
{
    const std::optional<double> when = date();
    if (!when)
        return {};
    return CFDateFormatInTimeZone(*when / 1000.0 - kCFAbsoluteTimeIntervalSince1970, pattern, localTimeZone());
}
