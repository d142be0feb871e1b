#include "ui/relayout.h"

#include "log_capture.h"
#include "platform/appkit/views/container_views.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr NSAutoresizingMaskOptions kLeftAnchored = NSViewMaxXMargin;
constexpr NSAutoresizingMaskOptions kRightAnchored = NSViewMinXMargin;

template <typename View>
View* add(NSView* parent, View* view, NSAutoresizingMaskOptions mask)
{
    view->setAutoresizingMask(mask);
    parent->addSubview(view);
    view->release();
    return view;
}

// A label as the interface files make it: no background, no bezel. The caller holds it.
NSTextField* label(const char* text, NSRect frame)
{
    auto* field = new NSTextField(frame);
    field->setDrawsBackground(false);
    field->setBezeled(false);
    field->setStringValue(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get());
    return field;
}

void expectRect(NSRect actual, NSRect expected, const char* what)
{
    EXPECT_DOUBLE_EQ(actual.origin.x, expected.origin.x) << what;
    EXPECT_DOUBLE_EQ(actual.origin.y, expected.origin.y) << what;
    EXPECT_DOUBLE_EQ(actual.size.width, expected.size.width) << what;
    EXPECT_DOUBLE_EQ(actual.size.height, expected.size.height) << what;
}

TEST(Relayout, OverlappingViewsArePushedApartAlongTheirAnchoredSide)
{
    struct Case {
        const char* what;
        NSRect a, b;
        NSAutoresizingMaskOptions maskA, maskB;
        long tagB;
        float gap;
        NSRect expectedA, expectedB;
    };
    const NSRect a = NSMakeRect(10, 10, 100, 20);
    const NSRect b = NSMakeRect(100, 10, 100, 20);
    const Case cases[] = {
        {"left anchored: the right one moves right by the overlap and the gap", a, b, kLeftAnchored, kLeftAnchored, 0, 8,
         a, NSMakeRect(118, 10, 100, 20)},
        {"right anchored: the left one moves left", a, b, kRightAnchored, kRightAnchored, 0, 8,
         NSMakeRect(-8, 10, 100, 20), b},
        {"flexible right margin beside a right-anchored view", a, b, NSViewMinXMargin | NSViewMaxXMargin, kRightAnchored, 0,
         8, a, b},
        {"sizable with a fixed right margin keeps its right edge", a, b, kLeftAnchored, NSViewWidthSizable, 0, 8,
         a, NSMakeRect(118, 10, 82, 20)},
        {"a view tagged to stay keeps its frame", a, b, kLeftAnchored, kLeftAnchored, kNoRelayoutTag, 8, a, b},
        {"a shift under one point is left alone", a, NSMakeRect(109.5, 10, 100, 20), kLeftAnchored, kLeftAnchored, 0, 0,
         a, NSMakeRect(109.5, 10, 100, 20)},
        {"side by side views do not collide", a, NSMakeRect(110, 10, 100, 20), kLeftAnchored, kLeftAnchored, 0, 8,
         a, NSMakeRect(110, 10, 100, 20)},
    };
    for (const Case& c : cases) {
        RelayoutSetGapSize_XB(c.gap);
        NSView parent(NSMakeRect(0, 0, 400, 100));
        NSView* viewA = add(&parent, new NSView(c.a), c.maskA);
        NSView* viewB = add(&parent, new NSView(c.b), c.maskB);
        viewB->setTag(c.tagB);
        f_relayout(&parent);
        expectRect(viewA->frame(), c.expectedA, c.what);
        expectRect(viewB->frame(), c.expectedB, c.what);
    }
    RelayoutSetGapSize_XB(8);
}

TEST(Relayout, PushesRepeatUntilNothingOverlaps)
{
    NSView parent(NSMakeRect(0, 0, 400, 100));
    NSView* first = add(&parent, new NSView(NSMakeRect(0, 0, 100, 20)), kLeftAnchored);
    NSView* second = add(&parent, new NSView(NSMakeRect(90, 0, 100, 20)), kLeftAnchored);
    NSView* third = add(&parent, new NSView(NSMakeRect(195, 0, 50, 20)), kLeftAnchored);
    f_relayout(&parent);
    EXPECT_DOUBLE_EQ(first->frame().origin.x, 0);
    EXPECT_DOUBLE_EQ(second->frame().origin.x, 108);
    EXPECT_DOUBLE_EQ(third->frame().origin.x, 216);
}

TEST(Relayout, AViewSqueezedFromBothSidesEndsTheRelayout)
{
    NSView parent(NSMakeRect(0, 0, 400, 100));
    add(&parent, new NSView(NSMakeRect(0, 0, 100, 20)), NSViewNotSizable);
    add(&parent, new NSView(NSMakeRect(90, 0, 70, 20)), NSViewNotSizable);
    add(&parent, new NSView(NSMakeRect(150, 0, 100, 20)), kRightAnchored);
    LogCapture log;
    f_relayout(&parent);
    EXPECT_NE(log.text().find("relayout: views still overlap after 100 passes"), std::string::npos) << log.text();
}

class Friends : public NSWindowDelegate, public RelayoutDelegate_XB {
public:
    std::vector<NSView*> f_alignedFriendsOfView(NSView* view) override
    {
        return view == leader ? std::vector<NSView*>{follower} : std::vector<NSView*>();
    }
    NSView* leader = nullptr;
    NSView* follower = nullptr;
};

struct LaidOutWindow {
    NSWindow* window = new NSWindow(NSMakeRect(100, 100, 300, 200), NSWindowStyleMaskTitled);
    NSView* content = new NSView(NSMakeRect(0, 0, 300, 200));
    Friends friends;

    LaidOutWindow()
    {
        NSWindow_setContentView(window, content);
        content->release();
        window->setDelegate(&friends);
    }
    ~LaidOutWindow()
    {
        window->setDelegate(nullptr);
        window->close();
    }
};

TEST(Relayout, ControlsGrowToTheirTextsAndFriendsFollow)
{
    LaidOutWindow laidOut;
    // Inside a view of fixed size, so that the window's new content size moves nothing here.
    NSView* group = add(laidOut.content, new NSView(NSMakeRect(0, 0, 300, 200)), NSViewNotSizable);
    NSTextField* shorter = add(group, label("Go", NSMakeRect(10, 150, 120, 20)), kLeftAnchored);
    NSTextField* longer =
        add(group, label("A much longer translated label", NSMakeRect(200, 100, 40, 20)), kRightAnchored);
    NSView* follower = add(group, new NSView(NSMakeRect(200, 60, 40, 20)), kRightAnchored);
    laidOut.friends.leader = longer;
    laidOut.friends.follower = follower;

    f_relayout(laidOut.window);

    expectRect(shorter->frame(), NSMakeRect(10, 150, 120, 20), "a shorter text keeps the old width");
    EXPECT_GT(longer->frame().size.width, 40);
    EXPECT_DOUBLE_EQ(longer->frame().origin.x + longer->frame().size.width, 240) << "grows to the left";
    EXPECT_DOUBLE_EQ(follower->frame().origin.x, longer->frame().origin.x);
    EXPECT_DOUBLE_EQ(follower->frame().size.width, longer->frame().size.width);
}

TEST(Relayout, BoxesWidenAndTheWindowContentHoldsEverything)
{
    LaidOutWindow laidOut;
    NSBox* box = add(laidOut.content, new NSBox(NSMakeRect(10, 10, 100, 80)), kLeftAnchored);
    add(box, new NSView(NSMakeRect(5, 5, 150, 20)), kLeftAnchored);
    NSBox* separator = add(laidOut.content, new NSBox(NSMakeRect(10, 95, 260, 1)), kLeftAnchored);
    separator->setBoxType(NSBoxSeparator);
    add(laidOut.content, new NSView(NSMakeRect(190, 100, 80, 60)), kLeftAnchored);

    f_relayout(laidOut.window);

    EXPECT_DOUBLE_EQ(box->frame().size.width, 175) << "its subviews' right edge plus 20";
    const NSRect content = laidOut.window->contentRectForFrameRect(laidOut.window->frame());
    EXPECT_DOUBLE_EQ(content.size.width, 270) << "the controls ended 30 points short of the right edge";
    EXPECT_DOUBLE_EQ(content.size.height, 160);
    EXPECT_DOUBLE_EQ(content.origin.y + content.size.height, 300) << "the top stays";
}

}  // namespace
