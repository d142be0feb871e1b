// A league game event file converted into timeline XML, checked against the program's reader and
// instance by instance.
#include "importers/import_library/nhl_importer.h"

#include "core/files_test_folder.h"
#include "timeline/documents/edit_list_xml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

const std::string kGame = std::string(QUILL_FIXTURES_DIR) + "/nhl/game.xml";

struct Instance {
    std::string code;
    std::string times;                 // "start-end" in seconds, as written
    std::vector<std::string> labels;   // "group: text", or "text" without group
};

std::string between(const std::string& text, const std::string& open, const std::string& close, std::size_t& at)
{
    const auto begin = text.find(open, at);
    if (begin == std::string::npos)
        return at = std::string::npos, std::string();
    const auto end = text.find(close, begin + open.size());
    at = end + close.size();
    return text.substr(begin + open.size(), end - begin - open.size());
}

std::vector<Instance> instancesOf(const std::string& xml)
{
    std::vector<Instance> found;
    std::size_t at = 0;
    while (true) {
        const std::string block = between(xml, "<instance>\n", "</instance>\n", at);
        if (at == std::string::npos)
            return found;
        std::size_t inner = 0;
        Instance instance;
        const std::string start = between(block, "<start>", "</start>", inner);
        instance.times = start + "-" + between(block, "<end>", "</end>", inner);
        instance.code = between(block, "<code>", "</code>", inner);
        while (true) {
            std::string label = between(block, "<label>\n", "</label>\n", inner);
            if (inner == std::string::npos)
                break;
            std::size_t inLabel = 0;
            std::string group = label.rfind("<group>", 0) == 0 ? between(label, "<group>", "</group>", inLabel) : "";
            std::string text = between(label, "<text>", "</text>", inLabel);
            instance.labels.push_back(group.empty() ? text : group + ": " + text);
        }
        found.push_back(instance);
    }
}

std::vector<std::string> rowsOf(const std::string& xml)
{
    std::vector<std::string> rows;
    std::size_t at = xml.find("<ROWS>");
    while (true) {
        std::string row = between(xml, "<row>\n<code>", "</code>", at);
        if (at == std::string::npos)
            return rows;
        rows.push_back(row);
    }
}

// "code times" of every instance of the code, in order.
std::vector<std::string> timesOf(const std::vector<Instance>& instances, const std::string& code)
{
    std::vector<std::string> times;
    for (const Instance& instance : instances) {
        if (instance.code == code)
            times.push_back(instance.times);
    }
    return times;
}

const Instance* find(const std::vector<Instance>& instances, const std::string& code, const std::string& times)
{
    for (const Instance& instance : instances) {
        if (instance.code == code && instance.times == times)
            return &instance;
    }
    return nullptr;
}

bool hasLabel(const Instance* instance, const std::string& label)
{
    return instance && std::find(instance->labels.begin(), instance->labels.end(), label) != instance->labels.end();
}

std::string convert(const std::string& path, long type, CFRef<CFErrorRef>* error = nullptr)
{
    auto importer = ZBImporter::importerWithContentsOfFile_error<ZBNHLImporter>(path, error);
    if (!importer)
        return "no importer";
    auto text = importer->larkfieldXMLStringForTimelineType_error(type, error);
    return text ? *text : "no text";
}

class NHLImport : public testing::Test {
protected:
    void SetUp() override
    {
        xml_ = convert(kGame, 2);
        instances_ = instancesOf(xml_);
    }

    std::string xml_;
    std::vector<Instance> instances_;
};

TEST_F(NHLImport, TheProgramsReaderTakesTheWholeFile)
{
    EditList list;
    EditListFailure failure;
    ASSERT_TRUE(Read_XML_Edit_List(xml_, list, failure)) << failure.line << " " << failure.reason;
    EXPECT_EQ(list.instances.size(), instances_.size());
    EXPECT_EQ(list.rows.size(), rowsOf(xml_).size());
    // The session starts at the first period's start, in the file's zone.
    EXPECT_NE(xml_.find("<SESSION_INFO><start_time>2013-01-19 19:00:0000 -0500</start_time></SESSION_INFO>\n"),
              std::string::npos);
    EXPECT_DOUBLE_EQ(list.session_start, 1358640000.0);
}

TEST_F(NHLImport, MatchInformationSyncAndPeriodsCutByDeadTime)
{
    const Instance* info = find(instances_, "Match Info", "0.000-10.000");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->labels, (std::vector<std::string>{"Timeline Version: 2.0 (344)", "Game ID: 2012020001",
                                                      "Match Date: 2013-01-19", "Match Time: 19:00 -0500",
                                                      "Home Team: Toronto", "Away Team: Montreal"}));
    EXPECT_EQ(timesOf(instances_, "Sync"), (std::vector<std::string>{"30.000-31.000", "180.000-181.000", "210.000-211.000"}));
    EXPECT_TRUE(hasLabel(find(instances_, "Sync", "30.000-31.000"), "Shot Outcome: Save"));
    EXPECT_TRUE(hasLabel(find(instances_, "Sync", "30.000-31.000"), "Game Clock: 00:30"));
    // Dead time (starting 5 s after its event): 65-90 stoppage, 125-150 penalty, 215-240 goal.
    EXPECT_EQ(timesOf(instances_, "Period 1"),
              (std::vector<std::string>{"0.000-65.000", "90.000-125.000", "150.000-215.000", "240.000-300.000"}));
}

TEST_F(NHLImport, TeamEventsAreSeenFromBothSides)
{
    struct Case {
        const char* code;
        const char* times;
        std::vector<std::string> labels;   // some of its labels
    };
    const Case cases[] = {
        {"Toronto Goal", "200.000-215.000", {"Shooter: Evans, Eli (88)", "Assister 1: Adams, Auston (34)", "Goal Zone: Upper Right", "Strength: 5-4"}},
        {"Montreal Goal Against", "200.000-215.000", {"Goaltender: Lamy, Leo (31)", "Zone: Defensive", "Strength: 4-5"}},
        {"Toronto Goal Replay", "215.000-275.000", {"Zone: Offensive"}},
        {"Toronto Shot", "200.000-215.000", {"Shot Outcome: Goal"}},
        {"Montreal Shot Against", "200.000-215.000", {"Shot Outcome: Goal"}},
        {"Montreal Save", "20.000-35.000", {"Shooter: Carter, Cal (91)", "Zone: Defensive"}},
        {"Toronto Save Against", "20.000-35.000", {"Zone: Offensive", "Shot Type: Wrist"}},
        {"Toronto Shot", "20.000-35.000", {"Shot Outcome: Save"}},
        {"Montreal Shot Against", "20.000-35.000", {"Shot Outcome: Save"}},
        // The blocking team's zone, read from the shooting side.
        {"Toronto Shot", "170.000-185.000", {"Zone: Offensive", "Blocker: Joly, Jon (8)", "Shot Outcome: Block"}},
        {"Montreal Shot Against", "170.000-185.000", {"Zone: Defensive"}},
        {"Toronto Face-Off", "1.000-31.000", {"Face-Off Result: Won", "Zone: Neutral", "Face-Off Players: Baker, Bo (16)"}},
        {"Montreal Face-Off", "1.000-31.000", {"Face-Off Result: Lost", "Zone: Neutral", "Face-Off Players: Hebert, Hal (11)"}},
        {"Montreal Penalty", "90.000-130.000", {"Penalty Duration: 2", "Penalty Type: Hooking", "Player Committing Penalty: Irving, Ian (27)", "Player Drawing Penalty: Dawson, Dan (44)"}},
        {"Toronto Penalty Against", "90.000-130.000", {"Period: 1"}},
        {"Toronto Power Play 5-on-4", "150.000-210.000", {"Period: 1", "Players on Ice: Adams, Auston (34)"}},
        {"Montreal Penalty Killing 4-on-5", "150.000-210.000", {"Players on Ice: Gagne, Gus (14)"}},
    };
    for (const Case& c : cases) {
        const Instance* instance = find(instances_, c.code, c.times);
        ASSERT_TRUE(instance) << c.code << " " << c.times;
        for (const std::string& label : c.labels)
            EXPECT_TRUE(hasLabel(instance, label)) << c.code << " " << c.times << " lacks " << label;
    }
    EXPECT_EQ(timesOf(instances_, "Toronto Power Play 5-on-4"), (std::vector<std::string>{"120.000-125.000", "150.000-210.000"}));
}

TEST_F(NHLImport, ShiftsRunBetweenLineChangesAndLeaveDeadTimeOut)
{
    EXPECT_EQ(timesOf(instances_, "Adams, Auston (34)"),
              (std::vector<std::string>{"0.000-65.000", "90.000-125.000", "150.000-210.000"}));
    // Off at the line change of 120 s, on again at the last one, where the shift ends.
    EXPECT_EQ(timesOf(instances_, "Irving, Ian (27)"),
              (std::vector<std::string>{"0.000-65.000", "90.000-120.000", "210.000-210.000"}));
    const std::vector<std::string> rows = rowsOf(xml_);
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 4),
              (std::vector<std::string>{"Match Info", "Sync", "Period 1", "Toronto Power Play 5-on-4"}));
    EXPECT_EQ(xml_.find("Debug"), std::string::npos);
}

TEST_F(NHLImport, TheDevelopmentTimelineAddsDeadTimeAndDebugRows)
{
    const std::vector<Instance> instances = instancesOf(convert(kGame, 0));
    EXPECT_EQ(timesOf(instances, "Debug Dead Time"),
              (std::vector<std::string>{"65.000-90.000", "125.000-150.000", "215.000-240.000", "305.000-300.000"}));
    const Instance* stoppage = find(instances, "Debug Dead Time", "65.000-90.000");
    ASSERT_TRUE(stoppage);
    EXPECT_EQ(stoppage->labels, (std::vector<std::string>{"Period: 1", "Game Time: 01:00", "Stoppage",
                                                          "Primary Reason: Puck out of play"}));
    // Made once per team.
    EXPECT_EQ(timesOf(instances, "Debug Penalty").size(), 2u);
    EXPECT_EQ(timesOf(instances, "Debug Face-off").size(), 8u);
}

// The game file with one text replaced.
std::string variant(const files_test::TemporaryFolder& folder, const std::string& from, const std::string& to)
{
    std::ifstream in(kGame);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    static int made = 0;
    const std::string path = (folder.path() / ("variant" + std::to_string(++made) + ".xml")).string();
    std::ofstream(path) << text;
    return path;
}

TEST(NHLImportFailures, EachFailureHasItsCode)
{
    files_test::TemporaryFolder folder;
    struct Case {
        const char* what;
        std::string path;
        long type;
        CFIndex code;
    };
    const Case cases[] = {
        {"a missing file", "/nonexistent/game.xml", 2, 1001},
        {"not XML", variant(folder, "</Msg>", "</Msx>"), 2, 1100},
        {"another message type", variant(folder, "Type=\"EVS\"", "Type=\"EVT\""), 2, 1012},
        {"a period without its end", variant(folder, "ID=\"PEND\"", "ID=\"XEND\""), 2, 1012},
        {"no first period", variant(folder, "ID=\"PSTR\"", "ID=\"XSTR\""), 2, 1012},
        {"timeline type 1", kGame, 1, 1101},
    };
    for (const Case& c : cases) {
        CFRef<CFErrorRef> error;
        EXPECT_EQ(convert(c.path, c.type, &error).rfind("no ", 0), 0u) << c.what;
        ASSERT_TRUE(error) << c.what;
        EXPECT_EQ(CFErrorGetCode(error.get()), c.code) << c.what;
    }
    auto importer = ZBImporter::importerWithContentsOfFile_error<ZBNHLImporter>(kGame, nullptr);
    ASSERT_TRUE(importer);
    CFRef<CFErrorRef> error;
    EXPECT_FALSE(importer->larkfieldXMLStringForTimelineType_period_error(2, 0, &error));
    EXPECT_EQ(CFErrorGetCode(error.get()), 1013);
    EXPECT_EQ(importer->teamA(), "Toronto");
    EXPECT_EQ(importer->numberOfPeriods(), 1u);
}

TEST(NHLImportFailures, ASingleListedPlayerAndShortLineChangesDoNotBreakTheImport)
{
    files_test::TemporaryFolder folder;
    // Montreal's roster of one player; the line change of 120 s names three players and is dropped.
    std::string path = variant(folder, R"(<SUB TeamID="20"><Player ID="201"/><Player ID="202"/><Player ID="204"/><Player ID="205"/><Player ID="206"/></SUB>)",
                               R"(<SUB TeamID="20"><Player ID="201"/><Player ID="202"/><Player ID="204"/></SUB>)");
    const std::vector<Instance> instances = instancesOf(convert(path, 2));
    EXPECT_TRUE(timesOf(instances, "Toronto Power Play 5-on-4").empty());
    EXPECT_FALSE(timesOf(instances, "Irving, Ian (27)").empty());
}

}  // namespace
