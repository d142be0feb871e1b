// Copying the instances that carry a label from row to row, splitting rushed behinds by team, and
// the developer rows that ask for both.
#include "tests/timeline/shown_timeline_fixture.h"

#include "platform/appkit/controls/prompt.h"
#include "support/environment.h"
#include "model/timeline/labels.h"
#include "timeline/window/row_copies.h"

#include <string>
#include <vector>

namespace {

CFRef<CFStringRef> rowCopyText(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

class RowCopies : public ShownTimelineTest {
protected:
    SInt32 add(SInt32 row, double start, std::initializer_list<const char*> labels)
    {
        const SInt32 instance = timeline_->Add_Instance(row, start, start + 1, 0, 0);
        for (const char* label : labels)
            timeline_->XLABEL__Add_CF_Array(row, instance, rowCopyText(label).get(), 1, 0, 0, nullptr);
        return instance;
    }
    void name(SInt32 row, const char* text) { timeline_->Set_Row_Name_cf(row, rowCopyText(text).get(), 1); }
    // Each live instance of the row: its start and its labels.
    std::vector<std::pair<double, std::vector<std::string>>> contents(SInt32 row) const
    {
        std::vector<std::pair<double, std::vector<std::string>>> out;
        for (SInt32 i = 1; i <= timeline_->Get_Number_Of_Instances_In_row_Abs(row); ++i) {
            double start = 0, end = 0;
            SInt32 selected = 0, visible = 0;
            timeline_->Get_Instance_Info(0, row, i, start, end, selected, visible);
            if (!visible)
                continue;
            std::vector<std::string> labels;
            for (SInt32 p = 1; p <= timeline_->Get_Total_Number_of_Xlabels_In_Instance(row, i); ++p)
                labels.push_back(CFStringToUTF8(timeline_->Get_XLabel_class_Ptr_AbsPos(row, i, p)->c_label_cfMut.get()));
            out.push_back({start, labels});
        }
        return out;
    }
};

using Contents = std::vector<std::pair<double, std::vector<std::string>>>;

}  // namespace

TEST_F(RowCopies, CopiesByExactLabelInEveryMode)
{
    name(1, "Kicks");
    add(1, 10, {"Goal", "goal"});
    add(1, 20, {"Goal", "Goal"});
    add(1, 30, {"Kick"});
    timeline_->Remove_Instance(1, add(1, 40, {"Goal"}));
    struct Case {
        long mode;
        const char* extra;
        std::vector<std::string> labels;
    };
    for (const Case& c : {Case{0, "", {}}, Case{kCopyLabelledWithTheLabel, "x", {"Goal", "x"}},
                          Case{kCopyLabelledWithTheSourceRowName, "", {"Kicks"}}}) {
        const SInt32 target = timeline_->Number_Code_Rows() + 1;
        timeline_->Add_Row();
        EXPECT_EQ(Copy_Instances_with_Labels_from_row_to_row(*timeline_, CFSTR("Goal"), 1, target, c.mode,
                                                             rowCopyText(c.extra).get()),
                  0);
        // "goal" differs in case; the instance with "Goal" twice is copied twice; the deleted one not at all.
        EXPECT_EQ(contents(target), (Contents{{10, c.labels}, {20, c.labels}, {20, c.labels}})) << c.mode;
    }
}

TEST_F(RowCopies, RushedBehindsGoToTheirTeamsRows)
{
    name(1, "RUSH");
    name(2, "Hawks behind");
    add(1, 5, {"Hawks"});
    add(1, 15, {"Lions"});
    // Without the home team's row the away team's copies are made and -1 answers.
    EXPECT_EQ(Separate_RUSHED_BEHIND_row_into_teams_and_put_in_BEHINDS(*timeline_, CFSTR("RUSH"), CFSTR("Hawks"), CFSTR("Lions")), -1);
    EXPECT_EQ(contents(2), (Contents{{5, {"rushed"}}}));
    name(3, "Lions behind");
    EXPECT_EQ(Separate_RUSHED_BEHIND_row_into_teams_and_put_in_BEHINDS(*timeline_, CFSTR("RUSH"), CFSTR("Hawks"), CFSTR("Lions")), 0);
    EXPECT_EQ(contents(2), (Contents{{5, {"rushed"}}, {5, {"rushed"}}}));
    EXPECT_EQ(contents(3), (Contents{{15, {"rushed"}}}));
    // Without the source row nothing is copied.
    EXPECT_EQ(Separate_RUSHED_BEHIND_row_into_teams_and_put_in_BEHINDS(*timeline_, CFSTR("RUCK"), CFSTR("Hawks"), CFSTR("Lions")), -1);
    EXPECT_EQ(contents(3).size(), 1u);
}

TEST_F(RowCopies, DeveloperRowAsksAndCopiesOnTheFrontTimeline)
{
    name(1, "Kicks");
    add(1, 10, {"Goal"});
    platform::ScriptedPrompts& prompts = testsupport::scriptedPrompts();
    using Kind = platform::AccessoryControl::Kind;
    const auto value = [](Kind kind, int choice, std::string text) {
        platform::AccessoryControl control;
        control.kind = kind;
        control.choice = choice;
        control.text = std::move(text);
        return control;
    };
    prompts.queueAnswer(0);
    prompts.queueAccessoryValues({value(Kind::popUp, 0, ""), value(Kind::popUp, 2, ""), value(Kind::textField, 0, "Goal"),
                                  value(Kind::radioGroup, 2, ""), value(Kind::textField, 0, "")});
    EXPECT_EQ(DEVELOPER__Copy_Instances_with_Label(), 0);
    EXPECT_EQ(contents(3), (Contents{{10, {"Kicks"}}}));
    // Cancelled: nothing more.
    prompts.queueAnswer(1);
    EXPECT_EQ(DEVELOPER__Copy_Instances_with_Label(), -1);
    EXPECT_EQ(contents(3).size(), 1u);
}
