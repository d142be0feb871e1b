// An Option press in the drawing layer over a source movie window drags the movie's file out
// instead of drawing, and so does Option with Control (Alt+Super, for desktops that take Alt+drag);
// other presses and other windows are left to the platform.
#include "app/early_event_filters.h"
#include "movie/movie_view.h"
#include "moviewindow/movie_overlay_window.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/event.h"
#include "platform/appkit/services/pasteboard.h"
#include "platform/appkit/views/window.h"
#include "platform/media/export/test_pattern_writer.h"
#include "support/environment.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

TEST(MovieOverlayDrag, AnOptionPressInTheDrawingLayerDragsTheMovieOut)
{
    NSAutoreleasePool pool;
    std::string pattern = (std::filesystem::temp_directory_path() / "overlay-drag-XXXXXX").string();
    const std::filesystem::path folder = mkdtemp(pattern.data());
    const std::filesystem::path path = folder / "Match.mov";
    ASSERT_TRUE(platform::media::WriteTestPatternMovie(path.string(), {64, 48, 25, 5}));
    Movie raw = nullptr;
    WindowRef movieWindow = nullptr;
    NSWindow* host = nullptr;
    Source_Movie_Class__* source = nullptr;
    ASSERT_EQ(NewMovieFromPath(path.string(), &raw), noErr);
    ASSERT_EQ(Create_new_Source_Movie_Class_Window(movieWindow, host), 0);
    ASSERT_TRUE(Get_Window_Object_Ptr(movieWindow, &source));
    const auto movie = CFRef<QTMovie*>::adopt(new QTMovie(raw, path.string()));
    ASSERT_EQ(source->QTMOVIE__Attach_Movie_to_Window(movie.get(), CFSTR("dragged"), Rect{}), 0);
    source->makeMovieOverlay();
    ASSERT_NE(source->movieOverlay(), nullptr);
    NSWindow* overlay = source->movieOverlay()->window();

    std::vector<std::string> dragged;
    platform::setDragRunner([&](const NSDragRequest& request) {
        const CFRef<CFArrayRef> files = request.pasteboard->filenames();
        for (const void* file : files->values())
            dragged.push_back(CFStringToUTF8(static_cast<CFStringRef>(file)));
        return NSDragOperationCopy;
    });
    const auto press = [](NSWindow* window, NSUInteger modifiers, NSEventType type = NSEventTypeLeftMouseDown) {
        return NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            type, NSMakePoint(20, 20), modifiers, 0, window->windowNumber(), nullptr, 0, 1, 1);
    };
    const struct {
        const char* name;
        NSWindow* window;
        NSUInteger modifiers;
        NSEventType type;
        SInt32 taken;
    } cases[] = {
        {"plain press", overlay, 0, NSEventTypeLeftMouseDown, 0},
        {"Option and Shift", overlay, NSEventModifierFlagOption | NSEventModifierFlagShift, NSEventTypeLeftMouseDown, 0},
        {"Option and Command", overlay, NSEventModifierFlagOption | NSEventModifierFlagCommand, NSEventTypeLeftMouseDown, 0},
        {"Option release", overlay, NSEventModifierFlagOption, NSEventTypeLeftMouseUp, 0},
        {"Option in the movie window itself", host, NSEventModifierFlagOption, NSEventTypeLeftMouseDown, 0},
        {"Control (Super) alone", overlay, NSEventModifierFlagControl, NSEventTypeLeftMouseDown, 0},
        {"Option, Control and Shift", overlay,
         NSEventModifierFlagOption | NSEventModifierFlagControl | NSEventModifierFlagShift, NSEventTypeLeftMouseDown, 0},
        {"Option press", overlay, NSEventModifierFlagOption, NSEventTypeLeftMouseDown, 1},
        // The second way, where the window manager takes Alt+drag.
        {"Option and Control (Super)", overlay, NSEventModifierFlagOption | NSEventModifierFlagControl,
         NSEventTypeLeftMouseDown, 1},
    };
    for (const auto& c : cases) {
        dragged.clear();
        EXPECT_EQ(Handle_click_and_drag_in_instance_Movies_402(press(c.window, c.modifiers, c.type)), c.taken) << c.name;
        EXPECT_EQ(dragged, c.taken ? std::vector<std::string>{path.string()} : std::vector<std::string>{}) << c.name;
    }
    EXPECT_EQ(Handle_click_and_drag_in_instance_Movies_402(nullptr), 0);
    platform::setDragRunner({});
    host->close();
    std::filesystem::remove_all(folder);
}
