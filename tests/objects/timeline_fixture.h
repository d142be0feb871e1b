// A registered timeline window (hidden, 800 x 400, one second per pixel) with three rows, "Goal",
// "Shot" and "Goal" again, reached through the wrappers; the window closes with the fixture
// unless a test closed it.
#pragma once

#include "objects/timeline_wrappers.h"
#include "platform/appkit/services/screen_service.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/timeline_window.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

class WrappedTimeline : public testing::Test {
protected:
    WrappedTimeline()
    {
        platform::setScreenService(&screens_);
        NSWindow* host = nullptr;
        window_ = Create_new_TIMELINE_Window(0, host);
        timeline_ = Class_TiLi(window_);
        SizeWindow(window_, 800, 400, false);
        timeline_->set_view_start(0);
        timeline_->set_view_end(633);
        wrapper_ = KQTimelineWrapper::wrap(timeline_);
        for (CFStringRef name : {CFSTR("Goal"), CFSTR("Shot"), CFSTR("Goal")})
            wrapper_->appendRow()->setName(name);
    }
    ~WrappedTimeline() override
    {
        closeWindow();
        platform::setScreenService(nullptr);
    }

    void closeWindow()
    {
        delete timeline_;
        timeline_ = nullptr;
    }

    KQTimelineRowWrapper* row(SInt32 number) { return wrapper_->rowAtIndex(static_cast<NSUInteger>(number - 1)); }

    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 878)}}};
    WindowRef window_ = nullptr;
    Time_Line__* timeline_ = nullptr;
    KQTimelineWrapper* wrapper_ = nullptr;
};
