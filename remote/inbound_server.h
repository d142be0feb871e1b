// The server of this copy (the server object): one UDP listener on the "server_port" of the
// Communication preferences, on the main thread. Each request is read, its sender checked against
// the contact log (blocked and suspended senders get no reply) and against the server password,
// logged, answered with an acknowledgement or an error, and acted on through the inbound actions
// that the application sets. Every sender needs the password, this machine's own included.
// Main thread.
#pragma once

#include "platform/cf/types.h"
#include "remote/contact_log.h"
#include "remote/message_auth.h"
#include "remote/messages.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::net {
class UdpListener;
}

// What received commands do (RemoteServices::inboundActions); each may be empty.
struct COMM__inbound_actions {
    std::function<void(const std::string& codeMessage)> codeMessage;   // press or release a code button
    std::function<void()> quickStart;
    std::function<void()> quickStop;
    std::function<void()> resume;
    std::function<void()> pause;
    std::function<void()> update;
};
// Presses or releases the code button of a received code message.
void COMM__act_on_code_message(const std::string& message);

// The digest of the server password stored in the Communication preferences ("server_password",
// kept enciphered); empty when none is stored.
std::string COMM__server_password_digest();

// Whether the request proves the server password: in the compatibility format its digest, else
// its MAC with a fresh nonce and a time (calendar seconds) within the window of `now`. A wrong
// password is counted in the log and warned of; *refusal holds the error to answer, and *key and
// *nonce what signs the reply.
bool COMM__authenticate_request(std::string_view text, const COMM__received_request& request, const std::string& address, double now,
                                COMM_log_WX& log, COMM__nonce_cache& nonces, std::string* key, std::string* nonce, std::string* refusal);

// The 'QmCh' event kind of a recording command (ids 7 to 11; communication_events.h); none for
// another command.
std::optional<UInt32> COMM__recording_event_kind(int command);
// Main thread: runs the inbound action of the event kind (17 to 21); false for another kind.
bool COMM__act_on_recording_event(UInt32 kind);

// Whether "Communication" allows the recording command (ids 7 to 11): none when it does, else the
// English refusal; *action receives what the command does.
std::optional<std::string> COMM__recording_permission(int command, std::function<void()>* action);

class COMM_server_WX {
public:
    COMM_server_WX();
    ~COMM_server_WX();
    static COMM_server_WX& sharedManager();

    // Listens on the preference's port (or the port given); false when the port cannot be bound.
    // A running server is left as it is ("start_server: Socket still running").
    bool start_server(std::optional<int> port = std::nullopt);
    void quit_server();
    bool is_running() const;
    int listening_port() const;

    // What one datagram from the address at the calendar time `now` gets: the reply (none when
    // nothing is answered), then the action, run once the reply has gone.
    struct Outcome {
        std::optional<std::string> reply;
        std::function<void()> action;
    };
    Outcome server_received(std::string_view datagram, const std::string& address, double now);

    COMM_log_WX& log() { return log_; }

private:
    std::unique_ptr<platform::net::UdpListener> server_socket;
    COMM_log_WX log_;
    COMM__nonce_cache nonces_;
};
