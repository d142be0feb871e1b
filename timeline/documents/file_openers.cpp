#include "timeline/documents/file_openers.h"

#include "platform/appkit/views/window.h"
#include "timeline/documents/complete_opening.h"
#include "timeline/documents/opening.h"
#include "timeline/documents/saving.h"
#include "timeline/documents/timeline_file.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/timeline_window.h"
#include "ui/windows/screen_updates.h"

namespace {

constexpr SInt32 kOpeningUpdateLevels = 10;

}  // namespace

SInt32 openTimelineDocumentQuietly(const FSRef& file, WindowRef& opened)
{
    NSWindow* host = nullptr;
    WindowRef window = Create_new_TIMELINE_Window(1, host);
    Time_Line__* timeline = timelineOfWindow(window);
    if (!timeline)
        return -1;
    g_QUICK_OPEN_TIMELINES_for_SEARCH = 1;
    const SInt32 result = Open_Timeline_file___link_to_TL_window___Open_linked_source_movie(host, window, &file, 1, 1, 1);
    g_QUICK_OPEN_TIMELINES_for_SEARCH = 0;
    if (result != 0) {
        delete timeline;
        return result;
    }
    timeline->set_quick_open(1);
    timeline::Fill_In_File_Reference(*timeline, &file);
    timeline->set_changed_since_save(0);
    opened = window;
    return 0;
}

SInt32 openTimelineDocumentCompletely(const FSRef& file, WindowRef& opened)
{
    Disable_Screen_Updates(kOpeningUpdateLevels);
    g_QUICK_OPEN_TIMELINES_for_SEARCH = 0;
    NSWindow* window = nullptr;
    const SInt32 result = Open_A_Complete_TIMELINE_and_MOVIE_from_FILE(&file, 1, &window);
    Enable_Screen_Updates(kOpeningUpdateLevels);
    if (result == 0 && window)
        opened = window->windowRef_();
    return result;
}
