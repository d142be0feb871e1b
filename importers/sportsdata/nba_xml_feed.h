// The league XML feed: a day's games (a form POST of "schedule_for_day.php" under the settings'
// base URL) and, per game, the files read into KQNBAXMLGameInfo (id, start, arena, teams),
// KQNBAXMLRosterLineup (players by person id) and KQNBAXMLPlayByPlay (plays of all periods,
// sorted by time). Attribute values stay text as the feed writes them. The game list is fetched
// on a worker and delivered on the main thread unless cancelled first.
#pragma once

#include "importers/sportsdata/nested_xml_parser.h"
#include "importers/sportsdata/sportvu_server.h"

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct KQNBAXMLStartTime {
    int year = 0;
    unsigned month = 0, day = 0, hour = 0, minute = 0;
};

// "MM/dd/yyyy" and "hh:mm a" (12-hour clock, AM or PM), read in the feed's fixed zone; none when
// either does not parse.
std::optional<KQNBAXMLStartTime> KQNBAXMLParseStartTime(const std::string& date, const std::string& time);

class KQNBAXMLTeam {
public:
    std::string teamId, city, name, abbreviation;
};

// One "Msg_game_info" element: its "Game_info", "Home_team" and "Visitor_team".
class KQNBAXMLGameInfo : public KQNestedXMLParserDelegate {
public:
    // A game information file; null with the parser's error when it does not parse.
    static std::shared_ptr<KQNBAXMLGameInfo> initWithGameInfoFileData(std::string data, KQError& error);

    std::string gameId, arena, location;
    std::optional<KQNBAXMLStartTime> startTime;
    std::shared_ptr<KQNBAXMLTeam> homeTeam, visitorTeam;

    void didStartElement(platform::xml::EventParser&, std::string_view name, std::string_view, std::string_view,
                         const std::vector<platform::xml::Attribute>& attributes) override;
};

class KQNBAXMLPlayer {
public:
    std::string personId, firstName, lastName, teamId;
};

class KQNBAXMLRosterLineup : public KQNestedXMLParserDelegate {
public:
    // Null with the parser's error when the file does not parse.
    static std::shared_ptr<KQNBAXMLRosterLineup> initWithRosterFileData(std::string data, KQError& error);
    std::shared_ptr<KQNBAXMLPlayer> playerForId(const std::string& personId) const;

    void didStartElement(platform::xml::EventParser&, std::string_view name, std::string_view, std::string_view,
                         const std::vector<platform::xml::Attribute>& attributes) override;

private:
    std::map<std::string, std::shared_ptr<KQNBAXMLPlayer>> playersById_;
};

class KQNBAXMLPlay {
public:
    double time = 0;   // seconds of the feed's wall clock
    std::map<std::string, std::string> attributes;

    std::optional<std::string> attribute(const std::string& name) const;
    int timeCompare(const KQNBAXMLPlay& other) const { return time < other.time ? -1 : time > other.time ? 1 : 0; }
};

class KQNBAXMLPlayByPlay : public KQNestedXMLParserDelegate {
public:
    // Adds the file's plays; the plays so far are sorted whether or not it parsed.
    bool parsePlayByPlayFileData(std::string data, KQError& error);
    const std::vector<std::shared_ptr<KQNBAXMLPlay>>& plays() const { return plays_; }

    void didStartElement(platform::xml::EventParser&, std::string_view name, std::string_view, std::string_view,
                         const std::vector<platform::xml::Attribute>& attributes) override;

private:
    std::vector<std::shared_ptr<KQNBAXMLPlay>> plays_;
};

class KQNBAXMLGameListFetcher;

class KQNBAXMLGameListFetcherDelegate {
public:
    virtual ~KQNBAXMLGameListFetcherDelegate() = default;
    virtual void gameListFetcherFetchedGames(KQNBAXMLGameListFetcher&,
                                             std::optional<std::vector<std::shared_ptr<KQNBAXMLGameInfo>>> games,
                                             KQError error) = 0;
};

class KQNBAXMLGameListFetcher : public std::enable_shared_from_this<KQNBAXMLGameListFetcher> {
public:
    // Main thread only: starts the request for the day at once; the delegate hears its end once,
    // on the main thread, unless cancelled. Elsewhere reported ("[NSThread isMainThread]"), null.
    static std::shared_ptr<KQNBAXMLGameListFetcher> initWithDay(unsigned day, unsigned month, unsigned year,
                                                               KQNBAXMLGameListFetcherDelegate* delegate);
    // Main thread only: nothing is delivered afterwards.
    void cancel();

    // The request of the day's list under the base URL.
    static std::optional<platform::URLRequest> requestForDay(const std::string& baseURL, unsigned day, unsigned month,
                                                             unsigned year);
    // The games of a reply (none with "Malformed reply from xml server." when it does not parse).
    static std::optional<std::vector<std::shared_ptr<KQNBAXMLGameInfo>>> parseGames(std::string reply, KQError& error);

private:
    explicit KQNBAXMLGameListFetcher(KQNBAXMLGameListFetcherDelegate* delegate) : delegate_(delegate) {}
    void fetch(unsigned day, unsigned month, unsigned year);

    KQNBAXMLGameListFetcherDelegate* delegate_;
    std::atomic<bool> cancelled_{false};
};
