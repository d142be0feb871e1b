#include "app/remote_communication.h"

#include "app/quitting.h"
#include "capture/older/grabber_window.h"
#include "capture/recorder_defaults.h"
#include "codewindow/code_messages.h"
#include "codewindow/legacy/log_window.h"
#include "platform/appkit/text_view.h"
#include "platform/appkit/window.h"
#include "platform/toolbox/windows/window.h"
#include "remote/communication_control.h"
#include "remote/communication_errors.h"
#include "remote/inbound_server.h"
#include "remote/udp_transport.h"

#include <memory>

namespace {

// A log window made on first use and kept; made again when the user closed it.
class MessageWindow {
public:
    explicit MessageWindow(CFStringRef title) : title_(title) {}
    void append(const std::string& line)
    {
        if (!window_ || !IsValidWindowPtr(window_))
            window_ = Create_LOG_Window_with_Name_and_txObject(title_, false, text_);
        if (!window_)
            return;
        const std::string shown = CFStringToUTF8(text_->string()) + line + (line.ends_with('\n') ? "" : "\n");
        text_->setString(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(shown)).get());
        NSWindow::fromWindowRef(window_)->orderFront();
    }

private:
    CFStringRef title_;
    WindowRef window_ = nullptr;
    NSTextView* text_ = nullptr;
};

}  // namespace

void registerRemoteCommunication()
{
    COMM__inbound_actions actions;
    actions.codeMessage = [](const std::string& message) {
        CODE_INPUT__Respond_to_COMM_Code_Message(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(message)).get());
    };
    actions.quickStart = [] { CAPTURE__Quick_start(0, nullptr); };
    actions.quickStop = [] { CAPTURE__Quick_Stop(0); };
    actions.resume = [] { CAPTURE__Resume_front_Capture_Window(); };
    actions.pause = [] { CAPTURE__Pause_front_Capture_Window(); };
    actions.update = [] { CAPTURE__Signal_front_Capture_Window_to_UPDATE(0); };
    COMM__setInboundActions(std::move(actions));
    static MessageWindow errors(CFSTR("Communication errors"));
    static MessageWindow log(CFSTR("Communication Log"));
    COMM__setErrorDisplay([](const std::string& text) {
        COMM__show_communication_error2(text);
        errors.append(text);
    });
    COMM__setLogDisplay([](const std::string& text) { log.append(text); });
    KQTermination_Steps().shutDownRemoteCommunication = COMM__quit;
}

void COMM__startCommunication()
{
    COMM__install_udp_transport();
    COMM__handle_preferences();
    static const auto observer = std::make_unique<KQPreferenceObserver>(
        std::vector<CFStringRef>{CFSTR("self.group.Communication.server_password"), CFSTR("self.group.Communication.server_port"),
                                 CFSTR("self.group.Communication.kill_all"), CFSTR("self.group.Communication.disable_outbound"),
                                 CFSTR("self.group.Communication.use_amx")},
        [] { COMM__handle_preferences(); });
}
