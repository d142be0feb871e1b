// Display modes and fades: the resolutions a display can show, switching a display to one and back,
// and fading every display to black and back through its gamma ramps.
//
// - The active displays are the outputs that show a picture, the primary one first; a display is
//   named by its index in that list. Under X they are RandR outputs (display_randr.cpp); where the
//   displays cannot be reached (no X display, no RandR 1.2, Wayland, which refuses mode changes to
//   clients) every call fails with a text that says why, and nothing changes.
// - Every call answers true, or false with a text for the console in `error`.
// - A fade needs the fade reservation (one at a time). Faded displays come back to their own ramps
//   when the reservation is released or expires, so a display is never left black.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct DisplayMode {
    unsigned long id = 0;   // the server's mode; 0: none
    int width = 0;          // pixels
    int height = 0;
    double refreshRate = 0;   // Hz; 0 when unknown

    bool operator==(const DisplayMode&) const = default;
};

// One colour ramp per channel, all of the display's gamma size.
struct GammaRamp {
    std::vector<std::uint16_t> red, green, blue;

    bool operator==(const GammaRamp&) const = default;
};

class DisplayService {
public:
    virtual ~DisplayService() = default;
    // The names of the active displays, the primary one first.
    virtual bool activeDisplays(std::vector<std::string>& names, std::string& error) = 0;
    virtual bool modes(std::size_t display, std::vector<DisplayMode>& modes, std::string& error) = 0;
    virtual bool currentMode(std::size_t display, DisplayMode& mode, std::string& error) = 0;
    // Only a mode of the display's own list; the screen grows or shrinks to hold the displays.
    virtual bool switchToMode(std::size_t display, const DisplayMode& mode, std::string& error) = 0;
    virtual bool gamma(std::size_t display, GammaRamp& ramp, std::string& error) = 0;
    virtual bool setGamma(std::size_t display, const GammaRamp& ramp, std::string& error) = 0;
    // Turns the display off: it leaves the active displays until it is configured again (a restart
    // of the session). Refused here; the RandR displays turn their output's CRTC off.
    virtual bool disableDisplay(std::size_t display, std::string& error)
    {
        error = "Displays cannot be turned off here.";
        return false;
    }
};

// The process-wide displays: RandR on the program's X display unless a test installed others.
DisplayService& displays();
// Installs a display service (null restores RandR). The caller keeps ownership.
void setDisplayService(DisplayService* replacement);
// RandR on the named X display (null: $DISPLAY); every call fails, saying why, when it cannot be
// reached. The caller owns the result.
DisplayService* newRandRDisplays(const char* displayName = nullptr);

// The mode of the list that best shows width x height: the exact size at its highest refresh rate
// (exact set), else the smallest mode that holds the size, else the largest mode. False for an
// empty list.
bool bestModeForSize(const std::vector<DisplayMode>& modes, int width, int height, DisplayMode& best, bool& exact);

// Fades. A token is never 0.
using DisplayFadeReservationToken = std::uint32_t;
// The reservation for `seconds` (at most 15): 0 while another one is held.
DisplayFadeReservationToken acquireDisplayFadeReservation(double seconds);
// Gives the displays their own ramps back and ends the reservation; false for a token not held.
bool releaseDisplayFadeReservation(DisplayFadeReservationToken token);
// Blends every active display from `from` to `to` (0: its own picture, 1: black) over `seconds`,
// waiting until done. False, changing nothing, without the reservation or when no display could be
// faded; displays without a gamma ramp are left as they are.
bool displayFade(DisplayFadeReservationToken token, double seconds, double from, double to, std::string& error);
// How far the displays are blended to black now: 0 when not faded.
double displayFadeBlend();

}  // namespace platform
