#include "platform/display/display_modes.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <thread>

namespace platform {

namespace {

constexpr double kMaximumReservation = 15;
constexpr double kFadeStep = 0.01;   // seconds between two blends of a fade

struct FadeState {
    DisplayFadeReservationToken held = 0;
    DisplayFadeReservationToken last = 0;
    double blend = 0;
    std::map<std::size_t, GammaRamp> ownRamps;   // by display, read before the first blend
};

FadeState& state()
{
    static FadeState fade;
    return fade;
}

std::vector<std::uint16_t> scaled(const std::vector<std::uint16_t>& channel, double blend)
{
    std::vector<std::uint16_t> out(channel.size());
    std::transform(channel.begin(), channel.end(), out.begin(),
                   [blend](std::uint16_t value) { return static_cast<std::uint16_t>(std::lround(value * (1.0 - blend))); });
    return out;
}

// Every display with a ramp shows its own ramp blended; false when none could be set.
bool applyBlend(double blend, std::string& error)
{
    FadeState& fade = state();
    bool any = false;
    for (const auto& [display, own] : fade.ownRamps) {
        const GammaRamp ramp{scaled(own.red, blend), scaled(own.green, blend), scaled(own.blue, blend)};
        any = displays().setGamma(display, ramp, error) || any;
    }
    if (any)
        fade.blend = blend;
    return any;
}

// The displays' own ramps, read once before they are first blended.
bool readOwnRamps(std::string& error)
{
    FadeState& fade = state();
    if (!fade.ownRamps.empty())
        return true;
    std::vector<std::string> names;
    if (!displays().activeDisplays(names, error))
        return false;
    for (std::size_t display = 0; display < names.size(); ++display)
        if (GammaRamp ramp; displays().gamma(display, ramp, error))
            fade.ownRamps.emplace(display, std::move(ramp));
    return !fade.ownRamps.empty();
}

void restoreOwnRamps()
{
    FadeState& fade = state();
    std::string error;
    if (fade.blend != 0)
        applyBlend(0, error);
    fade.blend = 0;
    fade.ownRamps.clear();
}

}  // namespace

DisplayFadeReservationToken acquireDisplayFadeReservation(double seconds)
{
    FadeState& fade = state();
    if (fade.held != 0)
        return 0;
    fade.last = fade.last == UINT32_MAX ? 1 : fade.last + 1;
    fade.held = fade.last;
    if (QCoreApplication::instance()) {
        const auto milliseconds = static_cast<int>(std::clamp(seconds, 0.0, kMaximumReservation) * 1000);
        QTimer::singleShot(milliseconds, QCoreApplication::instance(),
                           [token = fade.held] { releaseDisplayFadeReservation(token); });
    }
    return fade.held;
}

bool releaseDisplayFadeReservation(DisplayFadeReservationToken token)
{
    FadeState& fade = state();
    if (token == 0 || token != fade.held)
        return false;
    restoreOwnRamps();
    fade.held = 0;
    return true;
}

bool displayFade(DisplayFadeReservationToken token, double seconds, double from, double to, std::string& error)
{
    if (token == 0 || token != state().held) {
        error = "Displays cannot be faded without the fade reservation.";
        return false;
    }
    from = std::clamp(from, 0.0, 1.0);
    to = std::clamp(to, 0.0, 1.0);
    if (!readOwnRamps(error) || !applyBlend(from, error))
        return false;
    const int steps = std::max(1, static_cast<int>(std::lround(seconds / kFadeStep)));
    for (int step = 1; step <= steps; ++step) {
        if (seconds > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds / steps));
        applyBlend(from + (to - from) * step / steps, error);
    }
    return true;
}

double displayFadeBlend()
{
    return state().blend;
}

}  // namespace platform
