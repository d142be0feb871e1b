#include "importers/sportsdata/nba_xml_feed.h"

#include "core/cocoa_support.h"
#include "core/main_thread.h"
#include "core/url_request_forms.h"
#include "importers/sportsdata/nba_xml_settings.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/net/udp.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>

using platform::xml::Attribute;
using platform::xml::EventParser;

namespace {

constexpr double kNBAGameListTimeout = 10.0;

std::string nbaAttributeText(const std::vector<Attribute>& attributes, std::string_view name)
{
    return sportVUAttribute(attributes, name).value_or("");
}

KQError nbaParseError(const std::string& message)
{
    return KQMakeError(0, message.empty() ? "The XML could not be read." : message);
}

// Runs the parse with the delegate at the root; false with the parser's error.
bool nbaParseWith(std::string data, std::shared_ptr<KQNestedXMLParserDelegate> root, KQError& error)
{
    const auto xml = KQNestedXMLParser::readerOf(std::move(data));
    const auto parser = KQNestedXMLParser::make(xml.get(), std::move(root));
    if (parser->parse())
        return true;
    error = nbaParseError(parser->parserError());
    return false;
}

// The leading decimal number of the text (blanks before it allowed), or none.
std::optional<double> nbaLeadingNumber(std::string_view text)
{
    text.remove_prefix(std::min(text.find_first_not_of(" \t\r\n"), text.size()));
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    return failure == std::errc() ? std::optional(value) : std::nullopt;
}

// The root of a game list reply: a new game at each "Msg_game_info", anywhere.
class nbaGameList : public KQNestedXMLParserDelegate {
public:
    std::vector<std::shared_ptr<KQNBAXMLGameInfo>> games;

    std::shared_ptr<KQNestedXMLParserDelegate> subdelegateForElementName(KQNestedXMLParser&,
                                                                         std::string_view name) override
    {
        return name == "Msg_game_info" ? games.emplace_back(std::make_shared<KQNBAXMLGameInfo>()) : nullptr;
    }
};

}  // namespace

std::optional<KQNBAXMLStartTime> KQNBAXMLParseStartTime(const std::string& date, const std::string& time)
{
    unsigned month = 0, day = 0, hour = 0, minute = 0;
    int year = 0, used = 0;
    char meridiem[3] = {};
    const std::string joined = date + " " + time;
    if (std::sscanf(joined.c_str(), "%2u/%2u/%4d %2u:%2u %2[AaPpMm]%n", &month, &day, &year, &hour, &minute, meridiem,
                    &used) != 6 ||
        static_cast<std::size_t>(used) != joined.size())
        return std::nullopt;
    const std::string half{static_cast<char>(std::toupper(meridiem[0])), static_cast<char>(std::toupper(meridiem[1]))};
    const std::chrono::year_month_day calendar{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
    if (!calendar.ok() || hour < 1 || hour > 12 || minute > 59 || (half != "AM" && half != "PM"))
        return std::nullopt;
    return KQNBAXMLStartTime{year, month, day, hour % 12 + (half == "PM" ? 12 : 0), minute};
}

std::shared_ptr<KQNBAXMLGameInfo> KQNBAXMLGameInfo::initWithGameInfoFileData(std::string data, KQError& error)
{
    auto info = std::make_shared<KQNBAXMLGameInfo>();
    return nbaParseWith(std::move(data), info, error) ? info : nullptr;
}

void KQNBAXMLGameInfo::didStartElement(EventParser&, std::string_view name, std::string_view, std::string_view,
                                       const std::vector<Attribute>& attributes)
{
    if (name == "Game_info") {
        gameId = nbaAttributeText(attributes, "Game_id");
        arena = nbaAttributeText(attributes, "Arena_name");
        location = nbaAttributeText(attributes, "Location");
        startTime = KQNBAXMLParseStartTime(nbaAttributeText(attributes, "Game_date"), nbaAttributeText(attributes, "Game_time"));
    } else if (name == "Home_team" || name == "Visitor_team") {
        auto team = std::make_shared<KQNBAXMLTeam>();
        team->teamId = nbaAttributeText(attributes, "Team_id");
        team->city = nbaAttributeText(attributes, "Team_city");
        team->name = nbaAttributeText(attributes, "Team_name");
        team->abbreviation = nbaAttributeText(attributes, "Team_abr");
        (name == "Home_team" ? homeTeam : visitorTeam) = std::move(team);
    }
}

std::shared_ptr<KQNBAXMLRosterLineup> KQNBAXMLRosterLineup::initWithRosterFileData(std::string data, KQError& error)
{
    auto roster = std::make_shared<KQNBAXMLRosterLineup>();
    return nbaParseWith(std::move(data), roster, error) ? roster : nullptr;
}

std::shared_ptr<KQNBAXMLPlayer> KQNBAXMLRosterLineup::playerForId(const std::string& personId) const
{
    const auto found = playersById_.find(personId);
    return found == playersById_.end() ? nullptr : found->second;
}

void KQNBAXMLRosterLineup::didStartElement(EventParser&, std::string_view name, std::string_view, std::string_view,
                                           const std::vector<Attribute>& attributes)
{
    if (name != "Msg_person_info")
        return;
    auto player = std::make_shared<KQNBAXMLPlayer>();
    player->personId = nbaAttributeText(attributes, "Person_id");
    player->firstName = nbaAttributeText(attributes, "First_name");
    player->lastName = nbaAttributeText(attributes, "Last_name");
    player->teamId = nbaAttributeText(attributes, "Team_id");
    if (!player->personId.empty())
        playersById_[player->personId] = std::move(player);
}

std::optional<std::string> KQNBAXMLPlay::attribute(const std::string& name) const
{
    const auto found = attributes.find(name);
    return found == attributes.end() ? std::nullopt : std::optional(found->second);
}

bool KQNBAXMLPlayByPlay::parsePlayByPlayFileData(std::string data, KQError& error)
{
    const bool parsed = nbaParseWith(std::move(data), std::shared_ptr<KQNestedXMLParserDelegate>(std::shared_ptr<void>(), this), error);
    std::stable_sort(plays_.begin(), plays_.end(), [](const auto& a, const auto& b) { return a->timeCompare(*b) < 0; });
    return parsed;
}

void KQNBAXMLPlayByPlay::didStartElement(EventParser&, std::string_view name, std::string_view, std::string_view,
                                         const std::vector<Attribute>& attributes)
{
    if (name != "Event_pbp")
        return;
    const auto wallClock = nbaLeadingNumber(nbaAttributeText(attributes, "Wall_clock_as_int"));
    if (!wallClock) {
        std::fputs("WARNING: Failed to parse Event_pbp tag of NBA XML file\n", stderr);
        return;
    }
    auto play = std::make_shared<KQNBAXMLPlay>();
    play->time = *wallClock / 10.0;
    for (const Attribute& attribute : attributes)
        if (!attribute.name.empty() && !attribute.value.empty())
            play->attributes[attribute.name] = attribute.value;
    plays_.push_back(std::move(play));
}

std::shared_ptr<KQNBAXMLGameListFetcher> KQNBAXMLGameListFetcher::initWithDay(unsigned day, unsigned month,
                                                                             unsigned year,
                                                                             KQNBAXMLGameListFetcherDelegate* delegate)
{
    if (!core::isMainThread()) {
        core::cocoa::assertionFailed("[NSThread isMainThread]");
        return nullptr;
    }
    auto fetcher = std::shared_ptr<KQNBAXMLGameListFetcher>(new KQNBAXMLGameListFetcher(delegate));
    fetcher->fetch(day, month, year);
    return fetcher;
}

void KQNBAXMLGameListFetcher::cancel()
{
    cancelled_ = true;
    delegate_ = nullptr;
}

std::optional<platform::URLRequest> KQNBAXMLGameListFetcher::requestForDay(const std::string& baseURL, unsigned day,
                                                                          unsigned month, unsigned year)
{
    const auto url = platform::appendingPathSegment(baseURL, "schedule_for_day.php");
    if (!url)
        return std::nullopt;
    platform::URLRequest request;
    request.url = *url;
    request.cachePolicy = platform::URLCachePolicy::reloadIgnoringLocalCacheData;
    request.timeoutInterval = kNBAGameListTimeout;
    kq_setHTTPPostParameters(request, {{"day", std::to_string(day)},
                                       {"month", std::to_string(month)},
                                       {"year", std::to_string(year)}});
    return request;
}

std::optional<std::vector<std::shared_ptr<KQNBAXMLGameInfo>>> KQNBAXMLGameListFetcher::parseGames(std::string reply,
                                                                                                 KQError& error)
{
    auto list = std::make_shared<nbaGameList>();
    if (!nbaParseWith(std::move(reply), list, error)) {
        error = KQMakeError(0, "Malformed reply from xml server.");
        return std::nullopt;
    }
    return std::move(list->games);
}

void KQNBAXMLGameListFetcher::fetch(unsigned day, unsigned month, unsigned year)
{
    platform::net::runOnWorker([self = shared_from_this(), day, month, year] {
        const auto request = requestForDay(KQNBAXMLSettings::settings().XMLSourceURL(), day, month, year);
        const platform::URLResult result = request ? platform::sendSynchronousRequest(*request) : platform::URLResult{};
        if (self->cancelled_)
            return;
        std::optional<std::vector<std::shared_ptr<KQNBAXMLGameInfo>>> games;
        KQError error;
        if (result.transportError)
            error = KQURLError(result.transportErrorCode, *result.transportError);
        else if (result.statusCode == 200)
            games = parseGames(result.body, error);
        else
            error = KQMakeError(0, "XML server responded with status code " + std::to_string(result.statusCode));
        dispatch_sync_main([&] {
            if (self->cancelled_ || !self->delegate_)
                return;
            KQNBAXMLGameListFetcherDelegate* delegate = std::exchange(self->delegate_, nullptr);
            delegate->gameListFetcherFetchedGames(*self, std::move(games), error);
        });
    });
}
