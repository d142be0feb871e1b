#include "timeline/documents/auto_save.h"

#include "core/time.h"
#include "core/window_types.h"
#include "platform/appkit/views/window.h"
#include "timeline/documents/saving.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/windows/front_windows.h"
#include "ui/preferences/preference_store.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <vector>

namespace {

constexpr double kQuietSeconds = 2;
constexpr double kSecondsBetweenSaves = 15;

double sg_last_auto_save = 0;

bool mayAutoSave(const Time_Line__& timeline, bool force)
{
    // A copy's file is still its source's: it is saved only when the user chooses where.
    if (timeline.suppress_change_notices() || timeline.quick_open() || timeline.opened_in_part() || timeline.created_by_copying())
        return false;
    if (!force && !timeline.instances_changed())
        return false;
    return timeline.timeline_file().url_path_cf != nullptr;
}

}  // namespace

SInt32 Do_Time_Line_Windows_Auto_Save(long force, double lastUserEventSecs)
{
    const double now = Secs();
    if (!Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Timeline"), CFSTR("auto_save_timeline_data")))
        return 0;
    if (!force && (now - lastUserEventSecs < kQuietSeconds || now - sg_last_auto_save < kSecondsBetweenSaves))
        return 0;
    const WindowRef front = Front_Window_Of_Type(TIMELINE_WINDOW);
    Time_Line__* timeline = front ? Class_TiLi(front) : nullptr;
    if (!timeline || !mayAutoSave(*timeline, force != 0))
        return 0;
    TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(nullptr, front, 0);
    sg_last_auto_save = now;
    timeline->set_instances_changed(0);
    return 0;
}

SInt32 Do_Time_Line_Windows_Auto_Save(long force)
{
    return Do_Time_Line_Windows_Auto_Save(force, 0);
}

SInt32 Auto_Save_Every_Changed_Timeline()
{
    if (!Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Timeline"), CFSTR("auto_save_timeline_data")))
        return 0;
    // Saving runs events: the windows are taken first and each is looked up again before its save.
    std::vector<WindowRef> changed;
    For_Each_Timeline([&changed](Time_Line__& timeline) {
        if ((timeline.changed_since_save() || timeline.instances_changed()) && mayAutoSave(timeline, true))
            changed.push_back(timeline.window_ref());
    });
    const auto timelineOf = [](WindowRef window) { return IsValidWindowPtr(window) ? Class_TiLi(window) : nullptr; };
    for (WindowRef window : changed) {
        if (!timelineOf(window))
            continue;
        TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(nullptr, window, 0);
        if (Time_Line__* saved = timelineOf(window))
            saved->set_instances_changed(0);
    }
    sg_last_auto_save = Secs();
    return 0;
}

void Reset_Auto_Save_Time()
{
    sg_last_auto_save = 0;
}
