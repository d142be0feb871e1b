#include "remote/control_packets.h"

#include "core/text/translation.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/cf/date.h"
#include "platform/net/udp.h"
#include "remote/communication_errors.h"
#include "remote/outbound_connections.h"
#include "remote/services.h"
#include "remote/udp_transport.h"

#include <chrono>
#include <cstdio>
#include <deque>

namespace {

constexpr std::size_t kAckBuffer = 8192;

std::string packetTr(const std::string& english)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(english));
    return CFStringToUTF8(KQTranslate(text.get(), CFSTR("communication window")));
}

// Logs the translated line on the main thread, where translations are made.
void logTranslated(const char* english, const std::string& value = {})
{
    dispatch_async_main([english, value] {
        const std::string format = packetTr(english);
        std::string text(format.size() + value.size() + 8, '\0');
        const int length = std::snprintf(text.data(), text.size(), format.c_str(), value.c_str());
        text.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
        COMM__log_line(text);
    });
}

using Clock = std::chrono::system_clock;

Clock::time_point myTimePoint(const MyTime& time)
{
    using namespace std::chrono;
    const sys_days day{year{time.year} / month{static_cast<unsigned>(time.month)} / std::chrono::day{static_cast<unsigned>(time.day)}};
    return day + hours{time.hour} + minutes{time.minute} + duration_cast<Clock::duration>(duration<double>{time.seconds});
}

// The moment a record acknowledgement reports, or the English reason it cannot be a moment.
std::optional<std::string> recordStartOf(const std::string& ack, double* secondsSince1970)
{
    const auto byte = [&ack](int index) { return static_cast<unsigned char>(ack[static_cast<std::size_t>(index)]); };
    if (byte(3) < 1 || byte(3) > 12)
        return "Invalid month value. Must be 1->12";
    if (byte(4) < 1 || byte(4) > 31)
        return "Invlalid day value. Must be 1->31";
    if (byte(5) >= 24)
        return "Invlalid hour value. Must be 0->23";
    if (byte(6) >= 60)
        return "Invlalid minute value. Must be 0->59";
    if (byte(7) >= 60)
        return "Invlalid second value. Must be 0->59";
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", byte(2) + 2000, byte(3), byte(4), byte(5), byte(6), byte(7));
    CFAbsoluteTime time = 0;
    if (!CFDateParseInTimeZone(text, "yyyy-MM-dd HH:mm:ss", "", &time))
        return "Invalid date value";
    *secondsSince1970 = time + kCFAbsoluteTimeIntervalSince1970;
    return std::nullopt;
}

// Shows, logs and keeps the failure (English) as the connection's error; success clears it.
void reportExchange(const std::optional<std::string>& failure, const std::string& url, int port)
{
    dispatch_async_main([failure, url, port] {
        std::optional<std::string> text;
        if (failure) {
            text = packetTr(*failure);
            COMM__show_communication_error(*text);
            COMM__log_line(*text + "\n");
        }
        COMM__client_connections().add_error(text, url, port);
    });
}

struct PacketJob {
    COMM__vantrel_packet packet;
    std::string url;
    int port = 0;
    double timeout = 0;
    std::optional<std::string> movie;
};

std::deque<PacketJob>& packetQueue()
{
    static std::deque<PacketJob> queue;
    return queue;
}

void startPacketJob(PacketJob job);

void packetJobFinished()
{
    std::deque<PacketJob>& queue = packetQueue();
    if (queue.empty()) {
        std::fprintf(stderr, "message_queue is 0 in background_thread_finished\n");
        return;
    }
    queue.pop_front();
    if (!queue.empty())
        startPacketJob(queue.front());
}

void startPacketJob(PacketJob job)
{
    platform::net::runOnWorker([job = std::move(job)] {
        COMM__send_vantrel_packet(job.packet, job.url, job.port, job.timeout, job.movie);
        dispatch_async_main(packetJobFinished);
    });
}

}  // namespace

MyTime::MyTime(int year, int month, int day, int hour, int minute, double seconds)
    : year(year), month(month), day(day), hour(hour), minute(minute), seconds(seconds), valid(true)
{
}

MyTime MyTime::calc(double offset) const
{
    using namespace std::chrono;
    const auto moment = myTimePoint(*this) + duration_cast<Clock::duration>(duration<double>{offset});
    const auto day = floor<days>(moment);
    const year_month_day date{day};
    const hh_mm_ss clock{moment - day};
    const double seconds = clock.seconds().count() + duration<double>(clock.subseconds()).count();
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>(clock.hours().count()),
            static_cast<int>(clock.minutes().count()), seconds};
}

COMM__vantrel_packet COMM__init_vantrel_packet()
{
    COMM__vantrel_packet packet{};
    packet[0] = 0xFE;
    packet[13] = 0xFF;
    return packet;
}

void COMM__add_vantrel_checksum(COMM__vantrel_packet& packet)
{
    unsigned sum = 0;
    for (int i = 1; i <= 11; ++i)
        sum += packet[static_cast<std::size_t>(i)];
    packet[12] = static_cast<std::uint8_t>(sum & 0xFF);
}

COMM__vantrel_packet COMM__make_vantrel_packet(std::uint8_t command, int camera, const MyTime& time)
{
    COMM__vantrel_packet packet = COMM__init_vantrel_packet();
    packet[1] = command;
    if (time.valid) {
        packet[2] = static_cast<std::uint8_t>(time.year + 48);
        packet[3] = static_cast<std::uint8_t>(time.month);
        packet[4] = static_cast<std::uint8_t>(time.day);
        packet[5] = static_cast<std::uint8_t>(time.hour);
        packet[6] = static_cast<std::uint8_t>(time.minute);
        packet[7] = static_cast<std::uint8_t>(static_cast<int>(time.seconds));
    }
    packet[8] = static_cast<std::uint8_t>(camera);
    COMM__add_vantrel_checksum(packet);
    return packet;
}

std::string COMM__vantrel_hex(const std::string& bytes)
{
    std::string hex;
    char digits[4];
    for (const char byte : bytes) {
        std::snprintf(digits, sizeof digits, hex.empty() ? "%02X" : " %02X", static_cast<unsigned char>(byte));
        hex += digits;
    }
    return hex;
}

std::optional<std::string> COMM__check_vantrel_ack(const COMM__vantrel_packet& sent, const std::string& reply, bool withMovie,
                                                   std::optional<double>* recordStartTime)
{
    if (reply.size() != sent.size())
        return "Acknowledgement packet is incorrect size";
    COMM__vantrel_packet ack;
    std::copy(reply.begin(), reply.end(), ack.begin());
    if (ack[0] != 0xFE)
        return "Acknowledgement sync byte at start of packet error";
    if (ack[13] != 0xFF)
        return "Acknowledgement sync byte at end of packet error";
    COMM__vantrel_packet summed = ack;
    COMM__add_vantrel_checksum(summed);
    if (summed[12] != ack[12])
        return "Acknowledgement check sum error";
    if (ack[1] == kVantrelError)
        return "Packet error message sent from AMX";
    if (ack[1] != sent[1])
        return "Acknowledgement command is different from sent command";
    if (sent[1] == kVantrelRecord && withMovie && ack[8] >= 100 && ack[8] % 2 == 1) {
        double start = 0;
        if (std::optional<std::string> bad = recordStartOf(reply, &start))
            return bad;
        *recordStartTime = start;
    }
    return std::nullopt;
}

int COMM__send_vantrel_packet(const COMM__vantrel_packet& packet, const std::string& url, int port, double timeoutSeconds,
                              const std::optional<std::string>& movieURL)
{
    const std::string bytes(packet.begin(), packet.end());
    logTranslated("Sending Packet %s\n", COMM__vantrel_hex(bytes));
    std::string reply;
    const int result = platform::net::udpExchange(bytes, url, port, static_cast<long>(timeoutSeconds * 1000000), kAckBuffer, &reply);
    if (result != platform::net::kUdpSent) {
        logTranslated("Receive packet communication error\n");
        reportExchange(result == platform::net::kUdpNoReply ? "ACK packet not received. Possible timeout due to server not responding"
                                                           : *COMM__transport_message(result),
                      url, port);
        return 1;
    }
    logTranslated("Received Packet %s\n", COMM__vantrel_hex(reply));
    std::optional<double> start;
    const std::optional<std::string> failure = COMM__check_vantrel_ack(packet, reply, movieURL.has_value(), &start);
    const auto& recordStartDate = remoteServices().recordStartDate;
    if (start && !(recordStartDate && recordStartDate(*movieURL + "/movie_information.plist", *start)))
        std::fprintf(stderr, "Unable to set date in COMM__send_vantrel_packet\n");
    reportExchange(failure, url, port);
    return failure ? 1 : 0;
}

int COMM__send_background_vantrel_packet(const COMM__vantrel_packet& packet, const std::string& url, int port, double timeoutSeconds,
                                         const std::optional<std::string>& movieURL)
{
    std::deque<PacketJob>& queue = packetQueue();
    queue.push_back({packet, url, port, timeoutSeconds, movieURL});
    if (queue.size() == 1)
        startPacketJob(queue.front());
    return 1;
}

int COMM__vantrel_queue_length()
{
    return static_cast<int>(packetQueue().size());
}
