// Mouse-downs of the Carbon-style windows reach their window kind's handler by window part, after
// the ignore count; clicks in Cocoa windows stay the platform's.
#include "app/event_sending.h"
#include "capture/older/grabber_window.h"
#include "model/capture/legacy_capture_state.h"
#include "app/mouse_handling.h"
#include "app/start_window.h"
#include "core/flags.h"
#include "platform/appkit/application.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/window.h"
#include "support/environment.h"
#include "ui/windows/floating_objects.h"
#include "ui/controls/floating_toolbar.h"
#include "ui/windows/window_order.h"
#include "ui/windows/window_kind.h"
#include "ui/windows/window_registry.h"
#include "core/window_types.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Records the content clicks of its windows.
class RecordingKind : public WindowKind {
public:
    RecordingKind(std::vector<WindowRef>& clicked, Point& where) : clicked_(clicked), where_(where) {}
    bool contentClick(WindowRef window, Point where, UInt16) override
    {
        orderAtClick = NSWindow::orderedWindows();
        clicked_.push_back(window);
        where_ = where;
        return true;
    }

    std::vector<NSWindow*> orderAtClick;

private:
    std::vector<WindowRef>& clicked_;
    Point& where_;
};

// Whether a lies in front of b in the order.
bool inFront(const std::vector<NSWindow*>& order, WindowRef a, WindowRef b)
{
    const auto at = [&order](WindowRef w) { return std::find(order.begin(), order.end(), NSWindow::fromWindowRef(w)); };
    return at(a) < at(b);
}

class MouseHandling : public testing::Test {
protected:
    void SetUp() override
    {
        KQIntroWindow::setShowsAutomatically(false);
        NSApplication__::install();
        // Windows that earlier tests left shown (floating panels among them) would take the presses
        // meant for this test's windows: they are hidden while it runs.
        for (NSWindow* window : NSWindow::orderedWindows())
            if (window->isVisible()) {
                window->orderOut();
                hidden_.push_back(window);
            }
        const Rect bounds{200, 100, 400, 400};   // global, y down
        EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &carbon_), noErr);
        ShowWindow(carbon_);
        SelectWindow(carbon_);
        WINDOW_LIST_PRV__Add_Window(carbon_, TIMELINE_WINDOW, nullptr, TIMELINE_WINDOW);
        auto kind = std::make_unique<RecordingKind>(clicked_, where_);
        kind_ = kind.get();
        kept_ = WINDOW__Register_Kind(TIMELINE_WINDOW, std::move(kind));
    }
    void TearDown() override
    {
        WINDOW__Register_Kind(TIMELINE_WINDOW, std::move(kept_));
        g_EVENT__ignore_mouse_down_events = 0;
        WINDOW_LIST_PRV__Remove_Window(carbon_);
        DisposeWindow(carbon_);
        NSApplication::sharedApplication()->setSendEventHook({});
        const std::vector<NSWindow*> remaining = NSWindow::windows();   // a test may have closed some
        for (auto it = hidden_.rbegin(); it != hidden_.rend(); ++it)
            if (std::find(remaining.begin(), remaining.end(), *it) != remaining.end())
                (*it)->orderFront();
    }

    // A shown window in front, registered as the type.
    static WindowRef selected(Rect bounds, SInt32 baseType, SInt32 type)
    {
        WindowRef made = nullptr;
        EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &made), noErr);
        ShowWindow(made);
        SelectWindow(made);
        WINDOW_LIST_PRV__Add_Window(made, baseType, nullptr, type);
        return made;
    }

    WindowRef carbon_ = nullptr;
    std::vector<NSWindow*> hidden_;
    std::vector<WindowRef> clicked_;
    Point where_{};
    std::unique_ptr<WindowKind> kept_;
    RecordingKind* kind_ = nullptr;
};

TEST_F(MouseHandling, IgnoreCountSwallowsTheNextMouseDownsThenContentClicksReachTheWindowKind)
{
    const Point inContent{300, 250};
    g_EVENT__ignore_mouse_down_events = 2;
    platform::injectMouseClick(inContent, 0);
    platform::injectMouseClick(inContent, 0);
    EXPECT_TRUE(clicked_.empty());
    EXPECT_EQ(g_EVENT__ignore_mouse_down_events, 0);
    platform::injectMouseClick(inContent, 0);
    ASSERT_EQ(clicked_.size(), 1u);
    EXPECT_EQ(clicked_[0], carbon_);
    EXPECT_EQ(where_.h, inContent.h);
    EXPECT_EQ(where_.v, inContent.v);
}

TEST_F(MouseHandling, ClicksInCocoaWindowsAreThePlatformsAndPartsAreFoundByPosition)
{
    auto* cocoa = new NSWindow(NSMakeRect(700, 100, 200, 150), NSWindowStyleMaskTitled);
    cocoa->makeKeyAndOrderFront();
    WINDOW_LIST_PRV__Add_Window(cocoa, TIMELINE_WINDOW, nullptr, TIMELINE_WINDOW);
    const Point inCocoa{static_cast<SInt16>(platform::mainScreenHeight() - 150), 750};
    platform::injectMouseClick(inCocoa, 0);
    EXPECT_TRUE(clicked_.empty());
    WINDOW_LIST_PRV__Remove_Window(cocoa);
    cocoa->close();

    Rect content{};
    EXPECT_EQ(GetWindowBounds(carbon_, kWindowContentRgn, &content), noErr);
    EXPECT_EQ(EVENT__Window_Part_at(carbon_, Point{static_cast<SInt16>(content.top + 5), static_cast<SInt16>(content.left + 5)}),
              kWindowPartContent);
    EXPECT_EQ(EVENT__Window_Part_at(carbon_, Point{static_cast<SInt16>(content.bottom + 50), 0}), kWindowPartNone);
}

TEST_F(MouseHandling, AClickBringsItsWindowForwardFirstUnlessTheSorterKeepsTheUser)
{
    WindowRef other = selected({220, 500, 420, 800}, TIMELINE_WINDOW, TIMELINE_WINDOW);
    ASSERT_TRUE(inFront(NSWindow::orderedWindows(), other, carbon_));
    const Point inCarbon{300, 250};

    EXPECT_EQ(Do_click_in_any_window(carbon_, inCarbon), 1);
    ASSERT_EQ(clicked_.size(), 1u);
    EXPECT_TRUE(inFront(kind_->orderAtClick, carbon_, other)) << "brought forward before the kind takes the click";
    EXPECT_EQ(Do_click_in_any_window(carbon_, inCarbon), 1) << "already in front: the click goes straight on";
    EXPECT_EQ(clicked_.size(), 2u);

    WindowRef sorter = selected({240, 900, 440, 1100}, BASE_CLASS_WINDOW, INSTANCE_SEQUENCER_WINDOW);
    EXPECT_EQ(Do_click_in_any_window(carbon_, inCarbon), 0) << "the sorter keeps the user until it is closed";
    EXPECT_EQ(Do_click_in_any_window(nullptr, inCarbon), 0);
    EXPECT_EQ(clicked_.size(), 2u);
    EXPECT_TRUE(inFront(NSWindow::orderedWindows(), sorter, carbon_));

    for (WindowRef made : {sorter, other}) {
        WINDOW_LIST_PRV__Remove_Window(made);
        DisposeWindow(made);
    }
}

TEST_F(MouseHandling, AClickedWindowIsKeptBelowTheToolbarOutsideFullScreenUnlessItIsASourceMovie)
{
    const double screenHeight = platform::mainScreenHeight();
    auto* toolbar = new NSWindow(NSMakeRect(0, screenHeight - 300, 1400, 300), NSWindowStyleMaskBorderless);
    g_TOOLBAR_windPtr = toolbar->windowRef_();
    struct Case {
        const char* name;
        SInt32 type;
        SInt32 fullScreen;
        bool moved;
    };
    const Case cases[] = {
        {"timeline", TIMELINE_WINDOW, 0, true},
        {"timeline in full screen", TIMELINE_WINDOW, 1, false},
        {"source movie", SOURCE_MOVIE_WINDOW, 0, false},
    };
    for (const Case& c : cases) {
        WindowRef window = selected({200, 100, 400, 400}, c.type, c.type);   // under the toolbar's global y 0 to 300
        const NSRect before = NSWindow::fromWindowRef(window)->frame();
        g_FULL_SCREEN__MOVIES_ON = c.fullScreen;
        Do_click_in_any_window(window, Point{250, 200});
        g_FULL_SCREEN__MOVIES_ON = 0;
        const NSRect after = NSWindow::fromWindowRef(window)->frame();
        if (c.moved)
            EXPECT_EQ(after.origin.y + after.size.height, screenHeight - 300) << c.name;
        else
            EXPECT_TRUE(NSEqualRects(after, before)) << c.name;
        WINDOW_LIST_PRV__Remove_Window(window);
        DisposeWindow(window);
    }
    g_TOOLBAR_windPtr = nullptr;
    toolbar->close();
}

}  // namespace

// While a grabber recording runs, a press is the recording's own handling: the content click
// reaches the window kind once, at the press.
TEST_F(MouseHandling, DuringARecordingAContentPressReachesTheWindowKindOnce)
{
    g_CAPTURING = 1;
    const Point inContent{300, 250};
    platform::injectMouseClick(inContent, 0);
    g_CAPTURING = 0;
    ASSERT_EQ(clicked_.size(), 1u);
    EXPECT_EQ(clicked_[0], carbon_);
    EXPECT_EQ(where_.h, inContent.h);
    EXPECT_EQ(where_.v, inContent.v);
    EXPECT_EQ(Handle_MouseDown_during_Capturing(), 0) << "the release is the current event now";
    EXPECT_EQ(clicked_.size(), 1u);
}

// A floating line over the timeline passes the mouse through, except over its points and segment:
// a press beside the line is the timeline's; moving over a point or the segment makes the line
// take the mouse and moving off gives the mouse back.
TEST_F(MouseHandling, AFloatingLineTakesTheMouseOnlyOverItsPointsAndSegment)
{
    Floating_Object_class* line = New_Floating_Object(kFloatingObjectLine);   // points at (10, 15) and (210, 15)
    ASSERT_TRUE(line);
    MoveWindow(line->window, 150, 250, false);
    NSWindow* floating = NSWindow::fromWindowRef(line->window);
    Rect r{};
    EXPECT_EQ(GetWindowBounds(line->window, kWindowContentRgn, &r), noErr);
    Rect under{};
    EXPECT_EQ(GetWindowBounds(carbon_, kWindowContentRgn, &under), noErr);
    ASSERT_TRUE(r.left > under.left && r.right < under.right && r.top > under.top && r.bottom < under.bottom);
    const auto at = [&r](SInt16 h, SInt16 v) { return Point{static_cast<SInt16>(r.top + v), static_cast<SInt16>(r.left + h)}; };
    const Point offTheLine = at(100, 27);
    const Point onAPoint = at(10, 15);   // its first point
    const Point onTheSegment = at(100, 16);
    ASSERT_TRUE(floating->ignoresMouseEvents()) << "a new line passes the mouse through";
    platform::injectMouseClick(offTheLine, 0);
    ASSERT_EQ(clicked_.size(), 1u) << "a press beside the line reaches the timeline under it";
    EXPECT_EQ(clicked_[0], carbon_);

    for (const Point over : {onAPoint, onTheSegment}) {
        platform::injectMouseMove(over, 0);
        EXPECT_FALSE(floating->ignoresMouseEvents()) << over.h;
        platform::injectMouseMove(offTheLine, 0);
        EXPECT_TRUE(floating->ignoresMouseEvents()) << "off the line the mouse passes through again";
    }
    Close_dispose_ALL_Windows_of_Type(FLOATING_OBJECT_WINDOW);
}
