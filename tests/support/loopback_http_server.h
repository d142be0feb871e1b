// A small HTTP server on 127.0.0.1, on a port the kernel chooses, serving scripted replies per path
// and recording every request, for the clients' tests and the smoke tests. One connection at a
// time, each answered and closed, on a thread of its own.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

struct ScriptedReply {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;   // besides Content-Length
    bool sendLength = true;   // without it the body ends when the connection closes
    bool silent = false;      // reads the request and never answers

    static ScriptedReply of(int status, std::string body = {})
    {
        ScriptedReply reply;
        reply.status = status;
        reply.body = std::move(body);
        return reply;
    }
};

struct RecordedRequest {
    std::string method;
    std::string target;   // path and query as sent
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The value of the first header of that name (compared without regard to case), or "".
    std::string header(const std::string& name) const;
};

class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>/"
    std::string rootURL() const;
    // The reply to requests whose path (without query) is the given one; 404 for unscripted paths.
    void script(const std::string& path, ScriptedReply reply);
    std::vector<RecordedRequest> requests() const;

private:
    void serve();
    void answer(int connection);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::map<std::string, ScriptedReply> replies_;
    std::vector<RecordedRequest> requests_;
    std::vector<int> silentConnections_;
    std::thread thread_;
};

}  // namespace testsupport
