// The lookups behind Get_Window_Object_Ptr: by full type (the answer may be null) or by base type
// (any window of the class's base type).
#include "core/error_log.h"
#include "ui/windows/window_registry.h"

namespace window_lookup {

namespace {

// A null window is logged; the full-type lookups clear the object, the base-type one leaves it.
Found noWindow(bool clears)
{
    Bug(CFSTR("Get_Window_Object_Ptr: no window"));
    return {0, clears, nullptr};
}

}  // namespace

Found byFullType(WindowRef window, long fullType)
{
    if (!window)
        return noWindow(true);
    return {1, true, Object_Ptr(window, fullType)};
}

Found byFullType(NSWindow* window, long fullType)
{
    if (!window)
        return noWindow(true);
    return {1, true, Object_Ptr(window, fullType)};
}

Found byBaseType(WindowRef window, long baseType)
{
    if (!window)
        return noWindow(false);
    for (const window_Identification_Struct* entry = g_first_window_Identification_Struct; entry; entry = entry->next) {
        if (entry->window_ref != window)
            continue;
        if (entry->type_BASE != baseType) {
            Do_Death_Message(window, static_cast<int>(baseType));
            return {0, false, nullptr};
        }
        return {1, true, entry->class_PTR};
    }
    Bug(CFSTR("Get_Window_Object_Ptr: window is not registered"));
    return {0, true, nullptr};
}

}  // namespace window_lookup
