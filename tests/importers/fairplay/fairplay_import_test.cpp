#include "importers/fairplay/fairplay_import.h"

#include "importers/import_timelines_fixture.h"
#include "support/environment.h"

#include <string>
#include <utility>
#include <vector>

namespace {

const std::string kFairplayFixtures = std::string(QUILL_FIXTURES_DIR) + "/imports/";

using Spans = std::vector<std::pair<double, double>>;

class FairplayImport : public ImportTimelinesTest {
protected:
    static std::vector<Time_Line__*> made()
    {
        std::vector<Time_Line__*> timelines;
        For_Each_Timeline([&](Time_Line__& timeline) { timelines.push_back(&timeline); });
        return timelines;
    }
};

}  // namespace

TEST(FairplayReader, HeadingsFieldsAndLineEnds)
{
    const auto data = KQImport::make_Dictionary_from_simple_tab_delimited_file_with_a_header_1402(
        "A\t\tC\r\n\r\n1\t\t3\t4\rx\ny\t", "/some/folder/match.txt");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->fileName, "match");
    ASSERT_EQ(data->data.size(), 3u);
    EXPECT_EQ(data->data[0], (std::map<std::string, std::string>{{"A", "1"}, {"<<<empty>>>", "<<<empty>>>"}, {"C", "3"}}));
    EXPECT_EQ(data->data[1], (std::map<std::string, std::string>{{"A", "x"}}));
    EXPECT_EQ(data->data[2], (std::map<std::string, std::string>{{"A", "y"}}));
    EXPECT_FALSE(KQImport::make_Dictionary_from_simple_tab_delimited_file_with_a_header_1402("A\tB\n\n", ""));
}

TEST_F(FairplayImport, LinesBecomeInstancesOnOneAxisWithTeamPossessions)
{
    platform::OpenPanelAnswer answer;
    answer.confirmed = true;
    answer.path = kFairplayFixtures + "fairplay_match.txt";
    testsupport::scriptedPrompts().queueOpenPanelAnswer(answer);
    KQImport::import_Fairplay_Data_v2_1402();

    const auto timelines = made();
    ASSERT_EQ(timelines.size(), 1u);
    Time_Line__& timeline = *timelines.front();
    // Period 2 follows period 1's last event (2400 s); the period-0 line makes nothing.
    EXPECT_EQ(times(timeline, "Possession"), (Spans{{5, 15}, {2695, 2705}}));
    EXPECT_EQ(times(timeline, "Tackle"), (Spans{{2705, 2715}}));
    EXPECT_EQ(labels(timeline, "Ruck"), (std::vector<std::string>{"Bea", "Won"}));
    // A possession runs from its start to the end marker and gathers the labels of the label lines.
    EXPECT_EQ(times(timeline, "Lions"), (Spans{{5, 35}}));
    EXPECT_EQ(labels(timeline, "Lions"), (std::vector<std::string>{"Bea", "Won"}));
    EXPECT_EQ(times(timeline, "Hawks"), (Spans{{2695, 2705}}));
    // Club rows come first.
    EXPECT_EQ(timeline.getTempFlagRowIsAClubFlagForRow(1), 1);
    EXPECT_EQ(timeline.getTempFlagRowIsAClubFlagForRow(2), 1);
    EXPECT_EQ(timeline.getTempFlagRowIsAClubFlagForRow(3), 0);
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
}
