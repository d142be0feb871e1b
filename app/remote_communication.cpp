#include "app/remote_communication.h"

#include "app/companion_coding.h"
#include "app/quitting.h"
#include "capture/older/grabber_window.h"
#include "capture/recorder_defaults.h"
#include "codewindow/code_messages.h"
#include "remote/communication_control.h"
#include "remote/communication_errors.h"
#include "remote/inbound_server.h"
#include "remote/saved_connections.h"
#include "remote/udp_transport.h"
#include "settings/communication_window.h"

#include <memory>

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
    COMM__setErrorDisplay([](const std::string& text) {
        COMM__show_communication_error2(text);
        COMM__show_errors(text);
    });
    COMM__setLogDisplay(COMM__show_log);
    KQTermination_Steps().shutDownRemoteCommunication = COMM__quit;
    registerCompanionLink();
}

void COMM__startCommunication()
{
    COMM__install_udp_transport();
    COMM__loadConnections();
    COMM__handle_preferences();
    static const auto observer = std::make_unique<KQPreferenceObserver>(
        std::vector<CFStringRef>{CFSTR("self.group.Communication.server_password"), CFSTR("self.group.Communication.server_port"),
                                 CFSTR("self.group.Communication.kill_all"), CFSTR("self.group.Communication.disable_outbound"),
                                 CFSTR("self.group.Communication.use_amx"),
                                 CFSTR("self.group.Communication.disable_bonjour")},
        [] { COMM__handle_preferences(); });
    startCompanionLinkIfDebugging();
}
