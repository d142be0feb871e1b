// A change of the screens zooms every movie display window back to its movie size on a later turn
// of the event loop; minimising a movie display window clears its shown overlay window and
// restoring it selects the movie window again, while an overlay window that is not shown stays
// hidden; other windows are left alone.
#include "app/application_delegate.h"
#include "app/application_event_handlers.h"
#include "app/event_pumping.h"
#include "app/program_switch.h"
#include "core/services.h"
#include "core/machine_queries.h"
#include "ui/cursors.h"
#include "moviewindow/movie_display.h"
#include "platform/appkit/application.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/windows/window.h"
#include "tests/support/pump_until.h"
#include "core/host_windows.h"
#include "core/window_types.h"
#include "platform/appkit/views/view_hosting.h"
#include "ui/windows/window_drawing.h"
#include "ui/windows/window_kind.h"
#include "ui/windows/window_registry.h"

#include <QWidget>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

NSSize contentSize(NSWindow* window)
{
    return window->contentRectForFrameRect(window->frame()).size;
}

TEST(ApplicationEventHandlers, AScreenChangeZoomsMovieDisplayWindowsBackToTheirMovieSize)
{
    KQApplicationDelegate::create();
    EVENT_HANDLER_INSTALL__Application_Handlers__912();
    NSWindow* window = nullptr;
    WindowRef ref = nullptr;
    ASSERT_EQ(MOVIE__Create_new_Movie_Display_Class_Window(window, ref, 0), 0);
    window->orderFront();
    Movie_Display_Object(ref)->Force_Zoom_to_Movie_Size();
    const NSSize zoomed = contentSize(window);
    SizeWindow(ref, static_cast<SInt16>(zoomed.width + 123), static_cast<SInt16>(zoomed.height + 45), false);
    ASSERT_NE(contentSize(window).width, zoomed.width);

    NSNotificationCenter::defaultCenter()->postNotificationName(NSApplicationDidChangeScreenParametersNotification,
                                                                NSApplication::sharedApplication());
    EXPECT_TRUE(testsupport::pumpUntil([&] { return contentSize(window).width == zoomed.width; }));
    EXPECT_EQ(contentSize(window).height, zoomed.height);

    // Other windows and kinds are handled without work.
    EXPECT_EQ(EVENT_HANDLER__Collapse_Window(nullptr, kEventWindowCollapsing), 0);
    EXPECT_EQ(EVENT_HANDLER__Collapse_Window(ref, kEventWindowExpanded), 0);
    EXPECT_EQ(EVENT_HANDLER__APPLICATION_Event(1), 0);
    delete Movie_Display_Object(ref);
}

using CollapseHandler = HostWindows;

TEST_F(CollapseHandler, MinimisingClearsAShownOverlayAndRestoringSelectsTheMovieWindowAgain)
{
    NSWindow* window = nullptr;
    WindowRef ref = nullptr;
    ASSERT_EQ(MOVIE__Create_new_Movie_Display_Class_Window(window, ref, 0), 0);
    window->orderFront();
    NSWindow* overlay = Movie_Display_Object(ref)->c_overlay_Child_Window;
    ASSERT_NE(overlay, nullptr);
    NSWindow* other = cocoaWindow(NSMakeRect(600, 100, 200, 150));

    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        overlay->setFrame_display(NSMakeRect(100, 500, 120, 60), false);
        if (shown)
            overlay->orderFront();
        else
            overlay->orderOut();
        whiten(overlay->windowRef_());
        EXPECT_EQ(EVENT_HANDLER__Collapse_Window(ref, kEventWindowCollapsing), 0);
        EXPECT_EQ(pixel(overlay->windowRef_(), 10, 10).red != 0xFFFF, shown) << "cleared only when shown";

        other->makeKeyAndOrderFront();
        EXPECT_EQ(EVENT_HANDLER__Collapse_Window(ref, kEventWindowExpanded), 0);
        EXPECT_EQ(overlay->isVisible(), shown);
        EXPECT_EQ(NSWindow::keyWindow() == window, shown) << "the movie window selected again";
    }
    delete Movie_Display_Object(ref);
}

}  // namespace

// The switch work does not follow the desktop's activation; the switch-in and common work run when
// asked (printing asks after its dialog), and the next null-event work forgets the switch-in.
TEST(ProgramSwitch, TheSwitchWorkRunsWhenAskedAndNotOnActivation)
{
    KQApplicationDelegate::create();
    g_application_switch_in = 0;
    g_just_switched_in = 0;
    NSNotificationCenter::defaultCenter()->postNotificationName(NSApplicationDidBecomeActiveNotification,
                                                                NSApplication::sharedApplication());
    EXPECT_EQ(g_application_switch_in, 0) << "activation alone switches nothing";

    g_CurrentProcessorSpeed = 2000;
    coreServices().Do_program_switch_IN_and_common();
    EXPECT_EQ(g_application_switch_in, 1);
    EXPECT_EQ(g_just_switched_in, 1);
    EXPECT_EQ(g_CurrentProcessorSpeed, 0) << "measured again";
    EXPECT_EQ(g_current_cursor_shape, 0) << "the arrow";
    Do_NULL_Events();
    EXPECT_EQ(g_just_switched_in, 0);
    Do_program_switch_out();
    EXPECT_EQ(g_application_switch_in, 0);
}

namespace {

// Notes the windows it draws, and whether the update handler was drawing meanwhile.
class CountingKind : public WindowKind {
public:
    explicit CountingKind(std::vector<WindowRef>& drawn, SInt32* duringHandler = nullptr)
        : drawn_(drawn), duringHandler_(duringHandler) {}
    void updateWindow(WindowRef window) override
    {
        drawn_.push_back(window);
        if (duringHandler_)
            *duringHandler_ = EVENT_HANDLER__doing_update_window_event_handler;
    }

private:
    std::vector<WindowRef>& drawn_;
    SInt32* duringHandler_;
};

}  // namespace

// A change of the available window bounds draws every window made through the Carbon calls, hidden
// ones too, front to back; Cocoa windows of the same type are left to draw themselves.
TEST_F(CollapseHandler, AvailableBoundsChangingDrawsEveryCarbonWindowFrontToBack)
{
    std::vector<WindowRef> drawn;
    auto previous = WINDOW__Register_Kind(SEARCH_WINDOW, std::make_unique<CountingKind>(drawn));
    const WindowRef back = carbonWindow();
    const WindowRef front = carbonWindow();
    WINDOW_LIST_PRV__Add_Window(back, SEARCH_WINDOW, nullptr, SEARCH_WINDOW);
    WINDOW_LIST_PRV__Add_Window(front, SEARCH_WINDOW, nullptr, SEARCH_WINDOW);
    ShowWindow(front);   // back stays hidden
    NSWindow* cocoa = cocoaWindow(NSMakeRect(100, 100, 300, 200));
    WINDOW_LIST_PRV__Add_Window(cocoa, SEARCH_WINDOW, nullptr, SEARCH_WINDOW);
    cocoa->orderFront();

    EXPECT_EQ(EVENT_HANDLER__APPLICATION_Event(kEventAppAvailableWindowBoundsChanged), 0);
    EXPECT_EQ(drawn, (std::vector<WindowRef>{front, back}));
    WINDOW__Register_Kind(SEARCH_WINDOW, std::move(previous));
}

// A user's resize of a registered window made through the Carbon calls draws it through the update
// handler; a window that is not registered, or a Cocoa window, gets no update.
TEST_F(CollapseHandler, AUserResizeDrawsARegisteredCarbonWindowThroughTheUpdateHandler)
{
    std::vector<WindowRef> drawn;
    SInt32 duringHandler = 0;
    auto previous = WINDOW__Register_Kind(SEARCH_WINDOW, std::make_unique<CountingKind>(drawn, &duringHandler));
    const WindowRef registered = carbonWindow();
    WINDOW_LIST_PRV__Add_Window(registered, SEARCH_WINDOW, nullptr, SEARCH_WINDOW);
    const WindowRef unregistered = carbonWindow();
    NSWindow* cocoa = cocoaWindow(NSMakeRect(100, 100, 300, 200));
    WINDOW_LIST_PRV__Add_Window(cocoa, SEARCH_WINDOW, nullptr, SEARCH_WINDOW);
    const auto resizeByUser = [](NSWindow* window) {
        window->orderFront();
        QWidget* host = platform::hostWidgetOf(window);
        EXPECT_TRUE(testsupport::pumpUntil([&] { return host->isVisible(); }));
        const NSSize before = contentSize(window);
        host->resize(host->width() + 40, host->height() + 30);
        EXPECT_TRUE(testsupport::pumpUntil([&] { return contentSize(window).width != before.width; }));
    };

    resizeByUser(NSWindow::fromWindowRef(registered));
    EXPECT_EQ(drawn, (std::vector<WindowRef>{registered}));
    EXPECT_EQ(duringHandler, 1) << "drawn by the update handler";
    EXPECT_EQ(EVENT_HANDLER__doing_update_window_event_handler, 0) << "cleared afterwards";
    resizeByUser(NSWindow::fromWindowRef(unregistered));
    resizeByUser(cocoa);
    EXPECT_EQ(drawn.size(), 1u);
    WINDOW__Register_Kind(SEARCH_WINDOW, std::move(previous));
}
