// The tracking-data model objects read through the nested parser: match list items, team results,
// a match's teams against the table of known teams, and a season's roster.
#include "importers/sportsdata/sportvu_model.h"

#include <gtest/gtest.h>

namespace {

template <typename Root>
void parse(const std::string& xml, std::shared_ptr<Root> root)
{
    platform::xml::EventParser reader(xml);
    ASSERT_TRUE(KQNestedXMLParser::make(&reader, std::move(root))->parse()) << reader.error();
}

template <typename T>
std::vector<std::shared_ptr<T>> list(const std::string& xml)
{
    std::vector<std::shared_ptr<T>> made;
    parse(xml, KQNestedXMLArrayDelegate<T>::delegateForArray(made));
    return made;
}

}  // namespace

TEST(SportVUModel, TeamResultsScores)
{
    struct Case {
        std::vector<long> scores;
        std::optional<long> fourth, overtime;
        long total;
    } const cases[] = {
        {{25, 20, 22, 18, 10}, 18, 10, 95},
        {{25, 20, 22, 18}, 18, std::nullopt, 85},
        {{}, std::nullopt, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        std::string periods;
        for (const long s : c.scores)
            periods += "<period score=\"" + std::to_string(s) + "\"/>";
        const auto matches = list<KQSportVUMatch>("<list><match min-periods=\"4\"><home-team alias=\"ZZ\">" + periods +
                                                  "</home-team></match></list>");
        ASSERT_EQ(matches.size(), 1u);
        const auto& results = *matches[0]->homeTeamResults;
        EXPECT_EQ(results.periodScore(4), c.fourth);
        EXPECT_EQ(results.overtimeScore(), c.overtime);
        EXPECT_EQ(results.finalScore(), c.total);
    }
}

TEST(SportVUModel, ItemNotNamedMatchStillReadsItsTeams)
{
    const auto matches = list<KQSportVUMatch>(
        R"(<list><game date="2014-01-02" uri="x" min-periods="2"><visiting-team alias="ZZ" name="Zebras"/></game></list>)");
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_FALSE(matches[0]->date);
    EXPECT_FALSE(matches[0]->uri);
    EXPECT_EQ(matches[0]->mandatoryPeriods, 0u);
    EXPECT_EQ(*matches[0]->visitingTeamResults->team->name, "Zebras");
    EXPECT_FALSE(matches[0]->visitingTeamResults->team->color);
}

TEST(SportVUModel, MatchTeamsTakeTheTableOrTheServer)
{
    const auto teams = list<KQSportVUTeam>(R"(<teams>
        <home-team><team-name alias="SA" name="x"/><team-city city="Elsewhere"/><team-code global-id="24"/></home-team>
        <home-team><team-name alias="ZZ" name="Zebras"/><team-city city="Zanzibar"/></home-team></teams>)");
    ASSERT_EQ(teams.size(), 2u);
    EXPECT_EQ(*teams[0]->alias, "SAS");
    EXPECT_EQ(*teams[0]->location, "San Antonio");
    EXPECT_TRUE(teams[0]->color);
    EXPECT_EQ(teams[0]->teamId, 24);
    EXPECT_EQ(*teams[1]->alias, "ZZ");
    EXPECT_EQ(*teams[1]->location, "Zanzibar");
    EXPECT_FALSE(teams[1]->color);
}

TEST(SportVUModel, RosterKeepsPlayersByIdAndTeam)
{
    auto roster = std::make_shared<KQSportVURoster>();
    parse(R"(<rosters><season season="2014"/>
        <team-roster alias="SA"><nba-player><name first-name="Tim" last-name="Duncan"/><player-code global-id="1495"/></nba-player>
          <nba-player><name first-name="Old"/><player-code global-id="7"/></nba-player></team-roster>
        <team-roster alias="ZZ"><nba-player><name first-name="New"/><player-code global-id="7"/></nba-player></team-roster>
        <nba-player><name first-name="Free"/><player-code global-id="8"/></nba-player></rosters>)",
          roster);
    EXPECT_EQ(roster->season, 2014u);
    EXPECT_EQ(*roster->playerWithId(1495)->lastName, "Duncan");
    EXPECT_EQ(*roster->playerWithId(1495)->teamAlias, "SAS");
    EXPECT_EQ(*roster->playerWithId(7)->firstName, "New");
    EXPECT_EQ(roster->playersOfTeam("SAS").size(), 2u);
    EXPECT_EQ(roster->playersOfTeam("ZZ").size(), 1u);
    EXPECT_FALSE(roster->playerWithId(8)->teamAlias);
    EXPECT_FALSE(roster->playerWithId(9));
}
