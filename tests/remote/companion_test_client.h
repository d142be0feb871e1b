// A blocking HTTP client for the loopback server's tests: it runs on a thread of its own while the
// test runs the main run loop, which serves the request.
#pragma once

#include "support/environment.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <future>
#include <string>

namespace companiontest {

// A socket connected to the port on 127.0.0.1; -1 when the connection failed.
inline int connectToLoopback(std::uint16_t port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        return fd;
    if (fd >= 0)
        close(fd);
    return -1;
}

// Sends the bytes and reads until the server closes the connection.
inline std::string roundTripOnThread(std::uint16_t port, const std::string& bytes)
{
    const int fd = connectToLoopback(port);
    if (fd < 0)
        return {};
    timeval timeout{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::string reply;
    if (send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size())) {
        char buffer[4096];
        for (ssize_t count; (count = recv(fd, buffer, sizeof buffer, 0)) > 0;)
            reply.append(buffer, static_cast<std::size_t>(count));
    }
    close(fd);
    return reply;
}

// The reply, served by the main run loop meanwhile.
inline std::string roundTrip(std::uint16_t port, const std::string& bytes)
{
    auto reply = std::async(std::launch::async, roundTripOnThread, port, bytes);
    testsupport::runUntil([&] { return reply.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                          20.0 * testsupport::kSlowdown);
    return reply.get();
}

// A POST with the headers given (each ending in CRLF) and the body, closing the connection after.
inline std::string post(const std::string& path, const std::string& headers, const std::string& body)
{
    return "POST " + path + " HTTP/1.1\r\n" + headers + "Content-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// The status of a reply ("HTTP/1.1 200 OK..." gives 200); 0 for none.
inline int statusOf(const std::string& reply)
{
    return reply.size() > 12 ? std::stoi(reply.substr(9, 3)) : 0;
}

inline std::string bodyOf(const std::string& reply)
{
    const std::size_t end = reply.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : reply.substr(end + 4);
}

}  // namespace companiontest
