// A shown timeline window (800 x 400 at 100, 100 on a fixed 1440 x 900 screen) with three rows and
// a view of one second per pixel, events routed as the program routes them, and helpers for rows
// and the row name panel.
#pragma once

#include "app/event_sending.h"
#include "core/cocoa_extensions.h"
#include "platform/appkit/application.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/string.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/row_name_panel.h"
#include "timeline/window/timeline_window.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

class ShownTimelineTest : public testing::Test {
protected:
    ShownTimelineTest()
    {
        platform::setScreenService(&screens_);
        NSApplication__::install();
        NSWindow* host = nullptr;
        window_ = Create_new_TIMELINE_Window(0, host);
        host_ = host;
        MoveWindow(window_, 100, 100, true);
        SizeWindow(window_, 800, 400, false);
        ShowWindow(window_);
        SelectWindow(window_);
        timeline_ = Class_TiLi(window_);
        timeline_->set_view_start(0);
        timeline_->set_view_end(633);
        for (int i = 0; i < 3; ++i)
            timeline_->Add_Row();
    }
    ~ShownTimelineTest() override
    {
        if (NSPanel__Edit_Row_Name_Y* panel = Edit_Row_Name_Panel_Open())
            panel->nsWindow_nib->close();
        delete timeline_;
        NSApplication::sharedApplication()->setSendEventHook({});
        platform::setScreenService(nullptr);
    }

    std::string rowName(SInt32 row) const
    {
        const CFRef<CFStringRef> name = CFRef<CFStringRef>::adopt(timeline_->Get_Row_Name_cfStr(row));
        return CFStringToUTF8(name.get());
    }
    RGBColor rowColour(SInt32 row) const
    {
        RGBColor colour{};
        timeline_->Get_Row_Colour_v2(row, colour);
        return colour;
    }
    void selectRows(std::initializer_list<SInt32> rows)
    {
        for (SInt32 row : rows)
            timeline_->Get_Handle_to_row_struct(row)->selected = 1;
    }
    NSPanel__Edit_Row_Name_Y* openPanel(SInt32 row)
    {
        EXPECT_EQ(Floating_Dialog__Create_Window_to_Edit_Row__v2_1011(host_, window_, row), 0);
        return Edit_Row_Name_Panel_Open();
    }

    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 878)}}};
    WindowRef window_ = nullptr;
    NSWindow* host_ = nullptr;
    Time_Line__* timeline_ = nullptr;
};

// Colours that travelled through a colour object may lose one unit of each component.
inline bool sameColour(const RGBColor& a, const RGBColor& b)
{
    const auto near = [](int x, int y) { return x - y <= 1 && y - x <= 1; };
    return near(a.red, b.red) && near(a.green, b.green) && near(a.blue, b.blue);
}
