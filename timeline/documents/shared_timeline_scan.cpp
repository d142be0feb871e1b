#include "timeline/documents/shared_timeline_scan.h"

#include "core/console.h"
#include "core/files/file_existence.h"
#include "core/time.h"
#include "core/window_types.h"
#include "platform/cf/url.h"
#include "platform/toolbox/windows/window.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/documents/shared_capture_following.h"
#include "ui/windows/window_registry.h"

namespace {

constexpr double kShareCheckSeconds = 8.0;

bool sg_scanning_shared_timelines = false;

// The package folder's date and its announced last movie part (0 when not announced).
struct PackageState {
    UInt32 date = 0;
    SInt32 announcedPart = 0;
};

PackageState packageState(CFStringRef folderURLText)
{
    PackageState state;
    const auto url = CFRef<CFURLRef>::adopt(folderURLText ? CFURLCreateWithString(nullptr, folderURLText, nullptr) : nullptr);
    FSRef folder{};
    if (!url || !CFURLGetFSRef(url.get(), &folder))
        return state;
    state.date = FILE__Get_Modification_Date__Low_seconds(&folder);
    SInt32 part = 0;
    if (PLIST__Get_value_for_Name_and_Key(&folder, CFSTR("timeline_share_information.plist"),
                                          CFSTR("last_movie_part_added_to_timeline"), &part) == 0 && part > 0)
        state.announcedPart = part;
    return state;
}

// Updates the followed timeline when its share file or package changed; a failed update keeps the
// old dates, so the next look tries again.
void checkSharedTimeline(Time_Line__& timeline)
{
    if (!timeline.shared_file().url_path_cf)
        return;
    const double now = SecondsN();
    if (now - timeline.share_last_check_time() <= kShareCheckSeconds)
        return;
    timeline.set_share_last_check_time(now);
    const UInt32 fileDate = timeline.shared_file().Get_Modification_Date__Low_seconds();
    const PackageState package = packageState(timeline.shared_file().url_parent_PATH_cf);
    bool announced = false;
    if (package.announcedPart > 0 && package.announcedPart != timeline.share_last_announced_part()) {
        timeline.set_share_last_announced_part(package.announcedPart);
        announced = true;
    }
    if (!announced && fileDate == timeline.share_last_file_date() && package.date == timeline.share_last_folder_date())
        return;
    if (TIMELINE_SHARE__Update_current_shared_timeline_with_new_data__709(timeline) != 0) {
        Show_cStr("Error updating TIMELINE SHARE! - try again soon.", 1);
        return;
    }
    timeline.set_share_last_file_date(fileDate);
    timeline.set_share_last_folder_date(package.date);
}

}  // namespace

void TIMELINE_SHARE__Start_scanning()
{
    sg_scanning_shared_timelines = true;
}

bool TIMELINE_SHARE__Is_scanning()
{
    return sg_scanning_shared_timelines;
}

SInt32 TIMELINE_SHARE__Scan_for_new_timeline_share_data()
{
    if (!sg_scanning_shared_timelines)
        return 0;
    const SInt32 muted = g_Show_disabled;
    g_Show_disabled = 1;
    bool found = false;
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window)) {
        Time_Line__* timeline = windowType_F(window) == TIMELINE_WINDOW ? timelineOfWindow(window) : nullptr;
        if (!timeline || timeline->follows_share_file() <= 0)
            continue;
        found = true;
        checkSharedTimeline(*timeline);
    }
    if (!found)
        sg_scanning_shared_timelines = false;
    g_Show_disabled = muted;
    return 0;
}
