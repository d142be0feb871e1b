#include "ui/windows/play_head_line_window.h"

#include "core/window_types.h"
#include "ui/windows/window_kind.h"
#include "ui/windows/window_registry.h"

void NSWindow__no_display_event_YL::display()
{
    if (windowType_ != kOverlayTextWindowType || !NSWindow::isLive(c_parent_nsWindow) ||
        windowType_FB(c_parent_nsWindow) != MOVIE_DISPLAY_WINDOW)
        return;
    WINDOW__Kind(MOVIE_DISPLAY_WINDOW).redrawOverlayText(c_parent_nsWindow->windowRef_());
}
