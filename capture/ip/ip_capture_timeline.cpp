#include "capture/ip/ip_capture_timeline.h"

#include "capture/capture_timeline.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/cf/url.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/files.h"
#include "timeline/documents/empty_package.h"
#include "timeline/documents/saving.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"

WindowRef IPCapture_Prepare_Timeline(const std::string& package)
{
    const std::optional<FSRef> reference = capturePackageReference(package);
    return reference ? CAPTURE_HD__Prepare_Empty_Timeline(&*reference) : nullptr;
}

bool IPCapture_Append_Movie_Part(WindowRef timelineWindow, const std::string& package, UInt32 part, const std::string& partPath)
{
    const std::optional<FSRef> reference = capturePackageReference(package);
    if (!reference || !timelineWindow)
        return true;
    double duration = 0;
    return CAPTURE_HD__Update_Timeline_to_include_movie_part(timelineWindow, &*reference, static_cast<SInt32>(part),
                                                             captureFileURL(partPath, false).get(), &duration) != 0;
}

bool IPCapture_Complete_Timeline(WindowRef timelineWindow, const std::string& package)
{
    const std::optional<FSRef> reference = capturePackageReference(package);
    if (!reference)
        return false;
    if (timelineWindow)   // without one, another window's capture may hold the timeline hand-off
        CAPTURE_HD__Capture_Completed__MAIN(&*reference, timelineWindow);
    return true;
}
