// Closing windows on request: a close asked for later keeps one request, and closing with Option
// takes every window of the front window's type until one of them stays.
#include "tests/ui/fake_windows.h"

#include "core/window_types.h"
#include "platform/toolbox/events.h"
#include "support/scoped_window_kind.h"
#include "ui/windows/closing_requests.h"
#include "ui/windows/front_window_closing.h"

#include <memory>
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
    struct HidingKind : WindowKind {
        SInt32 close(WindowRef window) override
        {
            NSWindow::fromWindowRef(window)->orderOut();
            return 0;
        }
    };
    const ScopedWindowKind hiding(kType, std::make_unique<HidingKind>());
    const std::vector<NSWindow*> same{shown(kType), shown(kType)};
    optionKey(true);
    Close_Windows_of_Same_Type_while_Option_Key(same[0]->windowRef_());
    EXPECT_EQ(liveCount(same), 2);
    EXPECT_EQ(same[0]->isVisible() + same[1]->isVisible(), 1) << "only the front window was asked";
}

// The close of a window goes to its type's kind, by either path: the kind closes it (1), keeps it
// (0) or leaves it to close as a plain window (-1). The types with their own close handling are
// closed by it whatever their kind says.
TEST_F(WindowClosing, BothClosePathsLeaveTheWindowToItsTypesKind)
{
    struct AnsweringKind : WindowKind {
        explicit AnsweringKind(SInt32 answer) : answer(answer) {}
        SInt32 close(WindowRef window) override
        {
            ++asked;
            if (answer == 1)
                DisposeWindow(window);
            return answer;
        }
        SInt32 answer;
        int asked = 0;
    };
    struct Case {
        const char* what;
        SInt32 type;
        SInt32 answer;
        bool fromCloseBox;
        SInt32 result;      // of the close box path
        int asked;
        bool stays;
    };
    const Case cases[] = {
        {"closed by the kind", kType, 1, false, 0, 1, false},
        {"kept by the kind", kType, 0, false, 0, 1, true},
        {"left to close plainly", kType, -1, false, 0, 1, false},
        {"closed by the kind, close box", kType, 1, true, 1, 1, false},
        {"kept by the kind, close box", kType, 0, true, 0, 1, true},
        {"left to close plainly, close box", kType, -1, true, 1, 1, false},
        {"own close handling", CLIENT_CAMERA_WINDOW, 0, false, 0, 0, false},
        {"own close handling, close box", CLIENT_CAMERA_WINDOW, 0, true, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto made = std::make_unique<AnsweringKind>(c.answer);
        const AnsweringKind& kind = *made;
        const ScopedWindowKind answering(c.type, std::move(made));
        NSWindow* window = shown(c.type);
        if (c.fromCloseBox)
            EXPECT_EQ(WINDOW__Close_Dispose_Window_from_Close_Box(window), c.result);
        else
            EXPECT_EQ(WINDOW__Close_Dispose_Window(window->windowRef_()), 0);
        EXPECT_EQ(kind.asked, c.asked);
        EXPECT_EQ(NSWindow::isLive(window), c.stays);
        if (NSWindow::isLive(window))
            DisposeWindow(window->windowRef_());
    }
}

}  // namespace
