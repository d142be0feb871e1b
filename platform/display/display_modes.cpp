#include "platform/display/display_modes.h"

#include <memory>

namespace platform {

namespace {

DisplayService* installed = nullptr;

}  // namespace

DisplayService& displays()
{
    if (installed)
        return *installed;
    static const std::unique_ptr<DisplayService> randr(newRandRDisplays());
    return *randr;
}

void setDisplayService(DisplayService* replacement)
{
    installed = replacement;
}

bool bestModeForSize(const std::vector<DisplayMode>& modes, int width, int height, DisplayMode& best, bool& exact)
{
    exact = false;
    const DisplayMode* exactMode = nullptr;
    const DisplayMode* holding = nullptr;
    const DisplayMode* largest = nullptr;
    const auto area = [](const DisplayMode& mode) { return static_cast<long long>(mode.width) * mode.height; };
    for (const DisplayMode& mode : modes) {
        if (mode.width == width && mode.height == height &&
            (!exactMode || mode.refreshRate > exactMode->refreshRate))
            exactMode = &mode;
        if (mode.width >= width && mode.height >= height && (!holding || area(mode) < area(*holding)))
            holding = &mode;
        if (!largest || area(mode) > area(*largest))
            largest = &mode;
    }
    const DisplayMode* chosen = exactMode ? exactMode : holding ? holding : largest;
    if (!chosen)
        return false;
    exact = chosen == exactMode;
    best = *chosen;
    return true;
}

}  // namespace platform
