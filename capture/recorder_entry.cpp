#include "capture/recorder_entry.h"

#include "capture/services.h"
#include "capture/capture_package.h"
#include "capture/recorder_window_controller.h"
#include "model/capture/recorder_state.h"
#include "core/files/dictionary_files.h"
#include "platform/appkit/services/file_data.h"
#include "platform/cf/plist.h"
#include "platform/cf/string.h"
#include "platform/toolbox/windows/window.h"
#include "timeline/documents/edit_list_xml.h"
#include "ui/windows/window_timeline.h"
#include "ui/preferences/preference_store.h"

namespace {

// The capture window when it is shown (miniaturised windows count only where asked).
KQRecorderWindowController* visibleRecorder()
{
    KQRecorderWindowController* recorder = KQRecorderWindowController::current();
    return recorder && recorder->window() && recorder->window()->isVisible() ? recorder : nullptr;
}

bool records(const KQRecorderWindowController& recorder)
{
    return recorder.recorderManager() && recorder.recorderManager()->isRecording();
}

// A recorder whose timeline window closed during its recording (its capture released the timeline)
// records into no timeline, whichever window has that reference since.
bool recordsInto(const KQRecorderWindowController& recorder, const Time_Line__* timeline)
{
    return records(recorder) && (!timeline || (recorder.timelineWindow() == CAPTURE_HD__Get_Capture_Target_Window() &&
                                               Class_TiLi(recorder.timelineWindow()) == timeline));
}

}  // namespace

NSWindow* RECORDER__window()
{
    KQRecorderWindowController* recorder = visibleRecorder();
    return recorder ? recorder->window() : nullptr;
}

bool RECORDER__windowExists()
{
    return RECORDER__window() != nullptr;
}

void RECORDER__new_window_or_bring_to_front()
{
    const long type = Quillmatch_Preferences::long_forPane_withKey(CFSTR("Capture"), CFSTR("Capture_type"));
    if (type == 2)
        Open_Capture_Window();
    else if (type == 0)
        captureServices().openGrabber();
    else
        captureServices().openOlderRecorder();
}

void RECORDER__new_window_and_start_capture()
{
    RECORDER__new_window_or_bring_to_front();
    RECORDER__start_quick_capture();
}

void RECORDER__new_window_and_start_capture_to_file(const std::string& folder, const std::string& fileName)
{
    if (KQRecorderWindowController* recorder = visibleRecorder()) {
        recorder->window()->makeKeyAndOrderFront();
        recorder->recordQuicklyWithFilename(fileName, folder);
        return;
    }
    Open_Capture_Window();
    if (KQRecorderWindowController* recorder = KQRecorderWindowController::current(); recorder && !records(*recorder))
        recorder->toggleRecordingQuick(nullptr, fileName);
}

void RECORDER__start_quick_capture()
{
    if (KQRecorderWindowController* recorder = visibleRecorder(); recorder && !recorder->isRecording())
        recorder->toggleRecordingQuick(nullptr, {});
}

void RECORDER__start_capture()
{
    static bool starting = false;
    if (starting)
        return;
    starting = true;
    if (KQRecorderWindowController* recorder = visibleRecorder(); recorder && !records(*recorder))
        recorder->toggleRecording(nullptr);
    starting = false;
}

void RECORDER__stop_capture()
{
    if (KQRecorderWindowController* recorder = visibleRecorder(); recorder && records(*recorder))
        recorder->toggleRecording(nullptr);
}

void RECORDER__pause_capture(bool pause)
{
    if (KQRecorderWindowController* recorder = visibleRecorder(); recorder && recorder->recorderManager() &&
                                                                   recorder->recorderManager()->isPaused() != pause)
        recorder->togglePausing(nullptr);
}

void RECORDER__pause_or_resume_capture()
{
    if (KQRecorderWindowController* recorder = visibleRecorder())
        recorder->togglePausing(nullptr);
}

double RECORDER__capture_time()
{
    if (const std::optional<double> older = captureServices().olderRecorderTime())
        return *older;
    if (KQRecorderWindowController* recorder = KQRecorderWindowController::current())
        return recorder->movieDuration();
    return captureServices().ipRecordedDuration().value_or(-1.0);
}

bool RECORDER__timeline_is_capturing(const Time_Line__* timeline)
{
    KQRecorderWindowController* recorder = KQRecorderWindowController::current();
    return recorder && recordsInto(*recorder, timeline);
}

double RECORDER__timeline_time(const Time_Line__* timeline)
{
    KQRecorderWindowController* recorder = visibleRecorder();
    return timeline && recorder && recordsInto(*recorder, timeline) ? recorder->movieDuration() : -1.0;
}

bool RECORDER__capturing_and_behind()
{
    KQRecorderWindowController* recorder = visibleRecorder();
    return recorder && recorder->behindLive();
}

bool RECORDER__updateIgnoringMinimumTime(bool ignoreMinimum)
{
    if (!captureServices().updateOlderRecorder(ignoreMinimum))
        return false;
    if (KQRecorderWindowController* recorder = visibleRecorder(); recorder && recorder->recorderManager())
        recorder->recorderManager()->updateAtMinimumDuration();
    return true;
}

std::optional<double> RECORDER__date(const std::string& informationFile)
{
    const CFRef<CFDictionaryRef> information = FILE__DICTIONARY__read_path(informationFile);
    const CFTypeRef time = information ? CFDictionaryGetValue(information.get(), CFSTR("time")) : nullptr;
    if (!time || CFGetTypeID(time) != CFStringGetTypeID())
        return std::nullopt;
    const double seconds = Capture_Date_Seconds_since_1970(static_cast<CFStringRef>(time));
    return seconds != 0 ? std::optional<double>(seconds) : std::nullopt;
}

bool RECORDER__set_date(const std::string& informationFile, double secondsSince1970)
{
    const CFRef<CFDictionaryRef> information = FILE__DICTIONARY__read_path(informationFile);
    if (!information)
        return false;
    const auto changed = CFRef<CFMutableDictionaryRef>::adopt(CFDictionaryCreateMutableCopy(nullptr, 0, information.get()));
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(captureDateText(secondsSince1970)));
    CFDictionarySetValue(changed.get(), CFSTR("time"), text.get());
    const auto data = CFRef<CFDataRef>::adopt(
        CFPropertyListCreateData(nullptr, changed.get(), kCFPropertyListXMLFormat_v1_0, 0, nullptr));
    return data && platform::writeDataToFileAtomically(data.get(), informationFile);
}

bool RECORDER__scalePreview(SInt32 size)
{
    const WindowRef front = FrontNonFloatingWindow();
    if (captureServices().scaleOlderRecorderPreview(front, size))
        return true;
    KQRecorderWindowController* newer = KQRecorderWindowController::current();
    if (!newer || !newer->window() || newer->window()->windowRef_() != front)
        return false;
    static constexpr double kProportions[][2] = {{0, 0}, {0, 0}, {4, 3}, {16, 9}};
    static constexpr double kScales[] = {1, 0.25, 0.5, 2};
    if (size >= 1 && size <= 4)
        newer->resizeWindowVideoPreviewWidthProportion_heightProportion(kProportions[size - 1][0], kProportions[size - 1][1]);
    else if (size >= 5 && size <= 8)
        newer->resizeWindowVideoPreviewWithScale(kScales[size - 5]);
    return true;
}
