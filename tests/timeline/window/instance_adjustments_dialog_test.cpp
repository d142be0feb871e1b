// The instance adjustments dialog over a shown timeline: its controls, adjustments and messages.
#include "support/environment.h"
#include "tests/timeline/shown_timeline_fixture.h"
#include "tests/timeline/visible_times.h"
#include "timeline/window/instance_adjustments_dialog.h"
#include "ui/undo_dispatcher.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using Times = InstanceTimes;

void setText(NSTextField* field, const char* text)
{
    field->setStringValue(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get());
}

// A click that leaves the check box in the state.
void setBox(NSButton* box, bool on)
{
    box->setState(on ? NSControlStateValueOff : NSControlStateValueOn);
    box->performClick();
}

}  // namespace

class InstanceAdjustments : public ShownTimelineTest {
protected:
    InstanceAdjustments()
    {
        timeline_->Add_Instance(1, 10, 20, 0, 0);
        timeline_->Add_Instance(1, 22, 30, 0, 0);
        timeline_->Add_Instance(2, 40, 50, 0, 0);
        Create_Instance_adjustments_Dialog();
        dialog_ = Floating_Dialog_INSTANCE_ADJUSTMENTS__::open();
    }
    ~InstanceAdjustments() override
    {
        if (Floating_Dialog_INSTANCE_ADJUSTMENTS__* open = Floating_Dialog_INSTANCE_ADJUSTMENTS__::open())
            open->close_button->performClick();
    }
    Times visibleTimes(SInt32 row) const { return visibleInstanceTimes(*timeline_, row); }
    std::string lastMessage() const
    {
        const auto& shown = testsupport::scriptedPrompts().shown();
        return shown.empty() ? "" : shown.back().alert.messageText;
    }

    Floating_Dialog_INSTANCE_ADJUSTMENTS__* dialog_ = nullptr;
    testsupport::ScopedFakeClock clock_;
};

TEST_F(InstanceAdjustments, AdjustsTheSelectedInstancesAsOneUndoStep)
{
    ASSERT_NE(dialog_, nullptr);
    Create_Instance_adjustments_Dialog();
    EXPECT_EQ(Floating_Dialog_INSTANCE_ADJUSTMENTS__::open(), dialog_) << "one dialog at most";
    const struct {
        const char* title;
        bool start, end, nudge, merge;
        const char *startText, *endText, *nudgeText;
        bool subtractStart, subtractEnd;
        Times row1;
    } cases[] = {
        {"start -2, end +3", true, true, false, true, "2", "3", "", true, false, {{8, 33}}},   // now overlapping: merged
        {"separated when not merging", true, true, false, false, "2", "3", "", true, false,
         {{8, 21.5 - 2e-7}, {21.5 + 2e-7, 33}}},
        {"nudge 1.5", false, false, true, true, "", "", "1.5", false, false, {{11.5, 21.5}, {23.5, 31.5}}},
        {"start -2 and nudge 2", true, false, true, true, "2", "", "2", true, false, {{10, 22 - 2e-7}, {22 + 2e-7, 32}}},
        {"letters count as 0", true, true, false, true, "abc", "1x", "", false, false, {{10, 21}, {22, 31}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        clock_.advance(1);
        timeline_->Deselect_all_instances(0);
        timeline_->Set_Instance_Selection(1, 1, 1);
        timeline_->Set_Instance_Selection(1, 2, 1);
        timeline_->set_changed_since_save(0);
        setBox(dialog_->start_checkbox, c.start);
        setBox(dialog_->end_checkbox, c.end);
        setBox(dialog_->nudge_checkbox, c.nudge);
        setBox(dialog_->merge_checkbox, c.merge);
        setText(dialog_->start_field, c.startText);
        setText(dialog_->end_field, c.endText);
        setText(dialog_->nudge_field, c.nudgeText);
        dialog_->start_sign_menu->selectItemAtIndex(c.subtractStart ? 1 : 0);
        dialog_->end_sign_menu->selectItemAtIndex(c.subtractEnd ? 1 : 0);
        EXPECT_TRUE(dialog_->adjust_button->performClick());
        const Times row1 = visibleTimes(1);
        ASSERT_EQ(row1.size(), c.row1.size());
        for (std::size_t k = 0; k < row1.size(); ++k) {
            EXPECT_NEAR(row1[k].first, c.row1[k].first, 1e-9) << k;
            EXPECT_NEAR(row1[k].second, c.row1[k].second, 1e-9) << k;
        }
        EXPECT_EQ(visibleTimes(2), (Times{{40, 50}})) << "not selected";
        EXPECT_EQ(timeline_->changed_since_save(), 1);
        host_->makeKeyAndOrderFront();
        Undo_last_Thing();
        EXPECT_EQ(visibleTimes(1), (Times{{10, 20}, {22, 30}}));
    }
    EXPECT_EQ(g_PREFERENCE_Adjust_Instances__MARK_IN_secs, 0) << "the letters were read as 0";
    EXPECT_EQ(g_PREFERENCE_Adjust_Instances__MARK_OUT_secs, 1);
}

TEST_F(InstanceAdjustments, AdjustIsInactiveWithAllBoxesOffAndNothingSelectedIsSaid)
{
    ASSERT_NE(dialog_, nullptr);
    setBox(dialog_->start_checkbox, false);
    setBox(dialog_->end_checkbox, false);
    setBox(dialog_->nudge_checkbox, false);
    EXPECT_FALSE(dialog_->adjust_button->isEnabled());
    EXPECT_FALSE(dialog_->start_field->isEnabled());
    EXPECT_FALSE(dialog_->end_sign_menu->isEnabled());
    setBox(dialog_->end_checkbox, true);
    EXPECT_TRUE(dialog_->adjust_button->isEnabled());
    EXPECT_TRUE(dialog_->end_field->isEnabled());

    setText(dialog_->end_field, "1");
    timeline_->set_changed_since_save(0);
    testsupport::scriptedPrompts().queueAnswer(1);
    dialog_->adjust_button->performClick();
    EXPECT_EQ(lastMessage(), "Please select some instances to adjust.");
    EXPECT_EQ(timeline_->changed_since_save(), 0);
    EXPECT_EQ(visibleTimes(1), (Times{{10, 20}, {22, 30}}));
}
