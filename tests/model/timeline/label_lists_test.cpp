// The distinct-label list and the older replace operations over labels and row names.
#include "tests/timeline/timeline_fixture.h"

#include "platform/appkit/graphics.h"
#include "platform/toolbox/events.h"
#include "model/timeline/label_lists.h"
#include "model/timeline/timeline_undo.h"
#include "core/text/text_shortening.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

struct PascalText {
    explicit PascalText(const std::string& s)
    {
        bytes[0] = static_cast<unsigned char>(s.size());
        std::copy(s.begin(), s.end(), bytes + 1);
    }
    Str255 bytes{};
};

class LabelListsTest : public TimelineTest {
protected:
    void SetUp() override
    {
        rows(2);
        add(1, 0, 10);
        add(1, 20, 30);
        add(2, 40, 50);
        if (EventRef event = GetCurrentEvent())
            timeline.set_last_label_event_time(GetEventTime(event));
    }

    void addLabels(SInt32 row, SInt32 instance, const Strings& texts)
    {
        for (const std::string& t : texts) {
            const auto cf = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(t));
            timeline.XLABEL__Add_CF_Array(row, instance, cf.get(), 1, 0, 0, nullptr);
        }
    }

    // Forehand, Won and a hidden label on 1/1; Won and the text on 1/2; a deleted instance's label.
    void addMixedLabels(const std::string& text)
    {
        addLabels(1, 1, {"Forehand", "Won", "Hidden"});
        addLabels(1, 2, {"Won", text});
        addLabels(2, 1, {"Deleted"});
        timeline.Set_XLabel_Visibility_AbsPos(1, 1, 3, 0);
        record(2, 1).start_time = kInstanceDeletedTime;
    }

    // Every label's name, hidden ones included.
    Strings names(SInt32 row, SInt32 instance)
    {
        Strings result;
        for (const auto& label : record(row, instance).labels)
            result.push_back(CFStringToUTF8(timeline::labelName(*label)));
        return result;
    }

    Strings rowNames()
    {
        Strings result;
        for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row) {
            const auto name = CFRef<CFStringRef>::adopt(timeline.Get_Row_Name_cfStr(row));
            result.push_back(CFStringToUTF8(name.get()));
        }
        return result;
    }
};

TEST(LabelListStrip, RemovesOnlyLeadingBlanks)
{
    const std::pair<std::string, std::string> cases[] = {
        {" /Won", "Won"}, {std::string("\r\v\0/ Won /", 10), "Won /"}, {"Won", "Won"}, {"/ /", ""}, {"", ""}};
    for (const auto& [in, out] : cases) {
        std::string text = in;
        Strip_Chars_from_Start_of_Label_String(text);
        EXPECT_EQ(text, out) << in;
    }
}

TEST_F(LabelListsTest, DistinctListCountsExactTextsAndTrimsLookups)
{
    for (const char* t : {"Won", "won", "/ Won"})
        timeline.Add_label_to_unique_label_list_if_necessary(t);
    ASSERT_EQ(timeline.unique_labels_count(), 2);
    EXPECT_EQ(timeline.unique_labels()[0].name, "Won");
    EXPECT_EQ(timeline.unique_labels()[0].occurrences, 2);
    EXPECT_EQ(timeline.unique_labels()[1].name, "won");
    EXPECT_EQ(timeline.unique_labels()[1].occurrences, 1);

    std::string text = " /Won";
    EXPECT_EQ(timeline.Get_Index_of_label_in_label_list(text), 1);
    EXPECT_EQ(text, "Won");
    std::string missing = "Lost";
    EXPECT_EQ(timeline.Get_Index_of_label_in_label_list(missing), 0);

    std::string out = "stale";
    for (auto [n, result, expected] : std::vector<std::tuple<SInt32, SInt32, std::string>>{
             {1, 0, "Won"}, {2, 0, "won"}, {0, 1, ""}, {3, 1, ""}}) {
        EXPECT_EQ(timeline.Get_Nth_Unique_Label_from_TiLi_existing_Unique_label_list(n, out), result) << n;
        EXPECT_EQ(out, expected) << n;
    }
    timeline.Dispose_All_Structs_for_Unique_Labels_List();
    EXPECT_EQ(timeline.unique_labels_count(), 0);
}

TEST_F(LabelListsTest, RebuildTakesVisibleLabelsOfInstancesNotDeleted)
{
    addMixedLabels("Backhand");
    timeline.Add_label_to_unique_label_list_if_necessary("stale");

    EXPECT_EQ(timeline.Create_Structure_list_of_UNIQUE_instance_labels(), 0);
    Strings listed;
    for (const auto& record : timeline.unique_labels())
        listed.push_back(record.name + "x" + std::to_string(record.occurrences));
    EXPECT_EQ(listed, (Strings{"Forehandx1", "Wonx2", "Backhandx1"}));
}

// The menu list takes every label text once, hidden labels and deleted instances included, after
// the lines already there; carriage returns inside a label are dropped.
TEST_F(LabelListsTest, MenuListTakesEveryLabelOnceAfterItsOwnLines)
{
    addMixedLabels("Back\rhand");
    timeline.set_menu_list_text("Serve\rWon");

    EXPECT_EQ(Update_Menu_list_To_Include_All_XLabels(timeline), 0);
    EXPECT_EQ(timeline.menu_list_text(), "Serve\rWon\rForehand\rHidden\rBackhand\rDeleted\r");
    EXPECT_EQ(timeline.add_menu_list_label("\r\r"), -1);
    EXPECT_EQ(timeline.add_menu_list_label("Serve"), 0);
    EXPECT_EQ(timeline.menu_list_text(), "Serve\rWon\rForehand\rHidden\rBackhand\rDeleted\r");
}

// Labels join the menu list text once each, as carriage-return-ended lines.
TEST(MenuList, LabelsAreAddedOnceAsLines)
{
    const struct {
        const char* what;
        std::string list, label, after;
        SInt32 result;
    } cases[] = {
        {"to an empty list", "", "Goal", "Goal\r", 0},
        {"already a line", "Shot\rGoal\r", "Goal", "Shot\rGoal\r", 0},
        {"last line without its return", "Shot", "Goal", "Shot\rGoal\r", 0},
        {"a line ended by a vertical tab counts", "Goal\vShot\r", "Goal", "Goal\vShot\r", 0},
        {"carriage returns removed", "", "Go\ral", "Goal\r", 0},
        {"only the start of a line is no match", "Goals\r", "Goal", "Goals\rGoal\r", 0},
        {"empty once returns are removed", "Shot\r", "\r", "Shot\r", -1},
    };
    for (const auto& c : cases) {
        std::string list = c.list;
        EXPECT_EQ(Add_string_to_Menu_list_text_if_unique(list, c.label), c.result) << c.what;
        EXPECT_EQ(list, c.after) << c.what;
    }
}

// Shortened to a width with one unit per character: cut until the text and "..." fit, never
// below two characters, then dots while the text is narrower than the width.
TEST(LabelShortening, CutsFromTheEndAndAddsDots)
{
    const auto units = [](std::string_view text) { return static_cast<double>(text.size()); };
    struct Case {
        const char* text;
        double width;
        const char* shortened;
    };
    for (const Case& c : {Case{"Forehand", 8, "Forehand"}, Case{"Forehand", 7, "Fore..."},
                          Case{"Forehand", 3, "Fo."}, Case{"Forehand", 1, "Fo"}}) {
        std::string text = c.text;
        Limit_Text_Length_To(text, c.width, units);
        EXPECT_EQ(text, c.shortened) << c.width;
    }
}

// Every record's printed form is its name shortened to the width; the name stays whole.
TEST_F(LabelListsTest, OutputNamesAreShortenedToTheWidth)
{
    timeline.Add_label_to_unique_label_list_if_necessary("A label far too long for a narrow column");
    timeline.Add_label_to_unique_label_list_if_necessary("Won");
    const double wonWidth = CGTextMeasure(CFSTR("Won"), CGTextStyle{}).width;
    Limit_Length_of_all_Instances_Output_Unique_Labels_to(timeline, static_cast<SInt32>(wonWidth * 3));
    std::string shortened;
    timeline.Get_Nth_Unique_Label_from_TiLi_existing_Unique_label_list(1, shortened);
    EXPECT_LT(shortened.size(), timeline.unique_labels()[0].name.size());
    EXPECT_EQ(shortened.substr(shortened.size() - 3), "...");
    EXPECT_LE(CGTextMeasure(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(shortened)).get(), CGTextStyle{}).width,
              wonWidth * 3);
    timeline.Get_Nth_Unique_Label_from_TiLi_existing_Unique_label_list(2, shortened);
    EXPECT_EQ(shortened, "Won");
}

TEST_F(LabelListsTest, ReplaceMovesTheReplacedLabelToTheEnd)
{
    struct Case {
        Strings before;
        std::string find, replace;
        Strings after;
    };
    const Case cases[] = {
        {{"A", "WON", "B"}, "won", "Lost", {"A", "B", "Lost"}},
        {{"Wön"}, "WON", "Lost", {"Lost"}},
        {{"A", "B"}, "won", "Lost", {"A", "B"}},
        {{"A", "won"}, "", "", {"A", "won"}},
    };
    for (const Case& c : cases) {
        timeline.Delete_All_XLabels(1, 1);
        addLabels(1, 1, c.before);
        EXPECT_EQ(timeline.Search_and_Replace_in_all_XLabels__DEP(PascalText(c.find).bytes, PascalText(c.replace).bytes),
                  0);
        EXPECT_EQ(names(1, 1), c.after) << c.find << " -> " << c.replace;
    }
}

TEST_F(LabelListsTest, ReplaceRenamesRowsWithTheExactName)
{
    const auto named = [&](SInt32 row, const char* name) {
        const auto cf = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(name));
        timeline.Set_Row_Name_cf(row, cf.get(), 1);
    };
    named(1, "Serve");
    named(2, "serve");
    timeline.Search_and_Replace_in_all_Row_Categories__DEP(PascalText("Serve").bytes, PascalText("Return").bytes);
    EXPECT_EQ(rowNames(), (Strings{"Return", "serve"}));
}


// Every label path of the instance (hidden labels unless visibleOnly), its strings joined by "/",
// and the label's text after "=".
Strings paths(const instance_STRUCT& instance, bool visibleOnly = false)
{
    Strings result;
    for (const auto& label : instance.labels) {
        if (visibleOnly && !label->visible)
            continue;
        std::string joined;
        const CFArrayRef path = label->c_LABELS_mut_array.get();
        for (CFIndex i = 0; i < CFArrayGetCount(path); ++i)
            joined += (i ? "/" : "") + CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(path, i)));
        result.push_back(joined + "=" + std::string(timeline::labelByteText(*label)));
    }
    return result;
}

void addPath(Time_Line__& t, SInt32 row, SInt32 instance, const Strings& path)
{
    auto array = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (const std::string& element : path)
        CFArrayAppendValue(array.get(), CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(element)).get());
    t.XLABEL__Add_CF_Array(row, instance, nullptr, 1, 0, 0, array.get());
}

// Row "Home" with Home team/Attack and home on 1/1, HOME and a hidden Home on 1/2; row "Away".
std::unique_ptr<Time_Line__> homeAndAway()
{
    auto t = std::make_unique<Time_Line__>();
    for (const char* name : {"Home", "Away"})
        t->Set_Row_Name_cf(t->Add_Row(), CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(name)).get(), 1);
    t->Add_Instance(1, 0, 10, 0, 0);
    t->Add_Instance(1, 20, 30, 0, 0);
    addPath(*t, 1, 1, {"Home team", "Attack"});
    addPath(*t, 1, 1, {"home"});
    addPath(*t, 1, 2, {"HOME"});
    addPath(*t, 1, 2, {"Home"});
    t->Set_XLabel_Visibility_AbsPos(1, 2, 2, 0);
    t->set_changed_since_save(0);
    return t;
}

// The paths of instances 1/1 and 1/2 and the row names.
using ReplaceState = std::vector<Strings>;

ReplaceState replaceState(const Time_Line__& t, bool visibleOnly = false)
{
    Strings rows;
    for (SInt32 row = 1; row <= t.Number_Code_Rows(); ++row)
        rows.push_back(CFStringToUTF8(CFRef<CFStringRef>::adopt(t.Get_Row_Name_cfStr(row)).get()));
    return {paths(*t.Get_instance_struct_Handle(1, 1), visibleOnly), paths(*t.Get_instance_struct_Handle(1, 2), visibleOnly),
            rows};
}

TEST(FindAndReplace, ReplacesInVisibleLabelPathsAndRowNamesAsOneUndoStep)
{
    testsupport::ScopedFakeClock clock;
    struct Case {
        const char* name;
        const char* find;
        const char* replace;
        bool matchCase, wholeText;
        SInt32 count;
        ReplaceState after;
    };
    const ReplaceState before{{"Home team/Attack=Home team", "home=home"}, {"HOME=HOME", "Home=Home"}, {"Home", "Away"}};
    const Case cases[] = {
        {"every occurrence, any case", "home", "away", false, false, 4,
         {{"away team/Attack=away team", "away=away"}, {"away=away", "Home=Home"}, {"away", "Away"}}},
        {"whole texts only", "home", "away", false, true, 3,
         {{"Home team/Attack=Home team", "away=away"}, {"away=away", "Home=Home"}, {"away", "Away"}}},
        {"case counts", "Home", "Away", true, false, 2,
         {{"Away team/Attack=Away team", "home=home"}, {"HOME=HOME", "Home=Home"}, {"Away", "Away"}}},
        {"groups as well", "attack", "Defence", false, true, 1,
         {{"Home team/Defence=Home team", "home=home"}, {"HOME=HOME", "Home=Home"}, {"Home", "Away"}}},
        {"no match", "Pass", "Shot", false, false, 0, before},
        {"empty find text", "", "Shot", false, false, 0, before},
    };
    const ReplaceState homeAndAwayVisible = replaceState(*homeAndAway(), true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto t = homeAndAway();
        ASSERT_EQ(replaceState(*t), before);
        const CFIndex entries = t->undo_manager()->entryCount();
        const auto find = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.find));
        const auto replace = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.replace));
        EXPECT_EQ(t->Replace_Text_in_Labels_and_Row_Names(find.get(), replace.get(), c.matchCase, c.wholeText), c.count);
        EXPECT_EQ(replaceState(*t), c.after);
        EXPECT_EQ(t->changed_since_save(), c.count > 0 ? 1 : 0);
        EXPECT_EQ(t->undo_manager()->entryCount(), entries + (c.count > 0 ? 1 : 0));
        if (c.count > 0) {
            t->UNDO_or_REDO__from_dictionary_Item(0);
            EXPECT_EQ(replaceState(*t, true), homeAndAwayVisible) << "undone";
        }
    }
}

}  // namespace

TEST_F(LabelListsTest, SortedDistinctListKeepsCaseVariantsApartAndHighlightSelectsExactCarriers)
{
    addLabels(1, 1, {"Pass", "zone"});
    addLabels(1, 2, {"pass", "Ace"});
    addLabels(2, 1, {"Pass"});
    timeline.Create_Structure_list_of_UNIQUE_instance_labels();
    EXPECT_EQ(timeline.Sort_Alphabetically_Structure_list_of_instance_labels(), 0);
    Strings sorted;
    for (const auto& record : timeline.unique_labels())
        sorted.push_back(record.name);
    EXPECT_EQ(sorted, (Strings{"Ace", "pass", "Pass", "zone"}));

    record(1, 2).selected = 0;
    timeline.Set_Instance_Selection(2, 1, 0);
    const struct {
        SInt32 row;
        const char* label;
        std::vector<SInt32> selected;   // the selection of row 1's two instances and row 2's one after
    } cases[] = {
        {1, "Pass", {1, 0, 0}},   // exact text: "pass" on 1/2 is not "Pass"
        {1, "Nothing", {0, 0, 0}},
        {2, "Pass", {0, 0, 1}},
    };
    for (const auto& c : cases) {
        timeline.Deselect_all_instances(0);
        EXPECT_EQ(timeline.Set_HighLight_Flag_for_instances(c.row, c.label), 0);
        EXPECT_EQ((std::vector<SInt32>{record(1, 1).selected, record(1, 2).selected, record(2, 1).selected}),
                  c.selected)
            << c.row << " " << c.label;
    }
    timeline.Deselect_all_instances(0);
    timeline.Set_XLabel_Visibility_AbsPos(1, 1, 1, 0);
    record(2, 1).start_time = kInstanceDeletedTime;
    timeline.Set_HighLight_Flag_for_instances(1, "Pass");
    timeline.Set_HighLight_Flag_for_instances(2, "Pass");
    EXPECT_EQ(record(1, 1).selected + record(2, 1).selected, 0) << "hidden labels and deleted instances never count";
}
