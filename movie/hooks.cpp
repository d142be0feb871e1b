#include "movie/hooks.h"

#include "core/window_types.h"
#include "movie/organiser/organiser_window.h"
#include "movie/output_window.h"
#include "ui/hooks.h"
#include "ui/window_registry.h"

MovieHooks& movieHooks()
{
    static MovieHooks hooks;
    return hooks;
}

void registerMovieHooks()
{
    uiHooks().outputWindowButtons = [](WindowRef window) -> INDEX_class* {
        auto* output = static_cast<OUTPUT_Class__*>(Object_Ptr_BASE(window, OUTPUT_WINDOW));
        return output ? &output->buttons : nullptr;
    };
    registerOrganiserWindowHooks();
}
