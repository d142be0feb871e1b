#include "capture/older/grabber_operations.h"

#include "capture/older/grabber_parts.h"
#include "core/window_types.h"
#include "ui/windows/front_windows.h"
#include "platform/media/capture/capture_session.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <vector>

namespace {

// The rectangle moved to the origin; 385 wide or 289 high becomes 384 x 288, and 321 wide and (or,
// with either) 241 high becomes 320 x 240.
Rect standardBox(const Rect& rect, bool either320)
{
    const SInt16 width = static_cast<SInt16>(rect.right - rect.left);
    const SInt16 height = static_cast<SInt16>(rect.bottom - rect.top);
    if (width == 385 || height == 289)
        return {0, 0, 288, 384};
    if (either320 ? (width == 321 || height == 241) : (width == 321 && height == 241))
        return {0, 0, 240, 320};
    return {0, 0, height, width};
}

}  // namespace

Rect GRABBER__Part_Movie_Box(const Rect& rect)
{
    return standardBox(rect, false);
}

Rect GRABBER__Joined_Movie_Box(const Rect& rect)
{
    return standardBox(rect, true);
}

OSErr Reset_Track_Dimensions(Movie movie, const Rect& rect)
{
    if (!movie)
        return 1;
    const Rect box = GRABBER__Part_Movie_Box(rect);
    const MatrixRecord identity;
    for (long index = 1; index <= GetMovieTrackCount(movie); ++index) {
        Track track = GetMovieIndTrack(movie, index);
        const OSType type = GetTrackMediaType(track);
        if (type == VideoMediaType || type == MPEGMediaType)
            SetTrackMatrix(track, &identity);
    }
    SetMovieBox(movie, &box);
    return noErr;
}

SInt32 Put_All_suitable_Capture_Windows_in_FRONT_of_this_window(WindowRef window)
{
    if (!IsValidWindowPtr(window))
        return -1;
    SelectWindow(window);
    constexpr SInt32 kTypes[] = {CAPTURE_VX2_WINDOW, LIVE_CODE_MATRIX_WINDOW, COMMUNICATION_WINDOW, RTC_BUTTON_CODE_WINDOW,
                                 CAPTURE_WINDOW};
    std::vector<WindowRef> found;
    for (WindowRef each = GetWindowList(); each; each = GetNextWindow(each))
        if (std::find(std::begin(kTypes), std::end(kTypes), windowType_F(each)) != std::end(kTypes))
            found.push_back(each);
    for (size_t n = 0; n < found.size(); ++n) {
        if (n == 0)
            SelectWindow(found[n]);
        else
            SendBehind(found[n], found[n - 1]);
    }
    return 0;
}

bool CAPTURE__Is_window_to_be_put_in_front_of_black_background(WindowRef window)
{
    constexpr SInt32 kTypes[] = {CODE_INPUT_WINDOW,    CAPTURE_VX2_WINDOW,   LIVE_CODE_MATRIX_WINDOW,
                                 SPREAD_SHEET_WINDOW,  CLIENT_CAMERA_WINDOW, LIVE_CODE_MATRIX_WINDOW_and_ORGANIZER,
                                 FREE_TEXT_ENTRY_WINDOW};
    if (!window)
        return false;
    return std::find(std::begin(kTypes), std::end(kTypes), windowType_F(window)) != std::end(kTypes) ||
           window == Front_Window_Of_Type(TIMELINE_WINDOW);
}

SInt32 CAPTURE__Move_All_suitable_windows_forward()
{
    std::vector<WindowRef> set;
    for (WindowRef each = GetWindowList(); each; each = GetNextWindow(each))
        if (IsWindowVisible(each) && CAPTURE__Is_window_to_be_put_in_front_of_black_background(each))
            set.push_back(each);
    for (auto each = set.rbegin(); each != set.rend(); ++each)
        BringToFront(*each);
    return 0;
}

SInt32 Get_Video_Capture_Device_Info(std::string& name, Rect& rect)
{
    name.clear();
    rect = {0, 0, 480, 720};
    for (const auto& device : platform::media::CaptureDevices()) {
        if (!device.hasVideo)
            continue;
        platform::media::CaptureSession session;
        std::string error;
        if (!session.addInput(device.source, &error)) {
            grabberConsole("-ERROR- SGNewChannel " + error);
            return -1;
        }
        const auto [width, height] = session.videoSize();
        rect = {0, 0, static_cast<SInt16>(height), static_cast<SInt16>(width)};
        name = device.name;
        return 0;
    }
    return -1;
}

void Test_get_video_capture_device_info()
{
    std::string name;
    Rect rect{};
    if (Get_Video_Capture_Device_Info(name, rect) != 0) {
        grabberConsole("No video capture device");
        return;
    }
    grabberConsole(name + " " + std::to_string(rect.right - rect.left) + " " + std::to_string(rect.bottom - rect.top));
}
