// Timeline windows made and closed by the test (the last one made in front), with helpers that read
// rows, instances and labels back by name.
#pragma once

#include "core/window_types.h"
#include "model/timeline/instance.h"
#include "model/timeline/labels.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/cf/string.h"
#include "timeline/window/timeline_window.h"
#include "ui/windows/window_order.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

class ImportTimelinesTest : public testing::Test {
protected:
    ImportTimelinesTest() { platform::setScreenService(&screens_); }
    ~ImportTimelinesTest() override
    {
        closeAllTimelines();
        platform::setScreenService(nullptr);
    }

    Time_Line__* makeTimeline()
    {
        NSWindow* host = nullptr;
        WindowRef window = Create_new_TIMELINE_Window(0, host);
        SizeWindow(window, 800, 400, false);
        ShowWindow(window);
        SelectWindow(window);
        return Class_TiLi(window);
    }

    static void closeAllTimelines()
    {
        while (WindowRef window = Get_Nth_Window_of_Type(1, TIMELINE_WINDOW))
            delete Class_TiLi(window);
    }

public:
    static SInt32 row(const Time_Line__& timeline, const char* name)
    {
        const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(name));
        return timeline.Get_Row_with_category_Name_cf(text.get());
    }

    // The visible instances of the named row: start and end.
    static std::vector<std::pair<double, double>> times(const Time_Line__& timeline, const char* name)
    {
        std::vector<std::pair<double, double>> found;
        const SInt32 number = row(timeline, name);
        for (SInt32 slot = 1; number && slot <= timeline.Get_Number_Of_Instances_In_row_Abs(number); ++slot) {
            const instance_STRUCT* record = timeline.Get_instance_struct_Handle(number, slot);
            if (record && record->is_visible())
                found.emplace_back(record->start_time, record->end_time);
        }
        return found;
    }

    // The label texts of the named row's first instance, in order.
    static std::vector<std::string> labels(Time_Line__& timeline, const char* name, SInt32 instance = 1)
    {
        std::vector<std::string> texts;
        const SInt32 number = row(timeline, name);
        for (SInt32 n = 1;; ++n) {
            const auto* label = timeline.Get_XLabel_class_Ptr_AbsPos(number, instance, n);
            if (!label)
                return texts;
            texts.push_back(CFStringToUTF8(label->c_label_cfMut.get()));
        }
    }

    // "group/label" of each label of the named row's instance (the label alone without a group).
    static std::vector<std::string> groupedLabels(Time_Line__& timeline, const char* name, SInt32 instance = 1)
    {
        std::vector<std::string> texts;
        const SInt32 number = row(timeline, name);
        for (SInt32 n = 1; const auto* label = timeline.Get_XLabel_class_Ptr_AbsPos(number, instance, n); ++n) {
            CFArrayRef path = label->c_LABELS_mut_array.get();
            std::string text = CFStringToUTF8(label->c_label_cfMut.get());
            if (path && CFArrayGetCount(path) > 1)
                text = CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(path, 1))) + "/" + text;
            texts.push_back(text);
        }
        return texts;
    }

protected:
    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 878)}}};
};
