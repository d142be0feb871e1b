#include "ui/dialogs/progress_simple.h"

#include "tests/ui/fake_windows.h"
#include "platform/cf/clock.h"
#include "platform/appkit/graphics.h"
#include "timeline/scripted_drag.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

using ProgressSimple = FakeWindows;

CGFloat textWidth(CFStringRef text)
{
    return CGTextMeasure(text, CGTextStyle{12, false, false}).width;
}

// Clicks Cancel of the running command's progress window whenever events are let run.
class ClickCancel : public ScriptedDrag {
public:
    void processPendingEvents() override
    {
        ++polls;
        Long_Command_Progress* progress = Long_Command_Progress::current();
        if (clicking && progress && progress->window() && progress->window()->button())
            progress->window()->button()->performClick();
    }
    bool clicking = true;
    int polls = 0;
};

TEST_F(ProgressSimple, TheBarSitsLeftOfTheButtonOrAloneAboveTheBottom)
{
    const Rect frame{100, 100, 180, 450};
    const CGFloat two = textWidth(CFSTR("00"));
    {
        progress_simple_class progress(frame, 0, PSTR("Cancel"), Rect{}, false);
        ASSERT_TRUE(progress.button());
        const NSRect button = progress.button()->frame();
        const NSRect bar = progress.bar()->frame();
        EXPECT_NEAR(button.origin.x + button.size.width, 350 - two, 1);
        EXPECT_NEAR(button.size.width, textWidth(CFSTR("0000")) + textWidth(CFSTR("Cancel")), 1);
        EXPECT_NEAR(bar.origin.x, two, 1);
        EXPECT_NEAR(bar.origin.x + bar.size.width, button.origin.x - two, 1);
        EXPECT_EQ(bar.size.height, 25);
        EXPECT_NEAR(bar.origin.y + bar.size.height, button.origin.y + button.size.height / 2 + 7, 1)
            << "7 pixels above the button's centre";
        EXPECT_TRUE(progress.window()->isVisible());
        EXPECT_EQ(progress.window()->frame().size.width, 350);
    }
    progress_simple_class alone(frame, 0, PSTR(""), Rect{}, true);
    EXPECT_EQ(alone.button(), nullptr);
    const NSRect bar = alone.bar()->frame();
    EXPECT_NEAR(bar.origin.x + bar.size.width, 350 - two, 1);
    EXPECT_EQ(bar.origin.y, 20) << "from 45 to 20 pixels above the bottom";
    EXPECT_TRUE(alone.bar()->isIndeterminate());
}

TEST_F(ProgressSimple, TheBarFollowsTheFractionOrTheCount)
{
    progress_simple_class progress(Rect{0, 0, 80, 350}, 1, PSTR("Cancel"), Rect{}, false);
    struct Case {
        double fraction;
        double kept;
    };
    for (const Case c : {Case{0.5, 0.5}, Case{-1, 0}, Case{2, 1}, Case{0, 0}}) {
        progress.Draw_Progress_Control(c.fraction, PSTR("Reading"), nullptr);
        EXPECT_EQ(progress.fraction, c.kept);
        EXPECT_DOUBLE_EQ(progress.bar()->doubleValue(), 999 * c.kept);
    }
    EXPECT_EQ(CFStringToUTF8(progress.messageLine()->stringValue()), "Reading");
    progress.Draw_Progress_Control_cf(0.25, CFSTR(""), nullptr);
    EXPECT_EQ(CFStringToUTF8(progress.messageLine()->stringValue()), "Reading") << "an empty message keeps the line";
    progress.count = 3;
    progress.maximum = 4;
    progress.Draw_Progress_Control(PSTR(""), nullptr);
    EXPECT_DOUBLE_EQ(progress.fraction, 0.75);
    progress.maximum = 0;
    progress.Draw_Progress_Control_cf(CFSTR("x"), nullptr);
    EXPECT_DOUBLE_EQ(progress.fraction, 0) << "no maximum: nothing done";

    EXPECT_EQ(progress.Handle_Progress_Event(), 0);
    progress.button()->performClick();
    EXPECT_EQ(progress.Handle_Progress_Event(), kProgressCancelled);
    EXPECT_EQ(progress.cancel, 1);
}

TEST_F(ProgressSimple, ALongCommandShowsItsWindowAfterHalfASecondAndCanBeCancelled)
{
    platform::FakeClock clock;
    platform::setClock(&clock);
    ClickCancel pump;
    pump.clicking = false;
    {
        Long_Command_Progress quick(CFSTR("Merging"), true);
        EXPECT_EQ(Long_Command_Progress::current(), &quick);
        clock.advance(0.4);
        EXPECT_TRUE(quick.Step(0.9));
        EXPECT_EQ(quick.window(), nullptr) << "a command ending sooner never shows a window";
    }
    EXPECT_EQ(Long_Command_Progress::current(), nullptr);
    {
        Long_Command_Progress slow(CFSTR("Merging"), false);
        clock.advance(0.6);
        EXPECT_TRUE(slow.Step(0.5));
        ASSERT_TRUE(slow.window());
        EXPECT_EQ(slow.window()->button(), nullptr) << "not cancellable: no button";
        EXPECT_EQ(CFStringToUTF8(slow.window()->messageLine()->stringValue()), "Merging");
        EXPECT_DOUBLE_EQ(slow.window()->fraction, 0.5);
    }
    pump.clicking = true;
    Long_Command_Progress cancellable(CFSTR("Merging"), true);
    clock.advance(0.5);
    EXPECT_FALSE(cancellable.Step(0.1));
    EXPECT_TRUE(cancellable.cancelled());
    EXPECT_FALSE(cancellable.Step(0.2)) << "cancelled stays cancelled";
    platform::setClock(nullptr);
}

}  // namespace
