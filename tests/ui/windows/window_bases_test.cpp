#include "ui/windows/window_bases.h"

#include "core/window_services.h"
#include "tests/ui/fake_windows.h"
#include "ui/beep_silencing_responder.h"

#include <gtest/gtest.h>

namespace {

using WindowBases = FakeWindows;

class KQRecorderWindowController : public KQWindowController {
public:
    long defaultWindowType() const override { return RECORDER_WINDOW_CONTROLLER_WINDOW; }
};

// A controller that builds its window when asked for it, and counts its translations.
class LoadingController : public KQWindowController {
public:
    void loadWindow() override
    {
        auto* window = new KQWindow(NSMakeRect(0, 0, 100, 100), NSWindowStyleMaskTitled);
        setWindow(window);
        window->release();   // the controller owns it now
    }
    void translate() override { ++translations; }
    int translations = 0;
};

// Holds one reference to a controller and tells whether another is still held.
struct Held {
    explicit Held(NSWindowController* controller) : controller(controller) { controller->retain(); }
    ~Held() { controller->release(); }
    bool releasedByItself() const { return controller->retainCount() == 1; }
    NSWindowController* controller;
};

TEST_F(WindowBases, RetypingLeavesOneEntryAtTheEnd)
{
    auto* window = cocoa<KQWindow>(0);
    NSWindow* other = cocoa(TIMELINE_WINDOW);
    window->setWindowType(OUTPUT_WINDOW);
    window->setWindowType(SEARCH_WINDOW);

    EXPECT_EQ(window->windowType(), SEARCH_WINDOW);
    ASSERT_EQ(g_first_window_Identification_Struct->ns_window, other);
    const window_Identification_Struct* last = g_first_window_Identification_Struct->next;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->ns_window, window);
    EXPECT_EQ(last->type_BASE, SEARCH_WINDOW);
    EXPECT_EQ(last->next, nullptr);

    window->close();
    EXPECT_EQ(windowType_F(window->windowRef_()), 0);
    EXPECT_FALSE(Window_Exists(static_cast<NSWindow*>(window)));
}

TEST_F(WindowBases, ControllersTypeTheirWindows)
{
    auto* window = cocoa<KQWindow>(0);
    auto* controller = new KQWindowController;
    controller->initWithWindow(window);
    EXPECT_EQ(window->windowType(), COCOA_CONTROLLER_WINDOW);
    EXPECT_EQ(NSWindowController::controllerOfWindow(window), controller);

    auto* recorderWindow = cocoa<KQWindow>(0);
    auto* recorder = new KQRecorderWindowController;
    recorder->initWithWindow(recorderWindow);
    EXPECT_EQ(recorderWindow->windowType(), RECORDER_WINDOW_CONTROLLER_WINDOW);

    NSWindow* plain = cocoa(0);
    recorder->setWindow(plain);   // not a KQWindow: refused
    recorder->setWindow(nullptr);
    EXPECT_EQ(recorder->window(), recorderWindow);
    EXPECT_EQ(windowType_F(plain), 0);

    controller->release();
    recorder->release();
}

TEST_F(WindowBases, AControllerReleasesItselfOnlyForItsOwnLoadedWindow)
{
    auto* unloaded = new LoadingController;
    unloaded->initWithWindow(nullptr);   // watches every window
    const Held unloadedHeld(unloaded);
    auto* owner = new KQWindowController;
    auto* ownWindow = cocoa<KQWindow>(0);
    owner->initWithWindow(ownWindow);
    ownWindow->release();   // held by its controller
    const Held ownerHeld(owner);

    {
        NSAutoreleasePool pool;
        cocoa(0)->close();
    }
    EXPECT_FALSE(unloadedHeld.releasedByItself());
    EXPECT_FALSE(ownerHeld.releasedByItself());

    NSWindow* loaded = unloaded->window();   // loads, types and translates the window
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(unloaded->translations, 1);
    EXPECT_EQ(unloaded->nextResponder(), KQBeepSilencingResponder::defaultBeepSilencingResponder());
    EXPECT_EQ(windowType_F(loaded), COCOA_CONTROLLER_WINDOW);
    {
        NSAutoreleasePool pool;
        loaded->close();
        ownWindow->close();
    }
    EXPECT_TRUE(unloadedHeld.releasedByItself());
    EXPECT_TRUE(ownerHeld.releasedByItself());
}

TEST_F(WindowBases, BecomingMainMovesTheCarbonFocus)
{
    auto* window = shown<KQWindow>(TIMELINE_WINDOW);
    std::ignore = SetUserFocusWindow(nullptr);
    window->makeMainWindow();
    EXPECT_EQ(GetUserFocusWindow(), window->windowRef_());
}

TEST_F(WindowBases, DescriptionsNameTheClass)
{
    auto* window = cocoa<KQWindow>(0);
    EXPECT_TRUE(NSWindow__description_contains(window, CFSTR("KQWindow")));
    EXPECT_FALSE(NSWindow__description_contains(window, CFSTR("")));
    EXPECT_FALSE(NSWindow__description_contains(nullptr, CFSTR("KQWindow")));
}

TEST_F(WindowBases, NewCWindowMakesAPlainTitledDocumentWindow)
{
    const Rect bounds{100, 100, 300, 400};
    const WindowRef window = NewCWindow_D(nullptr, &bounds, PSTR("Notes"), true, 0, nullptr, true, 0);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(NSWindow___from_COCOA_created_WindowRef(window), nullptr);
    CFStringRef title = nullptr;
    EXPECT_EQ(CopyWindowTitleAsCFString(window, &title), noErr);
    EXPECT_EQ(CFRef<CFStringRef>::adopt(title)->utf8(), "Notes");
    EXPECT_EQ(NewCWindow_D(nullptr, nullptr, PSTR("x"), true, 0, nullptr, true, 0), nullptr);
}

}  // namespace
