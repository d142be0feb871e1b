#include "platform/appkit/controls/controls.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"

#include <QApplication>
#include <QTabBar>
#include <gtest/gtest.h>

namespace {

// Takes every choice of the control back to its first segment.
class RefusingTarget : public NSResponder {
public:
    explicit RefusingTarget(NSSegmentedControl* control) : control_(control) {}
    CFTypeID typeID() const override { return 0x52465447; }   // 'RFTG'
    bool tryToPerform_with(CFStringRef, NSObject*) override
    {
        ++actions;
        control_->setSelectedSegment(0);
        return true;
    }
    int actions = 0;

private:
    NSSegmentedControl* control_;
};

QTabBar* shownBar()
{
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* bar = qobject_cast<QTabBar*>(widget); bar && bar->isVisible())
            return bar;
    return nullptr;
}

TEST(SegmentedControl, AChoiceTheTargetRefusesIsNotLeftSelected)
{
    NSWindow* window = new NSWindow(NSMakeRect(100, 100, 300, 80), NSWindowStyleMaskTitled);
    struct Closing {
        NSWindow* window;
        ~Closing() { window->close(); }
    } closing{window};
    const auto content = CFRef<NSView*>::adopt(new NSView(NSZeroRect));
    NSWindow_setContentView(window, content);
    const auto control = CFRef<NSSegmentedControl*>::adopt(new NSSegmentedControl(NSMakeRect(10, 20, 280, 30)));
    control->setSegmentCount(2);
    control->setLabel_forSegment(CFSTR("One"), 0);
    control->setLabel_forSegment(CFSTR("Two"), 1);
    control->setSelectedSegment(0);
    RefusingTarget target(control.get());
    control->setTarget(&target);
    control->setAction(CFSTR("choose:"));
    content->addSubview(control);
    window->makeKeyAndOrderFront();
    QApplication::processEvents();
    QTabBar* bar = shownBar();
    ASSERT_NE(bar, nullptr);

    const QRect tab = bar->tabRect(1);
    const QPoint global = bar->mapToGlobal(tab.center());
    ASSERT_TRUE(platform::injectMouseClick(Point{static_cast<SInt16>(global.y()), static_cast<SInt16>(global.x())}, 0));
    QApplication::processEvents();

    EXPECT_EQ(target.actions, 1);
    EXPECT_EQ(control->selectedSegment(), 0);
    EXPECT_EQ(bar->currentIndex(), 0);
}

}  // namespace
