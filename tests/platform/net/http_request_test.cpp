#include "platform/net/http_request.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::net::HTTPParseStatus;
using platform::net::kMaxHTTPBodyBytes;
using platform::net::kMaxHTTPHeaderBytes;
using platform::net::parseHTTPRequest;

constexpr const char* kHead = "POST /a HTTP/1.1\r\nHost: localhost:1\r\n";

struct Case {
    const char* name;
    std::string bytes;
    HTTPParseStatus status;
    int errorStatus;
    std::string body;
};

TEST(HTTPRequestParsing, RequestsAreReadWithinTheirBounds)
{
    const std::string head = kHead;
    const Case cases[] = {
        {"length", head + "Content-Length: 2\r\n\r\n{}", HTTPParseStatus::complete, 0, "{}"},
        {"zero length", head + "Content-Length: 0\r\n\r\n", HTTPParseStatus::complete, 0, ""},
        {"no length", head + "\r\n", HTTPParseStatus::complete, 0, ""},
        {"chunks", head + "Transfer-Encoding: chunked\r\n\r\n4;x=y\r\nWiki\r\n5\r\npedia\r\n0\r\nT: v\r\n\r\n",
         HTTPParseStatus::complete, 0, "Wikipedia"},
        {"header cut", head + "Content-Le", HTTPParseStatus::incomplete, 0, ""},
        {"body cut", head + "Content-Length: 5\r\n\r\n{}", HTTPParseStatus::incomplete, 0, ""},
        {"chunk cut", head + "Transfer-Encoding: chunked\r\n\r\n4\r\nWi", HTTPParseStatus::incomplete, 0, ""},
        {"length with a sign", head + "Content-Length: +2\r\n\r\n{}", HTTPParseStatus::invalid, 400, ""},
        {"two lengths", head + "Content-Length: 2\r\nContent-Length: 3\r\n\r\n{}x", HTTPParseStatus::invalid, 400, ""},
        {"length and chunks", head + "Content-Length: 2\r\nTransfer-Encoding: chunked\r\n\r\n", HTTPParseStatus::invalid, 400, ""},
        {"other coding", head + "Transfer-Encoding: gzip\r\n\r\n", HTTPParseStatus::invalid, 400, ""},
        {"chunk size not hex", head + "Transfer-Encoding: chunked\r\n\r\nzz\r\n", HTTPParseStatus::invalid, 400, ""},
        {"chunk without its end", head + "Transfer-Encoding: chunked\r\n\r\n2\r\nabcd\r\n", HTTPParseStatus::invalid, 400, ""},
        {"huge chunk", head + "Transfer-Encoding: chunked\r\n\r\nFFFFFFFF\r\n", HTTPParseStatus::tooLarge, 413, ""},
        {"huge length", head + "Content-Length: " + std::to_string(kMaxHTTPBodyBytes + 1) + "\r\n\r\n",
         HTTPParseStatus::tooLarge, 413, ""},
        {"long header", head + "X: " + std::string(kMaxHTTPHeaderBytes, 'a'), HTTPParseStatus::tooLarge, 431, ""},
        {"folded header", head + "X: a\r\n b\r\n\r\n", HTTPParseStatus::invalid, 400, ""},
        {"header without colon", head + "X\r\n\r\n", HTTPParseStatus::invalid, 400, ""},
        {"control in a value", head + "X: a\x01" "b\r\n\r\n", HTTPParseStatus::invalid, 400, ""},
        {"other version", "POST /a HTTP/2\r\n\r\n", HTTPParseStatus::invalid, 400, ""},
        {"blank in the path", "POST /a b HTTP/1.1\r\n\r\n", HTTPParseStatus::invalid, 400, ""},
        {"no method", " /a HTTP/1.1\r\n\r\n", HTTPParseStatus::invalid, 400, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = parseHTTPRequest(c.bytes);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.errorStatus, c.errorStatus);
        if (c.status == HTTPParseStatus::complete) {
            EXPECT_EQ(result.request.body, c.body);
            EXPECT_EQ(result.consumed, c.bytes.size());
            EXPECT_EQ(result.request.hasBody, std::string(c.name) != "no length");
        }
    }
}

TEST(HTTPRequestParsing, PipelinedRequestsAreReadOneAtATime)
{
    const std::string first = std::string(kHead) + "X-Name:  spaced  \r\nContent-Length: 2\r\n\r\n{}";
    const std::string second = "POST /b?q=1 HTTP/1.0\r\nConnection: keep-alive\r\n\r\n";
    const auto result = parseHTTPRequest(first + second);
    ASSERT_EQ(result.status, HTTPParseStatus::complete);
    EXPECT_EQ(result.consumed, first.size());
    EXPECT_EQ(result.request.method, "POST");
    EXPECT_EQ(result.request.uri, "/a");
    EXPECT_EQ(result.request.header("x-name"), "spaced");
    EXPECT_EQ(result.request.header("host"), "localhost:1");
    EXPECT_FALSE(result.request.header("Origin"));
    EXPECT_TRUE(result.request.keepAlive());

    const auto next = parseHTTPRequest(second);
    ASSERT_EQ(next.status, HTTPParseStatus::complete);
    EXPECT_EQ(next.request.uri, "/b?q=1");
    EXPECT_TRUE(next.request.keepAlive());
    EXPECT_FALSE(parseHTTPRequest("GET / HTTP/1.0\r\n\r\n").request.keepAlive());
    EXPECT_FALSE(parseHTTPRequest("GET / HTTP/1.1\r\nConnection: Close\r\n\r\n").request.keepAlive());
}

TEST(HTTPRequestParsing, ResponsesCarryTheirLengthAndConnection)
{
    EXPECT_EQ(platform::net::serializeHTTPResponse(200, "application/json", "{}", true),
              "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\nConnection: keep-alive\r\n\r\n{}");
    EXPECT_EQ(platform::net::serializeHTTPResponse(404, "", "", false),
              "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
}

}  // namespace
