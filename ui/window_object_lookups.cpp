// The per-class lookups of window objects: by full type (the answer may be null) or by base type
// (any window of the class's base type).
#include "core/error_log.h"
#include "ui/window_registry.h"

namespace {

template <typename Object>
SInt32 byFullType(WindowRef window, Object** out, long fullType)
{
    *out = nullptr;
    if (!window) {
        Bug(CFSTR("Get_Window_Object_Ptr: no window"));
        return 0;
    }
    *out = static_cast<Object*>(Object_Ptr(window, fullType));
    return 1;
}

template <typename Object>
SInt32 byBaseType(WindowRef window, Object** out, long baseType)
{
    if (!window) {
        Bug(CFSTR("Get_Window_Object_Ptr: no window"));
        return 0;
    }
    for (const window_Identification_Struct* entry = g_first_window_Identification_Struct; entry; entry = entry->next) {
        if (entry->window_ref != window)
            continue;
        if (entry->type_BASE != baseType) {
            Do_Death_Message(window, static_cast<int>(baseType));
            return 0;
        }
        *out = static_cast<Object*>(entry->class_PTR);
        return 1;
    }
    *out = nullptr;
    Bug(CFSTR("Get_Window_Object_Ptr: window is not registered"));
    return 0;
}

}  // namespace

Time_Line__* Class_TiLi(WindowRef window)
{
    if (!window) {
        Bug(CFSTR("Class_TiLi: no window"));
        return nullptr;
    }
    return static_cast<Time_Line__*>(Object_Ptr(window, TIMELINE_WINDOW));
}

SInt32 Get_Window_Object_Ptr(WindowRef w, Code_Input_class__** out) { return byFullType(w, out, CODE_INPUT_WINDOW); }
SInt32 Get_Window_Object_Ptr(WindowRef w, DIALOG_CUSTOM_Class** out) { return byFullType(w, out, CUSTOM_DIALOG_WINDOW); }
SInt32 Get_Window_Object_Ptr(WindowRef w, OUTPUT_LINKED_Class** out) { return byFullType(w, out, OUTPUT_LINKED_WINDOW); }
SInt32 Get_Window_Object_Ptr(WindowRef w, Quick_Popup_Movie_class__** out)
{
    return byFullType(w, out, INSTANCE_EDIT_POPUP_MOVIE_WINDOW);
}
SInt32 Get_Window_Object_Ptr(WindowRef w, XLabels_Edit_List_DClass__** out)
{
    return byFullType(w, out, BW_XLABELS_EDIT_WINDOW);
}
SInt32 Get_Window_Object_Ptr(WindowRef w, BASE_LIST_Organiser_Class__** out)
{
    return byFullType(w, out, LIST_ORGANISER_WINDOW);
}
SInt32 Get_Window_Object_Ptr(WindowRef w, Movie_Organiser_Class__** out)
{
    return byFullType(w, out, MOVIE_ORGANISER_WINDOW);
}
SInt32 Get_Window_Object_Ptr(WindowRef w, Movie_Organiser_INSTANCE_SEQUENCER_Class_** out)
{
    return byFullType(w, out, INSTANCE_SEQUENCER_WINDOW);
}
SInt32 Get_Window_Object_Ptr(WindowRef w, TOOLBAR_DClass** out) { return byFullType(w, out, TOOLBAR_WINDOW); }
SInt32 Get_Window_Object_Ptr(WindowRef w, Edit_Time_Line_Note_DClass** out)
{
    return byFullType(w, out, BTW_EDIT_TL_NOTE_WINDOW);
}
SInt32 Get_Window_Object_Ptr(WindowRef w, Edit_Instance_Labels_List_for_MOVIE_ORGANISER** out)
{
    return byFullType(w, out, EDIT_LABELS_LIST_ORGANISER_WINDOW);
}
SInt32 Get_Window_Object_Ptr(WindowRef w, Edit_Instance_Labels_List_for_TIMELINE** out)
{
    return byFullType(w, out, EDIT_LABELS_LIST_TIMELINE_WINDOW);
}
SInt32 Get_Window_Object_Ptr(WindowRef w, Code_Matrix_Organiser_V3_class__** out)
{
    return byFullType(w, out, MATRIX_ORGANISER_V3_WINDOW);
}
SInt32 Get_Window_Object_Ptr(WindowRef w, Time_Line__** out) { return byFullType(w, out, TIMELINE_WINDOW); }
SInt32 Get_Window_Object_Ptr(NSWindow* w, Time_Line__** out)
{
    *out = nullptr;
    if (!w) {
        Bug(CFSTR("Get_Window_Object_Ptr: no window"));
        return 0;
    }
    *out = static_cast<Time_Line__*>(Object_Ptr(w, TIMELINE_WINDOW));
    return 1;
}
SInt32 Get_Window_Object_Ptr(WindowRef w, Source_Movie_Class__** out) { return byFullType(w, out, SOURCE_MOVIE_WINDOW); }

SInt32 Get_Window_Object_Ptr(WindowRef w, BASE_Class_** out) { return byBaseType(w, out, BASE_CLASS_WINDOW); }
SInt32 Get_Window_Object_Ptr(WindowRef w, Count_Down_Timer_Class** out)
{
    return byBaseType(w, out, COUNT_DOWN_TIMER_WINDOW);
}
SInt32 Get_Window_Object_Ptr(WindowRef w, BASE_TEXT_Class** out) { return byBaseType(w, out, BASE_TEXT_WINDOW); }
SInt32 Get_Window_Object_Ptr(WindowRef w, OUTPUT_Class__** out) { return byBaseType(w, out, OUTPUT_WINDOW); }
SInt32 Get_Window_Object_Ptr(WindowRef w, SEARCH_Class__** out) { return byBaseType(w, out, SEARCH_WINDOW); }
SInt32 Get_Window_Object_Ptr(WindowRef w, Capture_Class** out) { return byBaseType(w, out, CAPTURE_WINDOW); }
SInt32 Get_Window_Object_Ptr(WindowRef w, Movie_Display_Class__** out)
{
    *out = nullptr;
    return byBaseType(w, out, MOVIE_DISPLAY_WINDOW);
}
