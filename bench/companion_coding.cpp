// Coding over the companion link's loopback HTTP: append-instance requests, each answered with the
// front timeline's JSON, into a shown timeline of 10,000 instances, one keep-alive connection from
// a worker thread while the main thread serves. The reference is the bare loopback HTTP server (Qt
// Network) doing the same by hand on the same kind of connection in the same run: the bearer token
// checked, the body read by QJsonDocument, the instance put in its row's sorted times, the pieces
// of that row's JSON text from the instance on written again and joined, and the document answered
// from the rows' texts, shared and not copied (it writes no labels, as the coded instances have none). Requests per second of wall-clock
// time are reported as items per second.
#include "app/companion_coding.h"
#include "objects/timeline_wrappers.h"
#include "platform/appkit/event_pump.h"
#include "platform/net/loopback_http_server.h"
#include "remote/companion_server.h"

#include "front_timeline.h"
#include "program_main.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int kRows = 10;
constexpr int kInstances = 10000;

// A blocking keep-alive client: sends each request and reads its whole response.
class KeepAliveClient {
public:
    explicit KeepAliveClient(std::uint16_t port) : fd_(socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~KeepAliveClient() { close(fd_); }

    // The status of the response; 0 when the connection failed.
    int exchange(const std::string& request)
    {
        if (!connected_ || send(fd_, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()))
            return 0;
        std::string reply;
        std::size_t headerEnd = std::string::npos;
        std::size_t wanted = 0;
        char buffer[65536];
        while (headerEnd == std::string::npos || reply.size() < headerEnd + 4 + wanted) {
            const ssize_t count = recv(fd_, buffer, sizeof buffer, 0);
            if (count <= 0)
                return 0;
            reply.append(buffer, static_cast<std::size_t>(count));
            if (headerEnd == std::string::npos && (headerEnd = reply.find("\r\n\r\n")) != std::string::npos)
                wanted = contentLength(reply.substr(0, headerEnd));
        }
        return reply.size() > 12 ? std::stoi(reply.substr(9, 3)) : 0;
    }

private:
    static std::size_t contentLength(std::string headers)
    {
        for (char& c : headers)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::size_t at = headers.find("content-length:");
        return at == std::string::npos ? 0 : std::stoul(headers.substr(at + 15));
    }

    int fd_;
    bool connected_ = false;
};

std::string post(const std::string& path, const std::string& headers, const std::string& body)
{
    return "POST " + path + " HTTP/1.1\r\n" + headers + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Runs the requests from a worker while the main thread serves; false when one failed.
template <typename Request>
bool serveRequests(benchmark::State& state, std::uint16_t port, Request request)
{
    std::atomic<bool> failed = false;
    std::int64_t count = 0;
    for (auto _ : state) {
        std::atomic<bool> done = false;
        std::thread worker([&] {
            KeepAliveClient client(port);
            for (int i = 0; i < 50; ++i)
                if (client.exchange(request(count + i)) != 200)
                    failed = true;
            done = true;
        });
        while (!done)
            platform::eventPump().dispatchNextEvent(0.0005);
        worker.join();
        count += 50;
    }
    state.SetItemsProcessed(count);
    return !failed;
}

KQTimelineWrapper* timelineOfInstances()
{
    static KQTimelineWrapper* wrapper = [] {
        Time_Line__* timeline = shownTimelineWithRows(kRows);
        KQTimelineWrapper* made = KQTimelineWrapper::initWithTimeline(timeline);
        for (int i = 0; i < kInstances; ++i)
            made->rowAtIndex(static_cast<NSUInteger>(i % kRows))->addInstanceWithStartTime_endTime_makeRoom(i * 2.0, i * 2.0 + 1.5, false);
        made->timelineDidUpdateFrom64();
        return made;
    }();
    return wrapper;
}

void BM_CodingOverHttpIntoTenThousandInstances(benchmark::State& state)
{
    timelineOfInstances();
    registerCompanionLink();
    GZ32HTTPServer server;
    server.start();
    const std::string headers = "Host: localhost:" + std::to_string(server.listeningPort()) + "\r\nAuthorization: Bearer " +
                                server.token() + "\r\nContent-Type: application/json\r\n";
    const bool ok = serveRequests(state, server.listeningPort(), [&](std::int64_t n) {
        const double start = 30000.0 + static_cast<double>(n) * 2;
        return post("/gz32/coding/append-instance", headers,
                    R"({"rowName":"Row 1","startTime":)" + std::to_string(start) + R"(,"endTime":)" + std::to_string(start + 1) + "}");
    });
    server.shutdown();
    if (!ok)
        state.SkipWithError("a coding request failed");
}
BENCHMARK(BM_CodingOverHttpIntoTenThousandInstances)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The rows of the bare server: each row's sorted times, its JSON text in pieces of kPieceInstances
// instances, so that an instance coded writes again only the pieces from its own place on, and
// the pieces joined into the row's text, which answers share.
constexpr std::size_t kPieceInstances = 256;

struct BareRows {
    std::vector<std::vector<std::pair<double, double>>> times{kRows};
    std::vector<std::vector<std::string>> pieces{kRows};
    std::vector<std::shared_ptr<const std::string>> texts{kRows};

    BareRows()
    {
        for (int i = 0; i < kInstances; ++i)
            times[static_cast<std::size_t>(i % kRows)].emplace_back(i * 2.0, i * 2.0 + 1.5);
        for (std::size_t r = 0; r < times.size(); ++r)
            write(r, 0);
    }

    // Writes the row's pieces again from the one holding instance `from` on.
    void write(std::size_t r, std::size_t from)
    {
        const std::size_t count = (times[r].size() + kPieceInstances - 1) / kPieceInstances;
        pieces[r].resize(count + 2);
        pieces[r].front() = std::string("        {\n            \"name\": \"Row " + std::to_string(r + 1) +
                                                                "\",\n            \"instances\": [\n");
        char instance[256];
        for (std::size_t piece = from / kPieceInstances; piece < count; ++piece) {
            std::string text;
            for (std::size_t n = piece * kPieceInstances; n < std::min(times[r].size(), (piece + 1) * kPieceInstances); ++n) {
                const int length = std::snprintf(instance, sizeof instance,
                                                 "%s                {\n                    \"uniqueId\": \"%zu-%zu\",\n"
                                                 "                    \"startTime\": %.17g,\n                    \"endTime\": %.17g,\n"
                                                 "                    \"instanceNum\": %zu,\n                    \"eventTime\": 0,\n"
                                                 "                    \"labels\": []\n                }",
                                                 n ? ",\n" : "", r + 1, n + 1, times[r][n].first, times[r][n].second, n + 1);
                text.append(instance, static_cast<std::size_t>(length));
            }
            pieces[r][piece + 1] = std::move(text);
        }
        pieces[r].back() = "\n            ],\n            \"rowNum\": " + std::to_string(r + 1) + "\n        }";
        std::size_t size = 0;
        for (const std::string& piece : pieces[r])
            size += piece.size();
        std::string text;
        text.reserve(size);
        for (const std::string& piece : pieces[r])
            text += piece;
        texts[r] = std::make_shared<const std::string>(std::move(text));
    }
};

// The document answered: the header's members around the rows' texts.
platform::net::HTTPResponse document(const BareRows& rows)
{
    platform::net::HTTPResponse response{200, "application/json", "{\n    \"movieTime\": 0,\n    \"rate\": 0,\n    \"rows\": [\n", {}};
    static const auto between = std::make_shared<const std::string>(",\n");
    static const auto tail = std::make_shared<const std::string>("\n    ],\n    \"systemUpTime\": 0\n}");
    for (std::size_t k = 0; k < rows.texts.size(); ++k) {
        if (k)
            response.sharedBody.push_back(between);
        response.sharedBody.push_back(rows.texts[k]);
    }
    response.sharedBody.push_back(tail);
    return response;
}

platform::net::HTTPResponse bareAppend(BareRows& rows, const platform::net::HTTPRequest& request, const std::string& bearer)
{
    if (request.header("Authorization") != bearer)
        return {401, {}, {}, {}};
    const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromRawData(request.body.data(), qsizetype(request.body.size()))).object();
    const double start = body.value("startTime").toDouble(-1), end = body.value("endTime").toDouble(-1);
    const std::string rowName = body.value("rowName").toString().toStdString();
    if (start < 0 || end <= start || rowName.rfind("Row ", 0) != 0)
        return {400, {}, {}, {}};
    const std::size_t r = std::stoul(rowName.substr(4)) - 1;
    if (r >= rows.times.size())
        return {400, {}, {}, {}};
    auto& times = rows.times[r];
    const auto at = times.insert(std::upper_bound(times.begin(), times.end(), std::make_pair(start, end)), {start, end});
    rows.write(r, static_cast<std::size_t>(at - times.begin()));
    return document(rows);
}

void BM_BareHttpServerSameCoding(benchmark::State& state)
{
    BareRows rows;
    const std::string token = "0123456789abcdef0123456789abcdef";
    const std::string bearer = "Bearer " + token;
    platform::net::LoopbackHTTPServer server(
        [&](const platform::net::HTTPRequest& request) { return bareAppend(rows, request, bearer); });
    if (!server.start(0)) {
        state.SkipWithError("no bare server");
        return;
    }
    const std::uint16_t port = server.listeningPort();
    const std::string headers = "Host: localhost:" + std::to_string(port) + "\r\nAuthorization: " + bearer +
                                "\r\nContent-Type: application/json\r\n";
    const bool ok = serveRequests(state, port, [&](std::int64_t n) {
        const double start = 30000.0 + static_cast<double>(n) * 2;
        return post("/gz32/coding/append-instance", headers,
                    R"({"rowName":"Row 1","startTime":)" + std::to_string(start) + R"(,"endTime":)" + std::to_string(start + 1) + "}");
    });
    state.counters["body_bytes"] = static_cast<double>(document(rows).bodySize());
    if (!ok)
        state.SkipWithError("a bare request failed");
}
BENCHMARK(BM_BareHttpServerSameCoding)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return runBenchmarksInProgram(argc, argv);
}
