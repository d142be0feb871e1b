// Control-system packets: the fixed 14-byte packets that drive the outside control system in
// control-system mode ("use_amx"), each answered by a 14-byte acknowledgement. Packets go out one at
// a time, in the order queued, each exchange on a worker thread; the queue's bookkeeping and the
// connection errors are kept on the main thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

using COMM__vantrel_packet = std::array<std::uint8_t, 14>;

enum : std::uint8_t {
    kVantrelGotoTime = 1,
    kVantrelPlay = 2,
    kVantrelPlayRev = 3,
    kVantrelStop = 4,
    kVantrelPause = 5,
    kVantrelFF = 6,
    kVantrelRew = 7,
    kVantrelSlowForw = 8,
    kVantrelSlowRev = 9,
    kVantrelRecord = 20,
    kVantrelError = 225,
};

// A calendar moment; `valid` is false for an empty one.
struct MyTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    double seconds = 0;
    bool valid = false;

    MyTime() = default;
    MyTime(int year, int month, int day, int hour, int minute, double seconds);
    // The moment `seconds` later, counted without a time zone.
    MyTime calc(double seconds) const;
};

// A packet with its start and end marks, every other byte 0.
COMM__vantrel_packet COMM__init_vantrel_packet();
// Writes byte 12: the sum of bytes 1 to 11, modulo 256.
void COMM__add_vantrel_checksum(COMM__vantrel_packet& packet);
// The packet of the command for the camera, with the moment in bytes 2 to 7 when one is given.
COMM__vantrel_packet COMM__make_vantrel_packet(std::uint8_t command, int camera, const MyTime& time = {});
// The bytes in hexadecimal, two digits each, separated by blanks.
std::string COMM__vantrel_hex(const std::string& bytes);

// The check of an acknowledgement to the sent packet: none when it is good, else the English
// failure text. For a record command sent with a capture package, an acknowledgement that reports
// the control system's start of recording gives that moment (seconds since 1970) in *recordStart.
std::optional<std::string> COMM__check_vantrel_ack(const COMM__vantrel_packet& sent, const std::string& reply, bool withMovie,
                                                   std::optional<double>* recordStart);

// One exchange: 0 acknowledged, 1 failed (shown, logged and kept as the connection's error on the
// main thread). Blocks; worker thread.
int COMM__send_vantrel_packet(const COMM__vantrel_packet& packet, const std::string& url, int port, double timeoutSeconds,
                              const std::optional<std::string>& movieURL);
// Queues one exchange behind the others; 1. Main thread.
int COMM__send_background_vantrel_packet(const COMM__vantrel_packet& packet, const std::string& url, int port, double timeoutSeconds,
                                         const std::optional<std::string>& movieURL = std::nullopt);
// The number of exchanges queued or running. Main thread.
int COMM__vantrel_queue_length();
