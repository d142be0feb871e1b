// Selecting the instances of a row by label names joined with OR, AND and NOT, and the developer
// commands that list the distinct labels, run such a selection and highlight the carriers of a label.
#include "support/environment.h"
#include "tests/timeline/scripted_drag.h"
#include "tests/timeline/shown_timeline_fixture.h"
#include "timeline/window/timeline_commands.h"
#include "tests/timeline/timeline_fixture.h"
#include "ui/dialogs/simple_input_panel.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using Labels = std::vector<std::string>;

class OrganisedSelection : public TimelineTest {
protected:
    // Row 1: one instance per label set, in order; the last one deleted.
    void SetUp() override
    {
        rows(1);
        const std::vector<Labels> sets = {{"A"}, {"A", "B"}, {"B", "B"}, {"home", "C"}, {"A", "B", "C"}, {"A"}};
        for (std::size_t n = 0; n < sets.size(); ++n) {
            add(1, n * 10.0, n * 10.0 + 5);
            for (const std::string& text : sets[n]) {
                const auto cf = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
                timeline.XLABEL__Add_CF_Array(1, static_cast<SInt32>(n + 1), cf.get(), 1, 0, 0, nullptr);
            }
        }
        timeline.Delete_Instance(1, 6, 1);
    }
    // The slots selected in row 1.
    std::vector<SInt32> selected()
    {
        std::vector<SInt32> result;
        for (SInt32 n = 1; n <= timeline.Get_Number_Of_Instances_In_row_Abs(1); ++n)
            if (record(1, n).selected)
                result.push_back(n);
        return result;
    }
};

}  // namespace

TEST_F(OrganisedSelection, OperatorsCombineTheLabelsInOrder)
{
    const struct {
        const char* terms;
        std::vector<SInt32> selected;
    } cases[] = {
        {"A", {1, 2, 5}},            // the deleted instance with A is never selected
        {"A AND B", {2, 5}},
        {"A or B", {1, 2, 3, 5}},
        {"A NOT B", {1}},
        {"A AND B AND C", {5}},
        {"B AND A", {2, 5}},         // B twice without A does not count as both
        {"HOME", {4}},               // case is ignored
        {"", {}},
        {"Z", {}},
    };
    for (const auto& c : cases) {
        timeline.Set_Instance_Selection(1, 3, 1);   // a selection before is dropped
        SInt32 count = -1;
        EXPECT_EQ(timeline.Select_Instances_by_Organised_Row(1, timeline::qualifiersFromWords(c.terms), count), 0);
        EXPECT_EQ(selected(), c.selected) << c.terms;
        EXPECT_EQ(count, static_cast<SInt32>(c.selected.size())) << c.terms;
    }
}

TEST_F(OrganisedSelection, TheLinkedOrganiserRowIsNeeded)
{
    timeline.Set_Instance_Selection(1, 3, 1);
    SInt32 count = -1;
    EXPECT_EQ(timeline.Select_and_Get_Number_Of_Instances_for_TiLi_ROW_and_Organized_Data_ROW_V3(1, 1, count), -1);
    EXPECT_EQ(selected(), (std::vector<SInt32>{3})) << "without an organiser the row is left alone";

    timeline.set_linked_organiser_rows(std::make_shared<const timeline::OrganisedRows>(
        timeline::OrganisedRows{timeline::qualifiersFromWords("C"), {}}));
    EXPECT_EQ(timeline.Select_and_Get_Number_Of_Instances_for_TiLi_ROW_and_Organized_Data_ROW_V3(1, 1, count), 0);
    EXPECT_EQ(selected(), (std::vector<SInt32>{4, 5}));
    EXPECT_EQ(timeline.Select_and_Get_Number_Of_Instances_for_TiLi_ROW_and_Organized_Data_ROW_V3(1, 2, count), 0);
    EXPECT_EQ(count, 0) << "an organised row without qualifiers selects nothing";
    timeline.Set_Instance_Selection(1, 3, 1);
    EXPECT_EQ(timeline.Select_and_Get_Number_Of_Instances_for_TiLi_ROW_and_Organized_Data_ROW_V3(1, 3, count), -1);
    EXPECT_TRUE(selected().empty()) << "a missing organised row still deselects";
}

namespace {

// Answers the simple input panel with the text and OK.
class TermsAnswer : public ScriptedDrag {
public:
    explicit TermsAnswer(std::string typed) : text(std::move(typed)) {}
    void dispatchNextEvent(double) override
    {
        if (Simple_Dialog_Input_Y_1010* panel = Simple_Dialog_Input_Y_1010::current()) {
            const CFRef<CFStringRef> typed = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
            panel->nstextField_input->setStringValue(typed.get());
            panel->ok_button->performClick();
        }
    }

    std::string text;
};

}  // namespace

TEST_F(ShownTimelineTest, DeveloperRowsListTheDistinctLabelsAndSelectByThem)
{
    auto& prompts = testsupport::scriptedPrompts();
    prompts.reset();
    const auto lastMessage = [&] {
        return prompts.shown().empty() ? std::string() : prompts.shown().back().alert.messageText;
    };
    for (double start : {0.0, 10.0, 20.0})
        timeline_->Add_Instance(2, start, start + 5, 0, 0);
    const char* labels[][2] = {{"pass", "won"}, {"Pass", "lost"}, {"Pass", "won"}};
    for (SInt32 n = 1; n <= 3; ++n)
        for (const char* text : labels[n - 1])
            timeline_->XLABEL__Add_CF_Array(2, n, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get(), 1, 0,
                                            0, nullptr);
    prompts.queueAnswer(0);
    EXPECT_EQ(DoMenu_Show_Unique_Labels(), 0);
    EXPECT_EQ(lastMessage(), "Unique labels: lost, pass, Pass, won");

    prompts.queueAnswer(0);
    EXPECT_EQ(DoMenu_Select_Instances_by_Labels(), -1) << "no selected row";
    timeline_->Get_Handle_to_row_struct(2)->selected = 1;
    TermsAnswer answer("pass and won");
    prompts.queueAnswer(0);
    EXPECT_EQ(DoMenu_Select_Instances_by_Labels(), 0);
    EXPECT_EQ(lastMessage(), "Instances selected: 2");
    EXPECT_EQ(timeline_->Get_instance_struct_Handle(2, 2)->selected, 0);

    answer.text = "won";
    timeline_->Deselect_all_instances(0);
    timeline_->Set_Instance_Selection(2, 2, 1);
    EXPECT_EQ(DoMenu_Highlight_Instances_with_Label(), 0);
    for (SInt32 n = 1; n <= 3; ++n)
        EXPECT_EQ(timeline_->Get_instance_struct_Handle(2, n)->selected, 1) << "added to the selection: " << n;
    prompts.reset();
}

// With no labels to list, the message says so instead of ending in an empty list.
TEST_F(ShownTimelineTest, UniqueLabelsOfATimelineWithoutLabelsSaysThereAreNone)
{
    auto& prompts = testsupport::scriptedPrompts();
    prompts.reset();
    timeline_->Add_Instance(2, 0, 5, 0, 0);
    prompts.queueAnswer(0);
    EXPECT_EQ(DoMenu_Show_Unique_Labels(), 0);
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_EQ(prompts.shown().back().alert.messageText, "The front timeline has no labels.");
    prompts.reset();
}

// Without a timeline window each of the label rows tells the user instead of doing nothing.
TEST(LabelRowsWithoutATimeline, TheUserIsAskedToOpenOne)
{
    auto& prompts = testsupport::scriptedPrompts();
    const struct {
        const char* name;
        SInt32 (*command)();
    } cases[] = {
        {"unique labels", DoMenu_Show_Unique_Labels},
        {"select by labels", DoMenu_Select_Instances_by_Labels},
        {"highlight", DoMenu_Highlight_Instances_with_Label},
    };
    for (const auto& c : cases) {
        prompts.reset();
        prompts.queueAnswer(0);
        EXPECT_EQ(c.command(), -1) << c.name;
        ASSERT_EQ(prompts.shown().size(), 1u) << c.name;
        EXPECT_EQ(prompts.shown().back().alert.messageText, "Please open a Timeline window first.") << c.name;
    }
    prompts.reset();
}
