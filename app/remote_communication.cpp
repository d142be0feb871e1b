#include "app/remote_communication.h"

#include "app/companion_coding.h"
#include "app/quitting.h"
#include "capture/older/grabber_window.h"
#include "capture/recorder_defaults.h"
#include "capture/recorder_entry.h"
#include "codewindow/code_messages.h"
#include "ui/windows/window_timeline.h"
#include "movie/movie_control.h"
#include "movie/movie_info.h"
#include "movie/user_data_text.h"
#include "moviewindow/window_unique_ids.h"
#include "remote/communication_control.h"
#include "remote/communication_errors.h"
#include "remote/control_packets.h"
#include "remote/inbound_server.h"
#include "remote/movie_mirroring.h"
#include "remote/saved_connections.h"
#include "remote/services.h"
#include "remote/udp_transport.h"
#include "settings/communication_window.h"

#include <algorithm>
#include <memory>

namespace {

constexpr OSType kInstanceInformationKey = 'U_IN';
constexpr OSType kCaptureStampKey = 'CAPS';

Time_Line__* timelineOfWindowId(const std::string& id)
{
    Str255 pascal{};
    pascal[0] = static_cast<unsigned char>(std::min<std::size_t>(id.size(), 255));
    std::copy_n(id.begin(), pascal[0], pascal + 1);
    const WindowRef window = UNIQUE_ID__Get_Window_from_ID(pascal);
    return window ? timelineOfWindow(window) : nullptr;
}

std::optional<COMM__front_movie> frontMovie()
{
    WindowRef window = nullptr;
    Movie movie = nullptr;
    Get_Front_Movie_Window_and_Movie(window, movie);
    if (!window || !movie)
        return std::nullopt;
    COMM__front_movie front;
    front.movie = movie;
    front.rate = Fix2X(GetMovieRate(movie));
    front.position = GetMovieTime_Seconds(movie);
    front.instanceInformation = [movie]() -> std::optional<std::string> {
        CFStringRef text = nullptr;
        USER_DATA_TEXT__Get_Movie_Text_cf(movie, kInstanceInformationKey, &text);
        if (!text)
            return std::nullopt;
        const auto owned = CFRef<CFStringRef>::adopt(text);
        return CFStringToUTF8(owned.get());
    };
    front.captureStart = [movie]() -> std::optional<std::string> {
        Str255 text{};
        if (USER_DATA_TEXT__Get_Movie_Text(movie, kCaptureStampKey, text) != 0 || text[0] == 0)
            return std::nullopt;
        return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
    };
    return front;
}

}  // namespace

void registerRemoteServices()
{
    RemoteServices& remote = remoteServices();
    remote.timelineOfWindowId = timelineOfWindowId;
    remote.frontMovie = frontMovie;
    remote.timerTick = COMM__refresh_window;
    remote.companionRoutes = companionRoutes();
    remote.showError = [](const std::string& text) {
        COMM__show_communication_error2(text);
        COMM__show_errors(text);
    };
    remote.showLogLine = COMM__show_log;
    remote.recordStartDate = RECORDER__set_date;
    COMM__inbound_actions& actions = remote.inboundActions;
    actions.codeMessage = [](const std::string& message) {
        CODE_INPUT__Respond_to_COMM_Code_Message(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(message)).get());
    };
    actions.quickStart = [] { CAPTURE__Quick_start(0, nullptr); };
    actions.quickStop = [] { CAPTURE__Quick_Stop(0); };
    actions.resume = [] { CAPTURE__Resume_front_Capture_Window(); };
    actions.pause = [] { CAPTURE__Pause_front_Capture_Window(); };
    actions.update = [] { CAPTURE__Signal_front_Capture_Window_to_UPDATE(0); };
}

void registerRemoteCommunication()
{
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
