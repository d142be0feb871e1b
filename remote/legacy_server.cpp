#include "remote/legacy_server.h"

#include "core/files/file_existence.h"
#include "core/text/string_cipher.h"
#include "core/time.h"
#include "core/text/translation.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/cf/date.h"
#include "platform/net/udp.h"
#include "remote/communication_errors.h"
#include "remote/communication_events.h"
#include "ui/preferences/preference_store.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace {

constexpr std::size_t kLegacyLargestRequest = 8191;

std::string legacyTr(const char* english)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(english));
    return CFStringToUTF8(KQTranslate(text.get(), CFSTR("communication window")));
}

bool legacyFlag(CFStringRef key)
{
    return Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Communication"), key);
}

int legacyFlagOf(const COMM__received_request& request, const char* name, const char* on)
{
    const std::string* value = request.element(name);
    if (!value)
        return -1;
    return strcasecmp(value->c_str(), on) == 0 ? 1 : 0;
}

// A positiveNumber number in the element, or none.
std::optional<double> positiveNumber(const std::string* text)
{
    const double value = text ? std::atof(text->c_str()) : 0;
    return value > 0 ? std::optional(value) : std::nullopt;
}

// The check of an "instance" request: none when it is complete, else the English error.
const char* instanceError(const COMM__received_request& request)
{
    if (!request.element("name"))
        return "no name tag for instance in XML";
    const std::string* start = request.element("start_time");
    if (!start)
        return "no start_time tag for instance in XML";
    if (!positiveNumber(start))
        return "invalid start_time for instance in XML";
    const std::string* end = request.element("end_time");
    if (!end)
        return "no end_time tag for instance in XML";
    if (!positiveNumber(end) || std::atof(end->c_str()) <= std::atof(start->c_str()))
        return "invalid end_time for instance in XML";
    return nullptr;
}

}  // namespace

struct COMM__server::Loop {
    platform::net::UdpBlockingSocket socket;
    std::atomic<bool> quit = false;
    std::atomic<int> wantedPort = 0;
    std::atomic<int> boundPort = 0;
    std::atomic<bool> running = true;
    COMM__server* owner = nullptr;   // main thread; null once the server quits
};

namespace {

using Loop = COMM__server::Loop;

// Hands one datagram to the server on the main thread, which answers from the loop's socket.
void handOver(const std::shared_ptr<Loop>& loop, std::string datagram, platform::net::UdpPeer sender, double arrival, double now)
{
    dispatch_async_main([loop, datagram = std::move(datagram), sender, arrival, now] {
        if (!loop->owner)
            return;
        COMM_server_WX::Outcome outcome = loop->owner->received(datagram, sender.text(), arrival, now);
        if (outcome.reply && !loop->socket.sendTo(*outcome.reply, sender))
            std::fprintf(stderr, "send_reply failed\n");
        if (outcome.action)
            outcome.action();
    });
}

// The receive loop: 1 after quitting or without a socket, 2 when the port cannot be bound.
int serverSocket(const std::shared_ptr<Loop>& loop)
{
    int bound = -1;
    while (!loop->quit) {
        const int wanted = loop->wantedPort;
        if (wanted != bound) {
            loop->boundPort = 0;
            if (!loop->socket.open()) {
                COMM__show_translated_communication_error("Server error: unable to open socket");
                return 1;
            }
            if (!loop->socket.bind(wanted)) {
                COMM__show_translated_communication_error(
                    "Unable to listen to port for receiving communication. You cannot have two programs listening to the same port. "
                    "Are you running the program twice?");
                return 2;
            }
            bound = wanted;
            loop->boundPort = loop->socket.port();
        }
        std::string datagram;
        platform::net::UdpPeer sender;
        switch (loop->socket.receive(kLegacyLargestRequest, &datagram, &sender)) {
        case platform::net::UdpBlockingSocket::Received::woken: continue;
        case platform::net::UdpBlockingSocket::Received::failed: std::fprintf(stderr, "Server error: recvfrom error\n"); continue;
        case platform::net::UdpBlockingSocket::Received::datagram: break;
        }
        if (!datagram.empty())
            handOver(loop, std::move(datagram), sender, Secs(), CFAbsoluteTimeGetCurrent() + kCFAbsoluteTimeIntervalSince1970);
    }
    return 1;
}

}  // namespace

bool COMM__legacy_server_selected()
{
    return FILE__Does_Desktop_File_Exist(CFSTR("FLAGS/<OLD_COMM>")) != 0;
}

COMM__server::COMM__server() = default;

COMM__server::~COMM__server()
{
    quit_server();
}

COMM__server& COMM__server::shared()
{
    static COMM__server* server = new COMM__server;
    return *server;
}

int COMM__server::get_port() const
{
    return Quillmatch_Preferences::int_forPane_withKey(CFSTR("Communication"), CFSTR("server_port"));
}

void COMM__server::start(std::optional<int> port)
{
    if (is_running())
        return;
    quit_server();
    loop_ = std::make_shared<Loop>();
    loop_->owner = this;
    loop_->wantedPort = port.value_or(get_port());
    thread_ = std::thread([loop = loop_] {
        serverSocket(loop);
        loop->boundPort = 0;
        loop->running = false;
    });
}

void COMM__server::quit_server()
{
    if (!loop_)
        return;
    loop_->owner = nullptr;
    loop_->quit = true;
    loop_->socket.wake();
    if (thread_.joinable())
        thread_.join();
    loop_.reset();
}

void COMM__server::change_port(int port)
{
    if (!loop_)
        return;
    loop_->wantedPort = port;
    loop_->socket.wake();
}

bool COMM__server::is_running() const
{
    return loop_ && loop_->running;
}

int COMM__server::listening_port() const
{
    return loop_ ? loop_->boundPort.load() : 0;
}

COMM_server_WX::Outcome COMM__server::received(std::string_view datagram, const std::string& address, double arrival, double now)
{
    std::string key, nonce;
    const auto answer = [&](const char* command, const char* error) {
        std::string reply = createXML(std::string(command), arrival, error ? std::optional(legacyTr(error)) : std::nullopt);
        if (key.empty())
            return reply;
        // A signed reply ends with its MAC and the closing tag.
        reply.erase(reply.find_last_not_of("\r\n") + 1);
        return COMM__sign_reply(reply, key, nonce);
    };
    if (log_.block_address(address, now) || log_.is_suspended_address(address))
        return {};
    const std::string text = STR__decrypt(datagram, kSTR__fixed_key);
    COMM__received_request request;
    switch (COMM__parse_request(text, request)) {
    case COMM__parse_result::notXML: return {answer("ERROR", "xml Tree error"), {}};
    case COMM__parse_result::wrongRoot: return {answer("ERROR", "Root name is missing or incorrect from XML"), {}};
    case COMM__parse_result::ok: break;
    }
    std::string refusal;
    if (!COMM__authenticate_request(text, request, address, now, log_, nonces_, &key, &nonce, &refusal))
        return {answer("ERROR", refusal.c_str()), {}};
    if (legacyFlag(CFSTR("disable_inbound")))
        return {answer("ERROR", "Remote computer has blocked incoming communication in preferences"), {}};
    const std::string* command = request.element("command");
    if (!command)
        return {answer("ERROR", "no command"), {}};
    const int id = get_command(*command);
    if (id == kCOMM_quit || id == kCOMM_port)
        return {};
    log_.logContact_address(address, now, "", id, legacyFlagOf(request, "connection", "auto"), legacyFlagOf(request, "record", "on"));
    switch (id) {
    case kCOMM_remote_button: {
        const std::string* info = request.element("info");
        if (!info)
            return {answer("ERROR", "no name tag for instance in XML"), {}};
        COMM__post_code_message(*info);
        return {answer("ACK", nullptr), {}};
    }
    case kCOMM_instance:
        if (const char* error = instanceError(request))
            return {answer("ERROR", error), {}};
        return {answer("ACK", nullptr), {}};
    case kCOMM_command: {
        const std::string* instruction = request.element("instruction");
        if (!instruction || instruction->empty())
            return {answer("ERROR", "empty instruction line"), {}};
        return {answer("ACK", nullptr), {}};
    }
    case kCOMM_sync: return {answer("ACK", nullptr), {}};
    case kCOMM_other: return {answer("ERROR", "unknown command"), {}};
    default: break;
    }
    std::function<void()> action;
    if (const std::optional<std::string> refused = COMM__recording_permission(id, &action))
        return {answer("ERROR", refused->c_str()), {}};
    COMM__post_recording_command(id);
    return {answer("ACK", nullptr), {}};
}

COMM_log_WX& COMM__contact_log()
{
    return COMM__legacy_server_selected() ? COMM__server::shared().log() : COMM_server_WX::sharedManager().log();
}
