// Where the toolkit windows lie: a move by the window manager (and back) becomes the window's frame,
// with its child windows and its clicks; shown titled windows lie inside their screen with their
// bars; a borderless window over a whole screen shows full screen; moves by the window manager are
// announced, the program's own moves are not.
#include "platform/appkit/event.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/controls/toolbar.h"
#include "platform/appkit/views/view_hosting.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/views/window_state_notices.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"

#include "support/environment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <vector>

namespace {

// Lets the window manager's answers arrive.
void settleWindowManager()
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 50)
        QApplication::processEvents();
}

// One screen of 1440 × 900 points whose top 22 points are taken by a bar.
class WindowGeometry : public testing::Test {
protected:
    WindowGeometry() { platform::setScreenService(&screens_); }
    ~WindowGeometry() override
    {
        for (NSWindow* window : NSWindow::windows())
            window->close();
        platform::setScreenService(nullptr);
    }

    // A new titled window, hidden, its content's top-left at the global point.
    static NSWindow* titled(SInt16 left, SInt16 top, NSWindowStyleMask more = 0)
    {
        auto* window = new NSWindow(NSMakeRect(0, 0, 300, 200), NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | more);
        MoveWindow(window->windowRef_(), left, top, false);
        return window;
    }

    static Rect contentBounds(const NSWindow* window)
    {
        Rect bounds{};
        EXPECT_EQ(GetWindowBounds(const_cast<NSWindow*>(window)->windowRef_(), kWindowContentRgn, &bounds), noErr);
        return bounds;
    }

    NSAutoreleasePool pool_;
    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 878)}}};
};

}  // namespace

TEST_F(WindowGeometry, AMoveByTheWindowManagerAndBackIsTakenWithChildrenAndClicks)
{
    NSWindow* window = titled(200, 300);
    window->makeKeyAndOrderFront();
    auto* child = new NSWindow(NSMakeRect(0, 0, 10, 10), NSWindowStyleMaskBorderless);
    child->setFrameOrigin(NSMakePoint(250, 500));
    child->orderFront();
    window->addChildWindow_ordered(child, NSWindowAbove);
    settleWindowManager();
    QWidget* host = platform::hostWidgetOf(window);
    ASSERT_NE(host, nullptr);
    const QRect start = host->geometry();
    const NSRect startFrame = window->frame();

    // The window manager moves the toolkit window 40 right and 19 down, then back.
    for (const QPoint by : {QPoint(40, 19), QPoint(0, 0)}) {
        host->setGeometry(start.translated(by));
        settleWindowManager();
        EXPECT_EQ(window->frame(), NSOffsetRect(startFrame, by.x(), -by.y())) << by.y();
        EXPECT_EQ(child->frame().origin, NSMakePoint(250 + by.x(), 500 - by.y())) << by.y();
        const Rect content = contentBounds(window);
        EXPECT_EQ(content.top, 300 + by.y());
        EXPECT_EQ(content.left, 200 + by.x());

        // A click 10 points into the content lands 10 points into it.
        SetPortWindowPort(window->windowRef_());
        Point where{static_cast<SInt16>(content.top + 10), static_cast<SInt16>(content.left + 10)};
        GlobalToLocal(&where);
        EXPECT_EQ(where.v, 10);
        EXPECT_EQ(where.h, 10);
    }
}

TEST_F(WindowGeometry, ShownTitledWindowsLieInsideTheVisibleFrameWithTheirBars)
{
    // Hidden, a window stays where it is put.
    NSWindow* high = titled(100, 5);
    EXPECT_EQ(contentBounds(high).top, 5);

    // Shown, it comes below the screen's bar with the toolkit's frame around it; a window below
    // the screen comes up onto it.
    high->orderFront();
    settleWindowManager();
    const QWidget* highHost = platform::hostWidgetOf(high);
    EXPECT_EQ(highHost->frameGeometry().top(), 22);
    EXPECT_EQ(contentBounds(high).top, highHost->geometry().top());
    NSWindow* low = titled(1300, 850);
    low->orderFront();
    settleWindowManager();
    const QWidget* lowHost = platform::hostWidgetOf(low);
    EXPECT_EQ(lowHost->frameGeometry().bottom() + 1, 900);
    EXPECT_EQ(lowHost->frameGeometry().right() + 1, 1440);
    EXPECT_EQ(contentBounds(low).bottom, lowHost->geometry().bottom() + 1);

    // The toolbar strip above the content is kept on the screen too, also as the code moves it.
    NSWindow* withBar = titled(100, 300);
    const CFRef<NSToolbar*> toolbar = CFRef<NSToolbar*>::adopt(new NSToolbar(CFSTR("bar")));
    const CFRef<NSToolbarItem*> item = CFRef<NSToolbarItem*>::adopt(new NSToolbarItem(CFSTR("one")));
    item->setLabel(CFSTR("one"));
    toolbar->addItem(item.get());
    toolbar->setAllowedItemIdentifiers({CFSTR("one")});
    withBar->setToolbar(toolbar.get());
    withBar->orderFront();
    settleWindowManager();
    MoveWindow(withBar->windowRef_(), 100, 30, false);
    settleWindowManager();
    const QWidget* host = platform::hostWidgetOf(withBar);
    const int bars = host->height() - 200;
    ASSERT_GT(bars, 0);
    EXPECT_EQ(host->frameGeometry().top(), 22);
    EXPECT_EQ(contentBounds(withBar).top, host->geometry().top() + bars);

    // A borderless window is placed where it is told, on the screen or off it.
    auto* parked = new NSWindow(NSMakeRect(-1000, -1000, 20, 20), NSWindowStyleMaskBorderless);
    parked->orderFront();
    EXPECT_EQ(parked->frame(), NSMakeRect(-1000, -1000, 20, 20));
}

TEST_F(WindowGeometry, OnlyMovesByTheWindowManagerAreAnnounced)
{
    NSWindow* window = titled(200, 300, NSWindowStyleMaskResizable);
    window->makeKeyAndOrderFront();
    settleWindowManager();
    std::vector<NSRect> announced;
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    const auto token = centre->addObserver(NSWindowDidMoveNotification, nullptr, [&](const NSNotification& n) {
        if (n.object() == static_cast<const void*>(window))
            announced.push_back(window->frame());
    });
    QWidget* host = platform::hostWidgetOf(window);
    ASSERT_NE(host, nullptr);
    const QRect start = host->geometry();

    host->setGeometry(start.translated(40, 19));   // the window manager moves it
    settleWindowManager();
    host->setGeometry(start.translated(40, 19).adjusted(0, 0, 30, 0));   // and widens it to the right
    settleWindowManager();
    MoveWindow(window->windowRef_(), 10, 60, false);   // the program moves it
    settleWindowManager();
    centre->removeObserver(token);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].origin.x, 240);
}

TEST_F(WindowGeometry, ABorderlessWindowOverAWholeScreenShowsFullScreen)
{
    platform::setScreenService(nullptr);   // the toolkit's own screen, which full screen covers
    const NSRect screen = platform::screens().screens().at(0).frame;
    // Made borderless before it is first shown, as a presentation window is.
    NSWindow* window = titled(100, 100, NSWindowStyleMaskMiniaturizable);
    window->setStyleMask(NSWindowStyleMaskBorderless);
    window->setFrame_display(screen, true);
    window->makeKeyAndOrderFront();
    settleWindowManager();
    QWidget* host = platform::hostWidgetOf(window);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(window->styleMask(), NSWindowStyleMaskBorderless);
    EXPECT_EQ(window->contentRectForFrameRect(window->frame()), screen);
    EXPECT_TRUE(host->isFullScreen());
    EXPECT_TRUE(host->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(platform::contentAreaOf(window).top(), 0);   // no menu bar above the content

    // Made smaller again, it is an ordinary borderless window.
    window->setFrame_display(NSMakeRect(100, 100, 640, 480), true);
    settleWindowManager();
    EXPECT_FALSE(host->isFullScreen());
}

// A delegate that refuses the zoom and moves the window itself, or lets it be maximised.
class ZoomingDelegate : public NSWindowDelegate {
public:
    explicit ZoomingDelegate(bool allow) : allow_(allow) {}
    bool windowShouldZoom_toFrame(NSWindow* window, NSRect) override
    {
        ++asked;
        if (!allow_)
            window->setFrameOrigin(NSMakePoint(40, 60));
        return allow_;
    }
    int asked = 0;

private:
    bool allow_;
};

TEST_F(WindowGeometry, TheZoomButtonAsksTheDelegateWhichMayArrangeTheWindowItself)
{
    for (const bool allow : {false, true}) {
        NSWindow* window = titled(100, 100, NSWindowStyleMaskResizable);
        ZoomingDelegate delegate(allow);
        window->setDelegate(&delegate);
        window->makeKeyAndOrderFront();
        QWidget* host = platform::hostWidgetOf(window);
        ASSERT_NE(host, nullptr);
        ASSERT_TRUE(testsupport::runUntil([host] { return host->isVisible(); }));
        host->setWindowState(host->windowState() | Qt::WindowMaximized);   // as the zoom button does
        // The delegate is asked when the toolkit delivers the change of state.
        ASSERT_TRUE(testsupport::runUntil([&] { return delegate.asked > 0 && host->isMaximized() == allow; })) << allow;
        EXPECT_EQ(delegate.asked, 1) << allow;
        EXPECT_EQ(host->isMaximized(), allow);
        if (!allow)
            EXPECT_EQ(window->frame().origin.x, 40);
        window->setDelegate(nullptr);
        window->close();
    }
}

// A borderless child window in front of its parent rides on it for the window manager (a tool
// window transient for the parent, so that it stays in front also of a full-screen parent); a
// titled child does not. Showing and hiding a window is announced once per change.
TEST_F(WindowGeometry, ABorderlessChildInFrontIsTheParentsTransientAndShowingIsAnnounced)
{
    NSWindow* parent = titled(100, 100);
    parent->orderFront();
    auto* overlay = new NSWindow(NSMakeRect(120, 500, 100, 80), NSWindowStyleMaskBorderless);
    NSWindow* titledChild = titled(300, 300);
    int notices = 0;
    const auto token = NSNotificationCenter::defaultCenter()->addObserver(
        NSWindowDidChangeOcclusionStateNotification, overlay, [&](const NSNotification&) { ++notices; });
    for (NSWindow* child : {overlay, titledChild}) {
        parent->addChildWindow_ordered(child, NSWindowAbove);
        child->orderFront();
    }
    overlay->orderFront();
    settleWindowManager();
    EXPECT_EQ(notices, 1);
    QWindow* parentHandle = platform::hostWidgetOf(parent)->windowHandle();
    ASSERT_NE(parentHandle, nullptr);
    QWidget* overlayHost = platform::hostWidgetOf(overlay);
    ASSERT_NE(overlayHost->windowHandle(), nullptr);
    EXPECT_EQ(overlayHost->windowHandle()->transientParent(), parentHandle);
    EXPECT_TRUE(overlayHost->windowFlags().testFlag(Qt::Tool));
    QWidget* titledHost = platform::hostWidgetOf(titledChild);
    EXPECT_EQ(titledHost->windowHandle()->transientParent(), nullptr);
    EXPECT_FALSE(titledHost->windowFlags().testFlag(Qt::Tool));

    overlay->orderOut();
    overlay->orderOut();
    EXPECT_EQ(notices, 2);
    NSNotificationCenter::defaultCenter()->removeObserver(token);
}

// A move by the window manager that takes the window's centre onto another screen says so too.
TEST_F(WindowGeometry, AMoveOntoAnotherScreenIsAnnounced)
{
    platform::FixedScreens two{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 878)},
                                {NSMakeRect(1440, 0, 1440, 900), NSMakeRect(1440, 0, 1440, 900)}}};
    platform::setScreenService(&two);
    NSWindow* window = titled(200, 300);
    window->makeKeyAndOrderFront();
    settleWindowManager();
    int changes = 0;
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    const auto token = centre->addObserver(NSWindowDidChangeScreenNotification, window, [&](const NSNotification&) { ++changes; });
    QWidget* host = platform::hostWidgetOf(window);
    ASSERT_NE(host, nullptr);
    const QRect start = host->geometry();
    host->setGeometry(start.translated(100, 0));   // still on the first screen
    settleWindowManager();
    EXPECT_EQ(changes, 0);
    host->setGeometry(start.translated(1500, 0));
    settleWindowManager();
    centre->removeObserver(token);
    EXPECT_EQ(changes, 1);
}

// A shown window raised above others, or let back down, stays shown where it is in the same toolkit
// window: it is not hidden and mapped again. A level that makes it modal takes the modality.
TEST_F(WindowGeometry, AShownWindowChangesLevelInPlace)
{
    struct Case {
        NSInteger level;
        bool onTop;
        Qt::WindowModality modality;
        bool inPlace;
    };
    const Case cases[] = {
        {NSFloatingWindowLevel, true, Qt::NonModal, true},
        {NSNormalWindowLevel, false, Qt::NonModal, true},
        {NSModalPanelWindowLevel, true, Qt::ApplicationModal, false},
    };
    NSWindow* window = titled(200, 300);
    window->makeKeyAndOrderFront();
    settleWindowManager();
    QWidget* host = platform::hostWidgetOf(window);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        const QWindow* handle = host->windowHandle();
        const QRect geometry = host->geometry();
        int hides = 0;
        struct HideCounter : QObject {
            int* count;
            explicit HideCounter(int* c) : count(c) {}
            bool eventFilter(QObject*, QEvent* event) override
            {
                *count += event->type() == QEvent::Hide;
                return false;
            }
        } counter(&hides);
        host->installEventFilter(&counter);
        window->setLevel(c.level);
        settleWindowManager();
        host->removeEventFilter(&counter);
        EXPECT_EQ(host->windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.onTop);
        EXPECT_EQ(host->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), c.onTop);
        EXPECT_EQ(host->windowModality(), c.modality);
        EXPECT_TRUE(host->isVisible());
        if (c.inPlace) {
            EXPECT_EQ(hides, 0);
            EXPECT_EQ(host->windowHandle(), handle);
            EXPECT_EQ(host->geometry(), geometry);
        }
    }
}
