#include "objects/window_redraw_cache.h"

#include "spreadsheet/spread_sheet.h"
#include "core/cocoa_support.h"
#include "core/main_thread.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "moviemaking/organiser/organiser_model.h"
#include "platform/appkit/services/main_queue.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_registry.h"

#include <unordered_set>

using core::cocoa::assertionFailed;

namespace {

std::unordered_set<WindowRef>& markedWindows()
{
    static auto* windows = new std::unordered_set<WindowRef>;
    return *windows;
}

bool onMainThread()
{
    if (core::isMainThread())
        return true;
    assertionFailed("[NSThread isMainThread]");
    return false;
}

void redrawWindow(WindowRef window)
{
    if (!Window_Exists(window))
        return;
    const SInt32 type = windowType_F(window);
    void* object = type ? Object_Ptr(window, type) : nullptr;
    if (!object)
        return;
    if (type == TIMELINE_WINDOW) {
        static_cast<Time_Line__*>(object)->Ask_Window(kTimelineChangeRedraw | kTimelineChangePlayHeadLine);
        return;
    }
    if (type == SPREAD_SHEET_WINDOW) {
        static_cast<SPREAD_SHEET_class__*>(object)->COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
        return;
    }
    if (type == MOVIE_ORGANISER_WINDOW) {
        Movie_Organiser_Class__* organiser = Movie_Organiser_of_Window(window);
        organiser->Update_Content_and_scrollbars_after_rows_modified();
        organiser->Update_Vertical_ScrollBar();
        return;
    }
    assertionFailed("KQAssertNeverExecuted was executed");
}

}  // namespace

KQWindowRedrawCache* KQWindowRedrawCache::init()
{
    assertionFailed("Invalid initializer method called");
    return nullptr;
}

void KQWindowRedrawCache::redraw(WindowRef window)
{
    if (!onMainThread())
        return;
    auto& windows = markedWindows();
    windows.insert(window);
    if (windows.size() == 1)
        dispatch_async_main([] { redrawAllWindowsInCache(); });
}

void KQWindowRedrawCache::redrawAllWindowsInCache()
{
    if (!onMainThread())
        return;
    // Taken out first, so that a redraw that marks a window again schedules a new flush.
    const std::unordered_set<WindowRef> windows = std::move(markedWindows());
    markedWindows().clear();
    for (WindowRef window : windows)
        redrawWindow(window);
}
