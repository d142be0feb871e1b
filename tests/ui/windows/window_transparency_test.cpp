// The opacity of the front window in steps.
#include "tests/ui/fake_windows.h"
#include "ui/windows/window_transparency.h"

#include "core/window_types.h"

class WindowTransparency : public FakeWindows {};

TEST_F(WindowTransparency, StepsChangeTheFrontWindowsOpacityWithinItsLimits)
{
    EXPECT_EQ(Decrease_Window_Transparency(1), -1) << "no window";
    NSWindow* window = shown(TIMELINE_WINDOW);
    const struct {
        SInt32 steps;
        double alpha;
    } cases[] = {{1, 0.96}, {1, 0.92}, {-1, 0.96}, {-5, 1}, {30, 0.1}, {1, 0.1}, {-2, 0.18}};
    for (const auto& c : cases) {
        EXPECT_EQ(Decrease_Window_Transparency(c.steps), 0);
        EXPECT_NEAR(window->alphaValue(), c.alpha, 1e-9) << c.steps;
    }
}
