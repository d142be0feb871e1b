// The window registry as a singly linked list walked from its head, and the lookups by type.
#include "ui/windows/window_registry.h"

#include "core/error_log.h"
#include "core/main_thread.h"
#include "core/window_services.h"
#include "platform/appkit/services/beep.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/windows/window.h"
#include "ui/services.h"
#include "ui/windows/window_drawing.h"

#include <cstdio>
#include <new>
#include <string>

window_Identification_Struct* g_first_window_Identification_Struct = nullptr;

namespace {

constexpr int kReadyTries = 100;
constexpr double kTick = 1.0 / 60.0;

using Entry = window_Identification_Struct;

bool sameWindow(const Entry& entry, const NSWindow* window)
{
    return entry.ns_window == window || entry.window_ref == static_cast<const OpaqueWindowPtr*>(window);
}

// Takes every entry of a window that leaves the layer out of the list.
void forgetClosingWindow(const NSNotification& notification)
{
    const auto* window = static_cast<const NSWindow*>(notification.object());
    if (void (*closing)(NSWindow*) = uiServices().windowClosing)
        closing(const_cast<NSWindow*>(window));
    for (Entry** link = &g_first_window_Identification_Struct; *link;) {
        if (sameWindow(**link, window)) {
            Entry* gone = *link;
            *link = gone->next;
            delete gone;
        } else {
            link = &(*link)->next;
        }
    }
}

void watchClosingWindows()
{
    static const NSNotificationCenter::Token token = NSNotificationCenter::defaultCenter()->addObserver(
        NSWindowWillCloseNotification, nullptr, forgetClosingWindow);
    (void)token;
}

Entry* append(NSWindow* ns, WindowRef ref, long baseType, void* object, long fullType)
{
    auto* entry = new (std::nothrow)
        Entry{ns, ref, static_cast<SInt32>(baseType), static_cast<SInt32>(fullType), object, nullptr};
    if (!entry)
        return nullptr;
    Entry** link = &g_first_window_Identification_Struct;
    while (*link)
        link = &(*link)->next;
    *link = entry;
    return entry;
}

// Waits one tick at a time, at most kReadyTries times, until ready() holds.
template <typename Ready>
void waitTicksUntil(Ready ready)
{
    for (int tries = 0; tries < kReadyTries && !ready(); ++tries)
        platform::eventPump().sleep(kTick);
}

void writeProperties(WindowRef window, long baseType, void* object, long fullType)
{
    Set_Window_Property__OUR_WINDOW(window);
    Set_Window_Property__TYPE_BASE(window, baseType);
    Set_Window_Property__TYPE_FULL(window, fullType);
    Set_Window_Property__CLASS_PTR(window, object);
}

template <typename Matches>
SInt32 removeFirst(Matches matches)
{
    if (!g_first_window_Identification_Struct)
        return 0;
    for (Entry** link = &g_first_window_Identification_Struct; *link; link = &(*link)->next) {
        if (matches(**link)) {
            Entry* found = *link;
            *link = found->next;
            delete found;
            break;
        }
    }
    return 1;
}

const Entry* entryByRef(WindowRef window)
{
    if (!window)
        return nullptr;
    for (const Entry* entry = g_first_window_Identification_Struct; entry; entry = entry->next) {
        if (entry->window_ref == window)
            return entry;
    }
    return nullptr;
}

const Entry* entryByCocoa(NSWindow* window)
{
    if (!window)
        return nullptr;
    for (const Entry* entry = g_first_window_Identification_Struct; entry; entry = entry->next) {
        if (entry->ns_window == window)
            return entry;
    }
    return nullptr;
}

SInt32 answerType(const Entry* entry)
{
    if (!entry)
        return 0;
    SInt32 type = entry->type_BASE;
    if (type == BASE_CLASS_WINDOW)
        type = entry->type_FULL;
    if (type == BASE_TEXT_WINDOW)
        type = entry->type_FULL;
    return type;
}

bool onMainThread(const char* getter)
{
    if (core::isMainThread())
        return true;
    std::fprintf(stderr, "%s called from background thread\n", getter);
    return false;
}

template <typename Window>
void* objectOfFirstEntry(const Entry* entry, Window window, long type, SInt32 Entry::*field)
{
    if (!entry)
        return nullptr;
    if (entry->*field == type)
        return entry->class_PTR;
    Do_Death_Message(window, static_cast<int>(type));
    return nullptr;
}

bool gReporting = false;

void reportWrongType(const char* heading, const char* expectedWhat, int expected, SInt32 found)
{
    if (gReporting)
        return;
    gReporting = true;
    NSBeep();
    const std::string message = std::string(heading) + "\n" + "Serious error: " + expectedWhat + " expected " +
                                std::to_string(expected) + " window found: " + std::to_string(found) + ".";
    Bug(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(message)).get());
    Death_Message_Debug_break();
    gReporting = false;
}

}  // namespace

SInt32 WINDOW_LIST_PRV__Add_Window(NSWindow* window, long baseType, void* object, long fullType)
{
    if (!window)
        return -1;
    if (!Window_Exists(window)) {
        Bug(CFSTR("WINDOW_LIST_PRV__Add_Window: window does not exist"));
        return -1;
    }
    watchClosingWindows();
    if (!append(window, window->windowRef_(), baseType, object, fullType))
        return 0;
    waitTicksUntil([window] { return Window_Exists(window); });
    waitTicksUntil([window] { return windowType_F(window) != 0; });
    writeProperties(window->windowRef_(), baseType, object, fullType);
    EVENT_HANDLER_INSTALL__Update_Window(window->windowRef_());
    return 1;
}

SInt32 WINDOW_LIST_PRV__Add_Window(WindowRef window, long baseType, void* object, long fullType)
{
    if (!window) {
        Bug(CFSTR("ERROR: WindowRef passed to WINDOW_LIST_PRV__Add_Window is zero"));
        return -1;
    }
    // Every window of the layer is live from its creation: a reference that is not live has been
    // disposed, and an entry for it could never be removed.
    if (!Window_Exists(window)) {
        Bug(CFSTR("WINDOW_LIST_PRV__Add_Window: WindowRef is not a live window"));
        return -1;
    }
    watchClosingWindows();
    if (!append(NSWindow___from_COCOA_created_WindowRef(window), window, baseType, object, fullType))
        return 0;
    writeProperties(window, baseType, object, fullType);
    EVENT_HANDLER_INSTALL__Update_Window(window);
    waitTicksUntil([window] { return Window_Exists(window); });
    waitTicksUntil([window] { return windowType_F(window) != 0; });
    return 1;
}

SInt32 WINDOW_LIST_PRV__Remove_Window(NSWindow* window)
{
    return removeFirst([window](const Entry& e) { return window && e.ns_window == window; });
}

SInt32 WINDOW_LIST_PRV__Remove_Window(WindowRef window)
{
    return removeFirst([window](const Entry& e) { return window && e.window_ref == window; });
}

void WINDOW_LIST_PRV__Dispose_Owned_Window(WindowRef window)
{
    if (NSWindow* host = NSWindow::fromWindowRef(window)) {
        host->setDelegate(nullptr);
        WINDOW_LIST_PRV__Remove_Window(window);
        DisposeWindow(window);
    }
}

void WINDOW_LIST_PRV__Forget_Closing_Window(NSWindow* window, WindowRef& owned)
{
    window->setDelegate(nullptr);
    WINDOW_LIST_PRV__Remove_Window(owned);
    owned = nullptr;
    // A closed window can no longer be disposed of: the owner's reference goes with the closing.
    window->setReleasedWhenClosed(true);
}

SInt32 windowType_F(WindowRef window)
{
    return onMainThread("windowType_F") ? answerType(entryByRef(window)) : 0;
}

SInt32 windowType_F(NSWindow* window)
{
    return onMainThread("windowType_F") ? answerType(entryByCocoa(window)) : 0;
}

SInt32 windowType_FB(NSWindow* window)
{
    if (!onMainThread("windowType_FB"))
        return 0;
    if (const SInt32 type = answerType(entryByCocoa(window)))
        return type;
    return window ? answerType(entryByRef(window->windowRef_())) : 0;
}

SInt32 windowType_BASE(WindowRef window)
{
    const Entry* entry = entryByRef(window);
    return entry ? entry->type_BASE : 0;
}

void* Object_Ptr(WindowRef window, long fullType)
{
    return objectOfFirstEntry(entryByRef(window), window, fullType, &Entry::type_FULL);
}

void* Object_Ptr(NSWindow* window, long fullType)
{
    if (!window)
        return nullptr;
    if (const Entry* entry = entryByCocoa(window))
        return objectOfFirstEntry(entry, window, fullType, &Entry::type_FULL);
    return Object_Ptr(window->windowRef_(), fullType);
}

void* Object_Ptr(NSWindow* nswindow, WindowRef window, long fullType)
{
    if (nswindow)
        return Object_Ptr(nswindow, fullType);
    return window ? Object_Ptr(window, fullType) : nullptr;
}

void* Object_Ptr_BASE(WindowRef window, long baseType)
{
    return objectOfFirstEntry(entryByRef(window), window, baseType, &Entry::type_BASE);
}

void* publicTestWrapper::Object_Ptr_windowPtr_windowTypeIn(NSWindow* nswindow, WindowRef window, long fullType)
{
    return Object_Ptr(nswindow, window, fullType);
}

CFMutableArrayRef WINDOW_LIST__Get_Array_of_WindowRefs_by_Window_Type__806(long type)
{
    CFMutableArrayRef refs = CFArrayCreateMutable(kCFAllocatorDefault, 0, nullptr);
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window)) {
        if (windowType_F(window) != type)
            continue;
        const std::string address = std::to_string(reinterpret_cast<std::uintptr_t>(window));
        CFArrayAppendValue(refs, CFStringCreateWithUTF8(address));
    }
    return refs;
}

SInt32 Do_Death_Message(WindowRef window, int expectedType)
{
    reportWrongType("* * * * * BAD carbon WINDOW TYPE * * * * *", "window", expectedType, windowType_F(window));
    return 0;
}

SInt32 Do_Death_Message(NSWindow* window, int expectedType)
{
    reportWrongType("* * * * * BAD NS WINDOW TYPE * * * * *", "NSwindow", expectedType, windowType_F(window));
    return 0;
}

SInt32 Death_Message_Debug_break()
{
    return 0;
}
