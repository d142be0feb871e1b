// A small HTTP server on the loopback interface for the service client's tests: each connection
// carries one request, which is recorded and answered by the test's function, then closed.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

struct RecordedRequest {
    std::string method;
    std::string target;
    std::map<std::string, std::string> headers;   // names in lower case
    std::string body;
};

struct CannedReply {
    int status = 200;
    std::string body;
};

class LoopbackHttpServer {
public:
    using Answer = std::function<CannedReply(const RecordedRequest&)>;

    explicit LoopbackHttpServer(Answer answer) : answer_(std::move(answer))
    {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 8);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackHttpServer()
    {
        shutdown(listener_, SHUT_RDWR);
        thread_.join();
        close(listener_);
    }

    std::string baseURL(const std::string& path = "") const
    {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::vector<RecordedRequest> requests() const
    {
        std::lock_guard<std::mutex> hold(mutex_);
        return requests_;
    }

private:
    void serve()
    {
        for (;;) {
            const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                return;
            RecordedRequest request;
            if (readRequest(connection, request)) {
                {
                    std::lock_guard<std::mutex> hold(mutex_);
                    requests_.push_back(request);
                }
                const CannedReply reply = answer_(request);
                const std::string text = "HTTP/1.1 " + std::to_string(reply.status) + " Status\r\nContent-Length: " +
                                         std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body;
                for (std::size_t sent = 0; sent < text.size();) {
                    const ssize_t n = send(connection, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
                    if (n <= 0)
                        break;
                    sent += static_cast<std::size_t>(n);
                }
            }
            close(connection);
        }
    }

    static bool readRequest(int connection, RecordedRequest& request)
    {
        std::string data;
        std::size_t headerEnd = std::string::npos;
        std::size_t wanted = std::string::npos;
        char buffer[4096];
        while (wanted == std::string::npos || data.size() < wanted) {
            const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0)
                return false;
            data.append(buffer, static_cast<std::size_t>(n));
            if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
                parseHead(data.substr(0, headerEnd), request);
                const auto length = request.headers.find("content-length");
                wanted = headerEnd + 4 + (length == request.headers.end() ? 0 : std::stoul(length->second));
            }
        }
        request.body = data.substr(headerEnd + 4, wanted - headerEnd - 4);
        return true;
    }

    static void parseHead(const std::string& head, RecordedRequest& request)
    {
        std::size_t start = 0;
        for (bool first = true; start < head.size(); first = false) {
            const std::size_t end = std::min(head.find("\r\n", start), head.size());
            const std::string line = head.substr(start, end - start);
            start = end + 2;
            if (first) {
                const std::size_t space = line.find(' ');
                request.method = line.substr(0, space);
                request.target = line.substr(space + 1, line.find(' ', space + 1) - space - 1);
                continue;
            }
            const std::size_t colon = line.find(':');
            std::string name = line.substr(0, colon);
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            const std::size_t value = line.find_first_not_of(' ', colon + 1);
            request.headers[name] = value == std::string::npos ? "" : line.substr(value);
        }
    }

    Answer answer_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<RecordedRequest> requests_;
};

}  // namespace testsupport
