#include "remote/udp_transport.h"

#include "core/text/string_cipher.h"
#include "core/time.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/cf/date.h"
#include "platform/net/udp.h"
#include "remote/communication_errors.h"
#include "remote/message_auth.h"
#include "remote/outbound_connections.h"

#include <cstdio>
#include <strings.h>

namespace {

constexpr std::size_t kReplyBuffer = 8192;
constexpr const char* kSyncReplyIncorrect = "Reply message is incorrect. Check your IP and Port is correct";

double calendarNow()
{
    return CFAbsoluteTimeGetCurrent() + kCFAbsoluteTimeIntervalSince1970;
}

long microseconds(double seconds)
{
    return static_cast<long>(seconds * 1000000);
}

// Sends one request to a connection from a worker; failures are shown, nothing is retried.
void sendRequest(const COMM__request& request)
{
    if (!request.synced) {
        std::fprintf(stderr, request.command == "remote_button" ? "bad connection - coding\n" : "bad connection - record - sync\n");
        return;
    }
    COMM__request_fields fields;
    fields.command = request.command;
    if (request.command == "remote_button")
        fields.info = request.info;
    fields.time = Secs() + request.timeDifference;
    const COMM__outgoing outgoing = COMM__prepare_request(fields, request.password, calendarNow(), COMM__compatible_messages());
    platform::net::runOnWorker([outgoing, request] {
        std::string reply;
        if (COMM__sendMessageToSocket(outgoing, request.url, request.port, microseconds(request.timeout), &reply) != 0)
            return;
        const COMM__reply judged = COMM__judge_reply_to(reply, outgoing);
        if (judged.result != 0) {
            if (judged.remoteError)
                COMM__show_communication_error(judged.message);
            else
                COMM__show_translated_communication_error(judged.message);
        }
    });
}

// Synchronises one connection from a worker; the outcome goes back to the list on the main thread.
void synchroniseConnection(const COMM__request& request)
{
    platform::net::runOnWorker([request, compatible = COMM__compatible_messages()] {
        double difference = 0, transit = 0;
        const std::optional<std::string> error = COMM__synchronise(request.url, request.port, request.password, microseconds(request.timeout),
                                                                   &difference, &transit, false, request.record, compatible);
        if (error)
            std::fprintf(stderr, "%s\n", error->c_str());
        dispatch_async_main([request, error, difference] {
            COMM__connections& list = COMM__client_connections();
            if (error)
                list.no_sync(request.url, request.port);
            else
                list.set_time_difference(request.url, request.port, difference);
            list.add_error(error, request.url, request.port);
        });
    });
}

}  // namespace

std::optional<std::string> COMM__transport_message(int result)
{
    switch (result) {
    case platform::net::kUdpSent: return std::nullopt;
    case platform::net::kUdpBadArguments: return "illegal function inputs";
    case platform::net::kUdpNoSocket: return "unable to create socket connection (maybe incorrect URL)";
    case platform::net::kUdpNoTimeout: return "unable to create timeout for connection";
    case platform::net::kUdpHostNotFound: return "hostname error";
    case platform::net::kUdpSendFailed: return "unable to send packet";
    case platform::net::kUdpNoReply: return "ACK packet not received. Possible timeout";
    default: return "unknown client socket error";
    }
}

COMM__outgoing COMM__prepare_request(COMM__request_fields fields, const std::string& passwordDigest, double now, bool compatible)
{
    COMM__outgoing outgoing;
    if (compatible) {
        fields.password = passwordDigest;
        outgoing.bytes = STR__encrypt(COMM__compose_request(fields), kSTR__fixed_key);
        return outgoing;
    }
    fields.password.reset();
    const std::string text = COMM__compose_request(fields);
    if (passwordDigest.empty()) {
        outgoing.bytes = text;
        return outgoing;
    }
    outgoing.key = COMM__message_key(passwordDigest);
    outgoing.bytes = COMM__sign_request(text, outgoing.key, now, &outgoing.nonce);
    return outgoing;
}

COMM__reply COMM__judge_reply_to(std::string_view replyText, const COMM__outgoing& request)
{
    COMM__reply reply = COMM__judge_reply(replyText);
    if (reply.result == 0 && !request.key.empty() && !COMM__verify_reply(replyText, request.key, request.nonce)) {
        reply.result = 2;
        reply.message = "Reply not authenticated";
    }
    return reply;
}

int COMM__sendMessageToSocket(const COMM__outgoing& request, const std::string& host, int port, long timeoutMicroseconds,
                              std::string* reply)
{
    const int result = platform::net::udpExchange(request.bytes, host, port, timeoutMicroseconds, kReplyBuffer, reply);
    if (const std::optional<std::string> message = COMM__transport_message(result))
        COMM__show_translated_communication_error(*message);
    return result;
}

std::optional<std::string> COMM__synchronise(const std::string& url, int port, const std::string& password, long timeoutMicroseconds,
                                             double* difference, double* transit, bool discovered, bool record, bool compatible)
{
    COMM__request_fields fields;
    fields.command = "SYNC";
    fields.discovered = discovered;
    fields.record = record;
    const COMM__outgoing outgoing = COMM__prepare_request(fields, password, calendarNow(), compatible);
    const double t0 = Secs();
    std::string replyText;
    const int result = platform::net::udpExchange(outgoing.bytes, url, port, timeoutMicroseconds, kReplyBuffer, &replyText);
    if (result != 0) {
        std::fprintf(stderr, "Unable to connect to IP or Port err=%d url=%s port=%d cfURL=%s\n", result, url.c_str(), port, url.c_str());
        return "Unable to connect to IP or Port";
    }
    const double t1 = Secs();
    *transit = t1 - t0;
    const COMM__reply reply = COMM__judge_reply_to(replyText, outgoing);
    if (reply.remoteError) {
        std::fprintf(stderr, "%s\n", reply.message.c_str());
        return reply.message;
    }
    if (reply.result != 0) {
        std::fprintf(stderr, "%s\n", reply.message.c_str());
        return kSyncReplyIncorrect;
    }
    if (!reply.time || *reply.time <= 0) {
        std::fprintf(stderr, reply.time ? "invalid time returned with sync\n" : "no time returned with sync\n");
        return kSyncReplyIncorrect;
    }
    *difference = (*reply.time - t0) - *transit / 2;
    return std::nullopt;
}

void COMM__install_udp_transport()
{
    COMM__connections::setTransport(sendRequest);
    COMM__connections::setSynchroniser(synchroniseConnection);
}
