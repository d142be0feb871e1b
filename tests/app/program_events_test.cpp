// Work handed to the main thread as 'QmCh' events: each kind posted by GUI__send_event reaches,
// through the application's handler, what remote communication registered for it.
#include "app/startup.h"
#include "remote/communication_errors.h"
#include "remote/communication_events.h"
#include "remote/inbound_server.h"
#include "remote/services.h"
#include "tests/support/pump_until.h"
#include "ui/dialogs/dialog_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ProgramEvents : public testing::Test {
protected:
    ProgramEvents()
    {
        COMM__inbound_actions& actions = remoteServices().inboundActions;
        actions.codeMessage = [this](const std::string& message) { seen_.push_back("code " + message); };
        actions.quickStart = [this] { seen_.push_back("start"); };
        actions.quickStop = [this] { seen_.push_back("stop"); };
        actions.resume = [this] { seen_.push_back("resume"); };
        actions.pause = [this] { seen_.push_back("pause"); };
        actions.update = [this] { seen_.push_back("update"); };
        remoteServices().showError = [this](const std::string& text) { seen_.push_back("error " + text); };
        remoteServices().showLogLine = [this](const std::string& text) { seen_.push_back("log " + text); };
    }
    ~ProgramEvents() override { remoteServices() = kept_; }
    const RemoteServices kept_ = remoteServices();
    std::vector<std::string> seen_;
};

TEST_F(ProgramEvents, EachKindReachesItsActionOnALaterTurnInTheOrderPosted)
{
    struct Case {
        UInt32 kind;
        const char* text;
        const char* expected;   // null: nothing happens
    };
    const Case cases[] = {
        {kQmChComm_log, "line", "log line"},
        {kQmChComm_error, "Password incorrect", "error Password incorrect"},
        {kQmChComm_code_message, "<CD_MSG>", "code <CD_MSG>"},
        {kQmChComm_code_message, nullptr, nullptr},
        {kQmChComm_resume, nullptr, "resume"},
        {kQmChComm_pause, nullptr, "pause"},
        {kQmChComm_start, nullptr, "start"},
        {kQmChComm_stop, nullptr, "stop"},
        {kQmChComm_update, nullptr, "update"},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        const auto text = c.text ? CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.text)) : CFRef<CFStringRef>();
        ASSERT_EQ(GUI__send_event(c.kind, text.get()), noErr);
        if (c.expected)
            expected.push_back(c.expected);
    }
    EXPECT_TRUE(seen_.empty()) << "nothing is done where it was posted";
    testsupport::pumpUntil([&] { return seen_.size() >= expected.size(); });
    EXPECT_EQ(seen_, expected);
}

TEST_F(ProgramEvents, ErrorsAndLogLinesArePostedAndAnUnhandledKindIsReported)
{
    COMM__show_communication_error("Host not found");
    COMM__log_line("Sending Packet");
    ASSERT_TRUE(testsupport::pumpUntil([&] { return seen_.size() == 2; }));
    EXPECT_EQ(seen_, (std::vector<std::string>{"error Host not found", "log Sending Packet"}));

    EventRef event = nullptr;
    ASSERT_EQ(CreateEvent(nullptr, kEventClassQmCh, 12, 0, kEventAttributeUserEvent, &event), noErr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(mg_App_EventHandler(nullptr, event, nullptr), eventNotHandledErr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Event 12 not handled in Handle_QmCh_Event\n");
    ReleaseEvent(event);
}

}  // namespace
