#include "objects/tab_view.h"

#include "platform/appkit/event.h"
#include "platform/toolbox/events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

CFRef<KQTab*> tabWithPage(CGFloat width, CGFloat height)
{
    auto tab = CFRef<KQTab*>::adopt(new KQTab);
    tab->setView(CFRef<NSView*>::adopt(new NSView(NSMakeRect(0, 0, width, height))).get());
    return tab;
}

class Recorder : public KQTabViewDelegate {
public:
    void tabView_willChangeToTab_fromTab(KQTabView*, KQTab* to, KQTab* from) override { calls.push_back({"will", to, from}); }
    void tabView_didChangeToTab_fromTab(KQTabView*, KQTab* to, KQTab* from) override { calls.push_back({"did", to, from}); }
    struct Call {
        std::string what;
        KQTab* to;
        KQTab* from;
    };
    std::vector<Call> calls;
};

TEST(TabView, TabsAreCentredInTheStrip)
{
    struct Case {
        int tabs;
        CGFloat barWidth;
        std::vector<CGFloat> lefts;
    };
    const Case cases[] = {{0, 200, {}}, {1, 200, {80}}, {3, 200, {40, 80, 120}}, {2, 75, {-3, 37}}};
    for (const Case& c : cases) {
        std::vector<CFRef<KQTab*>> held;
        std::vector<KQTab*> tabs;
        for (int i = 0; i < c.tabs; ++i) {
            held.push_back(CFRef<KQTab*>::adopt(new KQTab));
            tabs.push_back(held.back().get());
        }
        const auto view = CFRef<KQTabView*>::adopt(new KQTabView(NSMakeRect(0, 0, c.barWidth, 100)));
        view->setTabs(tabs);
        const std::vector<NSRect> rects = view->tabRectsForTabBarRect(view->tabBarRectForBounds(view->bounds()));
        std::vector<CGFloat> lefts;
        for (const NSRect& r : rects) {
            lefts.push_back(r.origin.x);
            EXPECT_EQ(r.size, NSMakeSize(40, 26));
        }
        EXPECT_EQ(lefts, c.lefts) << c.tabs << " tabs in " << c.barWidth;
    }
}

TEST(TabView, IsSizedForTheLargestPageAndShowsItBelowTheStrip)
{
    const auto first = tabWithPage(250, 400);
    const auto second = tabWithPage(300, 200);
    const auto view = CFRef<KQTabView*>::adopt(new KQTabView(std::vector<KQTab*>{first.get(), second.get()}));
    EXPECT_EQ(view->frame().size, NSMakeSize(300, 427));
    EXPECT_EQ(view->selectedTab(), first.get());
    EXPECT_EQ(first->view()->superview(), view.get());
    EXPECT_EQ(first->view()->frame(), NSMakeRect(0, 27, 300, 400));

    view->selectTab(second.get());
    EXPECT_EQ(first->view()->superview(), nullptr);
    EXPECT_EQ(second->view()->frame(), NSMakeRect(0, 27, 300, 400));
}

TEST(TabView, SelectingTellsTheDelegateBeforeAndAfter)
{
    const auto first = tabWithPage(100, 100);
    const auto second = tabWithPage(100, 100);
    const auto view = CFRef<KQTabView*>::adopt(new KQTabView(std::vector<KQTab*>{first.get(), second.get()}));
    Recorder recorder;
    view->setDelegate(&recorder);
    view->selectTab(second.get());
    view->selectTab(second.get());
    ASSERT_EQ(recorder.calls.size(), 4u);
    EXPECT_EQ(recorder.calls[0].what, "will");
    EXPECT_EQ(recorder.calls[0].to, second.get());
    EXPECT_EQ(recorder.calls[0].from, first.get());
    EXPECT_EQ(recorder.calls[3].what, "did");
    EXPECT_EQ(recorder.calls[3].from, second.get());

    // A tab of another view is refused.
    const auto stranger = tabWithPage(10, 10);
    view->selectTab(stranger.get());
    EXPECT_EQ(view->selectedTab(), second.get());
    EXPECT_EQ(recorder.calls.size(), 4u);

    view->setTabs({});
    EXPECT_EQ(view->selectedTab(), nullptr);
}

// The mouse: the tab under the release is chosen; a release off every tab keeps the selection.
TEST(TabView, ReleaseOverATabSelectsIt)
{
    const auto first = tabWithPage(200, 100);
    const auto second = tabWithPage(200, 100);
    const auto window = CFRef<NSWindow*>::adopt(new NSWindow(NSMakeRect(0, 0, 200, 127), NSWindowStyleMaskTitled));
    window->setReleasedWhenClosed(false);
    const auto view = CFRef<KQTabView*>::adopt(new KQTabView(std::vector<KQTab*>{first.get(), second.get()}));
    NSWindow_setContentView(window.get(), view.get());
    // Tabs span x 60-100 and 100-140; the strip is the top 27 points of the 127-point content.
    auto event = [&](NSEventType type, CGFloat x, CGFloat yFromTop) {
        return NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            type, NSMakePoint(x, 127 - yFromTop), 0, 0, window->windowNumber(), nullptr, 0, 1, 1);
    };
    view->mouseDown(event(NSEventTypeLeftMouseDown, 70, 10));
    EXPECT_EQ(view->pressedDownTab(), first.get());
    view->mouseDragged(event(NSEventTypeLeftMouseDragged, 120, 10));
    EXPECT_EQ(view->pressedDownTab(), second.get());
    view->mouseUp(event(NSEventTypeLeftMouseUp, 120, 10));
    EXPECT_EQ(view->selectedTab(), second.get());
    EXPECT_EQ(view->pressedDownTab(), nullptr);

    view->mouseDown(event(NSEventTypeLeftMouseDown, 70, 10));
    view->mouseDragged(event(NSEventTypeLeftMouseDragged, 70, 60));
    EXPECT_EQ(view->pressedDownTab(), nullptr);
    view->mouseUp(event(NSEventTypeLeftMouseUp, 70, 60));
    EXPECT_EQ(view->selectedTab(), second.get());
    window->close();
}

TEST(TabView, ToolTipOfTheTabUnderThePoint)
{
    const auto tab = tabWithPage(200, 100);
    tab->setIconTooltip(CFSTR("Behaviour"));
    const auto view = CFRef<KQTabView*>::adopt(new KQTabView(std::vector<KQTab*>{tab.get()}));
    bool wrap = true;
    EXPECT_TRUE(CFEqual(view->toolTipAtPoint_wrapText(NSMakePoint(90, 5), &wrap), CFSTR("Behaviour")));
    EXPECT_EQ(view->toolTipAtPoint_wrapText(NSMakePoint(90, 50), &wrap), nullptr);
}

}  // namespace
