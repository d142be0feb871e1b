// A shown timeline window with empty rows "Row 1" … "Row n", and the coding delegate that codes
// into it.
#pragma once

#include "codewindow/code_coding_target.h"
#include "objects/older_timeline.h"
#include "platform/cf/string.h"
#include "platform/toolbox/windows/window.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/timeline_window.h"

#include <string>

class FrontTimeline : public CodeCodingModeDelegate_XB {
public:
    explicit FrontTimeline(Time_Line__* timeline)
        : timeline_(CFRef<Timeline_XB*>::adopt(Timeline_XB::initWithUnderlyingTimeline(timeline)))
    {
    }
    Timeline_XB* f_timelineBeingCoded() override { return timeline_.get(); }
    double f_defaultLeadTimeForCoding() const override { return 0; }

private:
    CFRef<Timeline_XB*> timeline_;
};

inline Time_Line__* shownTimelineWithRows(SInt32 rows)
{
    NSWindow* host = nullptr;
    WindowRef window = Create_new_TIMELINE_Window(0, host);
    Time_Line__* timeline = Class_TiLi(window);
    ShowWindow(window);
    timeline->AddNRows(rows);
    for (SInt32 row = 1; row <= rows; ++row) {
        const std::string name = "Row " + std::to_string(row);
        timeline->Set_Row_Name_cf(row, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(name)).get(), 1);
    }
    return timeline;
}
