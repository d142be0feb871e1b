// Row ids and the moves of selected rows that follow them, instance texts, free-text copies and
// the reliability index of two codings.
#include "support/environment.h"
#include "tests/timeline/shown_timeline_fixture.h"
#include "model/timeline/legacy_label_texts.h"
#include "timeline/window/timeline_commands.h"
#include "tests/timeline/timeline_fixture.h"
#include "ui/windows/window_timeline_edits.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::string textOf(Handle text)
{
    return std::string(*text, static_cast<std::size_t>(GetHandleSize(text)));
}

}  // namespace

TEST_F(TimelineTest, RowIdsAreMadeOnceAndFoundOnlyWhenLongEnough)
{
    rows(3);
    Str255 first{}, again{};
    EXPECT_EQ(timeline.Get_Row_Unique_ID(2, first), 0);
    EXPECT_GT(first[0], 4);
    timeline.Get_Row_Unique_ID(2, again);
    EXPECT_EQ(std::string(first + 1, first + 1 + first[0]), std::string(again + 1, again + 1 + again[0]));
    EXPECT_EQ(timeline.Get_Row_with_Unique_ID(first), 2);

    const struct {
        ConstStr255Param id;
        SInt32 found;
    } cases[] = {{PSTR("abcd"), 0}, {PSTR("abcde"), 1}, {PSTR("ABCDE"), 0}, {PSTR("abcdef"), 0}};
    timeline.Set_Row_Unique_ID(1, PSTR("abcd"));
    EXPECT_EQ(timeline.Get_Row_with_Unique_ID(PSTR("abcd")), 0) << "four characters never match";
    timeline.Set_Row_Unique_ID(1, PSTR("abcde"));
    timeline.Set_Row_Unique_ID(3, PSTR("abcde"));
    for (const auto& c : cases)
        EXPECT_EQ(timeline.Get_Row_with_Unique_ID(c.id), c.found) << c.id + 1;

    Str255 out{};
    EXPECT_EQ(timeline.Set_Row_Unique_ID(4, PSTR("abcde")), -1);
    EXPECT_EQ(timeline.Get_Row_Unique_ID(0, out), -1);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(timeline.Set_Row_Unique_ID_if_0(1), 0);
    EXPECT_EQ(timeline.Get_Row_with_Unique_ID(PSTR("abcde")), 1) << "an existing id is kept";
}

// Rows named by their first numbers; the selected rows move to just below the anchor.
TEST_F(TimelineTest, SelectedRowsMoveBelowTheNearestUnselectedRowAbove)
{
    const struct {
        std::vector<SInt32> selected;
        SInt32 after;
        std::vector<SInt32> order;
        SInt32 moved;
    } cases[] = {
        {{1, 5}, 3, {2, 3, 1, 5, 4, 6}, 2},
        {{2, 3}, 3, {1, 2, 3, 4, 5, 6}, 0},   // the anchor is row 1: nothing moves
        {{4, 6}, 0, {4, 6, 1, 2, 3, 5}, 2},   // above the first row: to the top
        {{1, 2}, 2, {1, 2, 3, 4, 5, 6}, 0},   // every row from there up selected: to the top
        {{2}, 6, {1, 3, 4, 5, 6, 2}, 1},
        {{3}, 9, {1, 2, 4, 5, 6, 3}, 1},      // beyond the last row: the last row anchors
    };
    for (const auto& c : cases) {
        timeline.Dispose_Rows();
        rows(6);
        std::vector<row_struct*> records;
        for (SInt32 row = 1; row <= 6; ++row)
            records.push_back(timeline.Get_Handle_to_row_struct(row));
        for (SInt32 row : c.selected)
            timeline.Get_Handle_to_row_struct(row)->selected = 1;
        EXPECT_EQ(timeline.Move_All_SELECTED_ROWs_after_Row(c.after), c.moved) << c.after;
        std::vector<SInt32> order;
        for (SInt32 row = 1; row <= 6; ++row)
            order.push_back(static_cast<SInt32>(std::find(records.begin(), records.end(),
                                                          timeline.Get_Handle_to_row_struct(row)) - records.begin()) + 1);
        EXPECT_EQ(order, c.order) << c.after;
        for (SInt32 row = 1; row <= 6; ++row)
            EXPECT_EQ(timeline.Get_Handle_to_row_struct(row)->temp_flag, 0);
    }
}

TEST_F(TimelineTest, InstanceTextIsSetAppendedAndCutToItsLongestLength)
{
    rows(1);
    add(1, 1, 2);
    EXPECT_EQ(Do_Any_Instances_Have_Old_Label_Format(timeline), 0) << "a new instance has an empty text";
    EXPECT_EQ(Get_Number_of_labels_In_Instance__DEP_but_keep(timeline, 1, 1), 0);
    Handle text = nullptr;
    ASSERT_EQ(timeline.Get_Handle_To_Instance_Text(1, 1, text), 1);
    EXPECT_EQ(GetHandleSize(text), 0);
    EXPECT_EQ(timeline.Set_Instance_Text(1, 1, PSTR("first")), 0);
    EXPECT_EQ(timeline.Add_Str255_To_Code_W_Instance_Note(1, 1, PSTR(" more")), 0);
    EXPECT_EQ(textOf(text), "first more");
    timeline.Set_Instance_Text(1, 1, PSTR(""));
    EXPECT_EQ(GetHandleSize(text), 0);

    SetHandleSize(text, 31'990);
    timeline.Add_Str255_To_Code_W_Instance_Note(1, 1, PSTR("twenty bytes of text"));
    EXPECT_EQ(GetHandleSize(text), 32'000);
    EXPECT_EQ(textOf(text).substr(31'990), "twenty byt");
    timeline.Add_Str255_To_Code_W_Instance_Note(1, 1, PSTR("x"));
    EXPECT_EQ(GetHandleSize(text), 32'000);

    for (const auto& [row, instance] : {std::pair{1, 2}, std::pair{2, 1}, std::pair{0, 0}}) {
        Handle missing = text;
        EXPECT_EQ(timeline.Get_Handle_To_Instance_Text(row, instance, missing), 0);
        EXPECT_EQ(missing, nullptr);
        EXPECT_EQ(timeline.Set_Instance_Text(row, instance, PSTR("x")), 1);
        EXPECT_EQ(timeline.Add_Str255_To_Code_W_Instance_Note(row, instance, PSTR("x")), 1);
    }
}

TEST_F(ShownTimelineTest, FreeTextIsCopiedOnlyFromAnInstanceThatHasOne)
{
    timeline_->Add_Instance(1, 1, 2, 0, 0);
    timeline_->Add_Instance(2, 1, 2, 0, 0);
    timeline_->Add_Instance(3, 1, 2, 0, 0);
    auto note = [this](SInt32 row) {
        const auto& text = timeline_->Get_instance_struct_Handle(row, 1)->free_text;
        return text ? CFStringToUTF8(text.get()) : std::string("(none)");
    };
    timeline_->Get_instance_struct_Handle(1, 1)->free_text =
        CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("kept")));
    timeline_->Get_instance_struct_Handle(3, 1)->free_text =
        CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("note")));

    EXPECT_EQ(FREE_TEXT__Copy_Free_Text_between_instances(window_, window_, 2, 1, 1, 1), 0);
    EXPECT_EQ(note(1), "kept") << "a source without free text leaves the destination as it was";
    FREE_TEXT__Copy_Free_Text_between_instances(window_, window_, 3, 2, 1, 1);
    EXPECT_EQ(note(2), "note");
    CFStringAppend(timeline_->Get_instance_struct_Handle(3, 1)->free_text.get(), CFSTR(" changed"));
    EXPECT_EQ(note(2), "note") << "the destination holds its own copy";
    FREE_TEXT__Copy_Free_Text_between_instances(window_, nullptr, 3, 1, 1, 1);
    FREE_TEXT__Copy_Free_Text_between_instances(window_, window_, 3, 1, 1, 2);
    EXPECT_EQ(note(1), "kept");
}

class Reliability : public TimelineTest {
protected:
    Reliability()
    {
        rows(2);
        while (other.Number_Code_Rows() < 2)
            other.Add_Row();
        timeline.set_movie_duration(100);
        other.set_movie_duration(100);
    }
    Time_Line__ other;
};

TEST_F(Reliability, IndexIsTheMeanAgreementOnCodedAndUncodedTime)
{
    const struct {
        std::vector<std::pair<double, double>> a, b;
        double index;
    } cases[] = {
        {{{0, 50}}, {{25, 75}}, (25.0 / 75 + 25.0 / 75) / 2},
        {{{10, 20}, {30, 40}}, {{10, 20}, {30, 40}}, 1},
        {{{0, 50}}, {{50, 100}}, 0},
        {{{0, 50}}, {{0, 120}}, (50.0 / 100 + 0) / 2},   // b limited to its movie
        {{}, {}, 1},
        {{{0, 100}}, {{0, 100}}, 1},
    };
    for (const auto& c : cases) {
        timeline.Instance__Delete_All_Instances_from_memory_in_Row(1);
        other.Instance__Delete_All_Instances_from_memory_in_Row(2);
        for (const auto& [start, end] : c.a)
            add(1, start, end);
        for (const auto& [start, end] : c.b)
            other.Add_Instance(2, start, end, 0, 0);
        timeline.set_changed_since_save(0);
        EXPECT_NEAR(Calculate_reliability_index(timeline, 1, other, 2), c.index, 1e-6) << c.a.size();
        EXPECT_EQ(timeline.Number_Code_Rows(), 2);
        EXPECT_EQ(timeline.changed_since_save(), 0);
        EXPECT_EQ(visibleTimes(1), c.a);
    }
}

TEST_F(Reliability, RowsOutOfRangeGiveMinusOne)
{
    EXPECT_EQ(Calculate_reliability_index(timeline, 0, other, 1), -1);
    EXPECT_EQ(Calculate_reliability_index(timeline, 1, other, 3), -1);
    EXPECT_EQ(Calculate_reliability_index_2_Time_Line_Windows(nullptr, 1, nullptr, 1), -1);
    EXPECT_EQ(timeline.Number_Code_Rows(), 2);
}

TEST_F(ShownTimelineTest, TimelinesAreFoundByIdsOfTenCharactersOrMore)
{
    const struct {
        ConstStr255Param id;
        bool found;
    } cases[] = {{PSTR("123456789"), false}, {PSTR("1234567890"), true}, {PSTR("123456789A"), false}};
    for (const auto& c : cases) {
        timeline_->set_unique_ID(c.id);
        EXPECT_EQ(Get_Timeline_with_unique_ID(PSTR("123456789")), nullptr);
        EXPECT_EQ(Get_Timeline_with_unique_ID(PSTR("1234567890")), c.found ? window_ : nullptr) << c.id + 1;
    }
}

// The front timeline against the next one behind it, each by its first selected row.
TEST_F(ShownTimelineTest, TheRatingConsistencyIndexComparesTheTwoFrontTimelines)
{
    auto& prompts = testsupport::scriptedPrompts();
    prompts.reset();
    const auto lastMessage = [&] {
        return prompts.shown().empty() ? std::string() : prompts.shown().back().alert.messageText;
    };
    prompts.queueAnswer(0);
    EXPECT_EQ(DoMenu_Rating_Consistency_Index(), -1);
    EXPECT_EQ(lastMessage().rfind("At least two Timeline windows need to be open", 0), 0u) << lastMessage();

    NSWindow* otherHost = nullptr;
    const WindowRef otherWindow = Create_new_TIMELINE_Window(0, otherHost);
    Time_Line__* other = Class_TiLi(otherWindow);
    other->Add_Row();
    other->set_movie_duration(100);
    timeline_->set_movie_duration(100);
    other->Add_Instance(1, 25, 75, 0, 0);
    timeline_->Add_Instance(2, 0, 50, 0, 0);
    ShowWindow(otherWindow);
    SelectWindow(window_);
    timeline_->Get_Handle_to_row_struct(2)->selected = 1;
    prompts.queueAnswer(0);
    EXPECT_EQ(DoMenu_Rating_Consistency_Index(), -1);
    EXPECT_EQ(lastMessage(), "At least one row needs to be selected in the front Timeline window.");

    other->Get_Handle_to_row_struct(1)->selected = 1;
    prompts.queueAnswer(0);
    EXPECT_EQ(DoMenu_Rating_Consistency_Index(), 0);
    EXPECT_EQ(lastMessage(), "Rating consistency index: 0.3333");
    EXPECT_EQ(timeline_->Number_Code_Rows(), 3);
    delete other;
    prompts.reset();
}
