// Screen-update nesting over the program's own count; the layer redraws windows as they change,
// so the count is what later drawing code consults.
#include "ui/windows/screen_updates.h"

#include "core/flags.h"
#include "core/time.h"

#include <algorithm>

SInt32 g_remember_DisableScreenUpdates = 0;
SInt32 g_Disable_DisableScreenUpdates__2 = 0;
SInt32 g_Disable_DisableScreenUpdates = 0;

namespace {

constexpr SInt32 kMostLevelsPerDisable = 500;
constexpr SInt32 kMostLevelsPerEnable = 1000;
constexpr double kLongestNesting = 0.5;

double static_remember_when_number_of_NSDisableScreenUpdates_was_ZERO = 0;

// Counts down one of the swallow counters; false when both are 0.
bool swallowOne()
{
    if (g_Disable_DisableScreenUpdates__2 > 0) {
        --g_Disable_DisableScreenUpdates__2;
        return true;
    }
    if (g_Disable_DisableScreenUpdates > 0) {
        --g_Disable_DisableScreenUpdates;
        return true;
    }
    return false;
}

void undoLevels(SInt32 levels)
{
    for (SInt32 i = 0; i < levels && g_remember_DisableScreenUpdates > 0; ++i)
        --g_remember_DisableScreenUpdates;
}

}  // namespace

void Disable_Screen_Updates(SInt32 n)
{
    const double now = Secs();
    if (g_remember_DisableScreenUpdates <= 0)
        static_remember_when_number_of_NSDisableScreenUpdates_was_ZERO = now;
    if (g_SKIP_WHEN_COMBINING_TIMELINES)
        return;
    if (now - static_remember_when_number_of_NSDisableScreenUpdates_was_ZERO > kLongestNesting) {
        if (!swallowOne())
            undoLevels(g_remember_DisableScreenUpdates);
        return;
    }
    g_remember_DisableScreenUpdates += std::clamp(n, 0, kMostLevelsPerDisable);
}

void Enable_Screen_Updates(SInt32 n)
{
    if (g_SKIP_WHEN_COMBINING_TIMELINES || swallowOne())
        return;
    undoLevels(n < 0 ? g_remember_DisableScreenUpdates : std::min(n, kMostLevelsPerEnable));
}
