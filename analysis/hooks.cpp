#include "analysis/hooks.h"

#include "analysis/matrix/matrix_events.h"
#include "analysis/matrix/matrix_updates.h"
#include "analysis/window_kinds.h"

void registerAnalysisHooks()
{
    MATRIX__observe_timeline_changes();
    MATRIX__register_window_kind();
    registerAnalysisWindowKinds();
}
