#include "platform/net/udp.h"

#include "platform/net/host_addresses.h"

#include <QSocketNotifier>
#include <QThreadPool>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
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
    const std::vector<HostAddress> found = lookupHost(host, AF_INET, port);
    if (found.empty())
        return false;
    std::memcpy(&address, &found.front().address, sizeof address);
    return true;
}

// Asks the kernel for the address each datagram came to.
void askForDestination(int fd)
{
    const int on = 1;
    ::setsockopt(fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
}

// A datagram's header for recvmsg and sendmsg: the peer's address, one buffer, room for the address
// the datagram came to or goes from.
struct MessageHeader {
    MessageHeader(void* data, std::size_t size) : part{data, size}
    {
        header.msg_name = &peer;
        header.msg_namelen = sizeof peer;
        header.msg_iov = &part;
        header.msg_iovlen = 1;
        header.msg_control = control;
        header.msg_controllen = sizeof control;
    }
    MessageHeader(const MessageHeader&) = delete;
    MessageHeader& operator=(const MessageHeader&) = delete;

    sockaddr_in peer{};
    iovec part;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
    msghdr header{};
};

// One datagram into the buffer without waiting, with its sender and the address it came to; -1 when
// none or not IPv4.
ssize_t receiveDatagram(int fd, char* buffer, std::size_t capacity, UdpPeer* sender)
{
    MessageHeader message(buffer, capacity);
    const ssize_t received = ::recvmsg(fd, &message.header, MSG_DONTWAIT);
    if (received < 0 || message.peer.sin_family != AF_INET)
        return -1;
    *sender = {ntohl(message.peer.sin_addr.s_addr), ntohs(message.peer.sin_port), 0};
    for (cmsghdr* part = CMSG_FIRSTHDR(&message.header); part; part = CMSG_NXTHDR(&message.header, part))
        if (part->cmsg_level == IPPROTO_IP && part->cmsg_type == IP_PKTINFO) {
            in_pktinfo info{};
            std::memcpy(&info, CMSG_DATA(part), sizeof info);
            sender->local = ntohl(info.ipi_addr.s_addr);
        }
    return received;
}

// Sends the bytes to the peer, from the address its datagram came to when known.
bool sendDatagram(int fd, std::string_view bytes, const UdpPeer& to)
{
    MessageHeader message(const_cast<char*>(bytes.data()), bytes.size());
    message.peer.sin_family = AF_INET;
    message.peer.sin_addr.s_addr = htonl(to.address);
    message.peer.sin_port = htons(to.port);
    if (to.local != 0) {
        cmsghdr* part = CMSG_FIRSTHDR(&message.header);
        part->cmsg_level = IPPROTO_IP;
        part->cmsg_type = IP_PKTINFO;
        part->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
        in_pktinfo info{};
        info.ipi_spec_dst.s_addr = htonl(to.local);
        std::memcpy(CMSG_DATA(part), &info, sizeof info);
    } else {
        message.header.msg_control = nullptr;
        message.header.msg_controllen = 0;
    }
    return fd >= 0 && ::sendmsg(fd, &message.header, 0) == static_cast<ssize_t>(bytes.size());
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
        UdpPeer sender;
        const ssize_t received = receiveDatagram(socket.fd(), buffer.data(), buffer.size(), &sender);
        if (received < 0 || static_cast<std::size_t>(received) > kMaxDatagram)
            return;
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
    askForDestination(state->socket.fd());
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
    if (!state_ || !sendDatagram(state_->socket.fd(), bytes, to)) {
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
    const int fresh = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fresh >= 0)
        askForDestination(fresh);
    const int old = fd_.exchange(fresh);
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
    const ssize_t received = receiveDatagram(fd_, buffer.data(), buffer.size(), sender);
    if (received < 0)
        return Received::failed;
    datagram->assign(buffer.data(), static_cast<std::size_t>(received));
    return Received::datagram;
}

bool UdpBlockingSocket::sendTo(std::string_view bytes, const UdpPeer& to) const
{
    return sendDatagram(fd_, bytes, to);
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
