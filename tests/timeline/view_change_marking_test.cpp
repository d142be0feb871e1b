// Changes of a timeline's view mark it as changed for closing once auto-saving is on: from the
// fifteenth change on, or at once after a zoom.
#include "tests/support/scoped_preference.h"
#include "model/timeline/time_line.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewChangeMarking, FollowsTheCountAndTheAutoSavePreference)
{
    const ScopedPreference autoSave{CFSTR("Timeline"), CFSTR("auto_save_timeline_data"), true};
    const struct {
        const char* name;
        int plainChanges;   // view changes before the last one
        bool lastIsZoom;
        bool autoSaveOn;
        SInt32 marked;
    } cases[] = {
        {"fourteen plain changes", 13, false, true, 0},
        {"the fifteenth plain change", 14, false, true, 1},
        {"a first zoom", 0, true, true, 1},
        {"past the count with auto-save off clears", 20, false, false, 0},
        {"a zoom with auto-save off clears", 0, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Time_Line__ timeline;
        for (int i = 0; i < c.plainChanges; ++i)
            timeline.dirty_file_for_CLOSE_if_auto_saving_is_ON(false);
        timeline.set_c_file_dirty_ON_CLOSE(c.autoSaveOn ? 0 : 1);
        autoSave.setBool(c.autoSaveOn);
        timeline.dirty_file_for_CLOSE_if_auto_saving_is_ON(c.lastIsZoom);
        EXPECT_EQ(timeline.c_file_dirty_ON_CLOSE(), c.marked);
        autoSave.setBool(true);
    }
}

TEST(ViewChangeMarking, AZoomCountsAsTwentyChanges)
{
    const ScopedPreference autoSave{CFSTR("Timeline"), CFSTR("auto_save_timeline_data"), true};
    Time_Line__ timeline;
    timeline.dirty_file_for_CLOSE_if_auto_saving_is_ON(true);
    timeline.set_c_file_dirty_ON_CLOSE(0);
    timeline.dirty_file_for_CLOSE_if_auto_saving_is_ON(false);
    EXPECT_EQ(timeline.c_file_dirty_ON_CLOSE(), 1);
}

}  // namespace
