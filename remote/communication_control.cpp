#include "remote/communication_control.h"

#include "remote/services.h"
#include "platform/appkit/services/timer.h"
#include "remote/inbound_server.h"
#include "remote/legacy_server.h"
#include "remote/outbound_connections.h"
#include "remote/service_discovery.h"
#include "ui/preferences/preference_store.h"

int g_COMM_update_sending_time = 60;

namespace {

constexpr int kMinimumStoredPassword = 6;

struct Ticks {
    int count = 0;
};

Ticks& ticks()
{
    static Ticks state;
    return state;
}

void tick()
{
    if (const auto& observer = remoteServices().timerTick)
        observer();
    if (++ticks().count >= g_COMM_update_sending_time) {
        ticks().count = 0;
        COMM__client_connections().check_connections();
    }
}

struct Applied {
    bool first = true;
    bool killAll = false;
    bool disableOutbound = false;
    bool useAmx = false;
    int port = 0;
};

Applied& applied()
{
    static Applied state;
    return state;
}

CFRef<NSTimer*>& resyncTimer()
{
    static CFRef<NSTimer*> timer;
    return timer;
}

bool flag(CFStringRef key)
{
    return Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Communication"), key);
}

void startServer()
{
    if (COMM__legacy_server_selected())
        COMM__server::shared().start();
    else
        COMM_server_WX::sharedManager().start_server();
}

void stopServer()
{
    COMM__server::shared().quit_server();
    COMM_server_WX::sharedManager().quit_server();
}

bool serverRunning()
{
    return COMM_server_WX::sharedManager().is_running() || COMM__server::shared().is_running();
}

void setTimer(bool on)
{
    if (on)
        COMM__run_timer();
    else
        COMM__quit_timer();
}

}  // namespace

void COMM__run_timer()
{
    if (resyncTimer() || flag(CFSTR("disable_outbound")))
        return;
    resyncTimer() = CFRef<NSTimer*>::retain(NSTimer::scheduledTimerWithTimeInterval(1, true, [](NSTimer*) { tick(); }));
}

void COMM__quit_timer()
{
    if (resyncTimer())
        resyncTimer()->invalidate();
    resyncTimer() = {};
}

bool COMM__timer_is_running()
{
    return static_cast<bool>(resyncTimer());
}

int COMM__handle_preferences()
{
    Applied& last = applied();
    const bool killAll = flag(CFSTR("kill_all"));
    // With everything off and nothing started, the password (in the keychain) is not needed yet.
    if (killAll && (last.first || last.killAll))
        return 0;
    const std::string password =
        CFStringToUTF8(Quillmatch_Preferences::string_forPane_withKey(CFSTR("Communication"), CFSTR("server_password")));
    if (password.size() < kMinimumStoredPassword)
        return 0;
    const bool disableOutbound = flag(CFSTR("disable_outbound"));
    const bool useAmx = flag(CFSTR("use_amx"));
    const int port = Quillmatch_Preferences::int_forPane_withKey(CFSTR("Communication"), CFSTR("server_port"));
    const bool timerWanted = !disableOutbound && !useAmx;
    if (killAll) {
        setTimer(false);
        stopServer();
    } else {
        if (!last.first && !last.killAll && port != last.port && COMM__server::shared().is_running())
            COMM__server::shared().change_port(port);
        else if (!last.first && !last.killAll && port != last.port && serverRunning())
            stopServer();
        startServer();
        if (last.first || last.killAll || disableOutbound != last.disableOutbound || useAmx != last.useAmx)
            setTimer(timerWanted);
    }
    const bool discoveryWanted = !killAll && !useAmx && !flag(CFSTR("disable_bonjour"));
    if (discoveryWanted != communication_WX::sharedManager().isRunning())
        discoveryWanted ? BONJ__Initialize() : BONJ__quit();
    COMM__client_connections().check_connections();
    last = {false, killAll, disableOutbound, useAmx, port};
    return 0;
}

void COMM__quit()
{
    BONJ__quit();
    COMM__quit_timer();
    stopServer();
}
