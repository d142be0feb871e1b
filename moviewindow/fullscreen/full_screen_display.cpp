#include "full_screen_display.h"

#include "platform/appkit/event_pump.h"
#include "platform/appkit/views/window.h"
#include "platform/display/display_modes.h"
#include "ui/controls/floating_toolbar.h"
#include "ui/dialogs/messages.h"
#include "ui/preferences/preference_store.h"

#include <cstdio>
#include <memory>
#include <optional>

namespace {

const CFStringRef kMoviesPane = CFSTR("Movies");
const CFStringRef kAdjustResolution = CFSTR("Adjust_display_resolution_for_full_screen_movies");
constexpr double kReservationSeconds = 10;
constexpr double kFadeOut = 0.1;
constexpr double kFadeInAfterSwitch = 0.4;
constexpr double kFadeInAfterRestore = 0.1;
constexpr int kPresentationWidth = 800;
constexpr int kPresentationHeight = 600;
constexpr int kSettleTicks = 10;
constexpr double kTick = 1.0 / 60;

// The display state of the running presentation.
class KQFullScreenMoviePresentationK {
public:
    bool adjustDisplayResolutionByZoomingIn = false;
    SInt32 outputToScreen = 1;
    platform::DisplayFadeReservationToken token2 = 0;
    std::optional<platform::DisplayMode> currentScreenMode;   // the mode before the switch
};

std::unique_ptr<KQFullScreenMoviePresentationK>& runningDisplayState()
{
    static std::unique_ptr<KQFullScreenMoviePresentationK> running;
    return running;
}

void reportDisplayFailure(const char* what, const std::string& error)
{
    std::fprintf(stderr, "Full screen: %s: %s\n", what, error.c_str());
}

// Lets the toolkit take in the display's new size.
void settleDisplayChange()
{
    for (int tick = 0; tick < kSettleTicks; ++tick)
        platform::eventPump().dispatchNextEvent(kTick);
}

// Reserves and fades the displays to black; the token, 0 when they could not be faded.
platform::DisplayFadeReservationToken fadeDisplaysOut()
{
    const platform::DisplayFadeReservationToken token = platform::acquireDisplayFadeReservation(kReservationSeconds);
    std::string error;
    if (token == 0)
        reportDisplayFailure("fading", "the displays are being faded already");
    else if (!platform::displayFade(token, kFadeOut, 0, 1, error))
        reportDisplayFailure("fading", error);
    return token;
}

void fadeDisplaysBack(platform::DisplayFadeReservationToken& token, double seconds)
{
    if (token == 0)
        return;
    std::string error;
    if (platform::displayFadeBlend() > 0 && !platform::displayFade(token, seconds, platform::displayFadeBlend(), 0, error))
        reportDisplayFailure("fading back", error);
    platform::releaseDisplayFadeReservation(token);
    token = 0;
}

std::optional<platform::DisplayMode> switchDisplayForPresenting(std::size_t display)
{
    platform::DisplayService& displays = platform::displays();
    std::string error;
    platform::DisplayMode current, best;
    std::vector<platform::DisplayMode> modes;
    bool exact = false;
    if (!displays.currentMode(display, current, error) || !displays.modes(display, modes, error)) {
        reportDisplayFailure("changing the resolution", error);
        return std::nullopt;
    }
    if (!platform::bestModeForSize(modes, kPresentationWidth, kPresentationHeight, best, exact) ||
        !displays.switchToMode(display, best, error)) {
        reportDisplayFailure("changing the resolution", error.empty() ? "the display has no modes" : error);
        return std::nullopt;
    }
    return current;
}

}  // namespace

bool KQFullScreenDisplayWillPresent(SInt32 outputToScreen)
{
    auto& running = runningDisplayState();
    running = std::make_unique<KQFullScreenMoviePresentationK>();
    running->adjustDisplayResolutionByZoomingIn =
        Quillmatch_Preferences::bool_forPane_withKey(kMoviesPane, kAdjustResolution);
    running->outputToScreen = outputToScreen;
    if (!running->adjustDisplayResolutionByZoomingIn)
        return false;
    running->token2 = fadeDisplaysOut();
    running->currentScreenMode = switchDisplayForPresenting(static_cast<std::size_t>(std::max<SInt32>(outputToScreen, 1) - 1));
    if (running->currentScreenMode)
        settleDisplayChange();
    return running->currentScreenMode.has_value();
}

void KQFullScreenDisplayDidPresent()
{
    if (auto& running = runningDisplayState())
        fadeDisplaysBack(running->token2, kFadeInAfterSwitch);
}

void KQFullScreenDisplayWillFinish(NSWindow* window, bool replaced)
{
    auto& running = runningDisplayState();
    if (!running || !running->currentScreenMode)
        return;
    fadeDisplaysBack(running->token2, 0);
    if (!replaced)
        running->token2 = fadeDisplaysOut();
    if (window)
        window->orderOut();
    std::string error;
    if (!platform::displays().switchToMode(static_cast<std::size_t>(std::max<SInt32>(running->outputToScreen, 1) - 1),
                                           *running->currentScreenMode, error))
        reportDisplayFailure("restoring the resolution", error);
    running->currentScreenMode.reset();
    settleDisplayChange();
}

void KQFullScreenDisplayDidFinish()
{
    auto& running = runningDisplayState();
    if (!running)
        return;
    fadeDisplaysBack(running->token2, kFadeInAfterRestore);
    running.reset();
}

void DoMenu_Toggle_Full_Screen_Resolution()
{
    const bool on = !Quillmatch_Preferences::bool_forPane_withKey(kMoviesPane, kAdjustResolution);
    std::vector<platform::DisplayMode> modes;
    std::string error;
    if (on && !platform::displays().modes(static_cast<std::size_t>(KQGetScreenIndexForFullScreenMovie()), modes, error)) {
        const CFRef<CFStringRef> text =
            CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("Full-screen movies cannot change the display's resolution. " + error));
        Msg(text.get());
        return;
    }
    Quillmatch_Preferences::setBool_forPane_withKey_withBool(kMoviesPane, kAdjustResolution, on);
    Msg(on ? CFSTR("Full-screen movies now switch the display to 800 x 600.")
           : CFSTR("Full-screen movies now keep the display's resolution."));
}
