// Capture-time operations: the part movies' box, the capture windows brought forward in their
// order, the first camera's name and size, part file names, megabytes, and which windows may close
// while a recording runs.
#include "capture/older/grabber_operations.h"

#include "capture/older/grabber_window.h"

#include "core/window_services.h"
#include "core/window_types.h"
#include "model/capture/legacy_capture_state.h"
#include "platform/cf/string.h"
#include "platform/media/qtmovie.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <vector>

#include <cstdlib>
#include <string>
#include <utility>

namespace {

TEST(GrabberOperations, PartAndJoinedMovieBoxes)
{
    struct Case {
        Rect rect;
        Rect partBox;
        Rect joinedBox;
    };
    for (const Case& c : {Case{{0, 0, 290, 385}, {0, 0, 288, 384}, {0, 0, 288, 384}},
                          Case{{0, 0, 289, 300}, {0, 0, 288, 384}, {0, 0, 288, 384}},
                          Case{{10, 20, 251, 341}, {0, 0, 240, 320}, {0, 0, 240, 320}},
                          Case{{0, 0, 240, 321}, {0, 0, 240, 321}, {0, 0, 240, 320}},
                          Case{{0, 0, 241, 400}, {0, 0, 241, 400}, {0, 0, 240, 320}},
                          Case{{5, 5, 485, 725}, {0, 0, 480, 720}, {0, 0, 480, 720}}}) {
        for (const auto& [box, expected] : {std::pair{GRABBER__Part_Movie_Box(c.rect), c.partBox},
                                            std::pair{GRABBER__Joined_Movie_Box(c.rect), c.joinedBox}}) {
            EXPECT_EQ(box.right - box.left, expected.right) << c.rect.right - c.rect.left << " x " << c.rect.bottom - c.rect.top;
            EXPECT_EQ(box.bottom - box.top, expected.bottom);
            EXPECT_EQ(box.top, 0);
            EXPECT_EQ(box.left, 0);
        }
    }
}

TEST(GrabberOperations, APartMovieTakesTheBox)
{
    EXPECT_EQ(Reset_Track_Dimensions(nullptr, {0, 0, 240, 320}), 1);
    const CFRef<CFStringRef> path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::string(QUILL_FIXTURES_DIR) + "/movies/testcard.mp4"));
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, path.get(), kCFURLPOSIXPathStyle, false));
    QTMovie* movie = QTMovie::movieWithURL(url.get());
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(Reset_Track_Dimensions(movie->quickTimeMovie(), {7, 9, 248, 330}), noErr);
    Rect box{};
    GetMovieBox(movie->quickTimeMovie(), &box);
    EXPECT_EQ(box.right - box.left, 320);
    EXPECT_EQ(box.bottom - box.top, 240);
    EXPECT_EQ(box.top, 0);
}

TEST(GrabberOperations, CaptureWindowsComeForwardInTheirOrder)
{
    const auto make = [](SInt32 type) {
        Rect bounds{100, 100, 200, 300};
        WindowRef window = nullptr;
        EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &window), noErr);
        if (type)
            WINDOW_LIST_PRV__Add_Window(window, type, nullptr, type);
        ShowWindow(window);
        SelectWindow(window);
        return window;
    };
    const WindowRef plain = make(0);
    const WindowRef capture = make(CAPTURE_WINDOW);
    const WindowRef communication = make(COMMUNICATION_WINDOW);
    EXPECT_EQ(Put_All_suitable_Capture_Windows_in_FRONT_of_this_window(nullptr), -1);
    EXPECT_EQ(Put_All_suitable_Capture_Windows_in_FRONT_of_this_window(plain), 0);
    // Windows other tests left open may stand among them; the order of these three is what counts.
    std::vector<WindowRef> order;
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window)) {
        if (window == plain || window == capture || window == communication)
            order.push_back(window);
    }
    EXPECT_EQ(order, (std::vector<WindowRef>{communication, capture, plain}));
    for (WindowRef window : {plain, capture, communication}) {
        WINDOW_LIST_PRV__Remove_Window(window);
        DisposeWindow(window);
    }
}

TEST(GrabberOperations, TheFirstCamerasNameAndSize)
{
    ::setenv("QUILL_CAPTURE_TEST_CAMERA", "1", 1);
    std::string name;
    Rect rect{};
    EXPECT_EQ(Get_Video_Capture_Device_Info(name, rect), 0);
    ::unsetenv("QUILL_CAPTURE_TEST_CAMERA");
    EXPECT_EQ(name, "Test camera");
    EXPECT_EQ(rect.right - rect.left, 640);
    EXPECT_EQ(rect.bottom - rect.top, 360);
}

TEST(GrabberOperations, PartFileNamesAndMegabytes)
{
    for (const auto& [part, name] : {std::pair{1, "captured movie part 0001"}, std::pair{7, "captured movie part 0007"},
                                     std::pair{123, "captured movie part 0123"}, std::pair{12345, "captured movie part 12345"}})
        EXPECT_EQ(Make_Part_File_Name(part), name);
    for (const auto& [bytes, megabytes] : {std::pair{1048576ull, 1.0}, std::pair{1049599ull, 1.0}, std::pair{1049600ull, 1025.0 / 1024},
                                           std::pair{0ull, 0.0}, std::pair{5ull << 32, 20480.0}})
        EXPECT_DOUBLE_EQ(MB_from_wide_Bytes(bytes), megabytes) << bytes;
}

// A hidden window of the type, registered without an object.
WindowRef registeredWindow(SInt32 type)
{
    Rect bounds{100, 100, 200, 300};
    WindowRef window = nullptr;
    EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &window), noErr);
    WINDOW_LIST_PRV__Add_Window(window, type, nullptr, type);
    return window;
}

TEST(GrabberOperations, WhileRecordingTheGrabberTheCodeWindowAndTheRecordedTimelineStay)
{
    const WindowRef recorded = registeredWindow(TIMELINE_WINDOW);
    const WindowRef other = registeredWindow(TIMELINE_WINDOW);
    const WindowRef code = registeredWindow(CODE_INPUT_WINDOW);
    const WindowRef countdown = registeredWindow(COUNT_DOWN_TIMER_WINDOW);
    EXPECT_FALSE(CAPTURE__Close_Window_if_Allowed_during_capture(other));   // no grabber window: nothing closes

    auto* grabber = new Capture_VX2_class__();
    ASSERT_TRUE(grabber->Create_Window({100, 100, 300, 400}));
    grabber->recording_timeline_window = recorded;
    for (const auto& [window, allowed] : {std::pair{grabber->window_ref, false}, std::pair{code, false}, std::pair{recorded, false},
                                          std::pair{other, true}, std::pair{countdown, true}})
        EXPECT_EQ(CAPTURE__Close_Window_if_Allowed_during_capture(window), allowed) << windowType_F(window);
    grabber->recording_timeline_window = nullptr;
    EXPECT_TRUE(CAPTURE__Close_Window_if_Allowed_during_capture(recorded));

    NSWindow::fromWindowRef(grabber->window_ref)->close();
    for (WindowRef window : {recorded, other, code, countdown}) {
        WINDOW_LIST_PRV__Remove_Window(window);
        DisposeWindow(window);
    }
}

// The close command and the close box go through the window's kind, which asks the recording: the
// recorded timeline and the code window stay while it runs, another timeline closes.
TEST(GrabberOperations, ClosingWhileRecordingLeavesTheRecordedTimelineAndTheCodeWindowOpen)
{
    auto* grabber = new Capture_VX2_class__();
    ASSERT_TRUE(grabber->Create_Window({100, 100, 300, 400}));
    const SInt32 capturing = g_CAPTURING;
    g_CAPTURING = 1;
    struct Case {
        const char* what;
        SInt32 type;
        bool recorded;
        bool closeBox;
        bool stays;
    };
    const Case cases[] = {
        {"the recorded timeline", TIMELINE_WINDOW, true, false, true},
        {"the recorded timeline, close box", TIMELINE_WINDOW, true, true, true},
        {"another timeline", TIMELINE_WINDOW, false, false, false},
        {"another timeline, close box", TIMELINE_WINDOW, false, true, false},
        {"the code window", CODE_INPUT_WINDOW, false, false, true},
        {"the code window, close box", CODE_INPUT_WINDOW, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowRef window = registeredWindow(c.type);
        grabber->recording_timeline_window = c.recorded ? window : nullptr;
        if (c.closeBox)
            WINDOW__Close_Dispose_Window_from_Close_Box(NSWindow::fromWindowRef(window));
        else
            WINDOW__Close_Dispose_Window(window);
        EXPECT_EQ(IsValidWindowPtr(window) != 0, c.stays);
        if (IsValidWindowPtr(window)) {
            WINDOW_LIST_PRV__Remove_Window(window);
            DisposeWindow(window);
        }
    }
    g_CAPTURING = capturing;
    grabber->recording_timeline_window = nullptr;
    NSWindow::fromWindowRef(grabber->window_ref)->close();
}

}  // namespace
