#include "app/remote_communication.h"
#include "remote/companion_link.h"
#include "remote/companion_server.h"
#include "remote/companion_test_client.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

namespace {

using companiontest::bodyOf;
using companiontest::roundTrip;
using companiontest::post;
using companiontest::statusOf;

// A connection to the server on 127.0.0.1, read without blocking while the main run loop serves it.
class OpenConnection {
public:
    explicit OpenConnection(std::uint16_t port) : fd_(companiontest::connectToLoopback(port)) {}
    ~OpenConnection()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    OpenConnection(const OpenConnection&) = delete;
    OpenConnection& operator=(const OpenConnection&) = delete;

    bool connected() const { return fd_ >= 0; }
    void send(const std::string& bytes) { ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    // What has arrived; `closed` is set once the server has closed the connection.
    std::string read()
    {
        char buffer[4096];
        for (ssize_t count; (count = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT)) != 0;) {
            if (count < 0) {
                closed_ = errno != EAGAIN && errno != EWOULDBLOCK;
                return std::exchange(reply_, {});
            }
            reply_.append(buffer, static_cast<std::size_t>(count));
        }
        closed_ = true;
        return std::exchange(reply_, {});
    }
    bool closed() const { return closed_; }
    // The next whole answer without a body, served meanwhile; empty when none came.
    std::string answer()
    {
        std::string got;
        testsupport::runUntil([&] {
            got += read();
            return closed_ || got.find("\r\n\r\n") != std::string::npos;
        });
        return got;
    }

private:
    int fd_;
    bool closed_ = false;
    std::string reply_;
};

constexpr std::uint16_t kRouterPort = 5555;
const std::string kRouterToken(64, 'a');

platform::net::HTTPRequest parsed(const std::string& bytes)
{
    return platform::net::parseHTTPRequest(bytes).request;
}

std::string goodHeaders()
{
    return "Host: localhost:5555\r\nAuthorization: Bearer " + kRouterToken + "\r\nContent-Type: application/json\r\n";
}

class CompanionRouting : public testing::Test {
protected:
    static void SetUpTestSuite() { registerRemoteServices(); }

    int statusFor(const std::string& bytes)
    {
        return router_.responseFor(parsed(bytes), kRouterPort, kRouterToken).status;
    }

    GZ32HTTPConnection router_;
};

TEST_F(CompanionRouting, EveryRequestIsCheckedBeforeItReachesAHandler)
{
    const std::string undo = "/gz32/coding/prepare-undo";
    const std::string auth = "Authorization: Bearer " + kRouterToken + "\r\n";
    const std::string json = "Content-Type: application/json\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        int status;
    } cases[] = {
        {"empty object", post(undo, goodHeaders(), "{}"), 200},
        {"charset given", post(undo, "Host: localhost:5555\r\n" + auth + "Content-Type: application/json; charset=utf-8\r\n", "{}"), 200},
        {"GET", "GET " + undo + " HTTP/1.1\r\n" + goodHeaders() + "\r\n", 405},
        {"no length", "POST " + undo + " HTTP/1.1\r\n" + goodHeaders() + "\r\n", 400},
        {"host by address", post(undo, "Host: 127.0.0.1:5555\r\n" + auth + json, "{}"), 403},
        {"other port", post(undo, "Host: localhost:5556\r\n" + auth + json, "{}"), 403},
        {"no host", post(undo, auth + json, "{}"), 403},
        {"an origin", post(undo, goodHeaders() + "Origin: http://example.com\r\n", "{}"), 403},
        {"no token", post(undo, "Host: localhost:5555\r\n" + json, "{}"), 403},
        {"wrong token", post(undo, "Host: localhost:5555\r\nAuthorization: Bearer " + std::string(64, 'b') + "\r\n" + json, "{}"), 403},
        {"short token", post(undo, "Host: localhost:5555\r\nAuthorization: Bearer aaaa\r\n" + json, "{}"), 403},
        {"text body", post(undo, "Host: localhost:5555\r\n" + auth + "Content-Type: text/plain\r\n", "{}"), 415},
        {"undeclared body", post(undo, "Host: localhost:5555\r\n" + auth, "{}"), 415},
        {"empty body", post(undo, goodHeaders(), ""), 400},
        {"not JSON", post(undo, goodHeaders(), "{"), 400},
        {"cut JSON", post(undo, goodHeaders(), "{\"name\":\"Att"), 400},
        {"not UTF-8", post(undo, goodHeaders(), "{\"a\":\"\xff\"}"), 400},
        {"an array", post(undo, goodHeaders(), "[1]"), 400},
        {"unknown path", post("/gz32/nothing", goodHeaders(), "{}"), 404},
        {"query", post("/gz32/coding/append-row?x=1", goodHeaders(), "{}"), 404},
        {"trailing slash", post(undo + "/", goodHeaders(), "{}"), 404},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(statusFor(c.bytes), c.status);
    }
}

TEST_F(CompanionRouting, TheConnectionRouteTakesOnlyAPort)
{
    const char* bodies[] = {"{}", "{\"gz64Port\":0}", "{\"gz64Port\":\"80\"}", "{\"gz64Port\":70000}", "{\"gz64Port\":1.5}"};
    const char* refusals[] = {"missing", "invalid", "invalid", "invalid", "invalid"};
    for (std::size_t i = 0; i < std::size(bodies); ++i) {
        SCOPED_TRACE(bodies[i]);
        const platform::net::HTTPResponse answer =
            router_.responseFor(parsed(post("/gz32/open-64-connection", goodHeaders(), bodies[i])), kRouterPort, kRouterToken);
        EXPECT_EQ(answer.status, 400);
        EXPECT_EQ(answer.bodyText(), std::string("{\"error\":\"") + refusals[i] + "\",\"field\":\"gz64Port\"}");
        EXPECT_EQ(answer.contentType, "application/json");
    }
    EXPECT_FALSE(GZ64Proxy::sharedInstance()->isConnected());
}

// A body that is a JSON object but lacks what a route needs is refused before anything changes,
// naming the first field of a wrong type, else the first that is missing or out of range.
TEST_F(CompanionRouting, ARefusedBodyNamesItsField)
{
    const struct {
        const char* path;
        const char* body;
        const char* answer;
    } cases[] = {
        {"/gz32/coding/append-row", "{}", R"({"error":"missing","field":"name"})"},
        {"/gz32/coding/append-row", R"({"name":"Pass"})", R"({"error":"missing","field":"color"})"},
        {"/gz32/coding/append-row", R"({"name":"Pass","color":"red"})", R"({"error":"invalid","field":"color"})"},
        {"/gz32/coding/append-row", R"({"color":7})", R"({"error":"invalid","field":"color"})"},
        {"/gz32/coding/append-instance", R"({"rowName":"Pass","startTime":4})", R"({"error":"missing","field":"endTime"})"},
        {"/gz32/coding/append-instance", R"({"rowName":"Pass","startTime":4,"endTime":2})", R"({"error":"invalid","field":"endTime"})"},
        {"/gz32/coding/append-instance", R"({"rowName":"Pass","startTime":-1,"endTime":2})",
         R"({"error":"invalid","field":"startTime"})"},
        {"/gz32/coding/append-instance", R"({"startTime":1,"endTime":2,"mergeOverlapping":1})",
         R"({"error":"invalid","field":"mergeOverlapping"})"},
        {"/gz32/coding/append-label", R"({"rowName":"Pass","name":"Left"})", R"({"error":"missing","field":"instanceUniqueId"})"},
        {"/gz32/coding/remove-instance", R"({"rowName":"Pass"})", R"({"error":"missing","field":"uniqueId"})"},
        {"/gz32/coding/remove-label", R"({"rowName":"Pass","instanceUniqueId":"a","labelIndex":-1})",
         R"({"error":"invalid","field":"labelIndex"})"},
        {"/gz32/coding/set-instance-notes", R"({"notes":"x"})", R"({"error":"missing","field":"instanceUniqueId"})"},
        {"/gz32/movie-control", "{}", R"({"error":"missing","field":"play"})"},
        {"/gz32/movie-control", R"({"play":"yes"})", R"({"error":"invalid","field":"play"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.body);
        const platform::net::HTTPResponse answer = router_.responseFor(parsed(post(c.path, goodHeaders(), c.body)), kRouterPort, kRouterToken);
        EXPECT_EQ(answer.status, 400);
        EXPECT_EQ(answer.bodyText(), c.answer);
    }
}

TEST(CompanionResponses, JSONResponsesAreReadInChunks)
{
    HTTPJSONResponse empty(static_cast<CFStringRef>(nullptr));
    EXPECT_EQ(empty.contentLength(), 0u);
    EXPECT_TRUE(empty.isDone());
    EXPECT_EQ(empty.status(), 200);
    ASSERT_EQ(empty.httpHeaders().size(), 1u);
    EXPECT_EQ(empty.httpHeaders()[0].second, "application/json");

    HTTPJSONResponse text(std::string("{\"a\":1}"));
    EXPECT_EQ(text.readDataOfLength(3), "{\"a");
    EXPECT_EQ(text.offset(), 3u);
    EXPECT_EQ(text.readDataOfLength(100), "\":1}");
    EXPECT_TRUE(text.isDone());
    text.setOffset(5);
    EXPECT_EQ(text.readDataOfLength(100), "1}");

    // Pieces read as one text, and the rest past an offset handed over whole.
    const auto piece = [](const char* bytes) { return std::make_shared<const std::string>(bytes); };
    HTTPJSONResponse pieces({piece("{\"a\""), piece(""), piece(":1}")});
    EXPECT_EQ(pieces.contentLength(), 7u);
    EXPECT_EQ(pieces.readDataOfLength(5), "{\"a\":");
    const auto rest = pieces.takeBody();
    ASSERT_TRUE(rest.has_value());
    EXPECT_EQ((platform::net::HTTPResponse{200, "", "", *rest}.bodyText()), "1}");
    EXPECT_TRUE(pieces.isDone());

    HTTPStatusCodeResponse refused(403);
    EXPECT_EQ(refused.status(), 403);
    EXPECT_TRUE(refused.isDone());
}

TEST(CompanionServer, ServesOnLoopbackWithItsTokenOnly)
{
    registerRemoteServices();
    GZ32HTTPServer server;
    server.start();
    ASSERT_TRUE(server.isRunning());
    const std::uint16_t port = server.listeningPort();
    ASSERT_NE(port, 0);
    EXPECT_EQ(server.token().size(), 64u);
    EXPECT_NE(server.token(), GZ32HTTPServer().token());

    const std::string host = "Host: localhost:" + std::to_string(port) + "\r\n";
    const std::string json = "Content-Type: application/json\r\n";
    const std::string withToken = host + "Authorization: Bearer " + server.token() + "\r\n" + json;
    const std::string reply = roundTrip(port, post("/gz32/coding/prepare-undo", withToken, "{}"));
    EXPECT_EQ(statusOf(reply), 200);
    EXPECT_EQ(statusOf(roundTrip(port, post("/gz32/coding/prepare-undo", host + json, "{}"))), 403);
    EXPECT_EQ(statusOf(roundTrip(port, "GET / HTTP/1.1\r\n" + withToken + "\r\n")), 405);

    // Two requests on one connection are both answered; a malformed one ends the connection.
    const std::string keptOpen = "POST /gz32/coding/prepare-undo HTTP/1.1\r\n" + withToken + "Content-Length: 2\r\n\r\n{}";
    const std::string both = roundTrip(port, keptOpen + post("/gz32/nothing", withToken, "{}"));
    EXPECT_EQ(statusOf(both), 200);
    EXPECT_NE(both.find("HTTP/1.1 404"), std::string::npos);
    EXPECT_EQ(statusOf(roundTrip(port, "POST / HTTP/1.1\r\nContent-Length: x\r\n\r\n")), 400);
    EXPECT_EQ(bodyOf(roundTrip(port, "POST / HTTP/1.1\r\nContent-Length: x\r\n\r\n")), "");

    server.shutdown();
    EXPECT_FALSE(server.isRunning());
    EXPECT_EQ(server.listeningPort(), 0);
}

// Connections that never send a whole request, or send only requests without the token, do not
// keep out a client that has it: when the server is full the oldest of them is closed, never one
// that has shown the token; one that sends nothing is closed long before the idle time of a client.
TEST(CompanionServer, IdleConnectionsWithoutTheTokenDoNotLockOutAClientThatHasIt)
{
    registerRemoteServices();
    GZ32HTTPServer server;
    server.start();
    ASSERT_TRUE(server.isRunning());
    const std::uint16_t port = server.listeningPort();
    const std::string host = "Host: localhost:" + std::to_string(port) + "\r\n";
    const std::string json = "Content-Type: application/json\r\n";
    const std::string withToken = host + "Authorization: Bearer " + server.token() + "\r\n" + json;
    const std::string keptOpen = "POST /gz32/coding/prepare-undo HTTP/1.1\r\n" + withToken + "Content-Length: 2\r\n\r\n{}";

    OpenConnection client(port);
    ASSERT_TRUE(client.connected());
    client.send(keptOpen);
    ASSERT_EQ(statusOf(client.answer()), 200);

    std::vector<std::unique_ptr<OpenConnection>> idle;
    for (int i = 0; i < 2 * platform::net::kMaxLoopbackConnections; ++i) {
        idle.push_back(std::make_unique<OpenConnection>(port));
        ASSERT_TRUE(idle.back()->connected());
        if (i % 3 == 1)
            idle.back()->send("POST /gz32/coding/prepare-undo HTTP/1.1\r\n" + host);
        if (i % 3 == 2) {
            idle.back()->send("POST /gz32/coding/prepare-undo HTTP/1.1\r\n" + host + json + "Content-Length: 2\r\n\r\n{}");
            EXPECT_EQ(statusOf(idle.back()->answer()), 403);
        }
    }
    EXPECT_EQ(statusOf(roundTrip(port, post("/gz32/coding/prepare-undo", withToken, "{}"))), 200);
    client.send(keptOpen);
    EXPECT_EQ(statusOf(client.answer()), 200) << "the client with the token keeps its connection";

    // A connection that sends nothing is closed within a few seconds; the client's stays open.
    OpenConnection silent(port);
    ASSERT_TRUE(silent.connected());
    const auto silentClosed = [&] {
        silent.read();
        return silent.closed();
    };
    EXPECT_TRUE(testsupport::runUntil(silentClosed, platform::net::kLoopbackIdleSeconds - 5));
    client.read();
    EXPECT_FALSE(client.closed());
}

// Shared body bytes that only the answer holds outlive the handler until the socket has sent them,
// also when they are far more than the socket takes at once and requests follow on the connection.
TEST(CompanionServer, SharedBodyBytesAreSentWhole)
{
    int answered = 0;
    platform::net::LoopbackHTTPServer server([&answered](const platform::net::HTTPRequest&) {
        const char mark = static_cast<char>('a' + answered++);
        return platform::net::HTTPResponse{200, "application/json", "[",
                                           {std::make_shared<const std::string>(6 * 1024 * 1024, mark),
                                            std::make_shared<const std::string>("]")}};
    });
    ASSERT_TRUE(server.start(0));
    const std::string keptOpen = "POST /a HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}";
    const std::string reply = roundTrip(server.listeningPort(), keptOpen + post("/b", "", "{}"));
    const std::string first = "[" + std::string(6 * 1024 * 1024, 'a') + "]";
    const std::string second = "[" + std::string(6 * 1024 * 1024, 'b') + "]";
    const std::size_t secondAt = reply.find("HTTP/1.1 200", 12);
    ASSERT_NE(secondAt, std::string::npos);
    EXPECT_TRUE(bodyOf(reply.substr(0, secondAt)) == first);
    EXPECT_TRUE(bodyOf(reply.substr(secondAt)) == second);
    EXPECT_NE(reply.find("Content-Length: " + std::to_string(first.size()) + "\r\n"), std::string::npos);
}

}  // namespace
