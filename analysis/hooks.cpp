#include "analysis/hooks.h"

#include "analysis/matrix/live_code_matrix.h"
#include "analysis/matrix/live_code_signals.h"
#include "analysis/matrix/matrix_events.h"
#include "analysis/matrix/matrix_updates.h"
#include "analysis/matrix/matrix_organiser_window.h"
#include "analysis/matrix/matrix_web.h"
#include "analysis/matrix/matrix_window.h"
#include "spreadsheet/linked_cells.h"
#include "spreadsheet/sheet_object_view.h"
#include "spreadsheet/sheet_script_access.h"
#include "spreadsheet/sheet_script_results.h"
#include "analysis/window_kinds.h"
#include "movie/playing.h"
#include "platform/appkit/services/notification_center.h"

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
    MATRIX__observe_export_list();
    MATRIX__register_window_kind();
    Code_Matrix_Organiser_V3_register_window_kind();
    Live_Code_Matrix_register_window_kind();
    LIVE_CODE_MATRIX__observe_timeline_changes();
    registerAnalysisWindowKinds();
    followLinkedCellsAtEachMovieTick();
    registerVisibleSpreadsheets();
    registerOpenSpreadsheets();
    registerCellScriptResults();
    registerScriptSheets();
}
