// The older recorder's link to the other copies of the program: whether it may record for them or
// command them, the short text of that state, and the record-stop sent when a communication
// capture ends.
#include "capture/older/recorder_wx.h"

#include "core/text/translation.h"
#include "platform/appkit/services/key_value_observing.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/cf/string.h"
#include "remote/outbound_connections.h"
#include "ui/preferences/preference_store.h"

#include <cstdio>

namespace {

bool communicationPreference(CFStringRef key)
{
    return Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Communication"), key);
}

std::string commText(CFStringRef english, CFStringRef comment)
{
    return CFStringToUTF8(KQTranslate(english, comment));
}

std::string withCamera(CFStringRef english, CFStringRef comment)
{
    char text[128];
    std::snprintf(text, sizeof text, commText(english, comment).c_str(), g_COMM_camera);
    return text;
}

}  // namespace

bool Recorder_WX::can_communicate() const
{
    if (recorderRefusedOffMainThread("can_communicate"))
        return false;
    return COMM__client_connections().canSendRecordCommands();
}

bool Recorder_WX::can_amx() const
{
    if (recorderRefusedOffMainThread("can_amx") || recording())
        return false;
    return communicationPreference(CFSTR("use_amx")) && COMM__client_connections().canSendRecordCommands();
}

std::string Recorder_WX::communication_small_description() const
{
    if (communicationPreference(CFSTR("kill_all")))
        return commText(CFSTR("Disabled"), CFSTR("Communication is disabled. Make it short"));
    if (communicationPreference(CFSTR("disable_outbound")))
        return commText(CFSTR("Outbound disbaled"), CFSTR("Outbound communication is disabled. Make it short"));
    if (COMM__client_connections().num_connections() <= 0)
        return commText(CFSTR("No connections"), CFSTR("No communication connections. Make it short"));
    if (!COMM__client_connections().canSendRecordCommands())
        return commText(CFSTR("No connections set up for recording"),
                        CFSTR("No connections are available to send communications too. Make it short"));
    const bool amx = communicationPreference(CFSTR("use_amx"));
    const CFStringRef amxComment = CFSTR("Communication. 'AMX' is type of camera device. Make it short");
    if (communication_)
        return amx ? withCamera(CFSTR("Active: AMX camera %d"), amxComment)
                   : commText(CFSTR("Active"), CFSTR("Communication is active. Make it short"));
    return amx ? withCamera(CFSTR("Not active. AMX camera %d selected"), amxComment)
               : commText(CFSTR("Available when 'Remote Capture' selected"),
                          CFSTR("'Remote Capture' should be the same as translation in capture window"));
}

void Recorder_WX::update_comm(const NSNotification&)
{
    if (recorderRefusedOffMainThread("update_comm"))
        return;
    communication_ = g_COMM_recording;
    announceChanges({CFSTR("can_amx"), CFSTR("communication_small_description"), CFSTR("can_communicate"), CFSTR("recording"),
                     CFSTR("pausing")});
    showState();
}

void Recorder_WX::comm_recording_stop()
{
    if (recorderRefusedOffMainThread("comm_recording_stop"))
        return;
    COMM__client_connections().send_Packet_Record_stop();
}

void Recorder_WX::setRecording_comm(bool record)
{
    if (recorderRefusedOffMainThread("setRecording_comm"))
        return;
    const NSKeyValueChangeScope change(this, CFSTR("recording_comm"));
    if (record != recording())
        setRecording_quick(record);
    if (record)
        sendRecordCommand();
    else if (communication_)   // a stop that went through setRecording has told the copies already
        comm_recording_stop();
    communication_ = record;
    showState();
}

void Recorder_WX::setRecording_comm_remote(bool record)
{
    if (recorderRefusedOffMainThread("setRecording_comm_remote"))
        return;
    const NSKeyValueChangeScope change(this, CFSTR("recording_comm_remote"));
    if (record) {
        sendRecordCommand();
        disable_unused_capture_buttons();
    } else {
        comm_recording_stop();
        show_all_capture_buttons();
    }
    communication_ = record;
    showState();
}

bool Recorder_WX::camera_1() const
{
    return g_COMM_camera == 1;
}

bool Recorder_WX::camera_2() const
{
    return g_COMM_camera == 2;
}

void Recorder_WX::setCamera_1(bool on)
{
    const NSKeyValueChangeScope change(this, CFSTR("camera_1"));
    if (on)
        g_COMM_camera = 1;
}

void Recorder_WX::setCamera_2(bool on)
{
    const NSKeyValueChangeScope change(this, CFSTR("camera_2"));
    if (on)
        g_COMM_camera = 2;
}

bool Recorder_WX::pausing() const
{
    return communication_ ? g_COMM_paused : my_pause_.load();
}

void Recorder_WX::tellPause(bool pause)
{
    if (!communication_)
        return;
    COMM__connections& connections = COMM__client_connections();
    if (pause)
        connections.send_Packet_Record_pause();
    else
        connections.send_Packet_Record_resume();
}

void Recorder_WX::markCopiesPaused(bool paused)
{
    if (communication_)
        g_COMM_paused = paused;
}

void Recorder_WX::tellPartChange()
{
    if (communication_)
        COMM__client_connections().send_Packet_Record_update();
}

void Recorder_WX::sendRecordCommand()
{
    COMM__client_connections().send_Packet_Record(saveURL_.empty() ? std::nullopt : std::optional(saveURL_));
}

void Recorder_WX::observeCommunication()
{
    commToken_ = NSNotificationCenter::defaultCenter()->addObserver(
        CFSTR("communication_changed_notification"), nullptr, [this](const NSNotification& notice) { update_comm(notice); });
}

void Recorder_WX::stopObservingCommunication()
{
    if (commToken_)
        NSNotificationCenter::defaultCenter()->removeObserver(*commToken_);
    commToken_.reset();
}

void Recorder_WX::endCommunication()
{
    comm_recording_stop();
    {
        const NSKeyValueChangeScope change(this, CFSTR("pausing"));
        g_COMM_paused = false;
        communication_ = false;
        my_pause_ = false;
    }
    show_all_capture_buttons();
    showState();
}
