// The legacy server, used instead of the server object while the Desktop holds the flag file
// "FLAGS/<OLD_COMM>": a receive loop on a thread of its own hands each datagram to the main
// thread, which checks it (the password first, then "disable_inbound", then the command's own
// fields), keeps the contact log, answers from the loop's socket and posts what it asks for as a
// 'QmCh' event (communication_events.h). Quitting and a changed port wake the loop from inside the
// program; requests to quit or rebind are not taken from the network.
#pragma once

#include "remote/contact_log.h"
#include "remote/inbound_server.h"
#include "remote/message_auth.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace platform::net {
class UdpBlockingSocket;
}

// Whether the Desktop selects the legacy server.
bool COMM__legacy_server_selected();

class COMM__server {
public:
    COMM__server();
    ~COMM__server();
    static COMM__server& shared();

    // The "server_port" of the Communication preferences.
    int get_port() const;

    // Starts the loop on "server_port" (or the port given) unless it runs.
    void start(std::optional<int> port = std::nullopt);
    // Ends the loop and waits for it.
    void quit_server();
    // The loop rebinds to the port at once.
    void change_port(int port);
    bool is_running() const;
    // The port bound, 0 while none is.
    int listening_port() const;

    // What one datagram from the address gets at the uptime `arrival` and calendar time `now`.
    COMM_server_WX::Outcome received(std::string_view datagram, const std::string& address, double arrival, double now);
    COMM_log_WX& log() { return log_; }

    struct Loop;   // the receive loop's state, shared with its thread

private:
    std::shared_ptr<Loop> loop_;
    std::thread thread_;
    COMM_log_WX log_;
    COMM__nonce_cache nonces_;
};

// The contact log of the server in use.
COMM_log_WX& COMM__contact_log();
