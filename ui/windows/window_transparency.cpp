#include "ui/windows/window_transparency.h"

#include "platform/appkit/event_pump.h"
#include "ui/command_targets.h"

#include <algorithm>

namespace {

constexpr double kStep = 0.04;
constexpr double kLeastOpacity = 0.1;
constexpr double kOneTick = 1.0 / 60;

bool sg_changing = false;

}  // namespace

SInt32 Decrease_Window_Transparency(SInt32 steps)
{
    if (sg_changing)
        return 0;
    NSWindow* window = WINDOW__front_visible_ns_window__Not_TOOLBAR();
    if (!window)
        return -1;
    sg_changing = true;
    window->setAlphaValue(std::clamp(window->alphaValue() - steps * kStep, kLeastOpacity, 1.0));
    platform::eventPump().sleep(kOneTick);
    sg_changing = false;
    return 0;
}
