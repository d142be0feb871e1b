// The rule-driven XML import: time texts, the walk with its periods, the code rules, renames,
// merges and groups on small inline files, the rule list's user copy, and whole provider imports
// into their timeline windows.
#include "importers/rules/provider_importers.h"

#include "importers/import_timelines_fixture.h"
#include "platform/cf/data.h"
#include "platform/cf/plist.h"
#include "support/environment.h"
#include "ui/preferences/preference_store.h"

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

const std::string kFixtures = std::string(QUILL_FIXTURES_DIR) + "/imports/";
using Spans = std::vector<std::pair<double, double>>;
constexpr char kMark = '\x03';

std::string grouped(const std::string& group, const std::string& label)
{
    return std::string(1, kMark) + group + kMark + label;
}

// A rule list from the text of a property list's top dictionary.
RuleList rulesOf(const std::string& dictionaryBody)
{
    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>" + dictionaryBody +
                             "</dict></plist>";
    const auto data = CFRef<CFDataRef>::adopt(
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(text.data()), static_cast<CFIndex>(text.size())));
    const auto root = CFRef<CFPropertyListRef>::adopt(CFPropertyListCreateWithData(nullptr, data.get(), 0, nullptr, nullptr));
    EXPECT_TRUE(root);
    return RuleList::fromDictionary(static_cast<CFDictionaryRef>(root.get()));
}

// The importer over an inline file and rule list, walked without windows.
class InlineImport : public Import_Subclass {
public:
    InlineImport(const std::string& rules, const std::string& xml, const char* period = "PERIOD")
    {
        c_period_identifier = period;
        setRules(rulesOf(rules));
        std::string error;
        c_current_XML_Tree = platform::xml::Tree::parse(xml, error);
        EXPECT_TRUE(c_current_XML_Tree) << error;
        recurse_XML_Tree(walkedTree());
    }
    ImportItem& item(std::size_t i) { return import_items_array.at(i); }
    void add(ImportItem item) { import_items_array.push_back(std::move(item)); }
    void mergeName(const std::string& name) { row_names_to_merge.push_back(name); }
    void setTimelines(long count) { c_number_of_timelines = count; }
};

struct Span {
    std::optional<std::string> code;
    long start;
    long end;
    long period;
    bool operator==(const Span&) const = default;
};

std::vector<Span> spans(const Import_Subclass& importer)
{
    std::vector<Span> found;
    for (const ImportItem& item : importer.items())
        if (!item.deleteRow)
            found.push_back({item.code, item.leadTime, item.lagTime, item.period});
    return found;
}

const std::string kEventRule =
    "<key>Codes</key><array><dict><key>Tags</key><array><string>EVENT</string></array>"
    "<key>Primary tag</key><string>&lt;NONE&gt;</string><key>Code name</key><string>&lt;next_tag&gt;</string>"
    "<key>Lead Time</key><integer>0</integer><key>Lag Time</key><integer>0</integer></dict></array>";

class RuleImport : public ImportTimelinesTest {
protected:
    static void choose(const std::string& path)
    {
        platform::OpenPanelAnswer answer;
        answer.confirmed = true;
        answer.path = path;
        testsupport::scriptedPrompts().queueOpenPanelAnswer(answer);
    }

    static std::string title(WindowRef window)
    {
        CFStringRef text = nullptr;
        EXPECT_EQ(CopyWindowTitleAsCFString(window, &text), noErr);
        const std::string title = CFStringToUTF8(text);
        if (text)
            CFRelease(text);
        return title;
    }

    // The label paths of the named row's first instance.
    static std::vector<std::vector<std::string>> paths(Time_Line__& timeline, const char* name)
    {
        std::vector<std::vector<std::string>> found;
        for (SInt32 n = 1; const auto* label = timeline.Get_XLabel_class_Ptr_AbsPos(row(timeline, name), 1, n); ++n) {
            std::vector<std::string> path;
            for (CFIndex i = 0; i < CFArrayGetCount(label->c_LABELS_mut_array.get()); ++i)
                path.push_back(CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(label->c_LABELS_mut_array.get(), i))));
            found.push_back(path);
        }
        return found;
    }
};

}  // namespace

TEST(RuleImportTimes, TimeTextsAndOneMessagePerImport)
{
    Import_Subclass importer;
    const std::vector<std::pair<std::string, long>> cases{
        {"00:01:02:15", 62},         {"01:02:03", 3723},           {"2013-08-17T15:00:12.345", 54012},
        {"2013-08-17T15:00:12", 54012}, {"0x:0y:1z:00", 10},       {"00-01-02-15", -1},
        {"1:02:03", -1},             {"", -1},
    };
    for (const auto& [text, seconds] : cases)
        EXPECT_EQ(importer.convert_string_time_to_long(text), seconds) << text;
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "11");
}

TEST(RuleImportWalk, PeriodsRestartTheClockAndCloseOpenEnds)
{
    const std::string rules =
        "<key>Codes</key><array><dict><key>Tags</key><array><string>STAT</string><string>EVENT</string></array>"
        "<key>Primary tag</key><string>&lt;NONE&gt;</string><key>Code name</key><string>&lt;next_tag&gt;</string>"
        "<key>Lead Time</key><integer>1</integer><key>Lag Time</key><integer>-1</integer></dict></array>";
    InlineImport importer(rules, "<M>"
                                 "<EVENT><TIMECODE>00:10:00</TIMECODE><PERIOD>1</PERIOD><STAT>Kick</STAT></EVENT>"
                                 "<EVENT><TIMECODE>00:10:20</TIMECODE><STAT>Mark</STAT></EVENT>"
                                 "<EVENT><PERIOD>2</PERIOD><TIMECODE>00:40:00</TIMECODE><STAT>Goal</STAT></EVENT>"
                                 "<EVENT><TIMECODE>00:40:30</TIMECODE><STAT>Kick</STAT></EVENT>"
                                 "</M>");
    // The first period's open ends close at its last event (20 s); the second period starts with
    // its period element before its time, so its origin is -1 and its times one second larger.
    EXPECT_EQ(spans(importer), (std::vector<Span>{{"Kick", -1, 20, 1}, {"Mark", 19, 20, 1}, {"Goal", 2400, -1, 2},
                                                  {"Kick", 2430, -1, 2}}));
    importer.set_all_events_with_negative_end_time_to_last_event_time();
    EXPECT_EQ(importer.items()[3].lagTime, 2431);
}

TEST(RuleImportEngine, PrimaryTagsNamesLabelsAndPeriods)
{
    struct Case {
        const char* what;
        std::string rules;
        std::string xml;
        std::vector<Span> expected;
    };
    const std::string endRule =
        "<key>Codes</key><array><dict><key>End tags</key><array><string>END</string></array>"
        "<key>Code name</key><string>Period end</string></dict>"
        "<dict><key>Tags</key><array><string>EVENT</string></array><key>Primary tag</key><string>&lt;NONE&gt;</string>"
        "<key>Code name</key><string>&lt;next_tag&gt;</string></dict></array>";
    const std::vector<Case> cases{
        {"the first child names the row", kEventRule,
         "<M><P><PERIOD>1</PERIOD></P><EVENT><goal/></EVENT></M>", {{"goal", -2, 5, 1}}},
        {"an event without children makes nothing", kEventRule, "<M><P><PERIOD>1</PERIOD></P><EVENT/></M>", {}},
        {"a child named null ends the work on the element", kEventRule,
         "<M><P><PERIOD>1</PERIOD></P><EVENT><null/></EVENT></M>", {}},
        {"period 10 makes only the end item", endRule,
         "<M><P><PERIOD>10</PERIOD></P><EVENT><goal/></EVENT><END/></M>", {{"Period end", 0, 0, 10}}},
    };
    for (const Case& each : cases) {
        InlineImport importer(each.rules, each.xml);
        EXPECT_EQ(spans(importer), each.expected) << each.what;
    }
}

TEST(RuleImportEngine, LabelsColoursAndNotLabels)
{
    const std::string rules =
        "<key>Codes</key><array>"
        "<dict><key>Tags</key><array><string>EVENT</string></array><key>Primary tag</key><string>P</string>"
        "<key>Code name</key><string>Stat</string>"
        "<key>Label tags</key><array><dict><key>label</key><string>TEAM</string><key>group</key><string>Team</string></dict></array>"
        "<key>Label attributes</key><array><dict><key>label</key><string>/+#num</string><key>group</key><string>Shirt</string>"
        "<key>ignore groups</key><array><string>#0</string></array></dict></array>"
        "<key>Not labels</key><array><string>Void</string></array>"
        "<key>Color tag</key><string>side</string></dict>"
        "<dict><key>Tags</key><array><string>EVENT</string></array><key>Primary tag</key><string>P</string>"
        "<key>Code name</key><string>Later</string></dict></array>"
        "<key>Colors</key><dict><key>Default colors</key><array>"
        "<dict><key>Red</key><real>1</real><key>Green</key><real>0</real><key>Blue</key><real>0</real></dict>"
        "<dict><key>Red</key><real>0</real><key>Green</key><real>0</real><key>Blue</key><real>1</real></dict></array></dict>";
    InlineImport importer(rules, "<M><X><PERIOD>1</PERIOD></X>"
                                 "<EVENT num=\"7\" side=\"A\"><P/><P/><TEAM>Lions</TEAM></EVENT>"
                                 "<EVENT num=\"0\" side=\"A\"><P/><TEAM>Void</TEAM></EVENT></M>");
    ASSERT_EQ(importer.items().size(), 2u);
    // Two primary children run the label tags twice; the prefixed attribute gets its "#".
    EXPECT_EQ(*importer.items()[0].labels,
              (std::vector<std::string>{grouped("Shirt", "#7"), grouped("Team", "Lions"), grouped("Team", "Lions")}));
    EXPECT_EQ(importer.items()[1].code, "Later");
    // Without value colours every occurrence of a colour value takes the next default colour.
    ASSERT_TRUE(importer.items()[0].colour);
    EXPECT_EQ(importer.items()[0].colour->red, 1);
    // "Void" suppressed the second event's items of both rules.
    EXPECT_EQ(importer.items().size(), 2u);
}

TEST(RuleImportEngine, EndAttributeMovesTheEndOfWaitingItems)
{
    const std::string rules =
        "<key>Codes</key><array><dict><key>Tags</key><array><string>EVENT</string></array>"
        "<key>Primary tag</key><string>&lt;NONE&gt;</string><key>Code name</key><string>Possession</string>"
        "<key>Lead Time</key><integer>0</integer><key>Lag Time</key><integer>3</integer>"
        "<key>XML Attributes</key><array><dict><key>title</key><string>kind</string><key>value</key><string>start</string></dict></array>"
        "<key>end attribute</key><dict><key>End attribute tag</key><string>x</string>"
        "<key>End attribute value tag</key><string>chain</string></dict></dict></array>";
    InlineImport importer(rules, "<M><X><PERIOD>1</PERIOD></X>"
                                 "<EVENT kind=\"start\" chain=\"c1\"><TIMECODE>00:00:10</TIMECODE><a/></EVENT>"
                                 "<EVENT kind=\"other\" chain=\"c1\"><TIMECODE>00:00:25</TIMECODE><b/></EVENT></M>");
    ASSERT_EQ(importer.items().size(), 1u);
    // Made at 0 s (the first time is the origin), ended again at the later element (15 s) plus 3.
    EXPECT_EQ(importer.items()[0].leadTime, 0);
    EXPECT_EQ(importer.items()[0].lagTime, 18);
}

TEST(RuleImportPostProcessing, MergesOverlapsOfListedRowsWithinAPeriod)
{
    InlineImport importer("", "<M/>");
    importer.add({.code = "Kick", .labels = std::vector<std::string>{"a"}, .leadTime = 10, .lagTime = 20, .period = 1});
    importer.add({.code = "Kick", .labels = std::vector<std::string>{"b"}, .leadTime = 15, .lagTime = 30, .period = 1});
    importer.add({.code = "Kick", .leadTime = 12, .lagTime = 14, .period = 2});
    importer.add({.code = "Mark", .leadTime = 12, .lagTime = 14, .period = 1});
    importer.add({.code = "Pass", .leadTime = 0, .lagTime = 5, .period = 1});
    importer.add({.code = "Pass", .leadTime = 5, .lagTime = 8, .period = 1});
    importer.mergeName("Kick");
    importer.mergeName("Pass");
    importer.merge_instances_that_overlap_and_are_listed_in_row_names_to_merge_array();
    // Touching items join too; the other period and the unlisted row stay apart.
    EXPECT_EQ(spans(importer), (std::vector<Span>{{"Kick", 10, 30, 1}, {"Kick", 12, 14, 2}, {"Mark", 12, 14, 1},
                                                  {"Pass", 0, 8, 1}}));
    EXPECT_EQ(*importer.items()[0].labels, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(importer.items()[1].code, "remove me");
}

TEST(RuleImportPostProcessing, RenamesPadPrefixesAndSuffixesAndGroups)
{
    InlineImport importer(
        "<key>Rename defaults</key><dict><key>1234</key><string>7 Smith</string></dict>"
        "<key>Rename</key><array><dict><key>Tags</key><array><string>P</string></array>"
        "<key>Replace tag</key><string>id</string><key>With tags</key><array><string>first</string><string>last</string></array></dict></array>"
        "<key>Groups</key><array><dict><key>Group name</key><string>Zone</string><key>Labels</key><array><string>F50</string></array></dict></array>",
        "<M><P id=\"9\"><last>Lee</last><first>Ann</first></P></M>");
    EXPECT_EQ(importer.renames().at("9"), "Ann Lee");
    importer.add({.code = "1234", .labels = std::vector<std::string>{grouped("Team", "1234"), "F50"}, .period = 1,
                  .codeSuffix = "Shot", .codeNamePrefix = "Home"});
    importer.add({.code = "9", .period = 1});
    importer.rename_all_rows_as_required();
    importer.check_all_labels_for_group_conversions();
    EXPECT_EQ(importer.items()[0].code, "Home 07 Smith Shot");
    EXPECT_EQ(*importer.items()[0].labels, (std::vector<std::string>{grouped("Team", "07 Smith"), grouped("Zone", "F50")}));
    EXPECT_EQ(importer.items()[1].code, "Ann Lee");
}

TEST_F(RuleImport, ChampionFileMakesFourQuartersWithGroupedLabels)
{
    choose(kFixtures + "champion_rules_afl.xml");
    champion_Import::start_Import();
    std::vector<Time_Line__*> made;
    For_Each_Timeline([&](Time_Line__& timeline) { made.push_back(&timeline); });
    ASSERT_EQ(made.size(), 4u);
    // The window made first (Q4) ends in front.
    std::vector<std::string> titles;
    for (Time_Line__* timeline : made)
        titles.push_back(title(timeline->window_ref()));
    EXPECT_EQ(titles, (std::vector<std::string>{"Q4", "Q3", "Q2", "Q1"}));
    Time_Line__& first = *made[3];
    Time_Line__& second = *made[2];
    // Two overlapping kicks of one player merged; the Void event dropped; the quarter's end item.
    EXPECT_EQ(times(first, "7 Smith Kick"), (Spans{{-2, 9}}));
    EXPECT_EQ(times(first, "12 O'Brien Mark"), (Spans{{28, 35}}));
    EXPECT_EQ(row(first, "12 O'Brien Handball"), 0);
    EXPECT_EQ(times(first, "Quarter"), (Spans{{0, 40}}));
    EXPECT_EQ(times(second, "12 O'Brien Goal"), (Spans{{-2, 5}}));
    EXPECT_EQ(paths(first, "7 Smith Kick"), (std::vector<std::vector<std::string>>{
                                                {"Home", "Team"}, {"Forward 50", "Zone"}, {"Home", "Team"}, {"Effective"}, {"Long"}}));
    EXPECT_EQ(made[0]->Number_Code_Rows(), 0);
}

TEST_F(RuleImport, PeriodsBeyondTheMadeWindowsNeverReachOtherTimelines)
{
    Time_Line__* users = makeTimeline();
    InlineImport importer(kEventRule, "<M><P><PERIOD>3</PERIOD></P><EVENT><goal/></EVENT>"
                                      "<P><PERIOD>1</PERIOD></P><EVENT><kick/></EVENT></M>");
    importer.setTimelines(2);
    importer.build_timeline_according_to_imported_data();
    EXPECT_EQ(users->Number_Code_Rows(), 0);
    const std::vector<WindowRef> made = importer.timelineWindows();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(title(made[0]), "HALF 2");
    EXPECT_GT(row(*Class_TiLi(made[1]), "kick"), 0);
}

TEST_F(RuleImport, OptaNeedsTheF24FileAndItsSquads)
{
    EXPECT_EQ(OPTA_import::file_name_for_squad_info_given_event_details_URL("/m/f24-8-2013-456789-eventdetails.xml"),
              "/m/srml-8-2013-squads.xml");
    EXPECT_EQ(OPTA_import::file_name_for_squad_info_given_event_details_URL("/m/f24-8-2013.xml"), "/m/");
    testsupport::scriptedPrompts().queueAnswer(0);
    choose("/m/F24-8-2013-1-eventdetails.xml");
    OPTA_import::start_Import();
    testsupport::scriptedPrompts().queueAnswer(0);
    choose(kFixtures + "f24-8-2013.xml");   // no squad file can be named for it
    OPTA_import::start_Import();
    const auto& shown = testsupport::scriptedPrompts().shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].alert.messageText, "Please select the f24 eventdetails file");
    EXPECT_EQ(shown[1].alert.messageText, "incompatible file - does not contain XML");
    EXPECT_EQ(Get_Nth_Window_of_Type(1, TIMELINE_WINDOW), nullptr);
}

TEST(RuleListFile, TheUsersPrivateCopyWinsOverTheShippedOne)
{
    const std::string& folder = Quillmatch_Preferences::sharedQuillmatch_Preferences()->base_preferences_folder();
    ASSERT_FALSE(folder.empty());
    const fs::path users = fs::path(folder) / "OPTA_import.plist";
    std::ofstream(users) << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Groups</key><array><dict>"
                            "<key>Group name</key><string>Mine</string></dict></array></dict></plist>";
    fs::permissions(users, fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(RuleList::load("OPTA_import.plist").groups.size(), 1u);
    EXPECT_TRUE(RuleList::load("OPTA_import.plist").codes.empty());
    // A copy that others may write, or one that holds no dictionary, gives way to the shipped one.
    fs::permissions(users, fs::perms::others_write, fs::perm_options::add);
    EXPECT_FALSE(RuleList::load("OPTA_import.plist").codes.empty());
    std::ofstream(users) << "<plist version=\"1.0\"><array/></plist>";
    fs::permissions(users, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(RuleList::load("OPTA_import.plist").codes.empty());
    // A list the application does not ship is not read from the user's folder either.
    fs::copy_file(users, fs::path(folder) / "Unknown_rules.plist", fs::copy_options::overwrite_existing);
    EXPECT_TRUE(RuleList::load("Unknown_rules.plist").groups.empty());
    fs::remove(users);
    fs::remove(fs::path(folder) / "Unknown_rules.plist");
}
