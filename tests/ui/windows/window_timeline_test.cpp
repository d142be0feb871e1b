#include "ui/windows/window_timeline.h"

#include "core/window_services.h"
#include "moviewindow/source/source_movie_window.h"
#include "tests/timeline/shown_timeline_fixture.h"
#include "timeline/window/label_edit_window.h"

#include <gtest/gtest.h>

namespace {

using WindowTimeline = ShownTimelineTest;

// A label edit window, linked to the timeline window when one is given.
WindowRef labelEditWindow(NSWindow* timelineWindow)
{
    auto* editor = new XLabels_Edit_List_DClass__(Rect{60, 300, 260, 500});
    if (timelineWindow)
        editor->Link(timelineWindow, 1, 1);
    return editor->window_ref;
}

// A source movie window, linked to the timeline window when one is given.
WindowRef sourceMovieWindow(WindowRef timelineWindow)
{
    WindowRef window = nullptr;
    NSWindow* nsWindow = nullptr;
    EXPECT_EQ(Create_new_Source_Movie_Class_Window(window, nsWindow), 0);
    if (timelineWindow) {
        EXPECT_EQ(Link_Timeline_and_Source_Movie_Windows(timelineWindow, window, 0), 0);
    }
    return window;
}

TEST_F(WindowTimeline, EachWindowKindAnswersTheTimelineTheTableGivesIt)
{
    int other = 0;
    auto* outputWindow = new NSWindow(NSMakeRect(100, 100, 300, 200), NSWindowStyleMaskTitled);
    WINDOW_LIST_PRV__Add_Window(outputWindow, OUTPUT_WINDOW, &other, OUTPUT_WINDOW);
    auto* unregistered = new NSWindow(NSMakeRect(100, 100, 300, 200), NSWindowStyleMaskTitled);
    const WindowRef movie = sourceMovieWindow(window_);
    const WindowRef unlinkedMovie = sourceMovieWindow(nullptr);
    const WindowRef labels = labelEditWindow(host_);
    const WindowRef unlinkedLabels = labelEditWindow(nullptr);

    struct Case {
        const char* what;
        WindowRef window;
        Time_Line__* own;        // TimelineReach::own
        Time_Line__* partners;   // TimelineReach::partners
    };
    const Case cases[] = {
        {"timeline window", window_, timeline_, timeline_},
        {"source movie window", movie, nullptr, timeline_},
        {"source movie window of no timeline", unlinkedMovie, nullptr, nullptr},
        {"label edit window", labels, nullptr, timeline_},
        {"label edit window of no timeline", unlinkedLabels, nullptr, nullptr},
        {"window of another kind", outputWindow->windowRef_(), nullptr, nullptr},
        {"unregistered window", unregistered->windowRef_(), nullptr, nullptr},
        {"null window", nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(timelineOfWindow(c.window), c.own) << c.what;
        EXPECT_EQ(timelineOfWindow(c.window, TimelineReach::own), c.own) << c.what;
        EXPECT_EQ(timelineOfWindow(c.window, TimelineReach::partners), c.partners) << c.what;
        NSWindow* cocoa = c.window ? NSWindow::fromWindowRef(c.window) : nullptr;
        EXPECT_EQ(timelineOfWindow(cocoa, TimelineReach::partners), c.partners) << c.what << ", Cocoa form";
        EXPECT_EQ(timelineOfWindow(cocoa, c.window, TimelineReach::partners), c.partners) << c.what << ", pair form";
    }

    struct Found {
        const char* what;
        Time_Line__* found;
        Time_Line__* expected;
    };
    const Found forms[] = {
        {"its Cocoa window", timelineOfWindow(host_), timeline_},
        {"the pair, Cocoa window first", timelineOfWindow(host_, outputWindow->windowRef_()), timeline_},
        {"the pair without a Cocoa window", timelineOfWindow(nullptr, window_), timeline_},
        {"null Cocoa window", timelineOfWindow(static_cast<NSWindow*>(nullptr)), nullptr},
        {"unregistered Cocoa window", timelineOfWindow(unregistered), nullptr},
    };
    for (const Found& f : forms)
        EXPECT_EQ(f.found, f.expected) << f.what;

    timeline_->set_is_closing(1);
    for (const WindowRef window : {window_, movie, labels}) {
        EXPECT_EQ(timelineOfWindow(window, TimelineReach::partners), nullptr) << "a closing timeline is no window's";
        EXPECT_EQ(timelineOfWindow(NSWindow::fromWindowRef(window), TimelineReach::partners), nullptr);
    }
    EXPECT_EQ(Class_TiLi(window_), timeline_) << "the registry's object, closing or not";
    timeline_->set_is_closing(0);

    for (const WindowRef window : {unlinkedMovie, labels, unlinkedLabels})
        WINDOW__Close_Dispose_Window(window);
    DisposeWindow(outputWindow->windowRef_());
    DisposeWindow(unregistered->windowRef_());
}

}  // namespace
