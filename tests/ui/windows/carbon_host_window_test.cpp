// The host window of the older document windows: nested drawing contexts share the outermost one,
// which alone ends the drawing; the content is drawn through the kind of the hosted type only; the
// set-up gives the host its delegate, responder and one content view under the other views, and the
// background of the type it has once the main queue runs; the content view draws into the backing
// image only when asked to display, not while a timeline moves its scrollers.
#include "ui/windows/carbon_host_window.h"

#include "core/drawing_host.h"
#include "tests/ui/fake_windows.h"
#include "platform/devices/workspace_notifications.h"
#include "support/environment.h"
#include "ui/beep_silencing_responder.h"
#include "ui/windows/play_head_line_window.h"
#include "ui/port_accessors.h"
#include "ui/windows/screen_updates.h"
#include "ui/windows/window_kind.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using CarbonHostWindow = FakeWindows;

NSWindow_Carbon_replacement_YL* makeHost()
{
    const WindowRef window = WINDOW__Create_Carbon_Host_Window(Rect{100, 100, 300, 400}, NSWindowStyleMaskTitled);
    return NSWindow_Carbon_replacement_YL::of(window);
}

RGBColor pixel(WindowRef window, SInt16 h, SInt16 v)
{
    SetPortWindowPort(window);
    RGBColor colour{};
    GetCPixel(h, v, &colour);
    return colour;
}

TEST_F(CarbonHostWindow, NestedCoreGraphicsContextsShareTheOuterOneWhichAloneEndsTheDrawing)
{
    NSWindow_Carbon_replacement_YL* host = makeHost();
    ASSERT_TRUE(host);
    EXPECT_NE(host->carbonClass(), 0u) << "its Carbon face is a document window";

    bool outer = false;
    bool inner = false;
    CGContextRef context = host->get_cached_cgContext(outer);
    ASSERT_TRUE(context);
    EXPECT_TRUE(outer);
    EXPECT_EQ(host->get_cached_cgContext(inner), context);
    EXPECT_FALSE(inner);
    EXPECT_EQ(host->p_context_balance_check, 1);

    // Port coordinates drawn through the context reach the port (y up from the content's bottom).
    const Rect port = Port_Rect(host->windowRef_());
    QDX_RGBForeColor(RGBColor{65535, 0, 0}, context);
    QDX_PaintRect(Rect{10, 10, 20, 20}, context, port.bottom - port.top);
    host->finish_cgContext(inner);
    EXPECT_EQ(host->p_context_balance_check, 1) << "a nested finish does nothing";
    host->finish_cgContext(outer);
    EXPECT_EQ(host->p_context_balance_check, 0);
    EXPECT_GT(pixel(host->windowRef_(), 15, 15).red, 60000);
    EXPECT_LT(pixel(host->windowRef_(), 15, 15).green, 5000);

    EXPECT_TRUE(host->get_cached_cgContext(outer));
    EXPECT_TRUE(outer) << "after the outer finish a new drawing makes its context again";
    host->finish_cgContext(outer);
    host->finish_cgContext(true);
    EXPECT_EQ(host->p_context_balance_check, -1) << "a finish without a context still counts down";
}

TEST_F(CarbonHostWindow, CocoaContextsAreCurrentWhileLentAndTheFormerOneComesBack)
{
    NSWindow_Carbon_replacement_YL* host = makeHost();
    NSGraphicsContext* before = NSGraphicsContext::currentContext();
    bool outer = false;
    bool inner = false;
    NSGraphicsContext* context = host->get_cached_NSGraphicsContext(outer);
    ASSERT_TRUE(context);
    EXPECT_TRUE(outer);
    EXPECT_EQ(NSGraphicsContext::currentContext(), context);
    EXPECT_EQ(host->get_cached_NSGraphicsContext(inner), context);
    EXPECT_FALSE(inner);
    host->finish_cached_NSGraphicsContext(inner);
    EXPECT_EQ(NSGraphicsContext::currentContext(), context) << "still lent to the outer drawing";
    host->finish_cached_NSGraphicsContext(outer);
    EXPECT_EQ(NSGraphicsContext::currentContext(), before);
    EXPECT_EQ(host->p_context_balance_check, 0);

    NSGraphicsContext* first = host->get_new_NSGraphicsContext();
    NSGraphicsContext* second = host->get_new_NSGraphicsContext();
    EXPECT_NE(first, second) << "a new context every time";
    EXPECT_EQ(host->p_new_context_balance_check, 2);
    host->finish_new_NSGraphicsContext(second);
    host->finish_new_NSGraphicsContext(first);
    EXPECT_EQ(host->p_new_context_balance_check, 0);
    EXPECT_EQ(NSGraphicsContext::currentContext(), before);

    EXPECT_EQ(NS_CONTEXT_START_new_local(nullptr), nullptr);
    EXPECT_EQ(NS_CONTEXT_end_local(nullptr, nullptr), 0);
}

class UpdateCountingKind : public WindowKind {
public:
    explicit UpdateCountingKind(SInt32& updates) : updates_(updates) {}
    void updateWindow(WindowRef) override { ++updates_; }

private:
    SInt32& updates_;
};

TEST_F(CarbonHostWindow, TheContentIsDrawnThroughTheKindOfAHostedTypeOnly)
{
    const struct {
        long type;
        SInt32 updates;
    } cases[] = {{TIMELINE_WINDOW, 1}, {MOVIE_DISPLAY_WINDOW, 1}, {CODE_INPUT_WINDOW, 1}, {SEARCH_WINDOW, 0}, {0, 0}};
    for (const auto& c : cases) {
        SInt32 updates = 0;
        auto previous = WINDOW__Register_Kind(static_cast<SInt32>(c.type), std::make_unique<UpdateCountingKind>(updates));
        NSWindow_Carbon_replacement_YL* host = makeHost();
        if (c.type)
            WINDOW_LIST_PRV__Add_Window(host->windowRef_(), c.type == CODE_INPUT_WINDOW ? BASE_CLASS_WINDOW : c.type,
                                        nullptr, c.type);
        EXPECT_EQ(host->draw_Content(), 0);
        EXPECT_EQ(updates, c.updates) << "type " << c.type;
        DisposeWindow(host->windowRef_());
        WINDOW__Register_Kind(static_cast<SInt32>(c.type), std::move(previous));
    }
}

// A kind that records what the host asks of it; its scrolling controls are a view of their own.
class RecordingKind : public WindowKind {
public:
    explicit RecordingKind(std::vector<std::string>& calls) : calls_(calls) {}
    void updateWindow(WindowRef) override
    {
        calls_.push_back("draw at nest " + std::to_string(g_remember_DisableScreenUpdates));
        if (paint) {
            SetPortWindowPort(window);
            const RGBColor blue{0, 0, 65535};
            RGBForeColor(&blue);
            PaintRect(&kDrawn);
        }
    }
    void setUpCustomButtons(WindowRef) override { calls_.push_back("buttons"); }
    void setUpScrollingControls(WindowRef window) override
    {
        calls_.push_back("scrollers");
        NSView* content = NSWindow_contentView(NSWindow::fromWindowRef(window));
        content->addSubview(CFRef<NSView*>::adopt(new NSView(NSMakeRect(0, 0, 50, 15))).get());
    }
    void scrollerAction(WindowRef, NSScroller*) override { calls_.push_back("scroller action"); }
    bool drawingWaits(WindowRef) override { return waits; }
    void redrawOverlayText(WindowRef) override { calls_.push_back("overlay"); }

    static constexpr Rect kDrawn{20, 20, 40, 40};
    WindowRef window = nullptr;
    bool paint = false;
    bool waits = false;

private:
    std::vector<std::string>& calls_;
};

// A kind registered for the life of the object.
class ScopedKind {
public:
    ScopedKind(SInt32 type, std::vector<std::string>& calls) : type_(type)
    {
        auto made = std::make_unique<RecordingKind>(calls);
        kind = made.get();
        previous_ = WINDOW__Register_Kind(type, std::move(made));
    }
    ~ScopedKind() { WINDOW__Register_Kind(type_, std::move(previous_)); }
    ScopedKind(const ScopedKind&) = delete;
    ScopedKind& operator=(const ScopedKind&) = delete;

    RecordingKind* kind;

private:
    SInt32 type_;
    std::unique_ptr<WindowKind> previous_;
};

void registerHost(NSWindow_Carbon_replacement_YL* host, long type)
{
    WINDOW_LIST_PRV__Add_Window(host->windowRef_(), type == CODE_INPUT_WINDOW ? BASE_CLASS_WINDOW : type, nullptr, type);
}

void paintPort(WindowRef window, const RGBColor& colour)
{
    SetPortWindowPort(window);
    RGBForeColor(&colour);
    const Rect all = Port_Rect(window);
    PaintRect(&all);
}

TEST_F(CarbonHostWindow, SettingUpMakesTheHostItsOwnDelegateWithOneContentViewUnderTheControlsOfItsType)
{
    const struct {
        long type;
        bool registeredFirst;
        std::vector<std::string> calls;
    } cases[] = {
        {TIMELINE_WINDOW, true, {"buttons", "scrollers"}},
        {SOURCE_MOVIE_WINDOW, true, {"buttons"}},
        {CODE_INPUT_WINDOW, true, {}},
        {MOVIE_DISPLAY_WINDOW, false, {}},
        {TIMELINE_WINDOW, false, {}},   // not yet a timeline as it is set up
    };
    for (const auto& c : cases) {
        std::vector<std::string> calls;
        const ScopedKind kind(static_cast<SInt32>(c.type), calls);
        NSWindow_Carbon_replacement_YL* host = makeHost();
        if (c.registeredFirst)
            registerHost(host, c.type);
        EXPECT_EQ(host->set_up_nswindow(), 0);
        if (!c.registeredFirst)
            registerHost(host, c.type);
        SCOPED_TRACE("type " + std::to_string(c.type));
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(host->delegate(), host);
        EXPECT_EQ(host->nextResponder(), KQBeepSilencingResponder::defaultBeepSilencingResponder());
        EXPECT_TRUE(host->isReleasedWhenClosed());
        EXPECT_EQ(host->dont_show_window_yet_get_state(), 0);

        NSView* platformContent = NSWindow_contentView(host);
        NSView_content__Carbon_replacement_YL* content = host->c_main_content_NSView();
        ASSERT_TRUE(platformContent && content);
        ASSERT_FALSE(platformContent->subviews().empty());
        EXPECT_EQ(platformContent->subviews().front(), content) << "under every other view";
        EXPECT_EQ(platformContent->subviews().size(), c.calls.size() == 2 ? 2u : 1u);
        EXPECT_EQ(content->window_ns_parent(), host);
        EXPECT_FALSE(content->allowCustomBackgroundColor());
        EXPECT_EQ(content->autoresizingMask(), NSViewWidthSizable | NSViewHeightSizable);
        EXPECT_TRUE(NSEqualRects(content->frame(), platformContent->bounds()));
        NSRect frame = host->frame();
        frame.size.width += 40;
        frame.size.height += 30;
        host->setFrame_display(frame, false);
        EXPECT_TRUE(NSEqualRects(content->frame(), platformContent->bounds())) << "it follows the window";
        DisposeWindow(host->windowRef_());
    }
}

TEST_F(CarbonHostWindow, TheBackgroundIsThatOfTheTypeTheWindowHasOnceTheMainQueueRuns)
{
    const RGBColor white{65535, 65535, 65535};
    const struct {
        long type;
        bool registeredFirst;
        bool blackContentView;   // else the window's background colour
        RGBColor background;
        bool observesWake;
    } cases[] = {
        // A movie display is set up before it is registered: black all the same, but deaf to waking.
        {MOVIE_DISPLAY_WINDOW, false, true, white, false},
        {SOURCE_MOVIE_WINDOW, true, true, white, true},
        {INSTANCE_EDIT_POPUP_MOVIE_WINDOW, false, true, white, false},
        {TIMELINE_WINDOW, true, false, RGBColor{60948, 60948, 60948}, false},
        {CODE_INPUT_WINDOW, true, false, RGBColor{0, 0, 0}, false},
        {0, false, false, RGBColor{0, 0, 0}, false},   // the full-screen presentation's window
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        std::vector<std::string> calls;
        const ScopedKind kind(static_cast<SInt32>(c.type), calls);
        NSWindow_Carbon_replacement_YL* host = makeHost();
        host->setContentColor(white);
        if (c.registeredFirst)
            registerHost(host, c.type);
        host->set_up_nswindow();
        if (!c.registeredFirst && c.type)
            registerHost(host, c.type);
        NSView_content__Carbon_replacement_YL* content = host->c_main_content_NSView();
        EXPECT_FALSE(content->allowCustomBackgroundColor()) << "not before the main queue runs";
        testsupport::runUntil([] { return false; }, 0.05);
        EXPECT_EQ(content->allowCustomBackgroundColor(), c.blackContentView);
        if (c.blackContentView) {
            ASSERT_TRUE(content->customBackgroundColor());
            EXPECT_TRUE(content->customBackgroundColor()->isEqual(NSColor::blackColor()));
        }
        EXPECT_EQ(host->contentColor().red, c.background.red);
        EXPECT_EQ(host->contentColor().blue, c.background.blue);
        EXPECT_EQ(content->observesWake(), c.observesWake);

        // The content drawn: a movie window's background is black in the backing image; an
        // unregistered window draws nothing at all.
        calls.clear();
        paintPort(host->windowRef_(), RGBColor{65535, 0, 0});
        content->drawRect(content->bounds());
        const RGBColor after = pixel(host->windowRef_(), 100, 100);
        if (c.blackContentView)
            EXPECT_LT(after.red, 5000);
        else
            EXPECT_GT(after.red, 60000);
        EXPECT_EQ(calls.size(), c.type == 0 || c.type == INSTANCE_EDIT_POPUP_MOVIE_WINDOW ? 0u : 1u)
            << "the instance edit movie's movie view draws its movie";
        DisposeWindow(host->windowRef_());
    }
}

TEST_F(CarbonHostWindow, AMovieWindowRedisplaysOnTheMainQueueAfterTheMachineWakes)
{
    std::vector<std::string> calls;
    const ScopedKind kind(SOURCE_MOVIE_WINDOW, calls);
    NSWindow_Carbon_replacement_YL* host = makeHost();
    registerHost(host, SOURCE_MOVIE_WINDOW);
    host->set_up_nswindow();
    NSView_content__Carbon_replacement_YL* content = host->c_main_content_NSView();
    content->drawRect(content->bounds());
    content->setNeedsDisplay(false);
    NSWorkspace_notificationCenter()->postNotificationName(NSWorkspaceDidWakeNotification, nullptr);
    EXPECT_FALSE(content->needsDisplay()) << "asked on the main queue";
    EXPECT_TRUE(testsupport::runUntil([&] { return content->needsDisplay(); }, 2));
    DisposeWindow(host->windowRef_());
    NSWorkspace_notificationCenter()->postNotificationName(NSWorkspaceDidWakeNotification, nullptr);
    testsupport::runUntil([] { return false; }, 0.05);   // the closed window's view heard nothing
}

TEST_F(CarbonHostWindow, AContentViewDrawsWhenAskedToDisplayAndATimelineOnlyOnceItsScrollersAreInPlace)
{
    std::vector<std::string> calls;
    const ScopedKind kind(TIMELINE_WINDOW, calls);
    NSWindow_Carbon_replacement_YL* host = makeHost();
    registerHost(host, TIMELINE_WINDOW);
    host->set_up_nswindow();
    calls.clear();
    kind.kind->window = host->windowRef_();
    kind.kind->paint = true;
    NSView_content__Carbon_replacement_YL* content = host->c_main_content_NSView();

    kind.kind->waits = true;
    content->drawRect(content->bounds());
    EXPECT_EQ(host->draw_Content(), 0);
    EXPECT_TRUE(calls.empty()) << "nothing drawn while the scrollers move";
    EXPECT_GT(pixel(host->windowRef_(), 30, 30).red, 60000);

    kind.kind->waits = false;
    content->drawRect(content->bounds());
    ASSERT_EQ(calls.size(), 1u) << "the display asked meanwhile comes now";
    EXPECT_LT(pixel(host->windowRef_(), 30, 30).red, 5000);
    EXPECT_GT(pixel(host->windowRef_(), 30, 30).blue, 60000);
    content->drawRect(content->bounds());
    EXPECT_EQ(calls.size(), 1u) << "a copy of the backing image to the screen draws nothing";
    content->setNeedsDisplayInRect(NSMakeRect(0, 0, 10, 10));
    content->drawRect(content->bounds());
    EXPECT_EQ(calls.size(), 2u);
    host->dirty_main_content_NSView();
    EXPECT_TRUE(content->needsDisplay());
    DisposeWindow(host->windowRef_());
}

TEST_F(CarbonHostWindow, DisplayingATimelineDrawsItsContentInsideANestOfDisabledScreenUpdates)
{
    const struct {
        long type;
        SInt32 nest;
    } cases[] = {{TIMELINE_WINDOW, 2}, {MOVIE_DISPLAY_WINDOW, 0}};
    for (const auto& c : cases) {
        std::vector<std::string> calls;
        const ScopedKind kind(static_cast<SInt32>(c.type), calls);
        NSWindow_Carbon_replacement_YL* host = makeHost();
        registerHost(host, c.type);
        host->set_up_nswindow();
        calls.clear();
        // A drawn popup menu made and never tracked leaves its level (its tracking undoes it), and
        // a nesting begun over 0.5 s ago is released by the next disable: start from none.
        g_remember_DisableScreenUpdates = 0;
        host->displayIfNeeded();
        EXPECT_EQ(calls, std::vector<std::string>{"draw at nest " + std::to_string(c.nest)}) << c.type;
        EXPECT_EQ(g_remember_DisableScreenUpdates, 0);

        // Shown, a view marked as needing display has the layer display the window before it paints.
        calls.clear();
        host->orderFront();
        testsupport::runUntil([] { return false; }, 0.1);
        calls.clear();
        host->c_main_content_NSView()->setNeedsDisplay(true);
        EXPECT_TRUE(testsupport::runUntil([&] { return calls.size() >= 2; }, 2)) << "its drawRect and its drawing";
        const std::size_t drawn = calls.size();
        testsupport::runUntil([] { return false; }, 0.2);
        EXPECT_EQ(calls.size(), drawn) << "drawing into the backing image asks for no display";
        DisposeWindow(host->windowRef_());
    }
}

TEST_F(CarbonHostWindow, AnOverlayTextWindowToldToDisplayAsksTheMovieDisplayItBelongsToOnly)
{
    std::vector<std::string> calls;
    const ScopedKind kind(MOVIE_DISPLAY_WINDOW, calls);
    NSWindow* display = cocoa(MOVIE_DISPLAY_WINDOW);
    NSWindow* timeline = cocoa(TIMELINE_WINDOW);
    const struct {
        long childType;
        NSWindow* parent;
        std::size_t asks;
    } cases[] = {{171, display, 1}, {171, timeline, 0}, {171, nullptr, 0}, {17500, display, 0}};
    for (const auto& c : cases) {
        calls.clear();
        auto* child = new NSWindow__no_display_event_YL(NSMakeRect(0, 0, 30, 10), NSWindowStyleMaskBorderless);
        child->setWindowType(c.childType);
        child->c_parent_nsWindow = c.parent;
        child->display();
        child->displayIfNeeded();
        EXPECT_EQ(calls.size(), c.asks) << c.childType;
        DisposeWindow(child->windowRef_());
    }
}

TEST_F(CarbonHostWindow, AScrollerActionReachesTheKindOfATimelineHostOnly)
{
    const long types[] = {TIMELINE_WINDOW, SOURCE_MOVIE_WINDOW};
    for (long type : types) {
        std::vector<std::string> calls;
        const ScopedKind kind(static_cast<SInt32>(type), calls);
        NSWindow_Carbon_replacement_YL* host = makeHost();
        registerHost(host, type);
        host->set_up_nswindow();
        calls.clear();
        const auto scroller = CFRef<NSScroller*>::adopt(new NSScroller(NSMakeRect(0, 0, 100, 15)));
        scroller->setAction(CFSTR("SCROLL_BAR__respond:"));
        NSWindow_contentView(host)->addSubview(scroller.get());
        EXPECT_TRUE(scroller->performHit(NSScrollerIncrementPage));
        EXPECT_EQ(calls.size(), type == TIMELINE_WINDOW ? 1u : 0u) << type;
        DisposeWindow(host->windowRef_());
    }
}

}  // namespace
