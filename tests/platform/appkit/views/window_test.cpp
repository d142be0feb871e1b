#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/view_hosting.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/views/window_manager_frame.h"
#include "platform/appkit/controls/menu.h"
#include "platform/toolbox/windows/window.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr PropertyCreator kCreator = 0x43415242;   // 'CARB'
constexpr PropertyTag kTag = 0x43524541;           // 'CREA'
constexpr PropertyTag kOtherTag = 0x4E4F4E45;      // 'NONE'

// Windows on one screen 900 high; every window still live is disposed of afterwards.
class LayerWindows : public testing::Test {
protected:
    LayerWindows() { platform::setScreenService(&screens_); }
    ~LayerWindows() override
    {
        for (NSWindow* window : NSWindow::windows())
            DisposeWindow(window->windowRef_());
        platform::setScreenService(nullptr);
    }

    static WindowRef carbon(WindowClass windowClass = kDocumentWindowClass)
    {
        const Rect bounds{100, 100, 300, 400};
        WindowRef window = nullptr;
        EXPECT_EQ(CreateNewWindow(windowClass, kWindowStandardDocumentAttributes, &bounds, &window), noErr);
        return window;
    }

    static std::vector<WindowRef> order()
    {
        std::vector<WindowRef> refs;
        for (WindowRef w = GetWindowList(); w; w = GetNextWindow(w))
            refs.push_back(w);
        return refs;
    }

    NSAutoreleasePool pool_;
    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 878)}}};
};

}  // namespace

TEST_F(LayerWindows, OrderAndRolesFollowShowSelectHideAndSendBehind)
{
    const WindowRef a = carbon();
    const WindowRef b = carbon();
    const WindowRef c = carbon();
    EXPECT_EQ(order(), (std::vector<WindowRef>{c, b, a}));   // new windows enter at the front, hidden
    EXPECT_EQ(FrontWindow(), nullptr);

    ShowWindow(a);   // the first shown window takes the free roles
    ShowWindow(b);
    ShowWindow(c);
    EXPECT_EQ(NSWindow::keyWindow(), NSWindow::fromWindowRef(a));
    EXPECT_EQ(NSWindow::mainWindow(), NSWindow::fromWindowRef(a));
    EXPECT_EQ(GetUserFocusWindow(), a);
    EXPECT_EQ(order(), (std::vector<WindowRef>{c, b, a}));

    SelectWindow(b);
    EXPECT_EQ(order(), (std::vector<WindowRef>{b, c, a}));
    EXPECT_EQ(GetUserFocusWindow(), b);
    EXPECT_TRUE(NSWindow::fromWindowRef(b)->isKeyWindow());

    HideWindow(b);   // the roles pass to the frontmost visible window
    EXPECT_EQ(GetUserFocusWindow(), c);
    EXPECT_EQ(NSWindow::mainWindow(), NSWindow::fromWindowRef(c));
    EXPECT_EQ(FrontWindow(), c);
    EXPECT_EQ(order(), (std::vector<WindowRef>{b, c, a}));   // hidden windows keep their place

    SendBehind(c, nullptr);
    EXPECT_EQ(order(), (std::vector<WindowRef>{b, a, c}));
    EXPECT_EQ(GetUserFocusWindow(), a);
    EXPECT_EQ(NSWindow::keyWindow(), NSWindow::fromWindowRef(a));

    SendBehind(a, b);
    EXPECT_EQ(order(), (std::vector<WindowRef>{b, a, c}));

    DisposeWindow(a);
    EXPECT_FALSE(IsValidWindowPtr(a));
    EXPECT_EQ(GetUserFocusWindow(), c);
    EXPECT_EQ(order(), (std::vector<WindowRef>{b, c}));
}

TEST_F(LayerWindows, CocoaOrderingKeepsLevelsAndDoesNotStealKey)
{
    auto* document = new NSWindow(NSMakeRect(0, 0, 200, 100), NSWindowStyleMaskTitled);
    auto* other = new NSWindow(NSMakeRect(0, 0, 200, 100), NSWindowStyleMaskTitled);
    auto* palette = new NSWindow(NSMakeRect(0, 0, 50, 50), NSWindowStyleMaskTitled | NSWindowStyleMaskUtilityWindow);
    palette->setLevel(NSFloatingWindowLevel);
    palette->orderFront();

    document->makeKeyAndOrderFront();
    other->orderFront();   // in front, but the key window stays
    EXPECT_EQ(NSWindow::keyWindow(), document);
    EXPECT_EQ(NSWindow::windows(), (std::vector<NSWindow*>{palette, other, document}));

    document->orderWindow_relativeTo(NSWindowAbove, other->windowNumber());
    EXPECT_EQ(NSWindow::windows(), (std::vector<NSWindow*>{palette, document, other}));
    EXPECT_EQ(FrontNonFloatingWindow(), document->windowRef_());

    palette->makeKeyAndOrderFront();   // a utility window can be key but not main
    EXPECT_EQ(NSWindow::keyWindow(), palette);
    EXPECT_EQ(NSWindow::mainWindow(), document);

    document->close();
    EXPECT_FALSE(NSWindow::isLive(document));
    EXPECT_EQ(NSWindow::mainWindow(), other);
}

TEST_F(LayerWindows, AddressesResolveOnlyToLiveWindows)
{
    const WindowRef window = carbon();
    const auto address = reinterpret_cast<std::uintptr_t>(window);
    EXPECT_EQ(platform::liveWindowAtAddress(address), window);
    EXPECT_EQ(platform::liveWindowAtAddress(reinterpret_cast<std::uintptr_t>(NSWindow::fromWindowRef(window))), window);
    EXPECT_EQ(platform::liveWindowAtAddress(address + 8), nullptr);
    EXPECT_EQ(platform::liveWindowAtAddress(0), nullptr);

    DisposeWindow(window);
    EXPECT_EQ(platform::liveWindowAtAddress(address), nullptr);
    // A reference that is no longer live is refused without being touched.
    EXPECT_EQ(GetWindowPort(window), nullptr);
    EXPECT_EQ(SetWindowTitleWithCFString(window, CFSTR("gone")), errInvalidWindowPtr);
    EXPECT_EQ(SetUserFocusWindow(window), errInvalidWindowPtr);
}

TEST_F(LayerWindows, PositionsAreGlobalTopLeftOfTheContent)
{
    const WindowRef window = carbon();   // content {100, 100, 300, 400}: 300 wide, 200 high
    NSWindow* host = NSWindow::fromWindowRef(window);
    EXPECT_EQ(host->frame(), NSMakeRect(100, 600, 300, 222));   // title bar 22 above the content

    MoveWindow(window, 100, 50, false);
    EXPECT_EQ(host->frame().origin, NSMakePoint(100, 650));
    Rect content{};
    ASSERT_EQ(GetWindowBounds(window, kWindowContentRgn, &content), noErr);
    EXPECT_EQ((std::vector<SInt16>{content.top, content.left, content.bottom, content.right}),
              (std::vector<SInt16>{50, 100, 250, 400}));
    Rect structure{};
    EXPECT_EQ(GetWindowBounds(window, kWindowStructureRgn, &structure), noErr);
    EXPECT_EQ(structure.top, 28);

    SizeWindow(window, 400, 300, false);   // the top edge stays
    EXPECT_EQ(host->frame(), NSMakeRect(100, 550, 400, 322));
    Rect port{};
    GetWindowPortBounds(window, &port);
    EXPECT_EQ((std::vector<SInt16>{port.top, port.left, port.bottom, port.right}), (std::vector<SInt16>{0, 0, 300, 400}));
}

TEST_F(LayerWindows, TitlesPropertiesAndAlpha)
{
    const WindowRef window = carbon();
    ASSERT_EQ(SetWindowTitleWithCFString(window, CFSTR("Match")), noErr);
    CFStringRef title = nullptr;
    ASSERT_EQ(CopyWindowTitleAsCFString(window, &title), noErr);
    EXPECT_EQ(CFStringToUTF8(title), "Match");
    CFRelease(title);

    const UInt32 value = 0x54454400;
    ASSERT_EQ(SetWindowProperty(window, kCreator, kTag, sizeof value, &value), noErr);
    UInt32 read = 0;
    ByteCount size = 0;
    ASSERT_EQ(GetWindowProperty(window, kCreator, kTag, sizeof read, &size, &read), noErr);
    EXPECT_EQ(read, value);
    EXPECT_EQ(size, sizeof value);
    EXPECT_EQ(GetWindowProperty(window, kCreator, kOtherTag, sizeof read, &size, &read), errWindowPropertyNotFound);

    std::ignore = SetWindowAlpha(window, 1.5f);
    float alpha = 0;
    std::ignore = GetWindowAlpha(window, &alpha);
    EXPECT_EQ(alpha, 1.0f);
}

TEST_F(LayerWindows, ASheetHangsCentredFromTheTopOfTheContent)
{
    NSWindow* window = NSWindow::fromWindowRef(carbon());
    auto* sheet = new NSWindow(NSMakeRect(0, 0, 100, 50), NSWindowStyleMaskTitled);
    window->beginSheet(sheet);
    const NSRect content = window->contentRectForFrameRect(window->frame());
    const NSRect frame = sheet->frame();
    EXPECT_EQ(frame.origin.y + frame.size.height, content.origin.y + content.size.height);
    EXPECT_EQ(frame.origin.x + frame.size.width / 2, content.origin.x + content.size.width / 2);
    EXPECT_TRUE(sheet->isVisible());
    window->endSheet(sheet);
    EXPECT_FALSE(sheet->isVisible());
}

TEST_F(LayerWindows, ContentOfTheLargestSizeOnTheScreenFitsTheVisiblePartOfTheScreenHoldingIt)
{
    // A main menu, which titled windows show in a bar above their content.
    NSMenu* previous = NSMenu::mainMenu();
    if (previous)
        CFRetain(previous);
    const auto main = CFRef<NSMenu*>::adopt(new NSMenu(CFSTR("")));
    const auto file = CFRef<NSMenu*>::adopt(new NSMenu(CFSTR("File")));
    file->addItemWithTitle_action_keyEquivalent(CFSTR("Close"), nullptr, nullptr);
    main->addItemWithTitle_action_keyEquivalent(CFSTR(""), nullptr, nullptr)->setSubmenu(file.get());
    NSMenu::setMainMenu(main.get());
    platform::FixedScreens two{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 878)},
                                      {NSMakeRect(1440, 0, 1366, 768), NSMakeRect(1440, 0, 1366, 740)}}};
    platform::setScreenService(&two);
    // The toolkit window around the content, the bars included (the content without one).
    const auto outer = [](NSWindow* window) {
        const QWidget* host = platform::hostWidgetOf(window);
        const NSRect content = window->contentRectForFrameRect(window->frame());
        if (!host)
            return content;
        const QRect frame = host->frameGeometry();
        return NSMakeRect(frame.left(), 900 - frame.bottom() - 1, frame.width(), frame.height());
    };
    struct Case {
        const char* what;
        NSWindowStyleMask style;
        NSRect content;   // before, on the screen that holds it
        NSRect visible;
    };
    const Case cases[] = {
        {"titled, on the first screen", NSWindowStyleMaskTitled | NSWindowStyleMaskClosable, NSMakeRect(100, 100, 400, 300),
         NSMakeRect(0, 0, 1440, 878)},
        {"titled, on the second screen", NSWindowStyleMaskTitled | NSWindowStyleMaskClosable, NSMakeRect(1600, 100, 400, 300),
         NSMakeRect(1440, 0, 1366, 740)},
        {"borderless, on the second screen", NSWindowStyleMaskBorderless, NSMakeRect(1600, 100, 400, 300),
         NSMakeRect(1440, 0, 1366, 740)},
    };
    // A window shown first, from which the layer learns the window manager's frame.
    auto* first = new NSWindow(NSMakeRect(100, 100, 200, 100), NSWindowStyleMaskTitled);
    first->orderFront();
    testsupport::runUntil([first] { return NSWindow_windowManagerFrame(first).left > 0; }, 1);
    for (const Case& c : cases) {
        auto* window = new NSWindow(c.content, c.style);
        // Asked before the window is shown, as a window sized for its screen asks.
        const NSSize room = NSWindow_largestContentSizeOnScreen(window);
        EXPECT_LE(room.width, c.visible.size.width) << c.what;
        EXPECT_LE(room.height, c.visible.size.height) << c.what;
        const NSWindowManagerFrame around = NSWindow_windowManagerFrame(window);
        const NSRect content{{c.visible.origin.x + around.left, c.visible.origin.y + around.bottom}, room};
        window->setFrame_display(window->frameRectForContentRect(content), false);
        window->orderFront();
        const auto inside = [&] {
            const NSRect r = outer(window);
            return r.origin.x >= c.visible.origin.x && r.origin.y >= c.visible.origin.y &&
                   r.origin.x + r.size.width <= c.visible.origin.x + c.visible.size.width &&
                   r.origin.y + r.size.height <= c.visible.origin.y + c.visible.size.height;
        };
        EXPECT_TRUE(testsupport::runUntil(inside, 2)) << c.what;
        EXPECT_EQ(window->contentRectForFrameRect(window->frame()).size, room) << c.what;
        // No larger content would fit: what is left is the window manager's title bar, as much
        // of it as the layer takes before it has seen one.
        const NSRect shown = outer(window);
        EXPECT_EQ(shown.size.width, c.visible.size.width) << c.what;
        EXPECT_GE(shown.size.height + NSWindow::titleBarHeight(c.style), c.visible.size.height) << c.what;
        if (c.style & NSWindowStyleMaskTitled)
            EXPECT_GT(window->barsAboveContentHeight(), 0) << c.what << ": the menu bar is left room for";
        window->close();
    }
    first->close();
    platform::setScreenService(&screens_);
    NSMenu::setMainMenu(previous);
    if (previous)
        CFRelease(previous);
}

TEST_F(LayerWindows, ASheetTallerThanTheRoomBelowItsWindowStaysOnTheScreen)
{
    NSWindow* window = NSWindow::fromWindowRef(carbon());
    window->setFrame_display(NSMakeRect(100, 0, 700, 90), false);
    auto* sheet = new NSWindow(NSMakeRect(0, 0, 300, 200), NSWindowStyleMaskTitled);
    window->beginSheet(sheet);
    // The toolkit's frame around the sheet (none without a toolkit window) rests on the bottom,
    // once the toolkit has learned the window manager's frame (the first shown window may be this).
    const QWidget* host = platform::hostWidgetOf(sheet);
    const auto below = [host] { return host ? host->frameGeometry().bottom() - host->geometry().bottom() : 0; };
    EXPECT_TRUE(testsupport::runUntil([&] { return sheet->frame().origin.y == below(); }, 2))
        << "its bottom rests on the screen's visible bottom: " << sheet->frame().origin.y << ", not " << below();
    window->endSheet(sheet);
}

TEST_F(LayerWindows, AShownWindowLiesOnTheScreenAndAResizableOneLargerThanItIsMadeToFit)
{
    // The toolkit's frame around a window (none without a toolkit window), the bars included.
    const auto outer = [](NSWindow* window) {
        const QWidget* host = platform::hostWidgetOf(window);
        const QRect frame = host ? host->frameGeometry() : QRect();
        const NSRect content = window->contentRectForFrameRect(window->frame());
        return host ? NSMakeRect(frame.left(), 900 - frame.bottom() - 1, frame.width(), frame.height()) : content;
    };
    const NSRect visible = NSMakeRect(0, 0, 1440, 878);
    const auto inside = [&visible](NSRect r) {
        return r.origin.x >= visible.origin.x && r.origin.y >= visible.origin.y &&
               r.origin.x + r.size.width <= visible.size.width && r.origin.y + r.size.height <= visible.size.height;
    };
    struct Case {
        const char* what;
        NSWindowStyleMask extra;
        NSRect content;
        bool keepsSize;
    };
    const Case cases[] = {
        {"below the screen's bottom", NSWindowStyleMaskResizable, NSMakeRect(300, -20, 1070, 244), true},
        {"past the right edge", 0, NSMakeRect(1000, 300, 640, 564), true},
        {"taller than the screen", NSWindowStyleMaskResizable, NSMakeRect(0, 0, 761, 926), false},
        {"wider than the screen", NSWindowStyleMaskResizable, NSMakeRect(0, 300, 1440, 348), false},
    };
    for (const Case& c : cases) {
        auto* window = new NSWindow(c.content, NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | c.extra);
        window->orderFront();
        // Placed again once the toolkit has learned the window manager's frame.
        EXPECT_TRUE(testsupport::runUntil([&] { return inside(outer(window)); }, 2)) << c.what;
        const NSSize size = window->contentRectForFrameRect(window->frame()).size;
        EXPECT_EQ(size == c.content.size, c.keepsSize) << c.what << ": " << size.width << " x " << size.height;
        // Placed again at its first frame while shown, it stays on the screen.
        window->setFrame_display(window->frameRectForContentRect(c.content), false);
        EXPECT_TRUE(inside(outer(window))) << c.what << ", placed again";
        if (c.extra & NSWindowStyleMaskResizable) {
            window->setContentMinSize(NSMakeSize(900, 900));   // never below its smallest size
            window->setFrame_display(window->frameRectForContentRect(NSMakeRect(0, 0, 1000, 1000)), false);
            EXPECT_EQ(window->contentRectForFrameRect(window->frame()).size, NSMakeSize(1000, 900)) << c.what;
        }
        window->close();
    }
}
