// The progress window of an export step: its defaults, the values it shows as they are set, its
// window type and focus, and a cancel with and without a delegate that answers it.
#include "moviemaking/export/progress_window.h"

#include "core/window_types.h"
#include "platform/cf/base.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Answers "cancel_button" when asked to, counting the calls.
class CancelDelegate : public NSResponder {
public:
    explicit CancelDelegate(bool answers) : answers_(answers) {}
    CFTypeID typeID() const override { return 0x43414E43; }   // 'CANC'
    bool tryToPerform_with(CFStringRef action, NSObject*) override
    {
        if (!answers_ || CFStringToUTF8(action) != "cancel_button")
            return false;
        ++cancels;
        return true;
    }
    int cancels = 0;

private:
    bool answers_;
};

std::string text(CFStringRef string)
{
    return string ? CFStringToUTF8(string) : "";
}

class ProgressWindowTest : public testing::Test {
protected:
    ~ProgressWindowTest() override
    {
        NSAutoreleasePool pool;
        controller_->close();   // the controller releases itself with its window
    }

    NSWindowController_Progress_WX* controller_ = NSWindowController_Progress_WX::progress_window();
};

TEST_F(ProgressWindowTest, AFreshWindowShowsAnEmptyBarAndTheCancelButtonThenFollowsItsValues)
{
    EXPECT_EQ(controller_->cancel_button_frame().size.width, 0);   // not loaded yet
    controller_->setAction_message(CFSTR("Converting timeline"));
    controller_->showWindow();
    ASSERT_TRUE(controller_->isWindowLoaded());
    EXPECT_EQ(windowType_F(controller_->window()->windowRef_()), COCOA_CONTROLLER_WINDOW);
    EXPECT_TRUE(controller_->window()->isKeyWindow());
    NSProgressIndicator* bar = controller_->progressIndicator();
    EXPECT_EQ(bar->minValue(), 0);
    EXPECT_EQ(bar->maxValue(), 100);
    EXPECT_EQ(bar->doubleValue(), 0);
    EXPECT_FALSE(bar->isIndeterminate());
    EXPECT_EQ(text(controller_->actionField()->stringValue()), "Converting timeline");   // set before loading
    EXPECT_EQ(text(controller_->explanationField()->stringValue()), "");
    EXPECT_FALSE(controller_->cancel_button()->isHidden());
    EXPECT_EQ(text(controller_->cancel_button()->toolTip()), "Cancel export");
    EXPECT_GT(controller_->cancel_button_frame().size.width, 0);

    controller_->setMaxValue(75);
    controller_->setDoubleValue(30);
    controller_->setExplanation_message(CFSTR("Part 2 of 4"));
    controller_->setShow_cancel_button(false);
    controller_->setIndeterminate(true);
    EXPECT_EQ(bar->maxValue(), 75);
    EXPECT_EQ(bar->doubleValue(), 30);
    EXPECT_TRUE(bar->isIndeterminate());
    EXPECT_EQ(text(controller_->explanationField()->stringValue()), "Part 2 of 4");
    EXPECT_TRUE(controller_->cancel_button()->isHidden());
}

TEST_F(ProgressWindowTest, CancelIsRecordedAndToldToADelegateThatAnswersIt)
{
    controller_->showWindow();
    for (bool answers : {false, true}) {
        CancelDelegate delegate(answers);
        controller_->setDelegate(&delegate);
        EXPECT_TRUE(controller_->cancel_button()->performClick()) << answers;
        EXPECT_TRUE(controller_->cancel_progress()) << answers;
        EXPECT_EQ(delegate.cancels, answers ? 1 : 0);
        controller_->setDelegate(nullptr);
    }
}

}  // namespace
