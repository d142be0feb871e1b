#include "importers/plist/plist_importer.h"

#include "importers/champion/champion_data_exchange.h"

#include "core/files/well_known_folders.h"
#include "core/window_calls.h"
#include "importers/plist/plist_import_accessory.h"
#include "model/timeline/labels.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "platform/appkit/services/screen_service.h"
#include "support/environment.h"
#include "support/kill_at_steps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kXmlImportFixtures = std::string(QUILL_FIXTURES_DIR) + "/imports/";

std::unique_ptr<platform::xml::Tree> treeOf(const std::string& xml)
{
    std::string error;
    auto tree = platform::xml::Tree::parse(xml, error);
    EXPECT_TRUE(tree) << error;
    return tree;
}

// "row: start-end label/group label/group" for every instance of the timeline, rows in order.
std::vector<std::string> describe(const Time_Line__& timeline)
{
    std::vector<std::string> lines;
    for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row)
        for (SInt32 slot = 1; slot <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++slot) {
            auto name = CFRef<CFStringRef>::adopt(timeline.Get_Row_Name_cfStr(row));
            double start = 0;
            double end = 0;
            SInt32 selected = 0;
            timeline.Get_Instance_Info(0, row, slot, start, end, selected);
            char times[64];
            std::snprintf(times, sizeof times, ": %g-%g", start, end);
            std::string line = CFStringToUTF8(name.get()) + times;
            for (SInt32 label = 1; const xLabels_class__* each = timeline.Get_XLabel_class_Ptr_AbsPos(row, slot, label); ++label) {
                line += " ";
                for (CFIndex i = 0; i < CFArrayGetCount(each->c_LABELS_mut_array.get()); ++i)
                    line += (i ? "/" : "") + CFStringToUTF8(static_cast<CFStringRef>(
                                                 CFArrayGetValueAtIndex(each->c_LABELS_mut_array.get(), i)));
            }
            lines.push_back(line);
        }
    return lines;
}

std::string titleOf(WindowRef window)
{
    CFStringRef title = nullptr;
    EXPECT_EQ(CopyWindowTitleAsCFString_(window, &title), noErr);
    std::string text = title ? CFStringToUTF8(title) : std::string();
    if (title)
        CFRelease(title);
    return text;
}

class PListImport : public testing::Test {
protected:
    PListImport() { platform::setScreenService(&screens_); }
    ~PListImport() override
    {
        closeTimelines();
        platform::setScreenService(nullptr);
    }

    static void closeTimelines()
    {
        std::vector<Time_Line__*> timelines;
        For_Each_Timeline([&](Time_Line__& timeline) { timelines.push_back(&timeline); });
        for (Time_Line__* timeline : timelines) {
            timeline->set_changed_since_save(0);
            delete timeline;
        }
    }

    static platform::ScriptedPrompts& prompts() { return testsupport::scriptedPrompts(); }
    void chooseFile(const std::string& name, int separate = 0, int destination = 0)
    {
        platform::OpenPanelAnswer answer;
        answer.confirmed = true;
        answer.path = kXmlImportFixtures + name;
        platform::AccessoryControl box;
        box.choice = separate;
        platform::AccessoryControl popUp;
        popUp.choice = destination;
        answer.accessory = {box, popUp};
        prompts().queueOpenPanelAnswer(answer);
    }
    // Title → instances of every timeline window, front to back.
    std::map<std::string, std::vector<std::string>> timelines() const
    {
        std::map<std::string, std::vector<std::string>> found;
        For_Each_Timeline([&](Time_Line__& timeline) { found[titleOf(timeline.window_ref())] = describe(timeline); });
        return found;
    }

    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 40, 1440, 838)}}};
};

}  // namespace

TEST(XmlNodeQueries, FindIdentifiersInNodesAndBelow)
{
    const auto tree = treeOf("<m><e id=\"7\" type=\"goal\">Header<q qualifier_id=\"140\"/></e><w>" +
                             [] { std::string many; for (int i = 0; i < 60; ++i) many += "<k v=\"x\"/>"; return many; }() +
                             "</w><c>TIMECODE</c><c>12</c><c>12</c></m>");
    const XmlNode& m = *tree->rootElement();
    const XmlNode& e = *m.children[0];
    const XmlNodeQueries queries("OPTA", {"12"});
    EXPECT_EQ(queries.valueForIdentifier("id", &e, 0), "7");
    EXPECT_EQ(queries.valueForIdentifier("goal", &e, 0), "Header");
    EXPECT_EQ(queries.valueForIdentifier("/+#id", &e, 0), "#7");
    EXPECT_EQ(queries.valueForIdentifier("/+i", &e, 0), std::nullopt);   // three characters: an ordinary identifier
    EXPECT_EQ(queries.valueForIdentifier("qualifier_id", &m, 0), std::nullopt);
    EXPECT_EQ(queries.valueForIdentifier("qualifier_id", &m, -1), "140");
    EXPECT_EQ(queries.valueForIdentifier("v", m.children[1], -1), std::nullopt);   // 60 children: not searched
    EXPECT_EQ(queries.valuesForIdentifiers({{"Label", "v"}}, m.children[1], -1).size(), 60u);
    EXPECT_EQ(queries.valuesForIdentifiers({{"Label", "c"}}, &m, -1).size(), 1u);   // "12" is an ignored key

    const XmlNodeQueries custom("Champion_data_AFL__custom", {});
    EXPECT_EQ(custom.valueForIdentifier("c", &m, 1), "12");   // TIMECODE hides nothing after it

    EXPECT_TRUE(queries.doParentTagsMatch({"q", "e", "m"}, e.children[1]));
    EXPECT_FALSE(queries.doParentTagsMatch({"q", "m"}, e.children[1]));
    EXPECT_TRUE(queries.doChildTagsMatch({{"type", "goal"}}, &e));
    EXPECT_TRUE(queries.doChildTagsMatch({{"e", "qualifier_id", "140"}}, &e));
    EXPECT_FALSE(queries.doChildTagsMatch({{"e", "qualifier_id", "141"}}, &e));
    EXPECT_FALSE(queries.doChildTagsMatch({{"e", "q", "qualifier_id", "140"}}, &e));   // q has no children to pass
    EXPECT_FALSE(queries.doChildTagsMatch({{"type", "goal"}, {"type", "save"}}, &e));
}

// A walk keeps the lookup of a pattern's head from node to node and code to code: what it finds
// is what each pattern finds alone, whichever node or head was asked before.
TEST(XmlNodeQueries, ChildPatternsMatchAloneAsWithTheKeptHead)
{
    const auto tree = treeOf("<g><e id=\"7\" type=\"5\" k=\"type\">x<q t=\"5\"/></e><e id=\"5\" type=\"7\"/>"
                             "<e type=\"#5\"><type>5</type></e><type id=\"1\"/><f/></g>");
    std::vector<const XmlNode*> nodes{tree->rootElement()};
    for (std::size_t i = 0; i < nodes.size(); ++i)
        for (const XmlNode* child : nodes[i]->children)
            nodes.push_back(child);
    const std::vector<std::vector<std::vector<std::string>>> patternLists{
        {{"type", "5"}}, {{"type", "7"}}, {{"/+#type", "5"}}, {{"/+#type", "#5"}}, {{"type", "#5"}},
        {{"id", "7"}, {"type", "5"}}, {{"e", "q", "t", "5"}}, {{"e", "t", "5"}}, {{"type"}}, {{}}, {{"5"}},
        {{"/+#type", "7"}}, {{"e", "type", "5"}}, {{"k", "type", "5"}}, {}};
    const XmlNodeQueries queries("OPTA", {});
    XmlNodeQueries::PatternHead head;
    int matches = 0;
    // Every node in turn with every list, then back and forth between nodes.
    std::vector<std::pair<std::size_t, std::size_t>> asked;
    for (std::size_t n = 0; n < nodes.size(); ++n)
        for (std::size_t p = 0; p < patternLists.size(); ++p)
            asked.push_back({n, p});
    for (std::size_t k = 0; k < 500; ++k)
        asked.push_back({k * 7 % nodes.size(), k * 11 % patternLists.size()});
    for (const auto& [n, p] : asked) {
        const bool alone = queries.doChildTagsMatch(patternLists[p], nodes[n]);
        EXPECT_EQ(queries.doChildTagsMatch(patternLists[p], nodes[n], head), alone) << "node " << n << ", list " << p;
        matches += alone;
    }
    EXPECT_GT(matches, 100);
    EXPECT_LT(matches, static_cast<int>(asked.size()) - 100);
}

TEST(XmlNodeQueries, TimeTextsGiveSeconds)
{
    const std::pair<std::optional<std::string>, double> cases[] = {
        {"12:34", 754},
        {"1:02", 62},
        {"1:02:03", -1},
        {"00:01:02:15", 62},
        {"00:01:02-15", 0},
        {"01:02:03", 3723},
        {"2014-05-03T19:30:05.25+10:00", 19 * 3600 + 30 * 60 + 5.25},
        {"2014-05-03T19:30:05", 70205},
        {"2014-05-03T19:30:05.250", 70205.25},
        {"93.5", 93.5},
        {"", 0},
        {std::nullopt, 0},
        {"12345", 12345},
        {"12-34", -1},
        {"x:34", 34},
    };
    for (const auto& [text, seconds] : cases)
        EXPECT_NEAR(timeStringToDouble(text), seconds, 1e-9) << text.value_or("(none)");
    EXPECT_EQ(add0ToStartOfSingleNumberString("7"), "07");
    EXPECT_EQ(add0ToStartOfSingleNumberString("17"), "17");
}

TEST_F(PListImport, OptaEventsBecomeOneTimelineWithNamesFromTheResultsFile)
{
    chooseFile("f24-1-2-3-eventdetails.xml");
    PListImporter::startImportWithType("OPTA");
    const auto made = timelines();
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(made.begin()->first, "Period 1");
    // Rows by name, then by colour (the first team's colour first); the ignored event makes nothing.
    EXPECT_EQ(made.begin()->second, (std::vector<std::string>{
                                         "Riverton Goal: 718-725 Bea O'Neill/Player Goal/Event",
                                         "Riverton Pass: 8.5-15.5 Ana Silva/Player Pass/Event",
                                         "Riverton Period start: -2-5 Period start/Event",
                                         "Riverton Period start: 3598-3605 Period start/Event",
                                         "Lakeside Goal: 3898-3905 Cai Berg/Player Goal/Event",
                                         "Lakeside Tackle: 28-35 Cai Berg/Player Tackle/Event",
                                     }));
    EXPECT_EQ(prompts().shown().size(), 0u);
}

// On one timeline a half whose clock starts again follows the first half's last event; a clock that
// runs on (the football file above) keeps its times, and so does a timeline per half.
TEST_F(PListImport, RugbySecondHalfFollowsTheFirstOnOneTimeline)
{
    chooseFile("opta_rugby.xml");
    PListImporter::startImportWithType("OPTA_Rugby");
    auto made = timelines();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made.begin()->second, (std::vector<std::string>{"Sharks Kick: 165-175 Tom Reid/Player Kick/Event",
                                                              "Sharks Tackle: -5-5 Tom Reid/Player Tackle/Event",
                                                              "Bulls Try: 145-155 Sam Ngata/Player Try/Event"}));
    closeTimelines();
    chooseFile("opta_rugby.xml", 1);
    PListImporter::startImportWithType("OPTA_Rugby");
    made = timelines();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made["Half 2"], (std::vector<std::string>{"Sharks Kick: -5-5 Tom Reid/Player Kick/Event"}));
}

TEST_F(PListImport, SeparatePeriodsOrAnExistingTimeline)
{
    chooseFile("f24-1-2-3-eventdetails.xml", 1);
    PListImporter::startImportWithType("OPTA");
    auto made = timelines();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made["Period 2"], (std::vector<std::string>{"Riverton Period start: -2-5 Period start/Event",
                                                          "Lakeside Goal: 298-305 Cai Berg/Player Goal/Event"}));
    EXPECT_EQ(made["Period 1"].size(), 4u);

    // One period into the front timeline chosen in the panel: no new window.
    chooseFile("f24-1-2-3-eventdetails.xml", 0, 1);
    PListImporter::startImportWithType("OPTA");
    made = timelines();
    EXPECT_EQ(made.size(), 2u);
    EXPECT_GT(made["Period 1"].size() + made["Period 2"].size(), 6u);
}

TEST_F(PListImport, DamagedFileOrMissingDescriptionLeavesNothing)
{
    chooseFile("damaged-events.xml");
    prompts().queueAnswer(0);
    prompts().queueAnswer(0);
    PListImporter::startImportWithType("OPTA");
    ASSERT_EQ(prompts().shown().size(), 2u);
    EXPECT_EQ(prompts().shown()[0].alert.messageText, "incompatible file - does not contain XML");
    EXPECT_EQ(prompts().shown()[1].alert.messageText, "The document 'damaged-events.xml' could not be opened.");
    EXPECT_TRUE(timelines().empty());

    prompts().reset();
    prompts().queueAnswer(0);
    PListImporter::startImportWithType("No_such_type");
    ASSERT_EQ(prompts().shown().size(), 1u);
    EXPECT_EQ(prompts().shown()[0].alert.messageText, "Could not find a matching plist file for the import");
    EXPECT_TRUE(prompts().shownOpenPanels().empty());
}

TEST_F(PListImport, TheUsersDescriptionWinsOverTheShippedOne)
{
    const std::string folder = PListImporter::copyPathToImportPlistsFolder();
    ASSERT_FALSE(folder.empty());
    std::ifstream shipped(std::string(QUILL_SOURCE_DIR) + "/resources/imports/OPTA_import.plist");
    std::string text((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
    const std::size_t label = text.find("<string>Period </string>");
    ASSERT_NE(label, std::string::npos);
    text.replace(label, 24, "<string>Half </string>");
    const std::string own = folder + "/OPTA_import.plist";
    std::ofstream(own) << text;
    chooseFile("f24-1-2-3-eventdetails.xml");
    PListImporter::startImportWithType("OPTA");
    std::filesystem::remove(own);
    const auto made = timelines();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made.begin()->first, "Half 1");
}

TEST(PListImportRecords, MergingZonesSeparatorsAndPairRenames)
{
    ImportDescription description;
    description.timeIdentifier = "t";
    description.periodIdentifier = "p";
    ImportCode code;
    code.parents = {"ev"};
    code.codeNames = std::vector<ImportCodeName>{{{}, {"a", "b", "c"}}};
    code.labels = {ImportLabelSpec{{{"Label", "d"}, {"Group", "g"}}, {}, {}, {}, {}},
                   ImportLabelSpec{{{"Label", "list"}}, {}, std::string("Tags"), std::string(","), {}}};
    code.mergeInstances = true;
    code.lagTime = 10;
    description.codes = {code};
    description.zones = {{"Dist", {{50, "Far"}, {20, "Near"}}}};
    ImportRenameRule pair;
    pair.replaceTag = "b";
    pair.withTags = std::vector<std::string>{"x"};
    pair.subTag = ImportRenameRule::SubTag{std::string("a"), ""};
    description.renames = {pair};

    PListImporter importer("test");
    importer.setDescription(description);
    const auto tree = treeOf(
        "<g><ev p=\"1\" t=\"100\" a=\"A\" b=\"B\" c=\"C\" d=\"10\" g=\"Dist\" list=\"L1,L2\" x=\"X\"/>"
        "<ev p=\"1\" t=\"105\" a=\"A\" b=\"B\" c=\"C\" d=\"30\" g=\"Dist\" list=\"L3\"/>"
        "<ev p=\"1\" t=\"300\" a=\"A\" b=\"B\" c=\"C\" d=\"60\" g=\"Dist\" list=\"L4\"/></g>");
    importer.traverseXMLTree(*tree);
    importer.renameInstances();
    importer.mergeInstances();
    const auto& records = importer.records();
    ASSERT_EQ(records.size(), 2u);   // the second overlapped the first and was absorbed
    EXPECT_EQ(records[0].startTime, 0);
    EXPECT_EQ(records[0].endTime, 15);
    const std::vector<ImportedLabel> merged{{"Far", "Dist"}, {"Near", "Dist"}, {"L1", "Tags"}, {"L2", "Tags"}};
    EXPECT_EQ(*records[0].labels, merged);
    EXPECT_EQ((*records[1].labels)[0].label, "60");   // no zone below 60
    std::vector<std::string> codes = records[0].codeStrings;
    EXPECT_EQ(importer.rowNameOfCodeStrings(codes), "X C");   // the pair (A, B) learned as X
}

TEST(PListImportRecords, MergingKeepsListOrderAcrossCodesAndPeriods)
{
    ImportDescription description;
    description.timeIdentifier = "t";
    description.periodIdentifier = "p";
    ImportCode code;
    code.parents = {"ev"};
    code.codeNames = std::vector<ImportCodeName>{{{}, {"a"}}};
    code.labels = {ImportLabelSpec{{{"Label", "n"}}, {}, {}, {}, {}}};
    code.mergeInstances = true;
    code.lagTime = 10;
    description.codes = {code};
    PListImporter importer("test");
    importer.setDescription(description);
    importer.setUseMultiplePeriods(true);
    // X at 0 takes its duplicate (n4) first, then the later X of its period (n2); Y and the second
    // period's X stay where they were.
    const auto tree = treeOf("<g><ev p=\"1\" t=\"0\" a=\"X\" n=\"n0\"/><ev p=\"1\" t=\"2\" a=\"Y\" n=\"n1\"/>"
                             "<ev p=\"1\" t=\"5\" a=\"X\" n=\"n2\"/><ev p=\"1\" t=\"0\" a=\"X\" n=\"n4\"/>"
                             "<ev p=\"1\" t=\"20\" a=\"Y\" n=\"n5\"/><ev p=\"2\" t=\"5\" a=\"X\" n=\"n3\"/></g>");
    importer.traverseXMLTree(*tree);
    importer.mergeInstances();
    std::vector<std::string> found;
    for (const ImportEventRecord& record : importer.records()) {
        std::string text = record.codeStrings.at(0) + std::to_string(record.period) + ":" +
                           std::to_string(static_cast<int>(record.endTime - record.startTime));
        for (const ImportedLabel& label : record.labels.value_or(std::vector<ImportedLabel>{}))
            text += " " + label.label;
        found.push_back(text);
    }
    EXPECT_EQ(found, (std::vector<std::string>{"X1:15 n2 n4 n0", "Y1:10 n1", "Y1:10 n5", "X2:10 n3"}));
}

namespace {

// The merge as a scan of every pair of a group's records: equal times first, then, for a merging
// record, every other record holding its start or its end, in list order.
std::vector<ImportEventRecord> mergedByEveryPair(std::vector<ImportEventRecord> records)
{
    std::vector<bool> gone(records.size(), false);
    const auto sameGroup = [&](std::size_t a, std::size_t b) {
        return records[a].period == records[b].period && records[a].codeStrings == records[b].codeStrings;
    };
    const auto absorb = [&](std::size_t into, std::size_t from) {
        if (records[from].labels) {
            std::vector<ImportedLabel> joined = *records[from].labels;
            if (records[into].labels)
                joined.insert(joined.end(), records[into].labels->begin(), records[into].labels->end());
            records[into].labels = joined;
        }
        gone[from] = true;
    };
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (gone[i] || records[i].empty)
            continue;
        ImportEventRecord& first = records[i];
        for (std::size_t j = 0; j < records.size(); ++j)
            if (j != i && !gone[j] && !records[j].empty && sameGroup(i, j) && records[j].startTime == first.startTime &&
                records[j].endTime == first.endTime)
                absorb(i, j);
        if (!first.mergeInstances.value_or(false))
            continue;
        for (std::size_t j = 0; j < records.size(); ++j) {
            if (j == i || gone[j] || records[j].empty || !sameGroup(i, j))
                continue;
            const double start = records[j].startTime, end = records[j].endTime;
            if (start <= first.startTime && first.startTime <= end) {
                first.startTime = start;
                first.endTime = std::max(first.endTime, end);
            } else if (start <= first.endTime && first.endTime <= end) {
                first.endTime = end;
            } else {
                continue;
            }
            absorb(i, j);
        }
    }
    std::vector<ImportEventRecord> kept;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (!gone[i])
            kept.push_back(records[i]);
    return kept;
}

std::string describeRecords(const std::vector<ImportEventRecord>& records)
{
    std::ostringstream text;
    for (const ImportEventRecord& record : records) {
        text << record.period << ' ' << record.startTime << '-' << record.endTime;
        for (const std::string& code : record.codeStrings)
            text << ' ' << code;
        for (const ImportedLabel& label : record.labels.value_or(std::vector<ImportedLabel>{}))
            text << ' ' << label.label;
        text << '\n';
    }
    return text.str();
}

}  // namespace

// Random events of two rows, two periods and merging and plain codes, with equal, overlapping,
// nested and reversed times (ends before starts), merge as a scan of every pair merges them.
TEST(PListImportRecords, MergingFindsWhatAScanOfEveryPairFinds)
{
    ImportDescription description;
    description.timeIdentifier = "t";
    description.periodIdentifier = "p";
    for (const char* element : {"ev", "plain"}) {
        ImportCode code;
        code.parents = {element};
        code.codeNames = std::vector<ImportCodeName>{{{}, {"a"}}};
        code.labels = {ImportLabelSpec{{{"Label", "n"}}, {}, {}, {}, {}}};
        code.endTag = "e";
        code.mergeInstances = std::string(element) == "ev";
        description.codes.push_back(std::move(code));
    }
    std::mt19937 random(95);
    for (int round = 0; round < 60; ++round) {
        std::ostringstream xml;
        xml << "<g>";
        const int count = 1 + static_cast<int>(random() % 60);
        for (int n = 0; n < count; ++n) {
            const int start = static_cast<int>(random() % 30);
            const int end = start + static_cast<int>(random() % 12) - 2;
            xml << '<' << (random() % 4 == 0 ? "plain" : "ev") << " p=\"" << 1 + random() % 2 << "\" t=\"" << start
                << "\" e=\"" << std::max(end, 0) << "\" a=\"" << (random() % 3 == 0 ? 'Y' : 'X') << "\" n=\"n" << n
                << "\"/>";
        }
        xml << "</g>";
        PListImporter importer("test");
        importer.setDescription(description);
        importer.setUseMultiplePeriods(true);
        const auto tree = treeOf(xml.str());
        importer.traverseXMLTree(*tree);
        const std::vector<ImportEventRecord> expected = mergedByEveryPair(importer.records());
        importer.mergeInstances();
        ASSERT_EQ(describeRecords(importer.records()), describeRecords(expected)) << xml.str();
    }
}

// A league events file walked by codes that each match an event type by a child pattern (whose
// numbers also occur in other attributes), name the row by team and "#" and type, label it by a
// player found anywhere below, and merge every other code; players are renamed by first and last
// name. Every record is written down after the renames and merges.
TEST(PListImportRecords, LeagueEventsByChildPatternsRenamedAndMerged)
{
    ImportDescription description;
    description.timeIdentifier = "timestamp";
    description.periodIdentifier = "period_id";
    for (int c = 0; c < 4; ++c) {
        ImportCode code;
        code.parents = {"Event"};
        code.childPatterns = {{"type_id", std::to_string(c)}};
        code.codeNames = std::vector<ImportCodeName>{{{}, {"team_id", "/+#type_id"}}};
        code.labels = {ImportLabelSpec{{{"Label", "player_id"}}, {}, std::string("Player"), {}, {}}};
        code.leadTime = 2;
        code.lagTime = 5;
        code.mergeInstances = c % 2 == 0;
        description.codes.push_back(std::move(code));
    }
    ImportRenameRule players;
    players.tags = std::vector<std::string>{"Player"};
    players.replaceTag = "uID";
    players.withTags = std::vector<std::string>{"First", "Last"};
    description.renames = {players};

    PListImporter importer("OPTA");
    importer.setDescription(description);
    importer.setUseMultiplePeriods(true);
    const auto tree = treeOf(
        "<Games><Team><Player uID=\"p1\"><First>Al</First><Last>Bee</Last></Player>"
        "<Player uID=\"p2\"><First>Cy</First></Player></Team><Game id=\"3\">\n"
        "<Event id=\"0\" type_id=\"0\" period_id=\"1\" team_id=\"t1\" player_id=\"p1\" timestamp=\"2026-05-03T19:00:00.000\">"
        "<Q id=\"1\" qualifier_id=\"100\" value=\"1.5\"/><Q id=\"2\" qualifier_id=\"3\" player_id=\"p2\"/></Event>\n"
        "<Event id=\"1\" type_id=\"2\" period_id=\"1\" team_id=\"t2\" player_id=\"p2\" timestamp=\"2026-05-03T19:00:04.500\"/>\n"
        "<Event id=\"2\" type_id=\"0\" period_id=\"1\" team_id=\"t1\" player_id=\"p9\" timestamp=\"2026-05-03T19:00:06.000\">"
        "<Q id=\"3\" qualifier_id=\"101\" value=\"3\"/></Event>\n"
        "<Event id=\"3\" type_id=\"3\" period_id=\"2\" team_id=\"t2\" timestamp=\"2026-05-03T20:00:00.000\">"
        "<Q id=\"4\" qualifier_id=\"102\" value=\"x\"/></Event>\n"
        "<Event id=\"4\" type_id=\"1\" period_id=\"2\" team_id=\"t1\" player_id=\"p1\" timestamp=\"2026-05-03T20:01:00.000\"/>\n"
        "<Event id=\"5\" type_id=\"7\" period_id=\"2\" team_id=\"t1\" player_id=\"p1\" timestamp=\"2026-05-03T20:02:00.000\"/>\n"
        "</Game></Games>");
    importer.traverseXMLTree(*tree);
    importer.renameInstances();
    importer.mergeInstances();
    std::vector<std::string> found;
    for (const ImportEventRecord& record : importer.records()) {
        std::ostringstream line;
        line << (record.empty ? "empty" : "") << record.period << " " << record.startTime << "-" << record.endTime
             << (record.mergeInstances.value_or(false) ? " merged" : "");
        for (const std::string& code : record.codeStrings)
            line << " [" << code << "]";
        for (const ImportedLabel& label : record.labels.value_or(std::vector<ImportedLabel>{}))
            line << " " << label.label << "/" << label.group.value_or("-");
        found.push_back(line.str());
    }
    EXPECT_EQ(found, (std::vector<std::string>{
                         "1 -2-11 merged [t1] [#0] p9/Player p9/Player p9/Player p1/Player p2/Player p1/Player p2/Player",
                         "1 2.5-9.5 merged [t2] [#2] p2/Player", "2 -2-5 merged [t2] [#3]", "2 58-65 [t1] [#1] p1/Player"}));
    EXPECT_EQ(importer.renameDictionary(), (std::map<std::string, std::string>{{"p1", "Al Bee"}, {"p2", "Cy"}}));
}

TEST_F(PListImport, PossessionsLastUntilTheNextOneBegins)
{
    ImportDescription description;
    description.timeIdentifier = "t";
    description.periodIdentifier = "p";
    ImportCode code;
    code.parents = {"ev"};
    code.codeNames = std::vector<ImportCodeName>{{{"Possession"}, {}}};
    code.labels = {ImportLabelSpec{{{"Label", "team"}}, {}, std::string("Team"), {}, {}}};
    code.possessionType = true;
    code.lagTime = 5;
    description.codes = {code};
    PListImporter importer("test");
    importer.setDescription(description);
    const auto tree = treeOf("<g><kick-off p=\"1\" t=\"0\"/><ev p=\"1\" t=\"10\" team=\"A\"/><ev p=\"1\" t=\"25\" team=\"B\"/>"
                             "<ev p=\"1\" t=\"40\" team=\"A\"/></g>");
    importer.traverseXMLTree(*tree);
    importer.mergeInstances();
    ASSERT_EQ(importer.periods(), std::vector<std::string>{"1"});
    ASSERT_TRUE(importer.createAndPopulateTimelineForPeriod("1"));
    // Each team's row holds its possessions until the other team's begins; the source row is gone.
    EXPECT_EQ(timelines()["Period 1"], (std::vector<std::string>{"A Possession: 10-25", "A Possession: 40-45",
                                                                 "B Possession: 25-40"}));
}

TEST_F(PListImport, AccessoryOffersNewFrontAndEachShownTimeline)
{
    PListImporterAccessoryViewController empty;
    empty.populateTimelineMenu();
    EXPECT_EQ(empty.menuTitles(), std::vector<std::string>{"New"});
    EXPECT_FALSE(empty.view()[1].enabled);

    WindowRef window = newTimelineWindow();
    ASSERT_TRUE(window);
    std::ignore = SetWindowTitleWithCFString_(window, CFSTR("/matches/Final.TLcodes"));
    ShowWindow_(window);
    PListImporterAccessoryViewController accessory;
    accessory.populateTimelineMenu();
    EXPECT_EQ(accessory.menuTitles(), (std::vector<std::string>{"New", "Front", "Final"}));
    platform::AccessoryView answer = accessory.view();
    EXPECT_TRUE(answer[1].enabledIn(answer));
    for (int choice : {1, 2}) {
        answer[1].choice = choice;
        accessory.takeAnswer(answer);
        EXPECT_EQ(accessory.destinationTimeline(), window);
    }
    answer[0].choice = 1;
    EXPECT_FALSE(answer[1].enabledIn(answer));   // one timeline per period: no destination to choose
    accessory.takeAnswer(answer);
    EXPECT_TRUE(accessory.useSeparateTimelinePerPeriod());
    delete timelineOfWindow(window);
    EXPECT_EQ(accessory.destinationTimeline(), nullptr);   // closed meanwhile
}

TEST_F(PListImport, ChampionDataFileIsReadFromAPlainCopyWithoutItsChains)
{
    // A legacy-encoded file whose "PREV_CHAIN" values are no XML; the copy is UTF-8 without them.
    const std::string chosen = kXmlImportFixtures + "champion_afl.xml";
    std::ifstream before(chosen, std::ios::binary);
    const std::string original((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
    chooseFile("champion_afl.xml");
    prompts().queueAnswer(0);   // one timeline in all
    PListImporter::startImportWithType("Champion_data_AFL");

    ASSERT_EQ(prompts().shown().size(), 1u);
    EXPECT_EQ(prompts().shown()[0].alert.messageText, "Create separate timelines for each period?");
    const auto made = timelines();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made.begin()->first, "Quarter 1");
    // Times count from the first event; the second quarter's clock starts again, so its goal
    // follows the first quarter's last event (120 s from the first) by its clock's 60 s.
    EXPECT_EQ(made.begin()->second,
              (std::vector<std::string>{"Lions Goal: 165-175 Zo\u00EB Hart/Player Goal/Event",
                                        "Lions Kick: -5-5 Zo\u00EB Hart/Player Kick/Event",
                                        "Hawks Tackle: 105-115 Al Roe/Player Tackle/Event"}));
    std::ifstream after(chosen, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), original);
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".CH<2> ")) << entry.path();
}

// The copies a provider file is read from: the plain copy and its removed chains are written whole
// or not at all, whatever step of their writing a kill ends.
TEST(ChampionDataCopies, AreWholeAfterAKillAtEveryStep)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("qm_champion_copies_" + std::to_string(getpid()));
    fs::create_directories(folder / "chains");
    const fs::path file = folder / "chains" / "match.xml";
    std::string text = "<?xml version=\"1.0\"?><Match>";
    for (int n = 0; n < 500; ++n)
        text += "<Event ID=\"" + std::to_string(n) + "\" PREV_CHAIN=\"a<b\"/>";
    text += "</Match>";
    const auto chains = [&](int version) {
        if (version == 1)
            std::ofstream(file, std::ios::binary) << text;
        else
            PListImporter::remove_unwanted_tags(file.string());
        return true;
    };
    EXPECT_GE(testsupport::expectWholeAfterEveryKill({"champion chains", file, chains}), 3u);
    EXPECT_EQ(testsupport::treeOf(file)[""].find("PREV_CHAIN"), std::string::npos);

    // The plain copy goes to the temporary folder: after each kill, any copy there is the empty
    // file made for it first or the whole text.
    const char* const held = std::getenv("TMPDIR");
    const std::string temporary = held ? held : "";
    setenv("TMPDIR", (folder / "copies").c_str(), 1);
    fs::create_directories(folder / "copies");
    const unsigned steps = testsupport::killAtEveryStep(
        [&] { return KQChampionData_XML::exchange_for_normal_file_50308(file.string()).has_value(); },
        [&](unsigned killedAt) {
            for (const auto& [name, bytes] : testsupport::treeOf(folder / "copies"))
                if (!name.ends_with(".part"))
                    EXPECT_TRUE(bytes.empty() || bytes == testsupport::treeOf(file)[""]) << name << " at step " << killedAt;
            fs::remove_all(folder / "copies");
            fs::create_directories(folder / "copies");
        });
    EXPECT_GE(steps, 3u);
    std::printf("%-24s %u steps killed\n", "champion plain copy", steps);
    if (held)
        setenv("TMPDIR", temporary.c_str(), 1);
    else
        unsetenv("TMPDIR");
    fs::remove_all(folder);
}

TEST(PListImportDescriptions, EveryTypeHasAShippedDescription)
{
    for (const char* type : PListImporterType) {
        const auto description = PListImporter::descriptionForType(type);
        ASSERT_TRUE(description) << type;
        EXPECT_FALSE(description->codes.empty()) << type;
    }
}
