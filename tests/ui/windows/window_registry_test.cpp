#include "ui/windows/window_registry.h"

#include "tests/ui/fake_windows.h"
#include "platform/cf/array.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>

namespace {

// Stand-ins for window classes of each lookup kind.
struct SheetObject {};
struct TimelineObject {};
struct MovieObject {};
struct OutputObject {};

}  // namespace

template <>
struct WindowObjectType<SheetObject> : BaseWindowType<BASE_CLASS_WINDOW> {};
template <>
struct WindowObjectType<TimelineObject> : FullWindowType<TIMELINE_WINDOW> {};
template <>
struct WindowObjectType<MovieObject> : FullWindowType<SOURCE_MOVIE_WINDOW> {};
template <>
struct WindowObjectType<OutputObject> : BaseWindowType<OUTPUT_WINDOW> {};

namespace {

using WindowRegistry = FakeWindows;

SInt32 entryCount()
{
    SInt32 count = 0;
    for (auto* entry = g_first_window_Identification_Struct; entry; entry = entry->next)
        ++count;
    return count;
}

TEST_F(WindowRegistry, FindsObjectsAndTypesOfBothFaces)
{
    int timeline = 0;
    int sheet = 0;
    int search = 0;
    NSWindow* timelineWindow = cocoa(TIMELINE_WINDOW, 0, &timeline);
    NSWindow* sheetWindow = cocoa(BASE_CLASS_WINDOW, SPREAD_SHEET_WINDOW, &sheet);
    const WindowRef searchWindow = carbon(SEARCH_WINDOW, kDocumentWindowClass, &search);

    EXPECT_EQ(Object_Ptr(timelineWindow, TIMELINE_WINDOW), &timeline);
    EXPECT_EQ(Object_Ptr(sheetWindow->windowRef_(), SPREAD_SHEET_WINDOW), &sheet);
    EXPECT_EQ(Object_Ptr(nullptr, searchWindow, SEARCH_WINDOW), &search);
    EXPECT_EQ(publicTestWrapper::Object_Ptr_windowPtr_windowTypeIn(timelineWindow, nullptr, TIMELINE_WINDOW), &timeline);

    EXPECT_EQ(windowType_F(sheetWindow), SPREAD_SHEET_WINDOW);   // base 102 answers the full type
    EXPECT_EQ(windowType_BASE(sheetWindow->windowRef_()), BASE_CLASS_WINDOW);
    EXPECT_EQ(Object_Ptr_BASE(sheetWindow->windowRef_(), BASE_CLASS_WINDOW), &sheet);
    SheetObject* base = nullptr;
    EXPECT_EQ(Get_Window_Object_Ptr(sheetWindow->windowRef_(), &base), 1);
    EXPECT_EQ(static_cast<void*>(base), &sheet);

    // A plain Carbon window is held by its reference only: its Cocoa face is found by the fallbacks.
    NSWindow* searchFace = NSWindow::fromWindowRef(searchWindow);
    EXPECT_EQ(windowType_F(searchFace), 0);
    EXPECT_EQ(windowType_FB(searchFace), SEARCH_WINDOW);
    EXPECT_EQ(Object_Ptr(searchFace, SEARCH_WINDOW), &search);
}

TEST_F(WindowRegistry, WrongTypesAnswerNullAndTheFirstEntryDecides)
{
    int first = 0;
    int second = 0;
    NSWindow* window = cocoa(TIMELINE_WINDOW, 0, &first);
    WINDOW_LIST_PRV__Add_Window(window, OUTPUT_WINDOW, &second, OUTPUT_WINDOW);

    EXPECT_EQ(windowType_F(window), TIMELINE_WINDOW);
    EXPECT_EQ(Object_Ptr(window, OUTPUT_WINDOW), nullptr);   // the older entry decides
    EXPECT_EQ(Object_Ptr(window->windowRef_(), OUTPUT_WINDOW), nullptr);

    auto* timeline = reinterpret_cast<TimelineObject*>(&second);
    auto* movie = reinterpret_cast<MovieObject*>(&second);
    EXPECT_EQ(Get_Window_Object_Ptr(window->windowRef_(), &movie), 1);   // full-type kind: 1, null object
    EXPECT_EQ(movie, nullptr);
    EXPECT_EQ(Get_Window_Object_Ptr(window, &timeline), 1);
    EXPECT_EQ(static_cast<void*>(timeline), &first);

    auto* output = reinterpret_cast<OutputObject*>(&second);
    EXPECT_EQ(Get_Window_Object_Ptr(window->windowRef_(), &output), 0);   // base-type kind: unchanged
    EXPECT_EQ(static_cast<void*>(output), &second);
    EXPECT_EQ(Get_Window_Object_Ptr(nullptr, &output), 0);
    EXPECT_EQ(Get_Window_Object_Ptr(cocoa(0)->windowRef_(), &output), 0);   // unregistered: cleared
    EXPECT_EQ(output, nullptr);
    EXPECT_EQ(Get_Window_Object_Ptr(WindowRef{}, &timeline), 0);
    EXPECT_EQ(timeline, nullptr);
}

TEST_F(WindowRegistry, AddingAndRemovingFollowTheirResultCodes)
{
    NSWindow* registered = cocoa(OUTPUT_WINDOW);
    NSWindow* closed = cocoa(0);
    closed->retain();
    closed->close();

    struct Case {
        const char* what;
        SInt32 result;
    };
    const Case cases[] = {
        {"null Cocoa window", WINDOW_LIST_PRV__Add_Window(static_cast<NSWindow*>(nullptr), 6, nullptr, 6)},
        {"closed Cocoa window", WINDOW_LIST_PRV__Add_Window(closed, 6, nullptr, 6)},
        {"null reference", WINDOW_LIST_PRV__Add_Window(WindowRef{}, 6, nullptr, 6)},
        {"disposed reference", WINDOW_LIST_PRV__Add_Window(closed->windowRef_(), 6, nullptr, 6)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, -1) << c.what;
    EXPECT_EQ(entryCount(), 1);
    closed->release();

    EXPECT_EQ(WINDOW_LIST_PRV__Remove_Window(cocoa(0)), 1);   // not registered: nothing changes
    EXPECT_EQ(WINDOW_LIST_PRV__Remove_Window(static_cast<NSWindow*>(nullptr)), 1);
    EXPECT_EQ(entryCount(), 1);
    EXPECT_EQ(WINDOW_LIST_PRV__Remove_Window(registered->windowRef_()), 1);
    EXPECT_EQ(WINDOW_LIST_PRV__Remove_Window(registered), 0);   // the list is empty
}

TEST_F(WindowRegistry, AWindowThatGoesAlwaysLeavesTheRegistry)
{
    NSWindow* closedWindow = cocoa(TIMELINE_WINDOW);
    WINDOW_LIST_PRV__Add_Window(closedWindow->windowRef_(), OUTPUT_WINDOW, nullptr, OUTPUT_WINDOW);
    const WindowRef disposedWindow = carbon(SEARCH_WINDOW);
    NSWindow* releasedWindow = cocoa(CAPTURE_WINDOW);
    NSWindow* keptWindow = cocoa(FIND_WINDOW);
    ASSERT_EQ(entryCount(), 5);

    closedWindow->close();
    DisposeWindow(disposedWindow);
    releasedWindow->release();   // destroyed without being closed
    EXPECT_EQ(entryCount(), 1);
    EXPECT_EQ(g_first_window_Identification_Struct->ns_window, keptWindow);
}

// An object that owns a window of its own and ends with it, as the text and organiser windows do.
class WindowOwner : public NSWindowDelegate {
public:
    WindowOwner()
    {
        const Rect bounds{100, 100, 200, 300};
        EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowCloseBoxAttribute, &bounds, &window), noErr);
        NSWindow::fromWindowRef(window)->setDelegate(this);
        WINDOW_LIST_PRV__Add_Window(window, OUTPUT_WINDOW, this, OUTPUT_WINDOW);
    }
    ~WindowOwner() override { WINDOW_LIST_PRV__Dispose_Owned_Window(window); }
    void windowWillClose(NSWindow* closing) override
    {
        WINDOW_LIST_PRV__Forget_Closing_Window(closing, window);
        delete this;
    }

    WindowRef window = nullptr;
};

TEST_F(WindowRegistry, AnOwnedWindowIsReleasedHoweverItGoes)
{
    const struct {
        const char* how;
        void (*end)(WindowOwner* owner);
    } cases[] = {
        {"closed by the user", [](WindowOwner* owner) { NSWindow::fromWindowRef(owner->window)->performClose(); }},
        {"closed by other code", [](WindowOwner* owner) { NSWindow::fromWindowRef(owner->window)->close(); }},
        {"disposed of by other code", [](WindowOwner* owner) { DisposeWindow(owner->window); }},
        {"its owner ending first", [](WindowOwner* owner) { delete owner; }},
    };
    for (const auto& c : cases) {
        CFRef<NSWindow*> watched;
        {
            NSAutoreleasePool pool;
            auto* owner = new WindowOwner;
            watched = CFRef<NSWindow*>::retain(NSWindow::fromWindowRef(owner->window));
            c.end(owner);
        }
        EXPECT_FALSE(NSWindow::isLive(watched.get())) << c.how;
        EXPECT_EQ(watched->retainCount(), 1) << c.how << ": only the test's own reference is left";
        EXPECT_EQ(entryCount(), 0) << c.how;
    }
}

TEST_F(WindowRegistry, AnUnreadyTypeWaitsOneHundredTicks)
{
    testsupport::ScopedFakeClock clock;
    const double start = clock.uptimeSeconds();
    EXPECT_EQ(WINDOW_LIST_PRV__Add_Window(cocoa(0), 0, nullptr, 0), 1);
    EXPECT_NEAR(clock.uptimeSeconds() - start, 100.0 / 60.0, 1e-6);

    const double ready = clock.uptimeSeconds();
    EXPECT_EQ(WINDOW_LIST_PRV__Add_Window(carbon(0), OUTPUT_WINDOW, nullptr, OUTPUT_WINDOW), 1);
    EXPECT_EQ(clock.uptimeSeconds(), ready);
}

TEST_F(WindowRegistry, PropertiesMarkTheProgramsWindowsWithPointerWideObjects)
{
    int object = 0;
    const WindowRef window = carbon(BASE_CLASS_WINDOW, kDocumentWindowClass, &object);
    WINDOW_LIST_PRV__Remove_Window(window);   // removing leaves the properties
    EXPECT_EQ(Our_Window(window), 1);
    EXPECT_EQ(Get_Window_Property__TYPE_FULL(window), BASE_CLASS_WINDOW);

    std::uintptr_t stored = 0;
    ByteCount size = 0;
    ASSERT_EQ(GetWindowProperty(window, 0x594C4944, 0x504F494E, sizeof stored, &size, &stored), noErr);   // 'YLID' 'POIN'
    EXPECT_EQ(size, sizeof(void*));
    EXPECT_EQ(stored, reinterpret_cast<std::uintptr_t>(&object));

    EXPECT_EQ(Our_Window(carbon(0)), 0);
    EXPECT_EQ(Get_Window_Property__TYPE_FULL(nullptr), 0);
}

TEST_F(WindowRegistry, ListsTheReferencesOfATypeFrontToBack)
{
    NSWindow* back = shown(OUTPUT_WINDOW);
    shown(SEARCH_WINDOW);
    NSWindow* front = shown(OUTPUT_WINDOW);

    const auto refs = CFRef<CFMutableArrayRef>::adopt(WINDOW_LIST__Get_Array_of_WindowRefs_by_Window_Type__806(OUTPUT_WINDOW));
    ASSERT_EQ(CFArrayGetCount(refs), 2);
    const auto text = [&](CFIndex i) {
        return static_cast<CFStringRef>(CFArrayGetValueAtIndex(refs, i))->utf8();
    };
    EXPECT_EQ(text(0), std::to_string(reinterpret_cast<std::uintptr_t>(front->windowRef_())));
    EXPECT_EQ(text(1), std::to_string(reinterpret_cast<std::uintptr_t>(back->windowRef_())));
    for (CFIndex i = 0; i < CFArrayGetCount(refs); ++i)
        CFRelease(CFArrayGetValueAtIndex(refs, i));   // the array does not own them
}

TEST_F(WindowRegistry, TypesAreNotReadOffTheMainThread)
{
    NSWindow* window = cocoa(TIMELINE_WINDOW);
    SInt32 types[3] = {-1, -1, -1};
    std::thread([&] {
        types[0] = windowType_F(window);
        types[1] = windowType_F(window->windowRef_());
        types[2] = windowType_FB(window);
    }).join();
    for (SInt32 type : types)
        EXPECT_EQ(type, 0);
}

}  // namespace
