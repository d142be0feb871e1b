// A timeline whose window is a plain 800 x 400 window on a fixed 1440 x 900 screen, for the tests
// of the timeline window's geometry and drawing. With the default bands the rows area is top 52,
// left 135, bottom 385, right 785, and the time bar's usable width is 633 pixels from x 143.5.
#pragma once

#include "platform/appkit/services/screen_service.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"
#include "model/timeline/time_line.h"
#include "ui/windows/carbon_host_window.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

class TimelineWindowTest : public testing::Test {
protected:
    TimelineWindowTest()
    {
        platform::setScreenService(&screens_);
        const Rect bounds{100, 100, 500, 900};
        timeline.set_window_ref(WINDOW__Create_Carbon_Host_Window(bounds, NSWindowStyleMaskTitled));
    }
    ~TimelineWindowTest() override { platform::setScreenService(nullptr); }

    // A view of one second per pixel: time t lies at x 143.5 + t.
    void pixelPerSecond()
    {
        timeline.set_view_start(0);
        timeline.set_view_end(633);
    }

    void rows(SInt32 n)
    {
        while (timeline.Number_Code_Rows() < n)
            timeline.Add_Row();
    }

    // The colour of a pixel of the window's port.
    RGBColor pixel(SInt16 h, SInt16 v)
    {
        SetPortWindowPort(timeline.window_ref());
        RGBColor colour{};
        GetCPixel(h, v, &colour);
        return colour;
    }

    // Whether the pixel shows the colour, to the 8 bits per channel that the port keeps.
    static bool near(const RGBColor& a, const RGBColor& b)
    {
        return std::abs(a.red / 257 - b.red / 257) <= 1 && std::abs(a.green / 257 - b.green / 257) <= 1 &&
               std::abs(a.blue / 257 - b.blue / 257) <= 1;
    }

    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 878)}}};
    Time_Line__ timeline;
};
