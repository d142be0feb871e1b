#include "platform/net/udp.h"

#include <QSocketNotifier>
#include <QThreadPool>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace platform::net {

namespace {

class Socket {
public:
    Socket() : fd_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {}
    ~Socket()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

bool resolve(const std::string& host, int port, sockaddr_in& address)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return false;
    address = *reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    ::freeaddrinfo(found);
    return true;
}

}  // namespace

int udpExchange(std::string_view bytes, const std::string& host, int port, long timeoutMicroseconds, std::size_t replyCapacity,
                std::string* reply)
{
    if (bytes.empty() || bytes.size() > kMaxDatagram || host.empty() || port < 0 || port > 65535 || timeoutMicroseconds < 0)
        return kUdpBadArguments;
    const bool expectsReply = timeoutMicroseconds > 0 && reply && replyCapacity > 1;
    Socket socket;
    if (socket.fd() < 0)
        return kUdpNoSocket;
    if (expectsReply) {
        const timeval timeout{timeoutMicroseconds / 1000000, timeoutMicroseconds % 1000000};
        if (::setsockopt(socket.fd(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout) != 0)
            return kUdpNoTimeout;
    }
    sockaddr_in address{};
    if (!resolve(host, port, address))
        return kUdpHostNotFound;
    // Connected, so that only the peer's datagram is taken as the reply.
    if (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::send(socket.fd(), bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
        return kUdpSendFailed;
    if (!expectsReply) {
        if (reply)
            reply->clear();
        return kUdpSent;
    }
    std::vector<char> buffer(replyCapacity - 1);
    const ssize_t received = ::recv(socket.fd(), buffer.data(), buffer.size(), 0);
    if (received < 0)
        return kUdpNoReply;
    reply->assign(buffer.data(), static_cast<std::size_t>(received));
    return kUdpSent;
}

void runOnWorker(std::function<void()> work)
{
    QThreadPool::globalInstance()->start(std::move(work));
}

std::string UdpPeer::text() const
{
    in_addr in{htonl(address)};
    char buffer[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &in, buffer, sizeof buffer);
    return buffer;
}

struct UdpListener::State {
    Socket socket;
    int port = 0;
    std::unique_ptr<QSocketNotifier> notifier;
    Receiver receiver;
    std::vector<char> buffer = std::vector<char>(kMaxDatagram + 1);

    void readOne()
    {
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t received = ::recvfrom(socket.fd(), buffer.data(), buffer.size(), MSG_DONTWAIT,
                                            reinterpret_cast<sockaddr*>(&from), &length);
        if (received < 0 || static_cast<std::size_t>(received) > kMaxDatagram || from.sin_family != AF_INET)
            return;
        const UdpPeer sender{ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)};
        // The receiver may stop the listener: keep it alive for the call.
        const Receiver receive = receiver;
        receive(std::string_view(buffer.data(), static_cast<std::size_t>(received)), sender);
    }
};

UdpListener::UdpListener() = default;
UdpListener::~UdpListener() = default;

bool UdpListener::listen(int port, Receiver receiver)
{
    auto state = std::make_unique<State>();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    socklen_t length = sizeof address;
    if (state->socket.fd() < 0 || port < 0 || port > 65535
        || ::bind(state->socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::getsockname(state->socket.fd(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::fprintf(stderr, "initWithPortNumber: binding failed\n");
        return false;
    }
    state->port = ntohs(address.sin_port);
    state->receiver = std::move(receiver);
    state->notifier = std::make_unique<QSocketNotifier>(state->socket.fd(), QSocketNotifier::Read);
    State* raw = state.get();
    QObject::connect(state->notifier.get(), &QSocketNotifier::activated, [raw] { raw->readOne(); });
    state_ = std::move(state);
    return true;
}

int UdpListener::port() const
{
    return state_ ? state_->port : 0;
}

bool UdpListener::sendReply(std::string_view bytes, const UdpPeer& to) const
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(to.address);
    address.sin_port = htons(to.port);
    if (!state_ || ::sendto(state_->socket.fd(), bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&address),
                            sizeof address) != static_cast<ssize_t>(bytes.size())) {
        std::fprintf(stderr, "send_reply failed\n");
        return false;
    }
    return true;
}

UdpBlockingSocket::UdpBlockingSocket() : wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

UdpBlockingSocket::~UdpBlockingSocket()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (wakeFd_ >= 0)
        ::close(wakeFd_);
}

bool UdpBlockingSocket::open()
{
    const int old = fd_.exchange(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (old >= 0)
        ::close(old);
    return fd_ >= 0 && wakeFd_ >= 0;
}

bool UdpBlockingSocket::bind(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    return fd_ >= 0 && port >= 0 && port <= 65535 && ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

UdpBlockingSocket::Received UdpBlockingSocket::receive(std::size_t capacity, std::string* datagram, UdpPeer* sender)
{
    pollfd waits[] = {{fd_.load(), POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    while (::poll(waits, 2, -1) < 0)
        if (errno != EINTR)
            return Received::failed;
    if (waits[1].revents & POLLIN) {
        eventfd_t count = 0;
        ::eventfd_read(wakeFd_, &count);
        return Received::woken;
    }
    std::vector<char> buffer(std::max<std::size_t>(capacity, 1));
    sockaddr_in from{};
    socklen_t length = sizeof from;
    const ssize_t received = ::recvfrom(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &length);
    if (received < 0 || from.sin_family != AF_INET)
        return Received::failed;
    datagram->assign(buffer.data(), static_cast<std::size_t>(received));
    *sender = {ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)};
    return Received::datagram;
}

bool UdpBlockingSocket::sendTo(std::string_view bytes, const UdpPeer& to) const
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(to.address);
    address.sin_port = htons(to.port);
    return ::sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&address), sizeof address)
           == static_cast<ssize_t>(bytes.size());
}

void UdpBlockingSocket::wake()
{
    ::eventfd_write(wakeFd_, 1);
}

int UdpBlockingSocket::port() const
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (fd_ < 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 0;
    return ntohs(address.sin_port);
}

}  // namespace platform::net
