#include "moviewindow/fading_windows.h"

#include "core/time.h"
#include "core/window_types.h"
#include "moviewindow/movie_display.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/toolbox/windows/window.h"
#include "ui/windows/window_registry.h"

#include <algorithm>

SInt32 g_PROCESS_a_FADING_window = 0;

namespace {

constexpr double kPassInterval = 0.05;
constexpr double kFadeSeconds = 1.5;
constexpr double kMostOpacity = 0.7;

double sg_last_time___Process_FADING_Windows = -1;

// One step of the fade of the speed window; true while it is still there afterwards.
bool fade(WindowRef& speedWindow, double lastScroll, WindowRef owner, double now)
{
    const double t = now - lastScroll;
    if (t < kFadeSeconds) {
        std::ignore = SetWindowAlpha(speedWindow, static_cast<float>(std::min(kMostOpacity, 1 - t / kFadeSeconds)));
        return true;
    }
    DisposeWindow(speedWindow);
    speedWindow = nullptr;
    SetPortWindowPort(owner);
    return false;
}

}  // namespace

SInt32 Process_FADING_Windows()
{
    const double now = Secs();
    if (!g_PROCESS_a_FADING_window || now - sg_last_time___Process_FADING_Windows < kPassInterval)
        return 0;
    sg_last_time___Process_FADING_Windows = now;
    bool fading = false;
    for (WindowRef w = GetWindowList(); w; w = GetNextWindow(w)) {
        if (auto* display = static_cast<Movie_Display_Class__*>(Object_Ptr(w, MOVIE_DISPLAY_WINDOW))) {
            if (display->speed_Window_Ref)
                fading |= fade(display->speed_Window_Ref, display->last_Scroll_Time, w, now);
        } else if (auto* source = static_cast<Source_Movie_Class__*>(Object_Ptr(w, SOURCE_MOVIE_WINDOW))) {
            if (source->speed_Window_Ref)
                fading |= fade(source->speed_Window_Ref, source->last_Scroll_Time, w, now);
        }
    }
    if (!fading)
        g_PROCESS_a_FADING_window = 0;
    return 0;
}
