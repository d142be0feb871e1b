// The grabber window's ribbon during a recording: End, Capture, Pause and Update tell the other
// computers and leave their command for the recording loop.
#include "capture/older/grabber_window.h"

#include "model/capture/legacy_capture_state.h"
#include "remote/outbound_connections.h"
#include "support/environment.h"
#include "support/scoped_preference.h"
#include "ui/preferences/preferences_folder.h"
#include "ui/controls/ribbon_buttons.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

Point centreOf(const Rect& r)
{
    return {static_cast<SInt16>((r.top + r.bottom) / 2), static_cast<SInt16>((r.left + r.right) / 2)};
}

TEST(GrabberRibbon, ClicksDuringARecordingReachTheOtherComputersAndTheLoop)
{
    ::setenv("QUILL_CAPTURE_TEST_CAMERA", "1", 1);
    APPLICATION_PREFERENCES___Delete_File(CFSTR("Capture window position"));
    const ScopedPreference captureType{CFSTR("Capture"), CFSTR("Capture_type")};
    captureType.setInteger(0);
    const ScopedPreference communicationOn{CFSTR("Communication"), CFSTR("kill_all"), false};
    std::vector<std::string> sent;
    COMM__connections::setTransport([&](const COMM__request& request) { sent.push_back(request.command); });
    COMM__connections& list = COMM__client_connections();
    list.add_connection("127.0.0.1", 9093, "", 1, true, false);
    list.set_time_difference("127.0.0.1", 9093, 0);
    Create_new_Capture_Class_Window_or_Start_Capture__VX2(0);
    Capture_VX2_class__* window = GRABBER__Front_Window();
    ASSERT_NE(window, nullptr);
    g_CAPTURING = 1;

    struct Case {
        const char* what;
        SInt32 button;
        SInt32 paused;
        std::vector<std::string> expected;
        SInt32 command;
        SInt32 updates;   // update requests added
    };
    const Case cases[] = {
        {"pause", 3, 0, {"record_pause"}, kGrabberPause, 0},
        {"resume with Pause", 3, 1, {"record_resume"}, kGrabberPause, 0},
        {"resume with Capture", 2, 1, {"record_resume"}, kGrabberResume, 0},
        {"update", 4, 0, {"record_update"}, kGrabberUpdate, 1},
        {"end", 1, 0, {"record_stop"}, kGrabberNoCommand, 0},
    };
    for (const Case& c : cases) {
        sent.clear();
        window->pending_command = kGrabberNoCommand;
        g_CAPTURING_and_PAUSED = c.paused;
        window->Set_Buttons_For_State(true, c.paused);
        const SInt32 updates = window->update_request_count;
        EXPECT_EQ(window->Handle_Click_In_Ribbon(centreOf(Get_Button_Rect(window->window_ref, c.button))), c.button) << c.what;
        EXPECT_EQ(sent, c.expected) << c.what;
        EXPECT_EQ(window->pending_command, c.command) << c.what;
        EXPECT_EQ(window->update_request_count - updates, c.updates) << c.what;
    }
    EXPECT_EQ(g_break_out_of_capturing, 1);

    g_CAPTURING = 0;
    g_CAPTURING_and_PAUSED = 0;
    g_break_out_of_capturing = 0;
    window->pending_command = kGrabberNoCommand;
    NSWindow::fromWindowRef(window->window_ref)->close();
    COMM__connections::setTransport(nullptr);
    while (list.num_connections() > 0)
        list.remove_connection_id(list.get_id(0));
    ::unsetenv("QUILL_CAPTURE_TEST_CAMERA");
}

}  // namespace
