// A windowless timeline under a fake clock for the model's tests. Each instance added through
// add() is created one second after the one before, so the order of creation is the order of
// the calls.
#pragma once

#include "support/environment.h"
#include "model/timeline/time_line.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class TimelineTest : public testing::Test {
protected:
    // Adds rows until the timeline has n.
    void rows(SInt32 n)
    {
        while (timeline.Number_Code_Rows() < n)
            timeline.Add_Row();
    }

    SInt32 add(SInt32 row, double start, double end)
    {
        clock.advance(1.0);
        return timeline.Add_Instance(row, start, end, 0, 0);
    }

    instance_STRUCT& record(SInt32 row, SInt32 instance) { return *timeline.Get_instance_struct_Handle(row, instance); }

    std::pair<double, double> times(SInt32 row, SInt32 instance)
    {
        const instance_STRUCT& r = record(row, instance);
        return {r.start_time, r.end_time};
    }

    // The (start, end) of every visible instance of the row, in slot order.
    std::vector<std::pair<double, double>> visibleTimes(SInt32 row)
    {
        std::vector<std::pair<double, double>> result;
        for (SInt32 n = 1; n <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++n) {
            if (record(row, n).is_visible())
                result.push_back(times(row, n));
        }
        return result;
    }

    // Appends a visible text label whose path is the given strings (label first).
    void label(SInt32 row, SInt32 instance, std::initializer_list<const char*> path)
    {
        auto added = std::make_unique<xLabels_class__>();
        added->label_type = 1;
        added->c_LABELS_mut_array =
            CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        for (const char* text : path) {
            const auto element = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
            CFArrayAppendValue(added->c_LABELS_mut_array.get(), element.get());
        }
        const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(*path.begin()));
        added->c_label_cfMut = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, name.get()));
        record(row, instance).labels.push_back(std::move(added));
    }

    // The label names (path element 0) of the instance's visible labels, in order.
    std::vector<std::string> labels(SInt32 row, SInt32 instance)
    {
        std::vector<std::string> names;
        for (const auto& l : record(row, instance).labels) {
            if (l->visible)
                names.push_back(CFStringToUTF8(
                    static_cast<CFStringRef>(CFArrayGetValueAtIndex(l->c_LABELS_mut_array.get(), 0))));
        }
        return names;
    }

    testsupport::ScopedFakeClock clock;
    Time_Line__ timeline;
};
