// Requests from this copy to the other copies' servers: the one-shot exchange with its numbered
// failures, the request prepared for the chosen message format (signed by default, enciphered with
// the password digest in the compatibility format), time synchronisation, and the transport and
// synchroniser that the outbound connections use. Exchanges run on worker threads; what they
// change of the connection list is handed to the main thread.
#pragma once

#include "remote/messages.h"

#include <optional>
#include <string>
#include <string_view>

// The message shown for an exchange result of platform::net::udpExchange (none for 0).
std::optional<std::string> COMM__transport_message(int result);

// A request ready to go, with what its reply is checked against.
struct COMM__outgoing {
    std::string bytes;
    std::string key;     // the message key; empty in the compatibility format
    std::string nonce;
};
// `compatible`: the older format (COMM__compatible_messages, read on the main thread).
COMM__outgoing COMM__prepare_request(COMM__request_fields fields, const std::string& passwordDigest, double calendarNow, bool compatible);
// The reply judged, and in the authenticated format an acknowledgement refused unless its MAC
// belongs to the request's key and nonce.
COMM__reply COMM__judge_reply_to(std::string_view reply, const COMM__outgoing& request);

// Exchanges the request (8192-byte reply buffer) and shows a transport failure; the result code.
int COMM__sendMessageToSocket(const COMM__outgoing& request, const std::string& host, int port, long timeoutMicroseconds,
                              std::string* reply);

// One SYNC exchange: none on success with the peer's clock difference and the transit time, else
// the error text. Blocks; any thread.
std::optional<std::string> COMM__synchronise(const std::string& url, int port, const std::string& password, long timeoutMicroseconds,
                                             double* difference, double* transit, bool discovered, bool record, bool compatible);

// Registers the UDP transport and synchroniser with the outbound connections.
void COMM__install_udp_transport();
