// A code button press sent to 8 other copies on loopback: the signed remote_button request built,
// sent from a pooled worker to each peer's server, checked there (MAC, nonce, time) and answered
// with a signed acknowledgement, which the sender checks; the latency is from the press until all
// 8 acknowledgements are in. The reference is a bare UDP echo round trip to 8 plain echo sockets
// in the same run, through the same workers and event loop. p50 and p99 are reported as counters.
#include "core/text/string_cipher.h"
#include "platform/appkit/event_pump.h"
#include "platform/cf/date.h"
#include "platform/net/udp.h"
#include "platform/security/keychain.h"
#include "remote/inbound_server.h"
#include "remote/udp_transport.h"
#include "ui/preferences/preference_store.h"

#include "program_main.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kPeers = 8;
const std::string kDigest = COMM__MD5("secret12");

using Clock = std::chrono::steady_clock;

// Sends to every port from workers and pumps the main thread's events until all have answered;
// the seconds that took.
double roundTrip(const std::vector<int>& ports, const std::function<bool(int port)>& exchange)
{
    std::atomic<int> answered = 0;
    const Clock::time_point start = Clock::now();
    for (const int port : ports)
        platform::net::runOnWorker([&, port] {
            exchange(port);
            ++answered;
        });
    while (answered < static_cast<int>(ports.size()))
        platform::eventPump().dispatchNextEvent(0.0005);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void reportPercentiles(benchmark::State& state, std::vector<double> latencies)
{
    std::sort(latencies.begin(), latencies.end());
    if (latencies.empty())
        return;
    state.counters["p50_us"] = latencies[latencies.size() / 2] * 1e6;
    state.counters["p99_us"] = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)] * 1e6;
}

void BM_RemotePressToEightPeers(benchmark::State& state)
{
    platform::InMemoryKeychain keychain;
    platform::setKeychain(&keychain);
    const auto stored = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(STR__CFencrypt(kDigest)));
    Quillmatch_Preferences::setString_forPane_withKey_withString(CFSTR("Communication"), CFSTR("server_password"), stored.get());
    std::vector<std::unique_ptr<COMM_server_WX>> servers;
    std::vector<int> ports;
    for (int i = 0; i < kPeers; ++i) {
        servers.push_back(std::make_unique<COMM_server_WX>());
        servers.back()->start_server(0);
        ports.push_back(servers.back()->listening_port());
    }
    COMM__request_fields fields;
    fields.command = "remote_button";
    fields.info = "&lt;CD_MSG&gt;&lt;CD_Name&gt;Shot&lt;/CD_Name&gt;&lt;CD_state&gt;1&lt;/CD_state&gt;&lt;/CD_MSG&gt;";
    std::vector<double> latencies;
    for (auto _ : state) {
        fields.time = CFAbsoluteTimeGetCurrent();
        const double now = CFAbsoluteTimeGetCurrent() + kCFAbsoluteTimeIntervalSince1970;
        latencies.push_back(roundTrip(ports, [&](int port) {
            const COMM__outgoing request = COMM__prepare_request(fields, kDigest, now, false);
            std::string reply;
            return platform::net::udpExchange(request.bytes, "127.0.0.1", port, 1000000, 8192, &reply) == 0
                   && COMM__judge_reply_to(reply, request).result == 0;
        }));
    }
    reportPercentiles(state, latencies);
    platform::setKeychain(nullptr);
}
BENCHMARK(BM_RemotePressToEightPeers)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_BareUdpEchoToEightPeers(benchmark::State& state)
{
    std::vector<std::unique_ptr<platform::net::UdpListener>> echoes;
    std::vector<int> ports;
    for (int i = 0; i < kPeers; ++i) {
        echoes.push_back(std::make_unique<platform::net::UdpListener>());
        platform::net::UdpListener* echo = echoes.back().get();
        echo->listen(0, [echo](std::string_view datagram, const platform::net::UdpPeer& sender) { echo->sendReply(datagram, sender); });
        ports.push_back(echo->port());
    }
    const std::string message(300, 'x');
    std::vector<double> latencies;
    for (auto _ : state)
        latencies.push_back(roundTrip(ports, [&](int port) {
            std::string reply;
            return platform::net::udpExchange(message, "127.0.0.1", port, 1000000, 8192, &reply) == 0;
        }));
    reportPercentiles(state, latencies);
}
BENCHMARK(BM_BareUdpEchoToEightPeers)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

int main(int argc, char** argv)
{
    return runBenchmarksInProgram(argc, argv);
}
