#include "core/undo_record.h"

#include "core/services.h"
#include "core/window_services.h"

SInt32 g_last_undo_action = 0;
WindowRef g_last_undo_Window = nullptr;

Undo_Kind_Handlers UNDO__Kind_Handlers(SInt32 kind)
{
    const auto& kinds = coreServices().undoKinds;
    const auto found = kinds.find(kind);
    return found == kinds.end() ? Undo_Kind_Handlers{} : found->second;
}

void Prepare_Undo(SInt32 kind, WindowRef window)
{
    g_last_undo_action = kind;
    g_last_undo_Window = window;
    if (const auto prepare = UNDO__Kind_Handlers(kind).prepare)
        prepare(window);
}

SInt32 Can_anything_be_undone()
{
    if (g_last_undo_action == 0)
        return 0;
    return !g_last_undo_Window || Window_Exists(g_last_undo_Window) ? 1 : 0;
}

void Zero_flag_for_Undo()
{
    g_last_undo_action = 0;
    g_last_undo_Window = nullptr;
}
