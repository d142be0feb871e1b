// Combining timelines.
#include "timeline/documents/combining.h"

#include "core/file_paths.h"
#include "core/flags.h"
#include "platform/cf/url.h"
#include "timeline/documents/combine_panel.h"
#include "timeline/documents/empty_package.h"
#include "timeline/documents/saving.h"
#include "timeline/documents/timeline_file.h"
#include "timeline/model/instance_copying.h"
#include "timeline/model/time_line.h"
#include "timeline/model/window_timeline.h"
#include "timeline/window/timeline_window.h"
#include "ui/messages.h"
#include "ui/window_registry.h"

#include <algorithm>
#include <optional>
#include <filesystem>

namespace {

bool isTimelineFile(const std::filesystem::path& path)
{
    return path.extension() == ".TLcodes";
}

std::unique_ptr<Time_Line__> openWithoutMovie(const std::string& path)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, text.get(), kCFURLPOSIXPathStyle, false));
    FSRef file{};
    if (!url || !CFURLGetFSRef(url.get(), &file))
        return nullptr;
    return timeline::Open_Timeline_File(&file);
}

}  // namespace

SInt32 TIMELINE__Copy_Timeline_to_Timeline__ALL_contents(const Time_Line__& source, Time_Line__& target, double offset,
                                                         bool selected_only)
{
    const SInt32 quiet = target.suppress_change_notices;
    target.suppress_change_notices = 1;
    for (SInt32 row = 1; row <= source.Get_Number_of_rows(); ++row) {
        CFStringRef name = source.Get_Row_Name_cfStr_Ptr(row);
        if (!name || CFStringGetLength(name) == 0 || (selected_only && source.Get_Number_Of_Selected_Instances_in_row(row) == 0))
            continue;
        const SInt32 into = target.Get_or_Add_row_with_Name_cf(name);
        if (into == 0)
            continue;
        for (SInt32 slot = 1; slot <= source.Get_Number_Of_Instances_In_row_Abs(row); ++slot) {
            const instance_STRUCT* record = source.Get_instance_struct_Handle(row, slot);
            if (!record || !record->is_visible() || (selected_only && !record->selected))
                continue;
            const SInt32 added = target.Add_Instance(into, std::max(record->start_time + offset, 0.0),
                                                     std::max(record->end_time + offset, 0.0), 0, 0);
            if (added)
                timeline::copyInstanceContent(*record, *target.Get_instance_struct_Handle(into, added));
        }
        RGBColor colour{30000, 30000, 30000};
        source.Get_Row_Colour_v2(row, colour);
        target.Set_Row_Colour_v2(into, colour);
    }
    target.suppress_change_notices = quiet;
    return 0;
}

std::vector<std::string> PACKAGE__Get_Timelines_in_folder__or__file_if_it_is_a_timeline__1101(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (isTimelineFile(path) && fs::is_regular_file(path, error))
        return {path};
    std::vector<std::string> found;
    for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
        if (isTimelineFile(it->path()) && it->is_regular_file(error))
            found.push_back(it->path().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

SInt32 Combine_Timeline_Files(const std::vector<std::string>& entries, Time_Line__& combined)
{
    SInt32 appended = 0;
    const SInt32 skipping = g_SKIP_WHEN_COMBINING_TIMELINES;
    for (const std::string& entry : entries) {
        const std::vector<std::string> timelines = PACKAGE__Get_Timelines_in_folder__or__file_if_it_is_a_timeline__1101(entry);
        if (timelines.empty())
            continue;
        g_SKIP_WHEN_COMBINING_TIMELINES = 1;
        const std::unique_ptr<Time_Line__> source = openWithoutMovie(timelines.front());
        if (source) {
            const double duration = combined.Get_Source_Movie_or_Fake_Duration_secs();
            TIMELINE__Copy_Timeline_to_Timeline__ALL_contents(*source, combined, duration > 0 ? duration : 0, false);
            combined.Set_Fake_Movie_Time_to_lastest_end_time_instance();
            ++appended;
        }
        g_SKIP_WHEN_COMBINING_TIMELINES = skipping;
    }
    return appended;
}

SInt32 COMBINE_TIMELINES__Dialog__v3__1009()
{
    const std::optional<std::vector<std::string>> chosen = show_combine_window();
    if (!chosen || chosen->empty())
        return 0;
    WindowRef window = nullptr;
    const auto package = CFRef<CFURLRef>::adopt(
        PACKAGE__Create_Empty_package_on_Disk_1009(CFSTR("combined timeline"), window, kEmptyPackageWithMovieChoice, nullptr));
    if (!package)
        return 0;
    Time_Line__* combined = window ? timelineOfWindow(window) : nullptr;
    if (!combined) {
        Msg(PSTR("Timeline not available."));
        return -1;
    }
    // The new timeline's one-second floor of its time axis would shift every combined instance.
    combined->c_FAKE_Source_Movie_DURATION_secs = 0;
    Combine_Timeline_Files(*chosen, *combined);
    combined->view_start = 0;
    combined->view_end = combined->Get_Source_Movie_or_Fake_Duration_secs();
    combined->changed_since_save = 1;
    TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(combined->ns_window, window, 0);
    ShowWindow(window);
    SelectWindow(window);
    combined->Update_ScrollBars_etc_After_Zoom_or_Resize__NSWindow();
    combined->Update_window();
    NOTIFICATION__Timeline_Instances_have_been_modified(combined->ns_window);
    return 0;
}
