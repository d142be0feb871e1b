#include "remote/inbound_server.h"

#include "core/text/string_cipher.h"
#include "core/text/translation.h"
#include "platform/cf/date.h"
#include "platform/net/udp.h"
#include "remote/communication_errors.h"
#include "remote/communication_events.h"
#include "remote/services.h"
#include "ui/preferences/preference_store.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <strings.h>

namespace {

bool communicationFlag(const char* key)
{
    const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(key));
    return Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Communication"), name.get());
}

std::string translated(const char* english)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(english));
    return CFStringToUTF8(KQTranslate(text.get(), CFSTR("communication window")));
}

bool isDigest(const std::string& text)
{
    return text.size() == 32 && text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

// The sender's calendar time of an authenticated request, when it reads as a finite number.
std::optional<double> sentTime(const COMM__received_request& request)
{
    const std::string* sent = request.element("sent");
    if (!sent)
        return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(sent->c_str(), &end);
    if (end == sent->c_str() || *end != '\0' || !std::isfinite(value))
        return std::nullopt;
    return value;
}

int flagOf(const COMM__received_request& request, const char* name, const char* on)
{
    const std::string* value = request.element(name);
    if (!value)
        return -1;
    return strcasecmp(value->c_str(), on) == 0 ? 1 : 0;
}

struct Permission {
    int command;
    const char* preference;
    const char* refusal;
    std::function<void()> COMM__inbound_actions::*action;
    UInt32 eventKind;
};
const Permission kPermissions[] = {
    {kCOMM_record, "allow_startStop", "Recording Start/Stop not enabled on remote computer", &COMM__inbound_actions::quickStart,
     kQmChComm_start},
    {kCOMM_record_stop, "allow_startStop", "Recording Start/Stop not enabled on remote computer", &COMM__inbound_actions::quickStop,
     kQmChComm_stop},
    {kCOMM_record_resume, "allow_pause", "Recording Pause/Resume not enabled on remote computer", &COMM__inbound_actions::resume,
     kQmChComm_resume},
    {kCOMM_record_pause, "allow_pause", "Recording Pause/Resume not enabled on remote computer", &COMM__inbound_actions::pause,
     kQmChComm_pause},
    {kCOMM_record_update, "allow_update", "Recording Update not enabled on remote computer", &COMM__inbound_actions::update,
     kQmChComm_update},
};

std::function<void()> runAction(std::function<void()> COMM__inbound_actions::*action)
{
    return [action] {
        if (const std::function<void()> run = remoteServices().inboundActions.*action)
            run();
    };
}

}  // namespace

void COMM__act_on_code_message(const std::string& message)
{
    if (const auto& codeMessage = remoteServices().inboundActions.codeMessage)
        codeMessage(message);
}

std::string COMM__server_password_digest()
{
    const std::string stored =
        CFStringToUTF8(Quillmatch_Preferences::string_forPane_withKey(CFSTR("Communication"), CFSTR("server_password")));
    if (stored.empty())
        return {};
    // Worked out again only when the stored text changes: every request asks for it.
    static std::mutex mutex;
    static std::string lastStored, lastDigest;
    const std::lock_guard lock(mutex);
    if (stored != lastStored) {
        const std::string deciphered = STR__CFdecrypt(stored);
        lastDigest = isDigest(deciphered) ? deciphered : COMM__MD5(stored);
        lastStored = stored;
    }
    return lastDigest;
}

std::optional<UInt32> COMM__recording_event_kind(int command)
{
    for (const Permission& permission : kPermissions)
        if (permission.command == command)
            return permission.eventKind;
    return std::nullopt;
}

bool COMM__act_on_recording_event(UInt32 kind)
{
    for (const Permission& permission : kPermissions) {
        if (permission.eventKind == kind) {
            runAction(permission.action)();
            return true;
        }
    }
    return false;
}

std::optional<std::string> COMM__recording_permission(int command, std::function<void()>* action)
{
    for (const Permission& permission : kPermissions) {
        if (permission.command != command)
            continue;
        if (!communicationFlag(permission.preference))
            return permission.refusal;
        *action = runAction(permission.action);
        return std::nullopt;
    }
    return "Unknown command";
}

COMM_server_WX::COMM_server_WX() = default;
COMM_server_WX::~COMM_server_WX() = default;

COMM_server_WX& COMM_server_WX::sharedManager()
{
    static COMM_server_WX* shared = new COMM_server_WX;
    return *shared;
}

bool COMM_server_WX::start_server(std::optional<int> port)
{
    if (server_socket) {
        std::fprintf(stderr, "start_server: Socket still running\n");
        return true;
    }
    auto listener = std::make_unique<platform::net::UdpListener>();
    const int wanted = port.value_or(Quillmatch_Preferences::int_forPane_withKey(CFSTR("Communication"), CFSTR("server_port")));
    platform::net::UdpListener* raw = listener.get();
    if (!listener->listen(wanted, [this, raw](std::string_view datagram, const platform::net::UdpPeer& sender) {
            Outcome outcome = server_received(datagram, sender.text(), CFAbsoluteTimeGetCurrent() + kCFAbsoluteTimeIntervalSince1970);
            if (outcome.reply)
                raw->sendReply(*outcome.reply, sender);
            if (outcome.action)
                outcome.action();
        }))
        return false;
    server_socket = std::move(listener);
    return true;
}

void COMM_server_WX::quit_server()
{
    server_socket.reset();
}

bool COMM_server_WX::is_running() const
{
    return server_socket != nullptr;
}

int COMM_server_WX::listening_port() const
{
    return server_socket ? server_socket->port() : 0;
}

bool COMM__authenticate_request(std::string_view text, const COMM__received_request& request, const std::string& address, double now,
                                COMM_log_WX& log, COMM__nonce_cache& nonces, std::string* key, std::string* nonce, std::string* refusal)
{
    const std::string digest = COMM__server_password_digest();
    if (digest.empty()) {
        *refusal = "Password not set on remote computer";
        return false;
    }
    const bool compatible = COMM__compatible_messages();
    if (compatible ? !request.element("password") : !COMM__has_mac(text)) {
        *refusal = "Password required";
        return false;
    }
    const std::string* password = request.element("password");
    const bool proved = compatible ? password->size() == 32 && strcasecmp(password->c_str(), digest.c_str()) == 0
                                   : COMM__verify_request(text, COMM__message_key(digest));
    if (!proved) {
        *refusal = "Password incorrect";
        const int count = log.logIncorrectPassword_address(address, now);
        if (count >= COMM_log_WX::kWarnFrom) {
            char warning[512];
            std::snprintf(warning, sizeof warning,
                          translated("Have received %1$d incorrect passwords from %2$s.\nIP will be blocked when 15 incorrect "
                                     "passwords have been sent.\nTo unblock sooner you will need to restart the application")
                              .c_str(),
                          count, address.c_str());
            COMM__show_communication_error(warning);
        }
        return false;
    }
    if (compatible)
        return true;
    const std::string* sentNonce = request.element("nonce");
    const std::optional<double> sent = sentTime(request);
    if (!sentNonce || sentNonce->empty() || !sent || std::fabs(*sent - now) > kCOMM_request_window || !nonces.accept(*sentNonce, now)) {
        *refusal = "Request refused: too old or repeated";
        return false;
    }
    *key = COMM__message_key(digest);
    *nonce = *sentNonce;
    return true;
}

COMM_server_WX::Outcome COMM_server_WX::server_received(std::string_view datagram, const std::string& address, double now)
{
    std::string key, nonce;
    const auto answer = [&](const char* command, const char* error) {
        std::string reply = COMM__reply_text(command, now, error ? std::optional<std::string>(translated(error)) : std::nullopt);
        return key.empty() ? reply : COMM__sign_reply(reply, key, nonce);
    };
    if (communicationFlag("disable_inbound"))
        return {answer("ERROR", "Remote computer has blocked incoming communication in preferences"), {}};
    if (datagram.empty()) {
        std::fprintf(stderr, "server_received: Missing info in notification\n");
        return {};
    }
    if (log_.block_address(address, now) || log_.is_suspended_address(address))
        return {};
    const std::string text = STR__decrypt(datagram, kSTR__fixed_key);
    COMM__received_request request;
    std::string parseError;
    switch (COMM__parse_request(text, request, &parseError)) {
    case COMM__parse_result::notXML:
        std::fprintf(stderr, "%s\n", parseError.c_str());
        return {answer("ERROR", "xml Tree error"), {}};
    case COMM__parse_result::wrongRoot: return {answer("ERROR", "Root name is missing or incorrect from XML"), {}};
    case COMM__parse_result::ok: break;
    }
    std::string refusal;
    if (!COMM__authenticate_request(text, request, address, now, log_, nonces_, &key, &nonce, &refusal))
        return {answer("ERROR", refusal.c_str()), {}};
    const std::string* command = request.element("command");
    const int id = command ? get_command(*command) : kCOMM_other;
    if (id == kCOMM_quit)
        return {};
    if (id == kCOMM_port)
        return {answer("ERROR", "Unknown command"), {}};
    log_.logContact_address(address, now, "", id, flagOf(request, "connection", "auto"), flagOf(request, "record", "on"));
    if (id == kCOMM_remote_button) {
        const std::string* info = request.element("info");
        if (!info)
            return {answer("ACK", nullptr), {}};
        return {answer("ACK", nullptr), [message = *info] { COMM__act_on_code_message(message); }};
    }
    if (id == kCOMM_sync || id == kCOMM_instance || id == kCOMM_command)
        return {answer("ACK", nullptr), {}};
    std::function<void()> action;
    if (id >= kCOMM_record && id <= kCOMM_record_update) {
        if (const std::optional<std::string> refused = COMM__recording_permission(id, &action))
            return {answer("ERROR", refused->c_str()), {}};
        return {answer("ACK", nullptr), std::move(action)};
    }
    std::fprintf(stderr, "server_received: unknown command\n");
    return {answer("ERROR", "Unknown command"), {}};
}
