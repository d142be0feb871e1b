// Labels of instances: adding, group queries, duplicates and their removal command.
#include "tests/timeline/timeline_fixture.h"

#include "core/text/translation.h"
#include "platform/toolbox/events.h"
#include "support/cf_text.h"
#include "timeline/window/duplicate_labels_command.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

using testsupport::cfText;

namespace {

using Path = std::vector<const char*>;

CFRef<CFMutableArrayRef> makePath(const Path& strings)
{
    auto path = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (const char* text : strings)
        CFArrayAppendValue(path, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get());
    return path;
}

std::vector<std::string> strings(CFArrayRef path)
{
    std::vector<std::string> result;
    for (CFIndex i = 0; i < CFArrayGetCount(path); ++i)
        result.push_back(CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(path, i))));
    return result;
}

class LabelsTest : public TimelineTest {
protected:
    void SetUp() override
    {
        rows(2);
        add(1, 0, 10);
        add(1, 5, 15);
        add(2, 20, 30);
        // Labels added here belong to no user event: keep the label mode as the test sets it.
        if (EventRef event = GetCurrentEvent())
            timeline.set_last_label_event_time(GetEventTime(event));
    }

    SInt32 addLabel(SInt32 row, SInt32 instance, const char* name, std::optional<Path> path = std::nullopt)
    {
        const auto array = path ? makePath(*path) : CFRef<CFMutableArrayRef>();
        const auto label = name ? cfText(name) : CFRef<CFStringRef>();
        return timeline.XLABEL__Add_CF_Array(row, instance, label, 1, 14, 1, array);
    }
};

TEST_F(LabelsTest, AddingCleansTextAndPathAndThePathWins)
{
    struct Case {
        const char* text;
        std::optional<Path> path;
        SInt32 result;
        std::string name;
        std::vector<std::string> storedPath;
    };
    const Case cases[] = {
        {"Pass", std::nullopt, 1, "Pass", {"Pass"}},
        {"Pass", Path{"Shot", "Attack"}, 2, "Shot", {"Shot", "Attack"}},
        {"Wi\rde\n", std::nullopt, 3, "Wide", {"Wide"}},
        {nullptr, Path{"Goal", "", "Home"}, 4, "Goal", {"Goal", "Home"}},
        {"Cross", Path{""}, 5, "Cross", {"Cross"}},
        {nullptr, Path{""}, 0, "", {}},
        {"", std::nullopt, 0, "", {}},
        {"\r\n", std::nullopt, 0, "", {}},
        {nullptr, std::nullopt, 0, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(addLabel(1, 1, c.text, c.path), c.result);
        if (c.result <= 0)
            continue;
        const xLabels_class__& label = *record(1, 1).labels[c.result - 1];
        EXPECT_EQ(CFStringToUTF8(label.c_label_cfMut.get()), c.name);
        EXPECT_EQ(label.c_label_Str, c.name);
        EXPECT_EQ(strings(label.c_LABELS_mut_array.get()), c.storedPath);
        EXPECT_EQ(label.visible, 1);
        EXPECT_EQ(label.label_type, 1);
        EXPECT_EQ(label.label_code, 14);
        EXPECT_EQ(label.undo_state, 1);
    }
    EXPECT_EQ(addLabel(1, 1, "Pass"), 6);   // the same label again is a second label
}

TEST_F(LabelsTest, AddingOutsideTheTimeline)
{
    EXPECT_EQ(addLabel(0, 1, "Pass"), 0);
    EXPECT_EQ(addLabel(3, 1, "Pass"), 0);
    EXPECT_EQ(addLabel(1, 0, "Pass"), 0);
    EXPECT_EQ(addLabel(2, 2, "Pass"), -1);
}

// A label's byte text is in the interface language's encoding at the time it is added: labels of
// one text added before and after the language changes each carry their own encoding's bytes.
TEST_F(LabelsTest, ByteTextsFollowTheInterfaceEncoding)
{
    const SInt32 saved = gLANGUAGE;
    const auto bytes = [&](SInt32 row, SInt32 instance, SInt32 position) {
        return std::string(timeline::labelByteText(*record(row, instance).labels[position - 1]));
    };
    ASSERT_EQ(addLabel(1, 1, "Да"), 1);
    gLANGUAGE = kLanguageRussian;
    ASSERT_EQ(addLabel(1, 2, "Да"), 1);
    ASSERT_EQ(addLabel(1, 1, "Да"), 2);
    gLANGUAGE = saved;
    ASSERT_EQ(addLabel(2, 1, "Да"), 1);
    EXPECT_EQ(bytes(1, 1, 1), "");
    EXPECT_EQ(bytes(1, 2, 1), "\x84\xE0");
    EXPECT_EQ(bytes(1, 1, 2), "\x84\xE0");
    EXPECT_EQ(bytes(2, 1, 1), "");
}

// Labels of one path share their texts; renaming one leaves every other label of that path as it was.
TEST_F(LabelsTest, RenamingALabelLeavesTheOthersOfItsPathAsTheyWere)
{
    struct Edit {
        const char* name;
        std::function<void(Time_Line__&)> apply;
        std::vector<std::string> renamed;
    };
    const std::vector<Edit> edits = {
        {"set name", [](Time_Line__& t) { t.XLABEL__Set_Name_AbsPos__CF(1, 1, 1, CFSTR("Miss")); }, {"Miss", "Attack"}},
        {"set byte name", [](Time_Line__& t) { t.Set_XLabel_Name_AbsPos(1, 1, 1, PSTR("Post")); }, {"Post", "Attack"}},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        for (const auto& [row, instance] : {std::pair(1, 1), std::pair(1, 2), std::pair(2, 1)}) {
            record(row, instance).labels.clear();
            addLabel(row, instance, nullptr, Path{"Goal", "Attack"});
        }
        addLabel(2, 1, "Goal");
        ASSERT_EQ(record(1, 1).labels[0]->c_LABELS_mut_array.get(), record(2, 1).labels[0]->c_LABELS_mut_array.get());

        edit.apply(timeline);
        const xLabels_class__& renamed = *record(1, 1).labels[0];
        EXPECT_EQ(strings(renamed.c_LABELS_mut_array.get()), edit.renamed);
        EXPECT_EQ(CFStringToUTF8(renamed.c_label_cfMut.get()), edit.renamed[0]);
        for (const xLabels_class__* other : {record(1, 2).labels[0].get(), record(2, 1).labels[0].get()}) {
            EXPECT_EQ(strings(other->c_LABELS_mut_array.get()), (std::vector<std::string>{"Goal", "Attack"}));
            EXPECT_EQ(CFStringToUTF8(other->c_label_cfMut.get()), "Goal");
            EXPECT_EQ(timeline::labelByteText(*other), "Goal");
        }
        const xLabels_class__& named = *record(2, 1).labels[1];
        EXPECT_EQ(strings(named.c_LABELS_mut_array.get()), (std::vector<std::string>{"Goal"}));
        EXPECT_EQ(CFStringToUTF8(named.c_label_cfMut.get()), "Goal");
    }
}

TEST_F(LabelsTest, LabelModeMarksOverlappingInstancesExceptDuringImport)
{
    timeline.set_label_mode_state(2);
    addLabel(1, 1, "Pass");
    EXPECT_TRUE(timeline.wasInstanceManuallyEdited(1, 2));

    timeline.setInstanceEditedManually(1, 2, 0);
    timeline.set_is_importing_xml(1);
    addLabel(1, 1, "Pass");
    EXPECT_FALSE(timeline.wasInstanceManuallyEdited(1, 2));
    EXPECT_EQ(timeline.label_mode_state(), 0);
}

TEST_F(LabelsTest, GroupQueriesCountVisiblePositions)
{
    addLabel(1, 1, nullptr, Path{"Goal", "Attack", "Home"});
    addLabel(1, 1, nullptr, Path{"Pass", "Midfield"});
    addLabel(1, 1, nullptr, Path{"Goal", "Attack", "Home"});
    timeline.Get_instance_struct_Handle(1, 1)->labels[0]->visible = 0;
    const auto goal = makePath({"Goal", "Attack", "Home"});

    SInt32 absolute = 0;
    EXPECT_EQ(timeline.XLABEL_GROUPS__Get_First_Visible_Label_Position_matching_Array(1, 1, goal, &absolute), 2);
    EXPECT_EQ(absolute, 3);
    EXPECT_EQ(timeline.XLABEL_GROUPS__Get_First_Visible_Label_Position_matching_Array(1, 1, makePath({"Goal", "Attack"})), 0);
    EXPECT_EQ(timeline.XLABEL_GROUPS__Count_Visible_Labels_matching_Array(1, 1, goal), 1);
    EXPECT_EQ(record(1, 1).labels[2]->matched, 1);

    EXPECT_EQ(timeline.XLABEL_GROUPS__Get_First_Visible_Label_with_TAG(1, 1, cfText("ack"), &absolute), 2);
    EXPECT_EQ(timeline.XLABEL_GROUPS__Get_First_Visible_Label_with_TAG(1, 1, cfText("mid")), 0);   // case counts
    EXPECT_EQ(timeline.XLABEL_GROUPS__Get_First_Visible_Label_with_TAG(1, 1, cfText("")), 0);
    EXPECT_EQ(timeline.XLABEL_GROUPS__Count_Visible_Labels_matching_Array(1, 1, makePath({})), 0);

    timeline.Remove_Instance(1, 1);
    EXPECT_EQ(timeline.XLABEL_GROUPS__Count_Visible_Labels_matching_Array(1, 1, goal), 0);
    EXPECT_EQ(timeline.XLABEL_GROUPS__Count_Visible_Labels_matching_Array(1, 9, goal), 0);
}

TEST_F(LabelsTest, DuplicatesAreCountedWhenVisibleAndDeletedAlways)
{
    for (const Path& path : {Path{"A", "G"}, Path{"A", "G"}, Path{"B", "G"}, Path{"A", "G"}, Path{"A", "G"}})
        addLabel(1, 1, nullptr, path);
    record(1, 1).labels[4]->visible = 0;

    EXPECT_EQ(timeline.XLABELS__count_duplicate_labels_in_instance(1, 1), 2);
    EXPECT_EQ(timeline.XLABELS__Delete_duplicate_labels_in_instance(1, 1), 0);
    EXPECT_EQ(labels(1, 1), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(record(1, 1).labels.size(), 2u);
    EXPECT_EQ(timeline.XLABELS__count_duplicate_labels_in_instance(1, 1), 0);
    EXPECT_EQ(timeline.changed_since_save(), 1);
}

TEST_F(LabelsTest, DeletingDuplicatesKeepsTheFirstVisibleLabelOfEachPath)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, bool>> before;   // label (group G) and visible
        std::vector<std::string> visibleAfter;
        std::size_t countAfter;
    };
    const Case cases[] = {
        {"hidden first, visible later", {{"A", false}, {"A", true}, {"B", true}}, {"A", "B"}, 2},
        {"visible first, hidden later", {{"A", true}, {"B", true}, {"A", false}}, {"A", "B"}, 2},
        {"all hidden", {{"A", false}, {"A", false}}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record(1, 1).labels.clear();
        for (const auto& [name, visible] : c.before) {
            addLabel(1, 1, nullptr, Path{name, "G"});
            record(1, 1).labels.back()->visible = visible ? 1 : 0;
        }
        EXPECT_EQ(timeline.XLABELS__Delete_duplicate_labels_in_instance(1, 1), 0);
        EXPECT_EQ(labels(1, 1), c.visibleAfter);
        EXPECT_EQ(record(1, 1).labels.size(), c.countAfter);
    }
}

TEST_F(LabelsTest, RemovingDuplicatesFromSelectedInstancesAsksFirst)
{
    platform::ScriptedPrompts& prompts = testsupport::scriptedPrompts();
    for (int copies = 0; copies < 3; ++copies)
        addLabel(1, 1, nullptr, Path{"A", "G"});
    addLabel(2, 1, "Solo");
    addLabel(2, 1, "Hidden");
    record(2, 1).labels.back()->visible = 0;

    prompts.queueAnswer(0);
    EXPECT_EQ(XLABELS__Remove_duplicate_labels_from_selected_instances(timeline), -1);   // nothing selected
    record(2, 1).selected = 1;
    prompts.queueAnswer(0);
    EXPECT_EQ(XLABELS__Remove_duplicate_labels_from_selected_instances(timeline), -1);   // no duplicates
    record(1, 1).selected = 1;
    prompts.queueAnswer(1);
    EXPECT_EQ(XLABELS__Remove_duplicate_labels_from_selected_instances(timeline), -1);   // No
    EXPECT_EQ(record(1, 1).labels.size(), 3u);
    EXPECT_EQ(record(2, 1).labels.size(), 2u) << "No keeps the hidden labels awaiting undo";
    prompts.queueAnswer(0);
    EXPECT_EQ(XLABELS__Remove_duplicate_labels_from_selected_instances(timeline), 0);    // Yes
    EXPECT_EQ(labels(1, 1), (std::vector<std::string>{"A"}));
    EXPECT_EQ(record(2, 1).labels.size(), 1u) << "Yes purges them";
    timeline.UNDO_or_REDO__from_dictionary_Item(0);
    EXPECT_EQ(labels(1, 1), (std::vector<std::string>{"A", "A", "A"})) << "one undo step";

    const std::string shown[] = {
        "Please select an instance.",
        "There are no duplicated labels in the selected instances in ''.",
        "Do you wish to delete 2 duplicate labels in 2 selected instances in window ''?",
        "Do you wish to delete 2 duplicate labels in 2 selected instances in window ''?",
    };
    ASSERT_EQ(prompts.shown().size(), std::size(shown));
    for (std::size_t i = 0; i < std::size(shown); ++i)
        EXPECT_EQ(prompts.shown()[i].alert.messageText, shown[i]);
    EXPECT_EQ(prompts.unexpectedCount(), 0);
}

TEST_F(LabelsTest, NewInstancesNeedALabelsTree)
{
    timeline.Mark_existing_instances();
    EXPECT_EQ(record(2, 1).existing_mark, 1);
    EXPECT_EQ(add(1, 40, 50), 3);
    EXPECT_EQ(record(1, 3).existing_mark, 0);
    EXPECT_EQ(timeline.LABELS_LIST__Add_Labels_in_newly_Added_Instances_to_Labels_List(), -1);
}

}  // namespace
