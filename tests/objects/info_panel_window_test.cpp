#include "objects/info_panel_window.h"

#include "core/window_types.h"
#include "platform/appkit/application.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/text/text_view.h"
#include "platform/appkit/views/window_controller.h"
#include "platform/appkit/views/window_frame_autosave.h"
#include "support/environment.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SizedMode : public KQInspectorMode {
public:
    SizedMode(bool resizable, NSSize min, NSSize max, NSSize viewSize) : resizable_(resizable), min_(min), max_(max), viewSize_(viewSize) {}
    bool isResizable() const override { return resizable_; }
    NSSize minSize() const override { return min_; }
    NSSize maxSize() const override { return max_; }
    void loadView() override
    {
        setView(CFRef<NSView*>::adopt(new NSView(NSMakeRect(0, 0, viewSize_.width, viewSize_.height))).get());
    }
    void modeWillShow() override { calls.push_back("willShow"); }
    void modeDidShow() override { calls.push_back("didShow"); }
    void modeWillHide() override { calls.push_back("willHide"); }
    void modeWasHidden() override { calls.push_back("wasHidden"); }

    std::vector<std::string> calls;

private:
    bool resizable_;
    NSSize min_;
    NSSize max_;
    NSSize viewSize_;
};

// An owner of the inspector, counting what the panel tells it.
class Owner : public NSResponder, public KQInspectorFocusOwner {
public:
    CFTypeID typeID() const override { return 0x4F574E52; }
    Owner() : mode(CFRef<SizedMode*>::adopt(new SizedMode(true, NSMakeSize(100, 100), NSMakeSize(800, 800), NSMakeSize(200, 200)))) {}
    KQInspectorMode* willGainFocusOfInspector(KQInspectorWindow*) override
    {
        ++gained;
        return mode.get();
    }
    void didLoseFocusOfInspector(KQInspectorWindow*) override { ++lost; }

    CFRef<SizedMode*> mode;
    int gained = 0;
    int lost = 0;
};

// The window controller of an inspectable window names its owner, as the code window's does.
class InspectableController : public NSWindowController, public KQInspectorFocusResponder {
public:
    NSObject* inspectorFocusOwner() override { return owner.get(); }
    CFRef<Owner*> owner = CFRef<Owner*>::adopt(new Owner);
};

CFRef<NSWindow*> titledWindow(const char* title)
{
    auto window = CFRef<NSWindow*>::adopt(new NSWindow(NSMakeRect(100, 100, 400, 300), NSWindowStyleMaskTitled | NSWindowStyleMaskClosable));
    window->setReleasedWhenClosed(false);
    window->setTitle(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(title)).get());
    return window;
}

std::string textOf(KQInspectorMode* mode)
{
    auto* text = dynamic_cast<NSTextView*>(mode->view());
    return text ? CFStringToUTF8(text->string()) : std::string();
}

void nextTurn()
{
    bool done = false;
    dispatch_async_main([&done] { done = true; });
    ASSERT_TRUE(testsupport::runUntil([&done] { return done; }));
}

class Inspector : public testing::Test {
protected:
    Inspector()
    {
        panel_ = CFRef<KQInspectorWindow*>::adopt(new KQInspectorWindow);
        panel_->startTrackingResponderChain();
        inspectable_ = titledWindow("Inspectable");
        controller_ = CFRef<InspectableController*>::adopt(new InspectableController);
        controller_->setWindow(inspectable_.get());
        plain_ = titledWindow("Plain");
    }
    ~Inspector() override
    {
        NSApp->activateIgnoringOtherApps(true);
        panel_->close();
        inspectable_->close();
        plain_->close();
    }

    Owner* owner() { return controller_->owner.get(); }

    CFRef<KQInspectorWindow*> panel_;
    CFRef<NSWindow*> inspectable_;
    CFRef<InspectableController*> controller_;
    CFRef<NSWindow*> plain_;
};

TEST_F(Inspector, FollowsTheKeyWindowAndShowsTheEmptyModeWhenNobodyAnswers)
{
    panel_->orderFront();
    inspectable_->makeKeyAndOrderFront();
    EXPECT_EQ(panel_->focusOwner(), owner());
    EXPECT_EQ(panel_->mode(), owner()->mode.get());
    EXPECT_EQ(owner()->mode->view()->superview(), NSWindow_contentView(panel_.get()));

    plain_->makeKeyAndOrderFront();
    EXPECT_EQ(panel_->focusOwner(), nullptr);
    EXPECT_EQ(owner()->lost, 1);
    auto* empty = dynamic_cast<KQEmptyInspectorMode*>(panel_->mode());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->focusedWindow(), plain_.get());
    EXPECT_EQ(textOf(empty), "Inspector not available for window:\nPlain");

    // Renaming the window shows at the next refresh.
    plain_->setTitle(CFSTR("Renamed"));
    empty->update(nullptr);
    EXPECT_EQ(textOf(empty), "Inspector not available for window:\nRenamed");

    // From one window without inspector to another: nothing changes.
    auto other = titledWindow("Other");
    other->makeKeyAndOrderFront();
    EXPECT_EQ(panel_->mode(), empty);
    other->close();

    inspectable_->makeKeyAndOrderFront();
    EXPECT_EQ(panel_->mode(), owner()->mode.get());
    EXPECT_EQ(owner()->gained, 2);
    // The same owner again does not rebuild the mode.
    panel_->updateFocusOwner();
    EXPECT_EQ(owner()->gained, 2);
}

TEST_F(Inspector, EmptyModeWithoutMainWindowNamesNoWindow)
{
    const auto empty = CFRef<KQEmptyInspectorMode*>::adopt(new KQEmptyInspectorMode(nullptr));
    empty->update(nullptr);
    EXPECT_EQ(textOf(empty.get()), "Inspector not available for window:\n?");
}

TEST_F(Inspector, HiddenPanelIgnoresFocusChangesAndSearchesWhenShown)
{
    plain_->makeKeyAndOrderFront();
    inspectable_->makeKeyAndOrderFront();
    EXPECT_EQ(owner()->gained, 0);
    panel_->orderFront();
    EXPECT_EQ(owner()->gained, 1);
    EXPECT_EQ(panel_->mode(), owner()->mode.get());
    EXPECT_EQ(owner()->mode->calls, (std::vector<std::string>{"willShow"}));
    panel_->orderOut();
    EXPECT_EQ(owner()->mode->calls.back(), "wasHidden");
}

TEST_F(Inspector, InactiveApplicationHidesThePanelAndSearchesOnceOnReturn)
{
    plain_->makeKeyAndOrderFront();
    panel_->orderFront();
    NSApp->deactivate();
    EXPECT_FALSE(panel_->isVisible());
    inspectable_->makeKeyAndOrderFront();
    EXPECT_EQ(owner()->gained, 0);
    NSApp->activateIgnoringOtherApps(true);
    EXPECT_TRUE(panel_->isVisible());
    nextTurn();
    EXPECT_EQ(owner()->gained, 1);
    EXPECT_EQ(panel_->mode(), owner()->mode.get());
}

TEST_F(Inspector, ResizesToTheModeKeepingItsTopEdge)
{
    panel_->orderFront();
    const NSRect before = panel_->contentRectForFrameRect(panel_->frame());
    const CGFloat top = before.origin.y + before.size.height;

    const auto tall = CFRef<SizedMode*>::adopt(new SizedMode(true, NSMakeSize(100, 400), NSMakeSize(500, 600), NSMakeSize(10, 10)));
    panel_->setMode(tall.get());
    NSRect content = panel_->contentRectForFrameRect(panel_->frame());
    EXPECT_EQ(content.size, NSMakeSize(300, 400));
    EXPECT_EQ(content.origin.y + content.size.height, top);
    EXPECT_EQ(panel_->contentMinSize(), NSMakeSize(100, 400));
    EXPECT_TRUE(panel_->styleMask() & NSWindowStyleMaskResizable);

    const auto fixed = CFRef<SizedMode*>::adopt(new SizedMode(false, NSMakeSize(0, 0), NSMakeSize(0, 0), NSMakeSize(220, 150)));
    panel_->setMode(fixed.get());
    content = panel_->contentRectForFrameRect(panel_->frame());
    EXPECT_EQ(content.size, NSMakeSize(220, 150));
    EXPECT_FALSE(panel_->styleMask() & NSWindowStyleMaskResizable);
    EXPECT_FALSE(panel_->showsResizeIndicator());
    EXPECT_EQ(tall->calls, (std::vector<std::string>{"willShow", "didShow", "willHide", "wasHidden"}));

    // A resizable mode with no minimum is reported and leaves the panel as it is.
    const auto unsound = CFRef<SizedMode*>::adopt(new SizedMode(true, NSMakeSize(0, 0), NSMakeSize(500, 500), NSMakeSize(50, 60)));
    panel_->setMode(unsound.get());
    EXPECT_EQ(panel_->contentRectForFrameRect(panel_->frame()).size, NSMakeSize(220, 150));
    EXPECT_EQ(panel_->mode(), unsound.get());
    EXPECT_EQ(unsound->view()->superview(), NSWindow_contentView(panel_.get()));
}

TEST_F(Inspector, ModeValuesReachThePanel)
{
    class TitledMode : public SizedMode {
    public:
        TitledMode() : SizedMode(true, NSMakeSize(50, 50), NSMakeSize(900, 900), NSMakeSize(100, 100)) {}
        NSString* inspectorTitle() const override { return title; }
        NSInteger windowLevel() const override { return level; }
        NSString* title = const_cast<NSString*>(CFSTR("Buttons"));
        NSInteger level = KQInspectorWindow::defaultWindowLevel();
    };
    const auto mode = CFRef<TitledMode*>::adopt(new TitledMode);
    panel_->setMode(mode.get());
    EXPECT_EQ(CFStringToUTF8(panel_->title()), "Buttons");
    {
        const NSKeyValueChangeScope change(mode.get(), CFSTR("windowLevel"));
        mode->level = NSModalPanelWindowLevel - 1;
    }
    EXPECT_EQ(panel_->level(), NSModalPanelWindowLevel - 1);
}

TEST_F(Inspector, CloseOrdersOutAndLeavesTheRegistry)
{
    EXPECT_EQ(windowType_F(panel_.get()), INSPECTOR_WINDOW);
    panel_->orderFront();
    panel_->close();
    EXPECT_FALSE(panel_->isVisible());
    EXPECT_TRUE(NSWindow::isLive(panel_.get()));
    EXPECT_EQ(windowType_F(panel_.get()), 0);
    panel_->orderFront();
    EXPECT_TRUE(panel_->isVisible());
}

TEST(InspectorFrame, IsRememberedAcrossANewPanel)
{
    const CFStringRef name = CFSTR("GZ.sharedInspectorWindow.frame");
    {
        const auto first = CFRef<KQInspectorWindow*>::adopt(new KQInspectorWindow);
        first->setFrameAutosaveName(name);
        first->setFrame_display(NSMakeRect(120, 140, 260, 330), true);
        first->close();
    }
    const auto second = CFRef<KQInspectorWindow*>::adopt(new KQInspectorWindow);
    second->setFrameAutosaveName(name);
    EXPECT_EQ(second->frame(), NSMakeRect(120, 140, 260, 330));
    second->close();
}

}  // namespace
