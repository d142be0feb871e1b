// The link with the companion application: GZ64Proxy starts it on demand with the loopback server's
// port as "-GZ32HTTPPort <port>" and the server's token in its environment (QUILL_GZ32_TOKEN, never
// on its command line), completes the handshake ("/gz32/open-64-connection"), and queues work until
// it is connected (at most kGZ64MaxWaitingBlocks items). A companion that cannot be started, or
// does not connect within kGZ64ConnectSeconds, is given up: the waiting items are dropped with a
// log line and the next item starts it again. GZ64HTTPClient sends the "/gz64/" requests, with the
// same token, to the port the companion reported. Main thread; runBlockWithClient from any thread.
#pragma once

#include "platform/cf/base.h"
#include "platform/cf/string.h"
#include "platform/cf/url.h"
#include "remote/companion_server.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace platform {
class ChildProcess;
}
class NSTimer;

inline constexpr std::size_t kGZ64MaxWaitingBlocks = 26;
inline constexpr double kGZ64ConnectSeconds = 30.0;
// The port of the loopback server when the user default "GZ64Debug" is set.
inline constexpr std::uint16_t kGZ64DebugPort = 64000;

// What the companion is asked to do.
class GZ64Client {
public:
    virtual ~GZ64Client() = default;
    virtual void openNewCodeWindow() = 0;
    virtual void openDocument(const std::string& documentPath) = 0;
    // Null: an empty body ("no timeline").
    virtual void setTimelineData(CFStringRef json) = 0;
    virtual void setTimelineMovieTime_rate(double movieTime, float rate) = 0;
};

class GZ64HTTPClient : public GZ64Client {
public:
    GZ64HTTPClient(std::uint16_t gz64Port, std::string token) : gz64Port_(gz64Port), token_(std::move(token)) {}

    void openNewCodeWindow() override;
    void openDocument(const std::string& documentPath) override;
    void setTimelineData(CFStringRef json) override;
    void setTimelineMovieTime_rate(double movieTime, float rate) override;

    // Compact JSON of the dictionary, posted; a dictionary JSON cannot hold is logged and not sent.
    void makePostRequest_withDictionary(const std::string& path, CFDictionaryRef dictionary);
    // Posts the bytes (none for an empty body); an answer other than 200 is logged.
    void makePostRequest_withData(const std::string& path, const std::string& body);
    std::string gz64URLForPath(const std::string& path) const;
    std::uint16_t gz64Port() const { return gz64Port_; }

private:
    std::uint16_t gz64Port_;
    std::string token_;
};

using GZ64Block = std::function<void(GZ64Client* client)>;

class GZ64Proxy {
public:
    static GZ64Proxy* sharedInstance();
    GZ64Proxy();
    ~GZ64Proxy();

    // Runs the item with the client on the main queue, starting and connecting first when needed.
    void runBlockWithClient(GZ64Block block);
    void launchAndConnectToGZ64();
    // Starts the companion; false (logged) when it cannot be started.
    bool launchGZ64App();
    // The companion's program: "Quillmatch64.app/Quillmatch64" in the resources folder.
    std::string gz64AppPath() const;
    // From the handshake route.
    void setConnected_onPort(bool connected, std::uint16_t port);
    // Logs when not connected; the client or null.
    GZ64Client* gz64Client();
    bool isConnected() const { return connected_; }
    bool isConnecting() const { return connecting_; }
    std::int32_t processIdentifier() const { return processIdentifier_; }
    std::uint16_t gz32Port() const { return gz32Port_; }
    std::uint16_t gz64Port() const { return gz64Port_; }
    std::size_t waitingBlockCount() const { return waitingBlocks_.size(); }
    GZ32HTTPServer& server() { return *gz32HTTPServer_; }
    // Server stopped, ports 0, waiting items dropped, not connected (connecting keeps its value).
    void shutdown();
    // The companion process ended: not connected or connecting, no client; waiting items stay.
    void applicationDidTerminate();

private:
    void giveUpConnecting(const char* reason);
    void stopConnectTimer();

    std::unique_ptr<GZ32HTTPServer> gz32HTTPServer_;
    std::unique_ptr<GZ64Client> gz64Client_;
    std::unique_ptr<platform::ChildProcess> process_;
    CFRef<NSTimer*> connectTimer_;
    std::uint16_t gz32Port_ = 0;
    std::uint16_t gz64Port_ = 0;
    bool connected_ = false;
    bool connecting_ = false;
    std::int32_t processIdentifier_ = 0;
    std::deque<GZ64Block> waitingBlocks_;
};

// The link's own route "/gz32/open-64-connection" ({"gz64Port": integer}).
class Open64ConnectionHandler : public RequestHandler {
public:
    std::string requestPath() const override { return "/gz32/open-64-connection"; }
    std::unique_ptr<HTTPResponseObject> handleRequest(CFDictionaryRef body) override;
};

class GZ64TimelineHelper {
public:
    // No document is the companion's.
    static bool isGZ64Document(CFURLRef) { return false; }
};

// The link's own route of the loopback server.
std::unique_ptr<RequestHandler> GZ64MakeLinkRoute();
