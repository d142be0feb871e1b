// The window registry as a singly linked list walked from its head.
#include "ui/window_registry.h"

#include "core/error_log.h"
#include "core/main_thread.h"
#include "ui/window_services.h"

#include <cstdio>

window_Identification_Struct* g_first_window_Identification_Struct = nullptr;

namespace {

void append(NSWindow* ns, WindowRef ref, SInt32 baseType, void* object, SInt32 fullType)
{
    auto* entry = new window_Identification_Struct{ns, ref, baseType, fullType, object, nullptr};
    window_Identification_Struct** link = &g_first_window_Identification_Struct;
    while (*link)
        link = &(*link)->next;
    *link = entry;
}

template <typename Matches>
SInt32 removeFirst(Matches matches)
{
    if (!g_first_window_Identification_Struct)
        return 0;
    for (window_Identification_Struct** link = &g_first_window_Identification_Struct; *link; link = &(*link)->next) {
        if (matches(**link)) {
            window_Identification_Struct* found = *link;
            *link = found->next;
            delete found;
            break;
        }
    }
    return 1;
}

template <typename Matches>
const window_Identification_Struct* findFirst(Matches matches)
{
    for (const window_Identification_Struct* entry = g_first_window_Identification_Struct; entry; entry = entry->next) {
        if (matches(*entry))
            return entry;
    }
    return nullptr;
}

const window_Identification_Struct* entryOf(WindowRef window)
{
    if (!window)
        return nullptr;
    return findFirst([window](const window_Identification_Struct& e) { return e.window_ref == window; });
}

const window_Identification_Struct* entryOf(NSWindow* window)
{
    if (!window)
        return nullptr;
    if (const auto* entry = findFirst([window](const window_Identification_Struct& e) { return e.ns_window == window; }))
        return entry;
    return entryOf(window->windowRef_());
}

SInt32 answerType(const window_Identification_Struct* entry)
{
    if (!entry)
        return 0;
    return entry->type_BASE == BASE_CLASS_WINDOW || entry->type_BASE == BASE_TEXT_WINDOW ? entry->type_FULL
                                                                                          : entry->type_BASE;
}

SInt32 typeOffMainThread()
{
    std::fputs("windowType_F called from background thread\n", stderr);
    return 0;
}

void* objectOf(const window_Identification_Struct* entry, SInt32 fullType)
{
    return entry && entry->type_FULL == fullType ? entry->class_PTR : nullptr;
}

}  // namespace

SInt32 WINDOW_LIST_PRV__Add_Window(NSWindow* window, SInt32 baseType, void* object, SInt32 fullType)
{
    if (!NSWindow::isLive(window))
        return -1;
    append(window, window->windowRef_(), baseType, object, fullType);
    return 1;
}

SInt32 WINDOW_LIST_PRV__Add_Window(WindowRef window, SInt32 baseType, void* object, SInt32 fullType)
{
    if (!window)
        return -1;
    append(NSWindow___from_COCOA_created_WindowRef(window), window, baseType, object, fullType);
    return 1;
}

SInt32 WINDOW_LIST_PRV__Remove_Window(NSWindow* window)
{
    return removeFirst([window](const window_Identification_Struct& e) { return window && e.ns_window == window; });
}

SInt32 WINDOW_LIST_PRV__Remove_Window(WindowRef window)
{
    return removeFirst([window](const window_Identification_Struct& e) { return window && e.window_ref == window; });
}

SInt32 windowType_F(WindowRef window)
{
    return core::isMainThread() ? answerType(entryOf(window)) : typeOffMainThread();
}

SInt32 windowType_F(NSWindow* window)
{
    return core::isMainThread() ? answerType(entryOf(window)) : typeOffMainThread();
}

void* Object_Ptr(WindowRef window, SInt32 fullType)
{
    return objectOf(entryOf(window), fullType);
}

void* Object_Ptr(NSWindow* window, SInt32 fullType)
{
    return objectOf(entryOf(window), fullType);
}

SInt32 Get_Window_Object_Ptr(WindowRef window, Time_Line__** out)
{
    *out = nullptr;
    if (!window) {
        Bug(CFSTR("Get_Window_Object_Ptr: no window"));
        return 0;
    }
    *out = static_cast<Time_Line__*>(Object_Ptr(window, TIMELINE_WINDOW));
    return 1;
}

SInt32 Get_Window_Object_Ptr(NSWindow* window, Time_Line__** out)
{
    *out = nullptr;
    if (!window) {
        Bug(CFSTR("Get_Window_Object_Ptr: no window"));
        return 0;
    }
    *out = static_cast<Time_Line__*>(Object_Ptr(window, TIMELINE_WINDOW));
    return 1;
}
