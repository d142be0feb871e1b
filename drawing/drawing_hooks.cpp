#include "drawing/drawing_hooks.h"

KQDrawingHooks& drawingHooks()
{
    static KQDrawingHooks hooks;
    return hooks;
}
