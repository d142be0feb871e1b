#include "remote/message_auth.h"

#include "platform/cf/digest.h"
#include "platform/cf/string.h"
#include "platform/security/keyed_digest.h"
#include "ui/preferences/preference_store.h"

#include <cstdio>
#include <map>

namespace {

constexpr std::string_view kKeySalt = "Quillmatch messages between copies";
constexpr int kKeyIterations = 100000;
constexpr std::size_t kNonceBytes = 12;
constexpr std::string_view kRequestMacOpen = "\t<mac>";
constexpr std::string_view kRequestEnd = "</mac>\r\n</ostrell>\r\n";
constexpr std::string_view kRequestClose = "</ostrell>\r\n";
constexpr std::string_view kReplyMacOpen = "<mac>";
constexpr std::string_view kReplyClose = "</ostrell>";
constexpr std::size_t kMacHexLength = 64;

std::string macHex(std::string_view key, std::string_view text)
{
    return HexText(HMACSHA256(key, text));
}

bool endsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The MAC text found between the opening and the end, and the text before it; false when the text
// does not end so.
bool splitMac(std::string_view text, std::string_view open, std::string_view end, std::string_view& signedPart, std::string_view& mac)
{
    if (text.size() < open.size() + kMacHexLength + end.size() || !endsWith(text, end))
        return false;
    const std::size_t macStart = text.size() - end.size() - kMacHexLength;
    if (text.substr(macStart - open.size(), open.size()) != open)
        return false;
    signedPart = text.substr(0, macStart - open.size());
    mac = text.substr(macStart, kMacHexLength);
    return true;
}

}  // namespace

bool COMM__compatible_messages()
{
    return Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Communication"), CFSTR("compatible_messages"));
}

std::string COMM__message_key(std::string_view passwordDigest)
{
    static std::mutex mutex;
    static std::map<std::string, std::string, std::less<>> keys;
    {
        const std::lock_guard lock(mutex);
        const auto found = keys.find(passwordDigest);
        if (found != keys.end())
            return found->second;
    }
    // Derived outside the lock: a new password's rounds must not hold up the keys already known
    // (the server's, answering a peer within its time-out).
    std::string key = PBKDF2SHA256(passwordDigest, kKeySalt, kKeyIterations, 32);
    const std::lock_guard lock(mutex);
    return keys.emplace(std::string(passwordDigest), std::move(key)).first->second;
}

std::string COMM__sign_request(std::string_view requestText, std::string_view key, double calendarNow, std::string* nonce)
{
    const std::string newNonce = HexText(SecureRandomBytes(kNonceBytes));
    if (nonce)
        *nonce = newNonce;
    std::string_view body = requestText;
    if (endsWith(body, kRequestClose))
        body.remove_suffix(kRequestClose.size());
    char sent[64];
    std::snprintf(sent, sizeof sent, "%f", calendarNow);
    std::string text = std::string(body) + "\t<nonce>" + newNonce + "</nonce>\r\n\t<sent>" + sent + "</sent>\r\n";
    const std::string mac = macHex(key, text);
    return text + std::string(kRequestMacOpen) + mac + std::string(kRequestEnd);
}

bool COMM__has_mac(std::string_view requestText)
{
    std::string_view signedPart, mac;
    return splitMac(requestText, kRequestMacOpen, kRequestEnd, signedPart, mac);
}

bool COMM__verify_request(std::string_view requestText, std::string_view key)
{
    std::string_view signedPart, mac;
    return splitMac(requestText, kRequestMacOpen, kRequestEnd, signedPart, mac) && ConstantTimeEqual(macHex(key, signedPart), mac);
}

std::string COMM__sign_reply(std::string_view replyText, std::string_view key, std::string_view nonce)
{
    std::string_view body = replyText;
    if (endsWith(body, kReplyClose))
        body.remove_suffix(kReplyClose.size());
    const std::string mac = macHex(key, std::string(nonce) + std::string(replyText));
    return std::string(body) + std::string(kReplyMacOpen) + mac + "</mac>" + std::string(kReplyClose);
}

bool COMM__verify_reply(std::string_view replyText, std::string_view key, std::string_view nonce)
{
    const std::string end = "</mac>" + std::string(kReplyClose);
    std::string_view body, mac;
    if (!splitMac(replyText, kReplyMacOpen, end, body, mac))
        return false;
    const std::string unsignedReply = std::string(body) + std::string(kReplyClose);
    return ConstantTimeEqual(macHex(key, std::string(nonce) + unsignedReply), mac);
}

bool COMM__nonce_cache::accept(const std::string& nonce, double now)
{
    const std::lock_guard lock(mutex_);
    while (!order_.empty() && (order_.front().time < now - 2 * kCOMM_request_window || order_.size() >= capacity_)) {
        seen_.erase(order_.front().nonce);
        order_.pop_front();
    }
    if (!seen_.insert(nonce).second)
        return false;
    order_.push_back({nonce, now});
    return true;
}
