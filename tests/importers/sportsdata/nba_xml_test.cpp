// The league XML feed's settings, files and game list, and the import of one game against a
// loopback server: player rows, labels, possession rows, offsets, missing periods and cancels.
#include "importers/sportsdata/nba_xml_import_window.h"
#include "importers/sportsdata/nba_xml_importer.h"

#include "../import_timelines_fixture.h"
#include "core/files/dictionary_files.h"
#include "support/environment.h"
#include "support/loopback_http_server.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using testsupport::ScriptedReply;

KQNBAXMLSettings nbaSettingsFrom(const std::string& entries)
{
    const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/nba_settings.plist";
    std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>" << entries
                        << "</dict></plist>";
    auto dictionary = FILE__DICTIONARY__read_path(path);
    std::filesystem::remove(path);
    return KQNBAXMLSettings(std::move(dictionary));
}

const char* const kNBATypes = R"(<key>msgTypesByNumber</key><dict>
  <key>1</key><dict><key>name</key><string>Shot</string>
    <key>actionsByNumber</key><dict><key>1</key><string>Jump shot</string></dict></dict>
  <key>5</key><dict><key>name</key><string>Turnover</string><key>offensiveTeamLosesPossession</key><true/></dict>
  <key>12</key><dict><key>name</key><string>Start</string></dict></dict>)";

const char* const kNBARanges = R"(<key>shotDistanceRangeLabels</key><dict>
  <key>10</key><string>Short</string><key>20</key><string>Mid</string><key>&lt;3pt&gt;</key><string>Three</string></dict>)";

TEST(NBAXMLSettings, ValuesTypesAndFallbacks)
{
    const KQNBAXMLSettings empty{CFRef<CFDictionaryRef>()};
    EXPECT_EQ(empty.XMLSourceURL(), kNBAXMLDefaultSourceURL);
    EXPECT_EQ(empty.rowNameFormat(), "${last_name}, ${first_initial}.");
    EXPECT_EQ(empty.instanceLeadTime(), 3.0);
    EXPECT_EQ(empty.instanceLagTime(), 4.0);
    EXPECT_FALSE(empty.colorForTeamAbbreviation("LAL"));
    EXPECT_EQ(empty.shotRangeLabelForShotCoord(0, 20), "20.0");

    const auto settings = nbaSettingsFrom(std::string(kNBATypes) + kNBARanges + R"(
      <key>leadTime</key><string>2.5</string><key>lagTime</key><date>2014-03-15T00:00:00Z</date>
      <key>XMLSourceURL</key><string>ftp://example.org/feed</string>
      <key>colorsByTeam</key><dict><key>LAL</key><string>#ff8000</string><key>BOS</key><string>#12345</string></dict>
      <key>groupNamesByAttributeNames</key><dict><key>Game_id</key><string>&lt;ignore&gt;</string>
        <key>Period</key><string></string><key>Person_id</key><string>Player</string></dict>)");
    EXPECT_EQ(settings.instanceLeadTime(), 2.5);
    EXPECT_EQ(settings.instanceLagTime(), 4.0);
    EXPECT_EQ(settings.XMLSourceURL(), kNBAXMLDefaultSourceURL);   // only http(s) bases
    EXPECT_EQ(settings.colorForTeamAbbreviation("LAL")->red, 65535);
    EXPECT_EQ(settings.colorForTeamAbbreviation("LAL")->green, 0x8080);
    EXPECT_FALSE(settings.colorForTeamAbbreviation("BOS"));
    EXPECT_EQ(settings.labelGroupForAttribute("Game_id"), std::nullopt);
    EXPECT_EQ(settings.labelGroupForAttribute("Period"), "Period");
    EXPECT_EQ(settings.labelGroupForAttribute("Person_id"), "Player");
    EXPECT_EQ(settings.labelGroupForAttribute("Other"), "Other");
    EXPECT_EQ(nbaSettingsFrom("<key>XMLSourceURL</key><string>https://feed.example/x</string>").XMLSourceURL(),
              "https://feed.example/x/");
}

TEST(NBAXMLSettings, TypeNamesPossessionAndShotLabels)
{
    const auto settings = nbaSettingsFrom(std::string(kNBATypes) + kNBARanges);
    struct NameCase {
        int type, action;
        const char* event;
        const char* actionName;
    } const names[] = {{1, 1, "Shot", "Jump shot"}, {1, 7, "Shot", "7"}, {5, 2, "Turnover", "2"}, {9, 2, "9", "2"}};
    for (const NameCase& c : names) {
        std::string event, action;
        settings.translateTypeNumber(c.type, c.action, &event, &action);
        EXPECT_EQ(event, c.event) << c.type;
        EXPECT_EQ(action, c.actionName) << c.type;
    }
    EXPECT_TRUE(settings.doesOffensiveTeamChangeOnPlayOfType(5));
    EXPECT_FALSE(settings.doesOffensiveTeamChangeOnPlayOfType(1));

    struct ShotCase {
        float x, y;
        const char* label;
    } const shots[] = {{0, 9.9f, "Short"}, {0, 10, "Mid"}, {0, 20, "20.0"}, {22.5f, 0, "Three"},
                       {0, 23.8f, "Three"}, {22, 5, "22.6"}, {-22.5f, 0, "Three"}};
    for (const ShotCase& c : shots)
        EXPECT_EQ(settings.shotRangeLabelForShotCoord(c.x, c.y), c.label) << c.x << "," << c.y;
    EXPECT_EQ(nbaSettingsFrom("<key>shotDistanceRangeLabels</key><string>x</string>").shotRangeLabelForDistance(1),
              std::nullopt);
    EXPECT_EQ(nbaSettingsFrom("<key>shotDistanceRangeLabels</key><dict><key>-4</key><string>No</string>"
                           "<key>5</key><string>Near</string></dict>")
                  .shotRangeLabelForDistance(1),
              "Near");
}

const char* const kNBAGameInfo = R"(<Msg_game_info>
  <Game_info Game_id="0021300900" Arena_name="Forum" Location="Los Angeles" Game_date="03/15/2014" Game_time="07:30 PM"/>
  <Home_team Team_id="1" Team_city="Los Angeles" Team_name="Lakers" Team_abr="LAL"/>
  <Visitor_team Team_id="2" Team_city="Boston" Team_name="Celtics" Team_abr="BOS"/>
</Msg_game_info>)";

const char* const kNBARoster = R"(<roster>
  <Msg_person_info Person_id="10" First_name=" john " Last_name="Smith" Team_id="1"/>
  <Msg_person_info Person_id="20" First_name="Ann" Last_name="Lee" Team_id="2"/>
  <Msg_person_info Person_id="20" First_name="Anna" Last_name="Lee" Team_id="2"/>
  <Msg_person_info First_name="No" Last_name="Id" Team_id="2"/>
</roster>)";

const char* const kNBAPeriod1 = R"(<pbp>
  <Event_pbp Wall_clock_as_int="120000" Msg_type="12" Action_type="0"/>
  <Event_pbp Wall_clock_as_int="120100" Msg_type="1" Action_type="1" Person_id="10" Offensive_Team_id="1"
             LocationX="150" LocationY="200" Description="Smith jump shot"/>
  <Event_pbp Wall_clock_as_int="abc" Msg_type="1" Person_id="10"/>
  <Event_pbp Wall_clock_as_int=" 120150" Msg_type="5" Person_id="10" Offensive_Team_id="1" Description=""/>
</pbp>)";

const char* const kNBAPeriod2 = R"(<pbp>
  <Event_pbp Wall_clock_as_int="120310" Msg_type="3" Action_type="12" Person_id="20" Offensive_Team_id="2"/>
  <Event_pbp Wall_clock_as_int="120300" Msg_type="3" Action_type="11" Person_id="20" Offensive_Team_id="2"/>
  <Event_pbp Wall_clock_as_int="120400" Msg_type="13"/>
  <Event_pbp Wall_clock_as_int="120450" Msg_type="12"/>
  <Event_pbp Wall_clock_as_int="120500" Msg_type="1" Person_id="99" Offensive_Team_id="2"/>
</pbp>)";

TEST(NBAXMLFiles, GameInfoRosterAndPlaysAreRead)
{
    KQError error;
    const auto info = KQNBAXMLGameInfo::initWithGameInfoFileData(kNBAGameInfo, error);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->gameId, "0021300900");
    EXPECT_EQ(info->arena, "Forum");
    EXPECT_EQ(info->homeTeam->name, "Lakers");
    EXPECT_EQ(info->visitorTeam->abbreviation, "BOS");
    ASSERT_TRUE(info->startTime);
    EXPECT_EQ(std::tuple(info->startTime->year, info->startTime->month, info->startTime->day, info->startTime->hour,
                         info->startTime->minute),
              std::tuple(2014, 3u, 15u, 19u, 30u));
    EXPECT_FALSE(KQNBAXMLParseStartTime("03/15/2014", "13:30 PM"));
    EXPECT_FALSE(KQNBAXMLParseStartTime("02/30/2014", "07:30 PM"));
    EXPECT_EQ(KQNBAXMLParseStartTime("03/15/2014", "12:05 AM")->hour, 0u);
    EXPECT_FALSE(KQNBAXMLGameInfo::initWithGameInfoFileData("<Msg_game_info>", error));
    EXPECT_TRUE(error);

    const auto roster = KQNBAXMLRosterLineup::initWithRosterFileData(kNBARoster, error);
    ASSERT_TRUE(roster);
    EXPECT_EQ(roster->playerForId("20")->firstName, "Anna");
    EXPECT_FALSE(roster->playerForId(""));

    KQNBAXMLPlayByPlay plays;
    ASSERT_TRUE(plays.parsePlayByPlayFileData(kNBAPeriod2, error));
    ASSERT_TRUE(plays.parsePlayByPlayFileData(kNBAPeriod1, error));
    std::vector<double> times;
    for (const auto& play : plays.plays())
        times.push_back(play->time);
    EXPECT_EQ(times, (std::vector<double>{12000, 12010, 12015, 12030, 12031, 12040, 12045, 12050}));
    EXPECT_EQ(plays.plays()[1]->attribute("Description"), "Smith jump shot");
    EXPECT_FALSE(plays.plays()[2]->attribute("Description"));   // empty values are dropped
    EXPECT_FALSE(plays.parsePlayByPlayFileData("<pbp><Event_pbp Wall_clock_as_int=\"1\"></pbp>", error));
    EXPECT_EQ(plays.plays().front()->time, 0.1);   // plays before the fault are kept, sorted
}

class NBAGameListRecorder : public KQNBAXMLGameListFetcherDelegate {
public:
    void gameListFetcherFetchedGames(KQNBAXMLGameListFetcher&,
                                     std::optional<std::vector<std::shared_ptr<KQNBAXMLGameInfo>>> list,
                                     KQError failure) override
    {
        ++calls;
        games = std::move(list);
        error = failure;
    }
    int calls = 0;
    std::optional<std::vector<std::shared_ptr<KQNBAXMLGameInfo>>> games;
    KQError error;
};

std::string nbaErrorText(const KQError& error)
{
    const auto text = CFRef<CFStringRef>::adopt(error ? CFErrorCopyDescription(error.get()) : nullptr);
    return CFStringToUTF8(text.get());
}

TEST(NBAXMLGameList, RequestsTheDayAndReadsTheReply)
{
    const auto request = KQNBAXMLGameListFetcher::requestForDay("http://127.0.0.1:1/xmldata/", 3, 3, 2014);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->url, "http://127.0.0.1:1/xmldata/schedule_for_day.php");
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->body, "day=3&month=3&year=2014");
    EXPECT_EQ(request->timeoutInterval, 10.0);

    struct Case {
        const char* reply;
        std::size_t games;
        bool failed;
    } const cases[] = {{"<games>" "<Msg_game_info><Game_info Game_id=\"A\"/></Msg_game_info>"
                        "<day><Msg_game_info><Game_info Game_id=\"B\"/></Msg_game_info></day></games>", 2, false},
                       {"<games/>", 0, false},
                       {"not xml", 0, true}};
    for (const Case& c : cases) {
        KQError error;
        const auto games = KQNBAXMLGameListFetcher::parseGames(c.reply, error);
        EXPECT_EQ(!games, c.failed) << c.reply;
        EXPECT_EQ(games ? games->size() : 0, c.games) << c.reply;
        if (c.failed)
            EXPECT_EQ(nbaErrorText(error), "Malformed reply from xml server.");
    }
}

// Settings in the "Import plists" folder that point the feed at the loopback server.
class NBAXMLFeedTest : public ImportTimelinesTest {
protected:
    NBAXMLFeedTest()
    {
        path_ = KQNBAXMLSettings::settingsPath();
        std::ofstream(path_) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                             << "<key>XMLSourceURL</key><string>" << server_.rootURL() << "xmldata</string>" << kNBATypes
                             << kNBARanges << "</dict></plist>";
        server_.script("/xmldata/G1_game_info.xml", ScriptedReply::of(200, kNBAGameInfo));
        server_.script("/xmldata/G1_roster_lineup.xml", ScriptedReply::of(200, kNBARoster));
        server_.script("/xmldata/G1_pbp_Q1.xml", ScriptedReply::of(200, kNBAPeriod1));
        server_.script("/xmldata/G1_pbp_Q2.xml", ScriptedReply::of(200, kNBAPeriod2));
    }
    ~NBAXMLFeedTest() override { std::filesystem::remove(path_); }

    testsupport::LoopbackHttpServer server_;
    std::string path_;
};

// Cancels its fetchers as the test ends, however it ends, so that none calls a recorder that is gone.
struct FetchersCancelledAtEnd {
    ~FetchersCancelledAtEnd()
    {
        for (const auto& fetcher : fetchers)
            fetcher->cancel();
    }
    std::shared_ptr<KQNBAXMLGameListFetcher> add(std::shared_ptr<KQNBAXMLGameListFetcher> fetcher)
    {
        return fetchers.emplace_back(std::move(fetcher));
    }
    std::vector<std::shared_ptr<KQNBAXMLGameListFetcher>> fetchers;
};

TEST_F(NBAXMLFeedTest, TheFetcherDeliversOnceUnlessCancelled)
{
    server_.script("/xmldata/schedule_for_day.php",
                   ScriptedReply::of(200, std::string("<day>") + kNBAGameInfo + "</day>"));
    NBAGameListRecorder recorder, failed, cancelled;
    FetchersCancelledAtEnd fetchers;
    fetchers.add(KQNBAXMLGameListFetcher::initWithDay(3, 3, 2014, &recorder));
    ASSERT_TRUE(testsupport::runUntil([&] { return recorder.calls > 0; }));
    ASSERT_TRUE(recorder.games);
    ASSERT_EQ(recorder.games->size(), 1u);
    EXPECT_EQ(recorder.games->front()->visitorTeam->name, "Celtics");
    EXPECT_EQ(server_.requests().back().body, "day=3&month=3&year=2014");

    server_.script("/xmldata/schedule_for_day.php", ScriptedReply::of(500, "down"));
    fetchers.add(KQNBAXMLGameListFetcher::initWithDay(4, 3, 2014, &failed));
    ASSERT_TRUE(testsupport::runUntil([&] { return failed.calls > 0; }));
    EXPECT_FALSE(failed.games);
    EXPECT_EQ(nbaErrorText(failed.error), "XML server responded with status code 500");

    fetchers.add(KQNBAXMLGameListFetcher::initWithDay(5, 3, 2014, &cancelled))->cancel();
    EXPECT_FALSE(testsupport::runUntil([&] { return cancelled.calls > 0; }, 1.0));
}

class NBAImportRecorder : public KQNBAXMLImporterDelegate {
public:
    void importerChangedProgressMessage(KQNBAXMLImporter&, const std::string& message) override
    {
        const std::lock_guard lock(mutex);
        messages.push_back(message);
    }
    void importerChangedPercentDone(KQNBAXMLImporter&, double fraction) override
    {
        const std::lock_guard lock(mutex);
        fractions.push_back(fraction);
    }
    void importerFinished(KQNBAXMLImporter&, bool ok, KQError error) override
    {
        const std::lock_guard lock(mutex);
        success = ok;
        code = error ? CFErrorGetCode(error.get()) : 0;
        text = nbaErrorText(error);
        finished = true;
    }
    bool isFinished()
    {
        const std::lock_guard lock(mutex);
        return finished;
    }
    std::mutex mutex;
    std::vector<std::string> messages;
    std::vector<double> fractions;
    bool finished = false, success = false;
    CFIndex code = 0;
    std::string text;
};

// Times to the millisecond: the timeline keeps what the offsets' arithmetic gives.
std::vector<std::pair<double, double>> nbaTimes(const Time_Line__& timeline, const char* row)
{
    auto found = ImportTimelinesTest::times(timeline, row);
    for (auto& [start, end] : found) {
        start = std::round(start * 1000) / 1000;
        end = std::round(end * 1000) / 1000;
    }
    return found;
}

TEST_F(NBAXMLFeedTest, AGameBecomesPlayerAndPossessionRows)
{
    NBAImportRecorder recorder;
    auto importer = KQNBAXMLImporter::initWithGameId("G1");
    importer->setDelegate(&recorder);
    importer->start();
    ASSERT_TRUE(testsupport::runUntil([&] { return recorder.isFinished(); }));
    ASSERT_TRUE(recorder.success) << recorder.text;
    const std::vector<double> fractions{-1, 0.1, 0.2, 0.3, 0.45, 0.6, 0.9, 1.0};
    ASSERT_EQ(recorder.fractions.size(), fractions.size());
    for (std::size_t i = 0; i < fractions.size(); ++i)
        EXPECT_NEAR(recorder.fractions[i], fractions[i], 1e-9) << i;
    EXPECT_EQ(recorder.messages.back(), "Finishing...");
    EXPECT_EQ(server_.requests().back().target, "/xmldata/G1_pbp_Q3.xml");   // 404 ends the periods

    WindowRef window = importer->timelineWindow();
    ASSERT_TRUE(window);
    Time_Line__& timeline = *timelineOfWindow(window);
    // Offset 3 + 1 - 12000: the first play (the period start, no player) would start at 1 s.
    // Overlapping plays of one player share the overlap (the room-making addition).
    EXPECT_EQ(nbaTimes(timeline, "Smith, J."), (std::vector<std::pair<double, double>>{{11, 17}, {17, 23}}));
    EXPECT_EQ(labels(timeline, "Smith, J."),
              (std::vector<std::string>{"Shot", "Jump shot", "Smith jump shot", "150", "200", "1", "10", "120100",
                                        "Three"}));
    const instance_STRUCT* shot = timeline.Get_instance_struct_Handle(row(timeline, "Smith, J."), 1);
    ASSERT_TRUE(shot && shot->free_text);
    EXPECT_EQ(CFStringToUTF8(shot->free_text.get()), "Smith jump shot");   // the description is the note
    EXPECT_EQ(nbaTimes(timeline, "Lee, A."), (std::vector<std::pair<double, double>>{{31, 35}, {35, 39}}));
    EXPECT_EQ(nbaTimes(timeline, " Los Angeles Lakers Possession"),
              (std::vector<std::pair<double, double>>{{14, 19}, {35, 44}}));
    EXPECT_EQ(nbaTimes(timeline, " Boston Celtics Possession"), (std::vector<std::pair<double, double>>{{19, 35}, {54, 58}}));
    EXPECT_EQ(timeline.Number_Code_Rows(), 4);
}

TEST_F(NBAXMLFeedTest, FailuresAndCancelsEndWithTheirErrors)
{
    struct Case {
        const char* gameId;
        bool cancel;
        CFIndex code;
        const char* text;
    } const cases[] = {{"G1", true, 3072, nullptr},
                       {"G2", false, 0, "Failed to open file G2_game_info.xml"},
                       {"../G1", false, 0, "Failed to open file ../G1_game_info.xml"}};
    for (const Case& c : cases) {
        NBAImportRecorder recorder;
        auto importer = KQNBAXMLImporter::initWithGameId(c.gameId);
        importer->setDelegate(&recorder);
        if (c.cancel)
            importer->cancel();
        importer->start();
        ASSERT_TRUE(testsupport::runUntil([&] { return recorder.isFinished(); })) << c.gameId;
        EXPECT_FALSE(recorder.success) << c.gameId;
        EXPECT_EQ(recorder.code, c.code) << c.gameId;
        if (c.text)
            EXPECT_EQ(recorder.text, c.text) << c.gameId;
        EXPECT_FALSE(Get_Nth_Window_of_Type(1, TIMELINE_WINDOW)) << c.gameId;
    }
    EXPECT_EQ(KQNBAXMLImporter::initWithGameId(""), nullptr);
}

}  // namespace

namespace {

TEST_F(NBAXMLFeedTest, TheWindowListsADaysGamesAndImportsOne)
{
    server_.script("/xmldata/schedule_for_day.php",
                   ScriptedReply::of(200, std::string("<day>") + kNBAGameInfo + "</day>"));
    auto* controller = KQNBAXMLImportWindowController::showImportWindow();
    ASSERT_TRUE(controller->isFetchingGameList());
    ASSERT_TRUE(testsupport::runUntil([&] { return !controller->isFetchingGameList(); }));
    ASSERT_EQ(controller->gamesTableView()->numberOfRows(), 1);
    EXPECT_TRUE(controller->noGamesFoundLabel()->isHidden());
    const std::size_t asked = server_.requests().size();
    controller->setGameDate(controller->gameDate());   // the same day asks nothing
    EXPECT_EQ(server_.requests().size(), asked);

    server_.script("/xmldata/schedule_for_day.php", ScriptedReply::of(404));
    controller->setGameDate(std::chrono::year_month_day{std::chrono::year(2014), std::chrono::March, std::chrono::day(3)});
    ASSERT_TRUE(testsupport::runUntil([&] { return !controller->isFetchingGameList(); }));
    EXPECT_TRUE(controller->hadErrorFetchingGameList());
    EXPECT_EQ(server_.requests().back().body, "day=3&month=3&year=2014");

    server_.script("/xmldata/schedule_for_day.php",
                   ScriptedReply::of(200, std::string("<day>") + kNBAGameInfo + "</day>"));
    controller->setGameDate(std::chrono::year_month_day{std::chrono::year(2014), std::chrono::March, std::chrono::day(4)});
    ASSERT_TRUE(testsupport::runUntil([&] { return !controller->isFetchingGameList(); }));
    EXPECT_FALSE(controller->hadErrorFetchingGameList());
    server_.script("/xmldata/0021300900_game_info.xml", ScriptedReply::of(200, kNBAGameInfo));
    server_.script("/xmldata/0021300900_roster_lineup.xml", ScriptedReply::of(200, kNBARoster));
    server_.script("/xmldata/0021300900_pbp_Q1.xml", ScriptedReply::of(200, kNBAPeriod1));
    controller->gamesTableView()->selectRow(0);
    controller->import();
    EXPECT_TRUE(controller->importIsRunning());
    // Success closes the window, which releases its controller.
    ASSERT_TRUE(testsupport::runUntil([&] { return Get_Nth_Window_of_Type(1, TIMELINE_WINDOW) != nullptr; }));
    EXPECT_TRUE(testsupport::runUntil([] { return !KQNBAXMLImportWindowController::openImportWindowController(); }));
}

}  // namespace
