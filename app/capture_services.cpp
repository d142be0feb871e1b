#include "app/capture_services.h"

#include "app/preferences/preference_flags.h"
#include "app/preferences/standard_preferences_file.h"
#include "capture/ip/ip_recorder_window_controller.h"
#include "capture/ip/ip_session_manager.h"
#include "capture/older/grabber_window.h"
#include "capture/older/recorder_entry_hooks.h"
#include "capture/older/recorder_wx.h"
#include "capture/services.h"

void registerCaptureServices()
{
    CaptureServices& capture = captureServices();
    capture.openGrabber = [] { Create_new_Capture_Class_Window_or_Start_Capture__VX2(0); };
    capture.openGrabberAndRecord = [] {
        Create_new_Capture_Class_Window_or_Start_Capture__VX2(0);
        if (Capture_VX2_class__* grabber = GRABBER__Front_Window())
            grabber->Start_Recording();
    };
    capture.quickCapture = [](CFStringRef name) { CAPTURE__Quick_start(1, name); };
    capture.openOlderRecorder = Open_Older_Recorder_Window;
    capture.olderRecorderTime = OLDER_RECORDER__Time;
    capture.updateOlderRecorder = OLDER_RECORDER__Update;
    capture.scaleOlderRecorderPreview = OLDER_RECORDER__Scale_Preview;
    capture.ipRecordedDuration = [] {
        KQIPRecorderWindowController* ip = KQIPSessionManager::sharedManager().currentIPRecordingWindowController();
        return ip ? std::optional<double>(ip->recordedDuration()) : std::nullopt;
    };
    capture.videoStandard = [] { return g_PREFERENCE_options_default_VIDEO_FORMAT; };
    capture.setVideoStandard = [](SInt32 standard) {
        g_PREFERENCE_options_default_VIDEO_FORMAT = standard;
        Save_Standard_Preferences_File();
    };
}
