// Closing windows on request: a close asked for later keeps one request, and closing with Option
// takes every window of the front window's type until one of them stays.
#include "tests/ui/fake_windows.h"

#include "platform/toolbox/events.h"
#include "ui/windows/closing_requests.h"
#include "ui/windows/front_window_closing.h"

#include <vector>

namespace {

constexpr SInt32 kType = 5001;
constexpr SInt32 kOtherType = 5002;

// The Option key goes down (or up) with a new user event.
void optionKey(bool down)
{
    static EventTime time = 1e9;
    OpaqueEventRef event;
    event.eventClass = kEventClassKeyboard;
    event.eventKind = kEventRawKeyDown;
    event.time = ++time;
    event.physicalModifiers = down ? kPhysicalAltKey : 0;
    platform::recordInputEvent(event);
}

class WindowClosing : public FakeWindows {
protected:
    ~WindowClosing() override
    {
        optionKey(false);
        WINDOW__Set_Type_Closer(kType, nullptr);
        g_old_DELAYED_procedure_type = 0;
        g_DELAYED_procedure_extra_value_1 = 0;
    }

    static int liveCount(const std::vector<NSWindow*>& windows)
    {
        int live = 0;
        for (NSWindow* window : windows)
            live += NSWindow::isLive(window) ? 1 : 0;
        return live;
    }
};

TEST_F(WindowClosing, ADelayedCloseKeepsTheLatestRequestForALiveWindow)
{
    NSWindow* first = shown(kType);
    NSWindow* second = shown(kType);
    WINDOW__Close_Dispose_Window_with_Delay(first->windowRef_());
    WINDOW__Close_Dispose_Window_with_Delay(second->windowRef_());
    EXPECT_EQ(g_old_DELAYED_procedure_type, kDELAYED_procedure_close_window);
    EXPECT_EQ(g_DELAYED_procedure_extra_value_1, second->windowNumber());

    g_old_DELAYED_procedure_type = 0;
    WINDOW__Close_Dispose_Window_with_Delay(nullptr);
    EXPECT_EQ(g_old_DELAYED_procedure_type, 0) << "no window, no request";
    EXPECT_EQ(liveCount({first, second}), 2) << "nothing closes before the delayed pass";
}

TEST_F(WindowClosing, OptionClosesEveryWindowOfTheTypeAndNoOther)
{
    const std::vector<NSWindow*> same{shown(kType), shown(kType), shown(kType)};
    NSWindow* other = shown(kOtherType);

    Close_Windows_of_Same_Type_while_Option_Key(same[1]->windowRef_());
    EXPECT_EQ(liveCount(same), 3) << "without Option nothing closes";

    optionKey(true);
    Close_Windows_of_Same_Type_while_Option_Key(same[1]->windowRef_());
    EXPECT_EQ(liveCount(same), 0);
    EXPECT_TRUE(NSWindow::isLive(other));
}

TEST_F(WindowClosing, OptionClosingStopsAtAWindowThatOnlyHides)
{
    WINDOW__Set_Type_Closer(kType, [](WindowRef window) -> SInt32 {
        NSWindow::fromWindowRef(window)->orderOut();
        return 0;
    });
    const std::vector<NSWindow*> same{shown(kType), shown(kType)};
    optionKey(true);
    Close_Windows_of_Same_Type_while_Option_Key(same[0]->windowRef_());
    EXPECT_EQ(liveCount(same), 2);
    EXPECT_EQ(same[0]->isVisible() + same[1]->isVisible(), 1) << "only the front window was asked";
}

}  // namespace
