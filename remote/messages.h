// The XML messages between copies: the request text with its root "ostrell", the command ids, the
// password digest, the server's reading of a request and its reply, and the sender's judging of a
// reply. Bounded: nothing longer than one datagram is read. Any thread.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

enum COMM__command_id : int {
    kCOMM_other = 0,
    kCOMM_remote_button = 1,
    kCOMM_sync = 2,
    kCOMM_instance = 3,
    kCOMM_quit = 4,
    kCOMM_command = 5,
    kCOMM_port = 6,
    kCOMM_record = 7,
    kCOMM_record_stop = 8,
    kCOMM_record_resume = 9,
    kCOMM_record_pause = 10,
    kCOMM_record_update = 11,
};

// The id of a command word, without regard to case; 0 for an empty or other word.
int get_command(std::string_view word);
// The MD5 digest of the UTF-8 bytes as 32 lower-case hexadecimal digits.
std::string COMM__MD5(std::string_view text);

// What a request carries.
struct COMM__request_fields {
    std::string command;                // as written: "SYNC", "remote_button", "record", ...
    bool discovered = false;            // SYNC: the connection was found by discovery
    bool record = false;                // SYNC: the connection records
    std::optional<std::string> password;   // the digest; none leaves the element out
    std::optional<std::string> info;    // remote_button: the code message, escaped
    std::optional<double> time;         // the sender's time in the receiver's clock
};
// The request text, line by line as the copies write it.
std::string COMM__compose_request(const COMM__request_fields& fields);

// A request as the server reads it: the string value of each direct child of the root (its text
// and that of the elements inside it), by its name in lower case (the first of a name).
struct COMM__received_request {
    std::map<std::string, std::string> elements;
    const std::string* element(const std::string& lowerCaseName) const;
};
enum class COMM__parse_result { ok, notXML, wrongRoot };
COMM__parse_result COMM__parse_request(std::string_view text, COMM__received_request& request, std::string* error = nullptr);

// The server's reply: time (calendar seconds, "%f"), command, and data when given.
std::string COMM__reply_text(std::string_view command, double time, const std::optional<std::string>& data);

// The legacy server's reply: the time (its uptime, "%lf", left out when not positive), the command
// and, when given, the data, written as they are.
std::string createXML(const std::optional<std::string>& command, double time, const std::optional<std::string>& data);

// A judged reply.
struct COMM__reply {
    int result = 2;                     // 0 acknowledged, 2 otherwise
    std::optional<double> time;         // the reply's time element, when it reads as a number
    std::string command;
    std::string message;                // why it failed; the server's data for an error reply
    bool remoteError = false;           // the message came from the server
};
COMM__reply COMM__judge_reply(std::string_view reply);
