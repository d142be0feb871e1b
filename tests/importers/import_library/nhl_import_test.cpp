// A league game event file converted into timeline XML, checked against the program's reader and
// instance by instance.
#include "importers/import_library/nhl_importer.h"

#include "core/files_test_folder.h"
#include "platform/cf/date.h"
#include "platform/cf/digest.h"
#include "tests/support/nhl_game_file.h"
#include "timeline/documents/edit_list_xml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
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

// Every event's time is the one its local date and time read whole give, also for events in one
// minute (read from the minute's start) and around the changes of daylight saving time.
// Events that share a number (or have none) all take the players on of the last of them and the
// advantage of the last of them that had one.
TEST(NHLImportOutput, EventsOfOneNumberShareTheLineChangesOfTheLastOfThem)
{
    const auto players = [](int team, int count, bool named = false) {
        std::string text;
        for (int p = 1; p <= count; ++p) {
            const std::string id = std::to_string(team * 10 + p);
            text += "<Player ID=\"" + id + "\"" + (named ? " LName=\"P" + id + "\" FName=\"F\" Jersey=\"" + std::to_string(p) + "\"" : "") + "/>";
        }
        return text;
    };
    const auto event = [](const char* id, const char* number, int second, const std::string& inner) {
        char clock[32];
        std::snprintf(clock, sizeof clock, "19:00:%02d.000", second);
        return std::string("<Event ID=\"") + id + "\"" + (*number ? std::string(" Number=\"") + number + "\"" : "") +
               " Period=\"1\" GameTime=\"00:" + std::to_string(10 + second) + "\" LocalDate=\"20130119\" LocalTime=\"" + clock +
               "\">" + inner + "</Event>";
    };
    const auto hit = [](int team) {
        return "<HIT Zone=\"N\"><Hitter PlayerID=\"" + std::to_string(team * 10 + 1) + "\" TeamID=\"" + std::to_string(team) +
               "\"/></HIT>";
    };
    std::string xml = R"(<Msg Type="EVS" LocalTimeZone="EST"><Game ID="9">)";
    for (const int team : {10, 20})
        xml += "<Team ID=\"" + std::to_string(team) + "\" Name=\"T" + std::to_string(team) + "\" HomeAway=\"" +
               (team == 10 ? "H" : "A") + "\"><Players>" + players(team, 6, true) + "</Players></Team>";
    xml += event("PSTR", "1", 0, "") + event("SUB", "2", 1, "<SUB TeamID=\"10\">" + players(10, 6) + "</SUB>") +
           event("SUB", "3", 2, "<SUB TeamID=\"20\">" + players(20, 6) + "</SUB>") + event("HIT", "4", 5, hit(10)) +
           event("SUB", "5", 10, "<SUB TeamID=\"20\">" + players(20, 5) + "</SUB>") + event("HIT", "6", 12, hit(20)) +
           event("HIT", "6", 20, hit(10)) + event("SUB", "7", 25, "<SUB TeamID=\"20\">" + players(20, 6) + "</SUB>") +
           event("HIT", "6", 30, hit(20)) + event("HIT", "", 35, hit(10)) +
           event("SUB", "8", 40, "<SUB TeamID=\"10\">" + players(10, 4) + "</SUB>") + event("HIT", "", 45, hit(20)) +
           event("PEND", "9", 59, "") + "</Game></Msg>";
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "nhl-shared-numbers.xml";
    std::ofstream(path) << xml;
    const std::string text = convert(path.string(), 2);
    std::filesystem::remove(path);
    std::vector<std::string> lines;
    for (const Instance& instance : instancesOf(text)) {
        if (instance.code.find("Hit") == std::string::npos && instance.code.find("Power") == std::string::npos &&
            instance.code.find("Killing") == std::string::npos)
            continue;
        std::string line = instance.code + " " + instance.times + " on";
        for (const std::string& label : instance.labels)
            if (label.starts_with("Players on Ice: P"))
                line += " " + label.substr(17, 4);
        for (const std::string& label : instance.labels)
            if (label.starts_with("Strength"))
                line += " " + label;
        lines.push_back(line);
    }
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "T10 Power Play 5-on-4 10.000-25.000 on 101, 102, 103, 104, 105, 106, 201, 202, 203, 204, 205,",
                  "T10 Power Play 5-on-4 30.000-35.000 on 101, 102, 103, 104, 105, 106, 201, 202, 203, 204, 205, 206,",
                  "T10 Hit -5.000-10.000 on 101, 102, 103, 104, 105, 106, 201, 202, 203, 204, 205, 206, Strength: 5-5",
                  "T10 Hit 10.000-25.000 on 101, 102, 103, 104, 105, 106, 201, 202, 203, 204, 205, 206, Strength: 5-5",
                  "T10 Hit 25.000-40.000 on 101, 102, 103, 104, 201, 202, 203, 204, 205, 206, Strength: 3-5",
                  "T10 Hit Against 2.000-17.000 on 101, 102, 103, 104, 105, 106, 201, 202, 203, 204, 205, 206, Strength: 5-5",
                  "T10 Hit Against 20.000-35.000 on 101, 102, 103, 104, 105, 106, 201, 202, 203, 204, 205, 206, Strength: 5-5",
                  "T10 Hit Against 35.000-50.000 on 101, 102, 103, 104, 201, 202, 203, 204, 205, 206, Strength: 3-5",
                  "T20 Penalty Killing 4-on-5 10.000-25.000 on 201, 202, 203, 204, 205, 101, 102, 103, 104, 105, 106,",
                  "T20 Penalty Killing 4-on-5 30.000-35.000 on 201, 202, 203, 204, 205, 206, 101, 102, 103, 104, 105, 106,",
                  "T20 Hit 2.000-17.000 on 201, 202, 203, 204, 205, 206, 101, 102, 103, 104, 105, 106, Strength: 5-5",
                  "T20 Hit 20.000-35.000 on 201, 202, 203, 204, 205, 206, 101, 102, 103, 104, 105, 106, Strength: 5-5",
                  "T20 Hit 35.000-50.000 on 201, 202, 203, 204, 205, 206, 101, 102, 103, 104, Strength: 5-3",
                  "T20 Hit Against -5.000-10.000 on 201, 202, 203, 204, 205, 206, 101, 102, 103, 104, 105, 106, Strength: 5-5",
                  "T20 Hit Against 10.000-25.000 on 201, 202, 203, 204, 205, 206, 101, 102, 103, 104, 105, 106, Strength: 5-5",
                  "T20 Hit Against 25.000-40.000 on 201, 202, 203, 204, 205, 206, 101, 102, 103, 104, Strength: 5-3",
              }));
}

TEST(NHLImportOutput, TheFilesBytesAreLetGoOnceInTheTree)
{
    auto importer = ZBImporter::importerWithContentsOfFile_error<ZBNHLImporter>(kGame, nullptr);
    ASSERT_TRUE(importer);
    EXPECT_TRUE(importer->data().empty());
    EXPECT_EQ(importer->data().capacity(), std::string().capacity());
    EXPECT_EQ(importer->rawData()->stringForKeyPath("Msg.Type"), "EVS");
}

TEST(NHLImportTimes, EachEventHasTheTimeOfItsDateReadWhole)
{
    const std::pair<const char*, const char*> clocks[] = {
        {"20130310", "01:59:58.500"}, {"20130310", "01:59:59.999"}, {"20130310", "03:00:00.000"},
        {"20130310", "03:00:01.250"}, {"20130310", "02:30:00.000"}, {"20131103", "01:30:00.000"},
        {"20131103", "01:30:30.000"}, {"20131103", "01:59:59.000"}, {"20131103", "02:00:05.000"},
        {"20131103", "02:00:61.000"}, {"20131103", "2:00:05.000"},  {"20131103", "02:00:05.5"},
        {"2013113", "02:00:06.000"},  {"20131103", "02:00:07.000"}, {"20131104", "02:00:08.000"}};
    std::string xml = R"(<Msg Type="EVS" LocalTimeZone="EST"><Game ID="1">)";
    for (std::size_t i = 0; i < std::size(clocks); ++i) {
        xml += "<Event ID=\"HIT\" Number=\"" + std::to_string(i) + "\" LocalDate=\"" + clocks[i].first + "\" LocalTime=\""
               + clocks[i].second + "\"/>";
    }
    xml += "</Game></Msg>";
    ZBNHLDataController controller(ZBXMLReader::dictionaryForXMLString_error(xml, nullptr));
    std::map<std::string, double> read;
    for (const ZBEvent& event : controller.events())
        read[event.value("Number")] = event.timestamp;
    std::map<std::string, double> whole;
    for (std::size_t i = 0; i < std::size(clocks); ++i) {
        CFAbsoluteTime time = 0;
        if (CFDateParseInTimeZone(std::string(clocks[i].first) + " " + clocks[i].second, "yyyyMMdd HH:mm:ss.SSS",
                                  "America/New_York", &time))
            whole[std::to_string(i)] = ZBLarkfieldDataController::timestampWithDate(time + kCFAbsoluteTimeIntervalSince1970);
    }
    EXPECT_EQ(read, whole);
    EXPECT_GE(read.size(), 10u);
}

// Instances cut around dead times in time order, one of which ends before it starts.
TEST(NHLImportDeadTime, InstancesAreCutAroundEachDeadTimeInTurn)
{
    ZBInstances dead;
    for (const auto& [start, end] : std::vector<std::pair<double, double>>{{10, 20}, {30, 40}, {50, 45}, {60, 70}})
        dead.push_back(ZBLarkfieldXMLInstance::instanceWithCode_start_end_labels("Dead", start * 1000, end * 1000, {}));
    struct Case {
        double start, end;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {0, 5, {"0.000-5.000"}},
        {12, 18, {}},
        {15, 35, {"20.000-30.000"}},
        {5, 65, {"5.000-10.000", "20.000-30.000", "40.000-50.000", "45.000-60.000"}},
        {46, 48, {"46.000-48.000"}},
        {47, 55, {"47.000-50.000", "45.000-55.000"}},
        {75, 80, {"75.000-80.000"}},
    };
    for (const Case& c : cases) {
        const auto label = ZBLarkfieldXMLLabel::labelWithText("kept");
        const ZBInstances cut = ZBNHLImporter::instancesWithInstances_takingInAccountDeadTimeInstances(
            {ZBLarkfieldXMLInstance::instanceWithCode_start_end_labels("A", c.start * 1000, c.end * 1000, {label})}, dead);
        std::vector<std::string> pieces;
        for (const auto& piece : cut) {
            EXPECT_EQ(piece->labels(), ZBLabels{label});
            pieces.push_back(instancesOf("<instance>\n" + piece->notCachedStringValueWithIndex(1) + "</instance>\n")[0].times);
        }
        EXPECT_EQ(pieces, c.pieces) << c.start << "-" << c.end;
    }
}

std::string hex(const std::string& bytes)
{
    std::string text;
    for (const unsigned char byte : bytes) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", byte);
        text += digits;
    }
    return text;
}

// The benchmark's game of 5,000 events gives exactly the text it gave when these digests were
// taken, for both timeline types: a faster conversion must not change a byte.
TEST(NHLImportOutput, TheLargeGameConvertsToTheSameText)
{
    files_test::TemporaryFolder folder;
    const std::string path = (folder.path() / "game.xml").string();
    testsupport::writeNHLGameFile(path);
    struct Case {
        long type;
        std::size_t size;
        const char* sha256;
    };
    const Case cases[] = {
        {2, 13'827'110, "a2bbab299bda8c3952fac3339d166cc3476b048067d42776356855fd28a52b8c"},
        {0, 14'658'582, "8308ccc2abcfd991e58ddb086dfc624933afdac8b44daffb34d744773705e34b"},
    };
    for (const Case& c : cases) {
        const std::string xml = convert(path, c.type);
        EXPECT_EQ(xml.size(), c.size) << "type " << c.type;
        EXPECT_EQ(hex(SHA256Digest(xml)), c.sha256) << "type " << c.type;
    }
}

}  // namespace
