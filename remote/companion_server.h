// The loopback HTTP server of the companion application's link: POST requests with JSON bodies,
// routed by their exact URI to request handlers, on 127.0.0.1 only. Every request must carry the
// server's token, a random 256-bit value made per launch, as "Authorization: Bearer <token>"; a
// request with an Origin header (a web page's) or a body that is not declared JSON is refused before
// its body is read. Answers: 405 for a method but POST, 400 for a POST without a body length, a
// body that is empty, not UTF-8, not JSON or not a JSON object, or one that fails a handler's
// checks (naming the field, HTTPFieldRefusal), 403 for a wrong Host, an Origin or a wrong token, 415 for another content type, 404 for
// a path without a handler. Answers to requests with the token are marked authenticated. Handlers run on the main thread, one request at a time, and check every
// value before they change anything. Main thread.
#pragma once

#include "platform/cf/base.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"
#include "platform/net/http_request.h"
#include "platform/net/loopback_http_server.h"
#include "remote/services.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The answer of a request handler, read in chunks by the server.
class HTTPResponseObject {
public:
    virtual ~HTTPResponseObject() = default;
    virtual std::uint64_t contentLength() const = 0;
    std::uint64_t offset() const { return offset_; }
    void setOffset(std::uint64_t offset) { offset_ = offset; }
    // Up to `length` bytes from the offset, which moves past them (a view of the response's own bytes).
    virtual std::string_view readDataOfLength(std::size_t length) = 0;
    bool isDone() const { return offset_ >= contentLength(); }
    // The whole rest of the body handed over at once, in pieces, when the response holds it so
    // (the response is then done); none otherwise.
    virtual std::optional<std::vector<platform::net::HTTPSharedBytes>> takeBody() { return std::nullopt; }
    virtual std::vector<std::pair<std::string, std::string>> httpHeaders() const { return {}; }
    virtual int status() const { return 200; }

protected:
    std::uint64_t offset_ = 0;
};

// A JSON text answered with status 200 and "Content-Type: application/json".
class HTTPJSONResponse : public HTTPResponseObject {
public:
    // Null or empty: an empty body.
    explicit HTTPJSONResponse(CFStringRef json);
    explicit HTTPJSONResponse(std::string json);
    // The text of the pieces in order, shared with their maker.
    explicit HTTPJSONResponse(std::vector<platform::net::HTTPSharedBytes> pieces);
    std::uint64_t contentLength() const override { return length_; }
    std::string_view readDataOfLength(std::size_t length) override;
    std::optional<std::vector<platform::net::HTTPSharedBytes>> takeBody() override;
    std::vector<std::pair<std::string, std::string>> httpHeaders() const override
    {
        return {{"Content-Type", "application/json"}};
    }

private:
    // The pieces joined into one, for reads that span them.
    const std::string& joined();

    std::vector<platform::net::HTTPSharedBytes> pieces_;
    std::uint64_t length_ = 0;
};

// A status without a body.
class HTTPStatusCodeResponse : public HTTPResponseObject {
public:
    explicit HTTPStatusCodeResponse(int statusCode) : statusCode_(statusCode) {}
    std::uint64_t contentLength() const override { return 0; }
    std::string_view readDataOfLength(std::size_t) override { return {}; }
    int status() const override { return statusCode_; }

private:
    int statusCode_;
};

// One route. handleRequest gets the body object and runs on the main thread.
class RequestHandler {
public:
    virtual ~RequestHandler() = default;
    virtual std::string requestPath() const = 0;
    virtual std::unique_ptr<HTTPResponseObject> handleRequest(CFDictionaryRef body) = 0;
};

// The router: the routes of one server (RemoteServices::companionRoutes), made when it is made.
class GZ32HTTPConnection {
public:
    GZ32HTTPConnection();
    void registerRequestHandlers();
    // The answer to one request, for the server listening on that port with that token.
    platform::net::HTTPResponse responseFor(const platform::net::HTTPRequest& request, std::uint16_t listeningPort,
                                            std::string_view token);
    const std::map<std::string, std::unique_ptr<RequestHandler>, std::less<>>& requestHandlers() const
    {
        return requestHandlers_;
    }

private:
    // The answer to a request whose host and token were checked.
    platform::net::HTTPResponse authenticatedResponseFor(const platform::net::HTTPRequest& request);

    std::map<std::string, std::unique_ptr<RequestHandler>, std::less<>> requestHandlers_;
};

class GZ32HTTPServer {
public:
    // A stopped server with a fresh token (the caller deletes it).
    GZ32HTTPServer();
    static GZ32HTTPServer* sharedInstance();

    // Listens on 127.0.0.1; logs "LocalHTTPInterface started on port %d", or the failure.
    void start();
    void shutdown();
    bool isRunning() const;
    // The port of the next start; 0 lets the system choose.
    void setPort(std::uint16_t port) { port_ = port; }
    std::uint16_t listeningPort() const;
    // 64 lower-case hexadecimal digits.
    const std::string& token() const { return token_; }

private:
    std::string token_;
    std::uint16_t port_ = 0;
    GZ32HTTPConnection connection_;
    platform::net::LoopbackHTTPServer server_;
};

// 400 with a JSON body that names the field of the request's body that was refused:
// {"error":"missing","field":"gz64Port"}, or "invalid" for a field of a wrong type or value.
class HTTPFieldRefusal : public HTTPJSONResponse {
public:
    HTTPFieldRefusal(const std::string& field, bool missing);
    int status() const override { return 400; }
};

// The JSON body of a request to the companion or from it: the value of the key, or none when it is
// missing; `wrongType` is set when the key holds another type, and `wrongKey` names the first such key.
struct GZ32BodyReader {
    CFDictionaryRef body;
    bool wrongType = false;
    std::string wrongKey{};

    // The refusal of the first key of a wrong type, else of the first of the keys whose check
    // failed (true beside it); none when every check passed.
    std::unique_ptr<HTTPResponseObject> refusal(std::initializer_list<std::pair<const char*, bool>> failedChecks) const;

    std::optional<std::string> string(CFStringRef key);
    // A finite number.
    std::optional<double> number(CFStringRef key);
    // A whole number (a real with a fraction is the wrong type).
    std::optional<long long> integer(CFStringRef key);
    std::optional<bool> boolean(CFStringRef key);

private:
    void markWrong(CFStringRef key);
};
