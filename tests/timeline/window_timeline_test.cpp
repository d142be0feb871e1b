#include "timeline/window_timeline.h"

#include "shown_timeline_fixture.h"

#include <gtest/gtest.h>

namespace {

using WindowTimeline = ShownTimelineTest;

TEST_F(WindowTimeline, AnswersTheTimelineOfAnOpenTimelineWindowOnly)
{
    int other = 0;
    auto* outputWindow = new NSWindow(NSMakeRect(100, 100, 300, 200), NSWindowStyleMaskTitled);
    WINDOW_LIST_PRV__Add_Window(outputWindow, OUTPUT_WINDOW, &other, OUTPUT_WINDOW);
    auto* unregistered = new NSWindow(NSMakeRect(100, 100, 300, 200), NSWindowStyleMaskTitled);

    struct Case {
        const char* what;
        Time_Line__* found;
        Time_Line__* expected;
    };
    const Case open[] = {
        {"timeline window", timelineOfWindow(window_), timeline_},
        {"its Cocoa window", timelineOfWindow(host_), timeline_},
        {"the pair, Cocoa window first", timelineOfWindow(host_, outputWindow->windowRef_()), timeline_},
        {"the pair without a Cocoa window", timelineOfWindow(nullptr, window_), timeline_},
        {"null window", timelineOfWindow(WindowRef{}), nullptr},
        {"null Cocoa window", timelineOfWindow(static_cast<NSWindow*>(nullptr)), nullptr},
        {"window of another type", timelineOfWindow(outputWindow->windowRef_()), nullptr},
        {"unregistered window", timelineOfWindow(unregistered), nullptr},
    };
    for (const Case& c : open)
        EXPECT_EQ(c.found, c.expected) << c.what;

    timeline_->is_closing = 1;
    EXPECT_EQ(timelineOfWindow(window_), nullptr) << "a closing timeline is no longer the window's";
    EXPECT_EQ(timelineOfWindow(host_), nullptr);
    EXPECT_EQ(Class_TiLi(window_), timeline_) << "the registry's object, closing or not";
    timeline_->is_closing = 0;

    DisposeWindow(outputWindow->windowRef_());
    DisposeWindow(unregistered->windowRef_());
}

}  // namespace
