// Authenticated messages between copies (the default; the compatibility setting "compatible_messages"
// of the Communication preferences keeps the older enciphered text with its password digest).
// A request carries a 96-bit nonce, the sender's calendar time and, as its last element, an
// HMAC-SHA256 of everything before that element, keyed by PBKDF2-SHA256 of the shared password's
// digest; no credential travels. The server refuses bad MACs, nonces seen before and times more
// than 30 s from its own clock; its reply carries an HMAC over the request's nonce and the reply.
// Any thread.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

// How far a request's time may lie from the server's clock, seconds.
inline constexpr double kCOMM_request_window = 30.0;

// Whether this copy writes and expects the older message format.
bool COMM__compatible_messages();

// The message key of a password digest (derived once per digest, then remembered).
std::string COMM__message_key(std::string_view passwordDigest);

// The request text with the nonce and time elements and the MAC line added; *nonce receives the
// nonce written.
std::string COMM__sign_request(std::string_view requestText, std::string_view key, double calendarNow, std::string* nonce);
// Whether the request ends in a MAC line (a MAC was offered at all).
bool COMM__has_mac(std::string_view requestText);
// Whether that MAC is the key's over the rest of the request.
bool COMM__verify_request(std::string_view requestText, std::string_view key);

// The reply text with its MAC element, and its check by the sender.
std::string COMM__sign_reply(std::string_view replyText, std::string_view key, std::string_view nonce);
bool COMM__verify_reply(std::string_view replyText, std::string_view key, std::string_view nonce);

// The nonces a server has accepted within the time window. accept is false for a nonce seen
// before; older nonces are forgotten, and at most `capacity` are kept.
class COMM__nonce_cache {
public:
    explicit COMM__nonce_cache(std::size_t capacity = 20000) : capacity_(capacity) {}
    bool accept(const std::string& nonce, double now);

private:
    struct Entry {
        std::string nonce;
        double time;
    };
    std::mutex mutex_;
    std::size_t capacity_;
    std::deque<Entry> order_;
    std::unordered_set<std::string> seen_;
};
