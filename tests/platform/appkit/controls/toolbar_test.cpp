// Toolbars: the items shown are those whose reported identifier is allowed; the strip lies above
// the content, which keeps its size; a click on a shown, enabled item sends its action.
#include "platform/appkit/event.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/controls/toolbar.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/view_hosting.h"
#include "platform/appkit/views/window.h"
#include "support/cf_text.h"

#include <QRect>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::cfText;

namespace {

// Reports another identifier than its own.
class RenamedItem : public NSToolbarItem {
public:
    using NSToolbarItem::NSToolbarItem;
    CFStringRef itemIdentifier() const override { return CFSTR("elsewhere"); }
};

class Target : public NSResponder {
public:
    CFTypeID typeID() const override { return 0; }
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override
    {
        if (CFStringToUTF8(action) != "act:")
            return false;
        senders.push_back(sender);
        return true;
    }
    std::vector<NSObject*> senders;
};

// Records the types of the mouse events it takes.
class PressRecorder : public NSView {
public:
    using NSView::NSView;
    void mouseDown(const NSEvent* event) override { types.push_back(event->type()); }
    void mouseDragged(const NSEvent* event) override { types.push_back(event->type()); }
    void mouseUp(const NSEvent* event) override { types.push_back(event->type()); }
    std::vector<NSEventType> types;
};

class Toolbars : public testing::Test {
protected:
    Toolbars()
    {
        window_ = new NSWindow(NSMakeRect(100, 100, 400, 200), NSWindowStyleMaskTitled);
        toolbar_ = new NSToolbar(CFSTR("bar"));
        for (const char* name : {"one", "two"}) {
            const CFRef<NSToolbarItem*> item = CFRef<NSToolbarItem*>::adopt(new NSToolbarItem(cfText(name).get()));
            item->setLabel(cfText(name).get());
            item->setTarget(&target_);
            item->setAction(CFSTR("act:"));
            toolbar_->addItem(item.get());
        }
        const CFRef<NSToolbarItem*> renamed = CFRef<NSToolbarItem*>::adopt(new RenamedItem(CFSTR("three")));
        toolbar_->addItem(renamed.get());
        toolbar_->setAllowedItemIdentifiers({CFSTR("one"), CFSTR("two"), CFSTR("three")});
    }
    ~Toolbars() override
    {
        window_->close();
        toolbar_->release();
    }

    NSToolbarItem* item(const char* name) const { return toolbar_->itemWithIdentifier(cfText(name).get()); }

    NSWindow* window_;
    NSToolbar* toolbar_;
    Target target_;
};

}  // namespace

TEST_F(Toolbars, ShowsTheItemsWhoseReportedIdentifierIsAllowed)
{
    std::vector<std::string> shown;
    for (NSToolbarItem* shownItem : toolbar_->visibleItems())
        shown.push_back(CFStringToUTF8(shownItem->itemIdentifier()));
    EXPECT_EQ(shown, (std::vector<std::string>{"one", "two"}));
    ASSERT_NE(item("three"), nullptr);
    EXPECT_EQ(item("three")->toolbar(), toolbar_);

    EXPECT_TRUE(item("one")->performClick());
    item("one")->setEnabled(false);
    EXPECT_FALSE(item("one")->performClick());
    item("two")->setAction(nullptr);
    EXPECT_FALSE(item("two")->performClick());
    EXPECT_EQ(target_.senders, std::vector<NSObject*>{item("one")});
}

TEST_F(Toolbars, TheStripLiesAboveTheContentAndItsButtonsSendTheActions)
{
    window_->makeKeyAndOrderFront();
    const QRect before = platform::contentAreaOf(window_);
    const NSRect frame = window_->frame();
    window_->setToolbar(toolbar_);
    EXPECT_EQ(window_->toolbar(), toolbar_);
    EXPECT_EQ(toolbar_->window(), window_);
    const QRect after = platform::contentAreaOf(window_);
    EXPECT_EQ(after.size(), before.size());
    EXPECT_GT(after.top(), before.top());
    EXPECT_EQ(window_->frame().origin.y, frame.origin.y);
    EXPECT_EQ(window_->frame().size.height, frame.size.height);

    Point where{};
    EXPECT_FALSE(platform::toolbarItemScreenCentre(item("three"), where));
    ASSERT_TRUE(platform::toolbarItemScreenCentre(item("two"), where));
    ASSERT_TRUE(platform::injectMouseClick(where, 0));
    EXPECT_EQ(target_.senders, std::vector<NSObject*>{item("two")});

    item("two")->setEnabled(false);   // shows at once
    ASSERT_TRUE(platform::toolbarItemScreenCentre(item("two"), where));
    platform::injectMouseClick(where, 0);
    EXPECT_EQ(target_.senders.size(), 1u);

    window_->setToolbar(nullptr);
    EXPECT_EQ(toolbar_->window(), nullptr);
    EXPECT_EQ(platform::contentAreaOf(window_).top(), before.top());
}

// An item's view lies outside the window's content, yet takes its own presses, drags and releases.
TEST_F(Toolbars, AnItemsViewTakesItsOwnMouseEvents)
{
    const auto view = CFRef<PressRecorder*>::adopt(new PressRecorder(NSMakeRect(0, 0, 32, 32)));
    item("one")->setView(view.get());
    window_->makeKeyAndOrderFront();
    window_->setToolbar(toolbar_);
    Point where{};
    ASSERT_TRUE(platform::toolbarItemScreenCentre(item("one"), where));
    for (platform::MouseStep step : {platform::MouseStep::press, platform::MouseStep::drag, platform::MouseStep::release})
        platform::injectMouse(step, where, 0);
    EXPECT_EQ(view->types, (std::vector<NSEventType>{NSEventTypeLeftMouseDown, NSEventTypeLeftMouseDragged, NSEventTypeLeftMouseUp}));
    EXPECT_TRUE(target_.senders.empty()) << "the view, not the item's action";
    window_->setToolbar(nullptr);
}
