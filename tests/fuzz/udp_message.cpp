// Datagrams from the network: both servers read any bytes without harm (enciphered or plain,
// signed or not) and answer at most one datagram's worth; a sender judges any reply without harm,
// and a control-system acknowledgement gives no start date that is not a finite moment.
#include "platform/cf/cf.h"
#include "platform/net/udp.h"
#include "remote/control_packets.h"
#include "remote/inbound_server.h"
#include "remote/legacy_server.h"
#include "remote/udp_transport.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    const std::string_view datagram(reinterpret_cast<const char*>(data), std::min(size, platform::net::kMaxDatagram));
    static COMM_server_WX server;
    const COMM_server_WX::Outcome outcome = server.server_received(datagram, "10.0.0.2", 1.8e9);
    if (outcome.reply && outcome.reply->size() > platform::net::kMaxDatagram)
        std::abort();
    static COMM__server legacy;
    const COMM_server_WX::Outcome legacyOutcome = legacy.received(datagram, "10.0.0.2", 12.5, 1.8e9);
    if (legacyOutcome.reply && legacyOutcome.reply->size() > platform::net::kMaxDatagram)
        std::abort();
    std::optional<double> start;
    COMM__check_vantrel_ack(COMM__make_vantrel_packet(kVantrelRecord, 1), std::string(datagram), true, &start);
    if (start && !std::isfinite(*start))
        std::abort();
    COMM__outgoing sent;
    sent.key = std::string(32, 'k');
    sent.nonce = "000000000000000000000000";
    const COMM__reply reply = COMM__judge_reply_to(datagram, sent);
    if (reply.result == 0 && reply.message.size() != 0)
        std::abort();
    return 0;
}
