#include "support/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace testsupport {

namespace {

constexpr std::size_t kMaxRequestBytes = 16u << 20;

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

void sendAll(int connection, const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += static_cast<std::size_t>(n);
    }
}

const char* reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// Reads one request: the head up to the blank line, then Content-Length bytes of body.
bool readRequest(int connection, RecordedRequest& request)
{
    std::string data;
    char buffer[65536];
    std::size_t headEnd = std::string::npos;
    std::size_t length = 0;
    while (true) {
        if (headEnd == std::string::npos) {
            headEnd = data.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                std::size_t lineStart = data.find("\r\n") + 2;
                const std::string first = data.substr(0, lineStart - 2);
                const auto space = first.find(' ');
                request.method = first.substr(0, space);
                request.target = first.substr(space + 1, first.rfind(' ') - space - 1);
                while (lineStart < headEnd) {
                    const auto lineEnd = data.find("\r\n", lineStart);
                    const std::string line = data.substr(lineStart, lineEnd - lineStart);
                    const auto colon = line.find(':');
                    if (colon != std::string::npos)
                        request.headers.emplace_back(line.substr(0, colon), trimmed(line.substr(colon + 1)));
                    lineStart = lineEnd + 2;
                }
                length = std::strtoull(request.header("Content-Length").c_str(), nullptr, 10);
            }
        }
        if (headEnd != std::string::npos && data.size() >= headEnd + 4 + length) {
            request.body = data.substr(headEnd + 4, length);
            return true;
        }
        if (data.size() > kMaxRequestBytes)
            return false;
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false;
        data.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

std::string RecordedRequest::header(const std::string& name) const
{
    for (const auto& [field, value] : headers)
        if (strcasecmp(field.c_str(), name.c_str()) == 0)
            return value;
    return {};
}

LoopbackHttpServer::LoopbackHttpServer()
{
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("the loopback HTTP server cannot listen");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    thread_.join();
    ::close(listener_);
    for (const int connection : silentConnections_)
        ::close(connection);
}

std::string LoopbackHttpServer::rootURL() const
{
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

void LoopbackHttpServer::script(const std::string& path, ScriptedReply reply)
{
    const std::lock_guard lock(mutex_);
    replies_[path] = std::move(reply);
}

std::vector<RecordedRequest> LoopbackHttpServer::requests() const
{
    const std::lock_guard lock(mutex_);
    return requests_;
}

void LoopbackHttpServer::serve()
{
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        if (::poll(&waiting, 1, 100) <= 0)
            continue;
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        answer(connection);
    }
}

void LoopbackHttpServer::answer(int connection)
{
    RecordedRequest request;
    if (!readRequest(connection, request)) {
        ::close(connection);
        return;
    }
    ScriptedReply reply = ScriptedReply::of(404, "not scripted");
    {
        const std::lock_guard lock(mutex_);
        requests_.push_back(request);
        const auto found = replies_.find(request.target.substr(0, request.target.find('?')));
        if (found != replies_.end())
            reply = found->second;
        if (reply.silent) {
            silentConnections_.push_back(connection);
            return;
        }
    }
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
    for (const auto& [field, value] : reply.headers)
        head += field + ": " + value + "\r\n";
    if (reply.sendLength)
        head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    sendAll(connection, head + reply.body);
    ::shutdown(connection, SHUT_WR);
    ::close(connection);
}

}  // namespace testsupport
