#include "capture/ip/ip_capture_timeline.h"

#include "capture/capture_timeline.h"
#include "platform/cf/url.h"
#include "platform/toolbox/files.h"

#include <optional>

namespace {

CFRef<CFURLRef> fileURL(const std::string& path, bool folder)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
    return CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, text.get(), kCFURLPOSIXPathStyle, folder));
}

std::optional<FSRef> packageReference(const std::string& package)
{
    FSRef reference{};
    if (package.empty() || !CFURLGetFSRef(fileURL(package, true).get(), &reference))
        return std::nullopt;
    return reference;
}

}  // namespace

WindowRef IPCapture_Prepare_Timeline(const std::string& package)
{
    const std::optional<FSRef> reference = packageReference(package);
    return reference ? CAPTURE_HD__Prepare_Empty_Timeline(&*reference) : nullptr;
}

bool IPCapture_Append_Movie_Part(WindowRef timelineWindow, const std::string& package, UInt32 part, const std::string& partPath)
{
    const std::optional<FSRef> reference = packageReference(package);
    if (!reference || !timelineWindow)
        return true;
    double duration = 0;
    return CAPTURE_HD__Update_Timeline_to_include_movie_part(timelineWindow, &*reference, static_cast<SInt32>(part),
                                                             fileURL(partPath, false).get(), &duration) != 0;
}

bool IPCapture_Complete_Timeline(WindowRef timelineWindow, const std::string& package)
{
    const std::optional<FSRef> reference = packageReference(package);
    if (!reference)
        return false;
    if (timelineWindow)   // without one, another window's capture may hold the timeline hand-off
        CAPTURE_HD__Capture_Completed__MAIN(&*reference, timelineWindow);
    return true;
}
