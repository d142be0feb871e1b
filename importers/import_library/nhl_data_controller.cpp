// The league's game event files: timestamps, line changes and power plays.
#include "importers/import_library/nhl_data_controller.h"

#include "platform/cf/date.h"
#include "platform/cf/developer_log.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kComposedDateFormat = "yyyyMMdd HH:mm:ss.SSS";
// A line change names the team's players on the ice, goaltender included.
constexpr std::size_t kFewestPlayersOn = 4;
constexpr std::size_t kMostPlayersOn = 6;

void setPlayers(std::vector<std::pair<std::string, std::vector<std::string>>>& playersOn, const std::string& team,
                std::vector<std::string> players)
{
    for (auto& [id, list] : playersOn) {
        if (id == team) {
            list = std::move(players);
            return;
        }
    }
    playersOn.emplace_back(team, std::move(players));
}

// The milliseconds of "HH:mm:ss.SSS" past its minute, for seconds 00 to 59; none for another form.
std::optional<double> secondsAndMillisecondsOfClock(std::string_view clock)
{
    const auto digit = [&](std::size_t at) { return clock[at] >= '0' && clock[at] <= '9' ? clock[at] - '0' : -1; };
    if (clock.size() != 12 || clock[2] != ':' || clock[5] != ':' || clock[8] != '.')
        return std::nullopt;
    for (const std::size_t at : {0, 1, 3, 4, 6, 7, 9, 10, 11}) {
        if (digit(at) < 0)
            return std::nullopt;
    }
    const int seconds = digit(6) * 10 + digit(7);
    if (seconds > 59)
        return std::nullopt;
    return seconds * 1000.0 + digit(9) * 100 + digit(10) * 10 + digit(11);
}

}  // namespace

const std::vector<std::string>& ZBNHLDataController::teamEventsIDs()
{
    static const std::vector<std::string> ids = {"GOAL", "ONGOAL", "MISSED", "BLOCKED", "GIVEAWAY",
                                                 "TAKEAWAY", "PENL", "HIT", "FAC"};
    return ids;
}

const std::map<std::string, std::string>& ZBNHLDataController::goalZoneNamesForGoalZone()
{
    static const std::map<std::string, std::string> names = {{"1", "Upper Left"}, {"2", "Upper Middle"},
                                                             {"3", "Upper Right"}, {"4", "Lower Left"},
                                                             {"5", "Lower Middle"}, {"6", "Lower Right"}};
    return names;
}

ZBNodeRef ZBNHLDataController::matchData() const
{
    return rawData() ? rawData()->nodeForKeyPath("Msg.Game") : nullptr;
}

std::string ZBNHLDataController::matchID()
{
    ZBNodeRef match = matchData();
    return match ? match->stringForKeyPath("ID") : std::string();
}

ZBNodeRef ZBNHLDataController::homeTeamData()
{
    return teamWhere([](const ZBNode& team) { return team.stringForKeyPath("HomeAway") == "H"; });
}

ZBNodeRef ZBNHLDataController::awayTeamData()
{
    return teamWhere([](const ZBNode& team) { return team.stringForKeyPath("HomeAway") == "A"; });
}

std::string ZBNHLDataController::teamA()
{
    ZBNodeRef team = homeTeamData();
    return team ? team->stringForKeyPath("Name") : std::string();
}

std::string ZBNHLDataController::teamB()
{
    ZBNodeRef team = awayTeamData();
    return team ? team->stringForKeyPath("Name") : std::string();
}

std::string ZBNHLDataController::localTimeZone() const
{
    if (!zoneName_)
        zoneName_ = rawData() ? CFTimeZoneNameWithAbbreviation(rawData()->stringForKeyPath("Msg.LocalTimeZone")) : std::string();
    return *zoneName_;
}

std::optional<double> ZBNHLDataController::date()
{
    std::optional<ZBEvent> start = eventWhere([this](const ZBEvent& event) { return isStartFirstPeriodEvent(event); });
    if (!start)
        return std::nullopt;
    return start->timestamp;
}

ZBNodeList ZBNHLDataController::playersFromRawData() const
{
    ZBNodeList players;
    for (const ZBNodeRef& team : teamsFromRawData()) {
        for (const ZBNodeRef& player : team->nodesForKeyPath("Players.Player"))
            players.push_back(player);
    }
    return players;
}

std::string ZBNHLDataController::playerNameWithPlayerID(const std::string& playerID)
{
    if (!playerNames_) {
        playerNames_.emplace();
        for (const ZBNodeRef& player : players()) {
            playerNames_->emplace(player->stringForKeyPath("ID"), player->stringForKeyPath("LName") + ", "
                                                                      + player->stringForKeyPath("FName") + " ("
                                                                      + player->stringForKeyPath("Jersey") + ")");
        }
    }
    const auto found = playerNames_->find(playerID);
    return found == playerNames_->end() ? ",  ()" : found->second;
}

ZBEvents ZBNHLDataController::eventsWithIDs(const std::vector<std::string>& ids)
{
    return eventsWhere([&](const ZBEvent& event) {
        return std::find(ids.begin(), ids.end(), event.value("ID")) != ids.end();
    });
}

bool ZBNHLDataController::timestampedEventWithEvent(ZBEvent& event) const
{
    const std::string_view date = event.text("LocalDate").value_or(std::string_view());
    const std::string_view clock = event.text("LocalTime").value_or(std::string_view());
    // Events of one minute differ only in their seconds: the minute's start is read once, and the
    // seconds are added to it (zone offsets change on whole minutes). The date in milliseconds since
    // 1970 goes to seconds since 2001 and back, as a date read whole does.
    const bool dated = date.size() == 8 && std::all_of(date.begin(), date.end(), [](char c) { return c >= '0' && c <= '9'; });
    const std::optional<double> seconds = dated ? secondsAndMillisecondsOfClock(clock) : std::nullopt;
    CFAbsoluteTime time = 0;
    if (seconds && minuteStart_ && minuteDate_ == date && minuteClock_ == clock.substr(0, 6)) {
        time = (*minuteStart_ + *seconds) / 1000.0 - kCFAbsoluteTimeIntervalSince1970;
    } else {
        if (!CFDateParseInTimeZone(std::string(date) + " " + std::string(clock), kComposedDateFormat, localTimeZone(), &time))
            return false;
        minuteStart_.reset();
        if (seconds) {
            minuteStart_ = std::round((time + kCFAbsoluteTimeIntervalSince1970) * 1000.0) - *seconds;
            minuteDate_.assign(date);
            minuteClock_.assign(clock.substr(0, 6));
        }
    }
    event.timestamp = timestampWithDate(time + kCFAbsoluteTimeIntervalSince1970);
    event.hasTimestamp = true;
    return true;
}

ZBEvents ZBNHLDataController::preprocessEvents(ZBEvents events)
{
    std::erase_if(events, [&](ZBEvent& event) {
        if (timestampedEventWithEvent(event))
            return false;
        platform::developerLog(platform::LogLevel::Warning, "import_library", "Event without a readable time: %s",
                               event.value("Number").c_str());
        return true;
    });
    std::stable_sort(events.begin(), events.end(), [](const ZBEvent& a, const ZBEvent& b) { return a.timestamp < b.timestamp; });
    previousEventTimestamp_ = 0;
    PlayersOn playersOn;
    std::shared_ptr<const PlayersOn> shared = std::make_shared<const PlayersOn>();
    std::shared_ptr<const ZBAdvantage> advantage;
    ZBEvent::StrengthList strength;
    std::erase_if(events, [&](ZBEvent& event) {
        if (isSubstitutionEvent(event)) {
            const std::optional<ZBValue> listed = event.node->valueForKeyPath("SUB.Player");
            if (!listed || listed->kind() != ZBValue::Kind::list || listed->nodeCount() < kFewestPlayersOn ||
                listed->nodeCount() > kMostPlayersOn)
                return true;
            std::vector<std::string> ids;
            for (const ZBNodeRef& player : listed->nodes())
                ids.push_back(player->stringForKeyPath("ID"));
            setPlayers(playersOn, event.value("SUB.TeamID"), std::move(ids));
            shared = std::make_shared<const PlayersOn>(playersOn);
            if (playersOn.size() >= 2) {
                const auto& [firstTeam, firstPlayers] = playersOn[0];
                const auto& [secondTeam, secondPlayers] = playersOn[1];
                const long first = static_cast<long>(firstPlayers.size());
                const long second = static_cast<long>(secondPlayers.size());
                if (first && second) {
                    if (first == second) {
                        advantage.reset();
                    } else {
                        strength = {{firstTeam, first}, {secondTeam, second}};
                        advantage = std::make_shared<const ZBAdvantage>(ZBAdvantage{
                            strength, first > second ? firstTeam : secondTeam, first > second ? secondTeam : firstTeam});
                    }
                }
            }
        }
        event.playersOnList = shared;
        event.advantage = advantage;
        return false;
    });
    // Events of one number (or of none) all take the players on of the last of them, and the
    // advantage of the last of them that had one.
    std::vector<std::pair<std::string_view, std::size_t>> numbers;
    numbers.reserve(events.size());
    for (std::size_t i = 0; i < events.size(); ++i)
        numbers.emplace_back(events[i].text("Number").value_or(std::string_view()), i);
    std::sort(numbers.begin(), numbers.end());
    for (std::size_t run = 0; run < numbers.size();) {
        std::size_t end = run + 1;
        while (end < numbers.size() && numbers[end].first == numbers[run].first)
            ++end;
        if (end - run > 1) {
            const std::shared_ptr<const PlayersOn> lastPlayers = events[numbers[end - 1].second].playersOnList;
            std::shared_ptr<const ZBAdvantage> lastAdvantage;
            for (std::size_t i = run; i < end; ++i)
                if (events[numbers[i].second].advantage)
                    lastAdvantage = events[numbers[i].second].advantage;
            for (std::size_t i = run; i < end; ++i) {
                events[numbers[i].second].playersOnList = lastPlayers;
                events[numbers[i].second].advantage = lastAdvantage;
            }
        }
        run = end;
    }
    return events;
}

ZBEvent ZBNHLDataController::processedEvent(ZBEvent event)
{
    if (event.timestamp < previousEventTimestamp_)
        platform::developerLog(platform::LogLevel::Note, "import_library", "Out of chronology event: %s; previous timestamp: %f",
                               event.value("Number").c_str(), previousEventTimestamp_);
    previousEventTimestamp_ = event.timestamp;
    return event;
}
