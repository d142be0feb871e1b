// An HTTP/1.1 server on 127.0.0.1 only. Requests are read within the bounds of http_request.h and
// handed, one at a time, to the handler on the main thread; its answer is written back on the same
// connection, which stays open for the next request unless the client closes it. Malformed or
// oversized requests are answered 400, 413 or 431 and their connection closed. At most
// kMaxLoopbackConnections connections are open at once: a new one beyond them closes the oldest
// connection that has had no authenticated answer, or is closed itself when every one has. A
// connection that has sent no complete request kLoopbackFirstRequestSeconds after it was accepted
// is closed, and so is one idle for kLoopbackIdleSeconds after its first request. Qt Network
// lives in a module opened by the first server. Main thread.
#pragma once

#include "platform/net/http_request.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::net {

inline constexpr int kMaxLoopbackConnections = 32;
inline constexpr int kLoopbackIdleSeconds = 30;
inline constexpr int kLoopbackFirstRequestSeconds = 5;

// Bytes shared with whoever made them, sent as they stand and held until the socket took them.
using HTTPSharedBytes = std::shared_ptr<const std::string>;

struct HTTPResponse {
    int status = 200;
    std::string contentType;   // none when empty
    std::string body;
    std::vector<HTTPSharedBytes> sharedBody;   // the rest of the body, after `body`
    // The request proved who sent it: its connection is kept over others when the server is full.
    bool authenticated = false;

    std::size_t bodySize() const;
    // The whole body in one text.
    std::string bodyText() const;
};

using HTTPRequestHandler = std::function<HTTPResponse(const HTTPRequest& request)>;

// What the module gives: the listening socket and its connections.
class LoopbackHTTPListener {
public:
    virtual ~LoopbackHTTPListener() = default;
    virtual bool listen(std::uint16_t port, std::string* error) = 0;
    virtual void close() = 0;
    virtual bool isListening() const = 0;
    virtual std::uint16_t port() const = 0;
};

class LoopbackHTTPServer {
public:
    explicit LoopbackHTTPServer(HTTPRequestHandler handler);
    ~LoopbackHTTPServer();
    LoopbackHTTPServer(const LoopbackHTTPServer&) = delete;
    LoopbackHTTPServer& operator=(const LoopbackHTTPServer&) = delete;

    // Listens on the port (0: one the system chooses); false, with a reason, when it cannot.
    bool start(std::uint16_t port, std::string* error = nullptr);
    // Stops listening and closes every connection.
    void stop();
    bool isRunning() const;
    // The port listened on; 0 while stopped.
    std::uint16_t listeningPort() const;

private:
    HTTPRequestHandler handler_;
    std::unique_ptr<LoopbackHTTPListener> listener_;
};

}  // namespace platform::net
