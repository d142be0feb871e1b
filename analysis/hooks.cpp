#include "analysis/hooks.h"

#include "analysis/matrix/matrix_updates.h"
#include "analysis/search_window.h"
#include "core/window_types.h"
#include "ui/hooks.h"
#include "ui/window_registry.h"

void registerAnalysisHooks()
{
    MATRIX__observe_timeline_changes();
    uiHooks().searchWindowButtons = [](WindowRef window) -> INDEX_class* {
        auto* search = static_cast<SEARCH_Class__*>(Object_Ptr_BASE(window, SEARCH_WINDOW));
        return search ? &search->buttons : nullptr;
    };
}
