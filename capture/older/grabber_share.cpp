#include "capture/older/grabber_window.h"

#include "model/capture/legacy_capture_state.h"
#include "capture/timeline_share_writer.h"
#include "core/time.h"
#include "core/window_services.h"
#include "platform/cf/url.h"
#include "timeline/documents/edit_list_requests.h"
#include "ui/preferences/preference_store.h"
#include "ui/windows/window_timeline.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace {

// The last component of the part file's URL text, percent escapes kept.
std::string partURLName(const std::string& path)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, text.get(), kCFURLPOSIXPathStyle, false));
    const std::string whole = url ? CFStringToUTF8(CFURLGetString(url.get())) : std::string();
    return whole.substr(whole.find_last_of('/') + 1);
}

void appendUTF8(CFMutableStringRef text, const std::string& utf8)
{
    CFStringAppendCString(text, utf8.c_str(), kCFStringEncodingUTF8);
}

}  // namespace

SInt32 Capture_VX2_class__::TIMELINE_SHARE__Update_Shared_Capture_Data__v2_709()
{
    if (!recording_timeline_window || !Window_Exists(recording_timeline_window)) {
        std::fprintf(stderr, "Timeline does not exist\n");
        return -1;
    }
    if (package_file_ref.package.empty())
        return -2;
    const Time_Line__* timeline = Class_TiLi(recording_timeline_window);
    if (!timeline)
        return -1;
    const Rect video = Get_Rect_To_Show_Video();
    auto text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutable(nullptr, 0));
    appendUTF8(text.get(), "<HEADER>Timeline exchange file</HEADER>\r<version>2</version>\r<capturing>" +
                               std::to_string(g_CAPTURING.load() ? 1 : 0) + "</capturing>\r<Rect>\r<top>" +
                               std::to_string(video.top) + "</top><left>" + std::to_string(video.left) + "</left><bottom>" +
                               std::to_string(video.bottom) + "</bottom><right>" + std::to_string(video.right) +
                               "</right></Rect>\r<MOVIES>\r<nu_movie_parts>" + std::to_string(movie_parts.count()) +
                               "</nu_movie_parts>\r");
    for (SInt32 n = 1; n <= movie_parts.count(); ++n) {
        const GrabberMoviePart* part = movie_parts.part(n);
        if (!part || part->file.empty())
            continue;
        const std::filesystem::path file(part->file);
        const std::string path = file.is_absolute() ? file.string() : (std::filesystem::path(package_file_ref.movieData) / file).string();
        appendUTF8(text.get(), "<mov_part>" + partURLName(path) + "</mov_part>\r");
    }
    appendUTF8(text.get(), "</MOVIES>\r");
    TIMELINE_SHARE__Append_Timeline_and_End(text.get(), *timeline, false);
    TIMELINE_SHARE__save_string_in_folder(package_file_ref.package, text.get());
    return 0;
}

SInt32 AUTO_UPDATE__DoMenu_Export_Edit_or_Data_List__v2_804(WindowRef timelineWindow, WindowRef captureWindow, SInt32 force)
{
    constexpr double kRecordingGraceSeconds = 20;
    static std::optional<double> lastUpdate;
    const double now = SecondsN();
    if (!lastUpdate)
        lastUpdate = now;
    if (!force) {
        if (now - g_SecondsN_start_time_of_first_movie_part < kRecordingGraceSeconds) {
            lastUpdate = now;
            return 0;
        }
        const long interval = Quillmatch_Preferences::long_forPane_withKey(
            CFSTR("Edit_list"), CFSTR("Update_timeline_share_edit_list_every_x_seconds"));
        if (interval <= 0 || now - *lastUpdate < static_cast<double>(interval))
            return 0;
    }
    lastUpdate = now;
    const Capture_VX2_class__* grabber = grabberOfWindow(captureWindow);
    if (!timelineWindow || !Window_Exists(timelineWindow) || !grabber || grabber->package_file_ref.package.empty())
        return -1;
    return Write_Capture_Edit_List(timelineWindow, grabber->package_file_ref.package) == 0 ? 0 : -1;
}
