// The tracking-data match importer against a loopback server: the moments read into rows, the
// roster applied, the rows ordered and shifted so the first event lies at 0 s, the window written,
// and the end reported (also after a cancel).
#include "importers/sportsdata/sportvu_match_importer.h"

#include "../import_timelines_fixture.h"
#include "support/environment.h"
#include "support/loopback_http_server.h"

#include <gtest/gtest.h>

namespace {

using testsupport::ScriptedReply;

const char* const kMatch = R"(<sports-statistics><sports-boxscores><nba-boxscores><nba-boxscore>
  <season season="2014"/>
  <local-game-date year="2014" month="03" date="01"/>
  <home-team><team-name alias="SA" name="ignored"/><team-city city="ignored"/><team-code global-id="24"/></home-team>
  <visiting-team><team-name alias="QQ" name="Quokkas"/><team-city city="Perth"/><team-code global-id="99"/></visiting-team>
  <moments>
    <moment event-id="-21" time="100000"/>
    <moment event-id="-20" team-id="24" time="101000" time-end="105000"/>
    <moment event-id="-20" team-id="99" time="106000" time-end="106000"/>
    <moment event-id="-20" team-id="99" time="107000" time-end="109000"/>
    <moment event-id="3" global-player-id="1495" time="110000" event-desc="Shot"/>
    <moment event-id="5" global-player-id="1495" time="110000" event-desc="Made"/>
    <moment event-id="7" global-player-id="200" time="112000" event-desc="Rebound"/>
    <moment event-id="7" global-player-id="555" time="113000" event-desc="Foul"/>
    <moment event-id="23" global-player-id="1495" time="114000" event-desc="Ignored"/>
    <moment event-id="8" time="115000" event-desc="No player"/>
  </moments>
</nba-boxscore></nba-boxscores></sports-boxscores></sports-statistics>)";

const char* const kRoster = R"(<rosters><season season="2014"/>
  <team-roster alias="SA"><nba-player><name first-name="Tim" last-name="Duncan"/><player-code global-id="1495"/></nba-player></team-roster>
  <team-roster alias="QQ"><nba-player><name first-name="Ann" last-name="Beta"/><player-code global-id="200"/></nba-player></team-roster>
</rosters>)";

class ImportRecorder : public KQSportVUMatchImporterDelegate {
public:
    void sportVUImporterChangedProgressMessage(KQSportVUMatchImporter&, const std::string& message) override
    {
        messages.push_back(message);
    }
    void sportVUImporterChangedPercentDone(KQSportVUMatchImporter&, double fraction) override
    {
        fractions.push_back(fraction);
    }
    void sportVUImporterFinished(KQSportVUMatchImporter&, bool ok, KQError error) override
    {
        finished = true;
        success = ok;
        code = error ? CFErrorGetCode(error.get()) : 0;
    }
    std::vector<std::string> messages;
    std::vector<double> fractions;
    bool finished = false;
    bool success = false;
    CFIndex code = 0;
};

class SportVUMatchImporterTest : public ImportTimelinesTest {
protected:
    SportVUMatchImporterTest()
    {
        server_.script("/games/1.xml", ScriptedReply::of(200, kMatch));
        server_.script("/rosters/2014", ScriptedReply::of(200, kRoster));
        client_ = KQSportVUXMLServer::initWithServerRootURL(server_.rootURL());
    }

    testsupport::LoopbackHttpServer server_;
    std::shared_ptr<KQSportVUXMLServer> client_;
};

std::vector<std::string> rowNames(const KQModelTimeline& model)
{
    std::vector<std::string> names;
    for (const auto& row : model.rows())
        names.push_back(row->name().value_or("?"));
    return names;
}

}  // namespace

TEST_F(SportVUMatchImporterTest, MomentsBecomeOrderedRowsShiftedToZero)
{
    auto importer = KQSportVUMatchImporter::initWithServer(client_, "games/1.xml");
    KQError error;
    ASSERT_TRUE(importer->readMatch(error));
    ASSERT_TRUE(importer->applyRoster(error));
    EXPECT_EQ(importer->season(), 2014);
    EXPECT_EQ(*importer->homeTeam()->name, "Spurs");
    EXPECT_EQ(importer->visitingTeam()->color->red, 65535);   // unknown team: the default visiting colour

    const KQModelTimeline rows = importer->orderedRows();
    EXPECT_EQ(rowNames(rows), (std::vector<std::string>{"SAS Possession", "Duncan, Tim", "QQ Possession", "Beta, Ann",
                                                        "Player 555"}));
    EXPECT_FALSE(rows.rows().back()->color());
    ASSERT_EQ(rows.rows()[1]->instances().size(), 1u);
    const auto& shot = *rows.rows()[1]->instances()[0];
    EXPECT_EQ(shot.labels(), (std::vector<KQModelLabel>{{"Shot", std::nullopt}, {"Made", std::nullopt}}));
    EXPECT_DOUBLE_EQ(shot.startTime(), 109.0);
    EXPECT_DOUBLE_EQ(shot.endTime(), 112.0);
    EXPECT_EQ(rows.rows()[2]->instances().size(), 1u);   // the empty possession was dropped
    EXPECT_DOUBLE_EQ(importer->gap(), 100.0);
    EXPECT_EQ(importer->windowTitle(), "San Antonio Spurs vs Perth Quokkas - 1 Mar 2014");

    WindowRef window = importer->writeTimeline(-importer->gap());
    ASSERT_TRUE(window);
    Time_Line__& timeline = *timelineOfWindow(window);
    EXPECT_EQ(timeline.Number_Code_Rows(), 6);
    EXPECT_EQ(times(timeline, "Period start times"), (std::vector<std::pair<double, double>>{{0, 1}}));
    EXPECT_EQ(times(timeline, "SAS Possession"), (std::vector<std::pair<double, double>>{{1, 5}}));
    EXPECT_EQ(times(timeline, "Duncan, Tim"), (std::vector<std::pair<double, double>>{{9, 12}}));
    EXPECT_EQ(labels(timeline, "Duncan, Tim"), (std::vector<std::string>{"Shot", "Made"}));
}

TEST_F(SportVUMatchImporterTest, ReportsTheEndAndTurnsACancelIntoTheCancelError)
{
    struct Case {
        const char* uri;
        bool cancel;
        bool success;
        CFIndex code;
    } const cases[] = {{"games/1.xml", false, true, 0}, {"games/1.xml", true, false, 3072}, {"games/missing.xml", false, false, 0}};
    for (const Case& c : cases) {
        closeAllTimelines();
        ImportRecorder recorder;
        auto importer = KQSportVUMatchImporter::initWithServer(client_, c.uri);
        importer->setDelegate(&recorder);
        if (c.cancel)
            importer->cancel();
        importer->start();
        ASSERT_TRUE(testsupport::runUntil([&] { return recorder.finished; })) << c.uri;
        EXPECT_EQ(recorder.success, c.success) << c.uri;
        EXPECT_EQ(recorder.code, c.code) << c.uri;
        EXPECT_EQ(Get_Nth_Window_of_Type(1, TIMELINE_WINDOW) != nullptr, c.success) << c.uri;
        if (c.success) {
            EXPECT_EQ(recorder.fractions.back(), 1.0);
        }
    }
    EXPECT_EQ(KQSportVUMatchImporter::initWithServer(nullptr, "x"), nullptr);
}
