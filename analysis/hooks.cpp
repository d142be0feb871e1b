#include "analysis/hooks.h"

#include "analysis/matrix/matrix_events.h"
#include "analysis/matrix/matrix_updates.h"
#include "analysis/spreadsheet/linked_cells.h"
#include "analysis/spreadsheet/sheet_object_view.h"
#include "analysis/window_kinds.h"
#include "movie/layer/playing.h"
#include "platform/appkit/notification_center.h"

namespace {

// Sheet rows linked to a movie follow its time while it plays.
void followLinkedCellsAtEachMovieTick()
{
    static const bool observing [[maybe_unused]] = [] {
        NSNotificationCenter::defaultCenter()->addObserver(
            KQMovieDisplayTimeTickNotification, nullptr, [](const NSNotification& notice) {
                auto* window = static_cast<NSWindow*>(const_cast<void*>(notice.object()));
                SPREADSHEET__Handle_Update_Linked__Cells(window->windowRef_());
            });
        return true;
    }();
}

}  // namespace

void registerAnalysisHooks()
{
    MATRIX__observe_timeline_changes();
    MATRIX__register_window_kind();
    registerAnalysisWindowKinds();
    followLinkedCellsAtEachMovieTick();
    registerVisibleSpreadsheets();
}
