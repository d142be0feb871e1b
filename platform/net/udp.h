// UDP over IPv4: the one-shot exchange of a sender (one datagram out, at most one back, taken only
// from the peer it was sent to) and the listener of a server, bound on every interface, that hands
// each datagram to its receiver on the main thread. Servers answer from the address each request
// came to, so that a peer that called one of several addresses takes the answer.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform::net {

// The largest datagram that UDP over IPv4 carries.
constexpr std::size_t kMaxDatagram = 65507;

// Results of udpExchange.
enum UdpExchangeResult : int {
    kUdpSent = 0,
    kUdpBadArguments = 1,
    kUdpNoSocket = 2,
    kUdpNoTimeout = 3,
    kUdpHostNotFound = 4,
    kUdpSendFailed = 5,
    kUdpNoReply = 6,
};

// Sends the bytes to the host (name or dotted address, its first IPv4 address) and port. With a
// positive time-out (microseconds) and reply capacity it waits that long for one datagram from that
// peer and puts it into *reply (at most replyCapacity - 1 bytes, as the reply buffers kept room for
// a terminator); otherwise it returns once sent with an empty reply. Blocks; any thread.
int udpExchange(std::string_view bytes, const std::string& host, int port, long timeoutMicroseconds, std::size_t replyCapacity,
                std::string* reply);

// Runs the work on a pooled worker thread.
void runOnWorker(std::function<void()> work);

// A sender of a received datagram.
struct UdpPeer {
    std::uint32_t address = 0;   // IPv4, host byte order
    std::uint16_t port = 0;
    std::uint32_t local = 0;     // the address the datagram came to, host byte order; 0 when unknown
    std::string text() const;    // the address as dotted numeric text
};

// A server socket on every interface. Main thread.
class UdpListener {
public:
    using Receiver = std::function<void(std::string_view datagram, const UdpPeer& sender)>;
    UdpListener();
    ~UdpListener();
    UdpListener(const UdpListener&) = delete;
    UdpListener& operator=(const UdpListener&) = delete;

    // Binds the port (0: a free one) and hands every datagram to the receiver; false (and the
    // console line "initWithPortNumber: binding failed") when the port cannot be bound.
    bool listen(int port, Receiver receiver);
    // The bound port, 0 when not listening.
    int port() const;
    // Sends the bytes from the listening socket to the peer; false ("send_reply failed" on the
    // console) when that fails.
    bool sendReply(std::string_view bytes, const UdpPeer& to) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// A server socket for a receive loop on a thread of its own, bound on every interface. receive
// blocks until a datagram comes or another thread calls wake.
class UdpBlockingSocket {
public:
    enum class Received { datagram, woken, failed };
    UdpBlockingSocket();
    ~UdpBlockingSocket();
    UdpBlockingSocket(const UdpBlockingSocket&) = delete;
    UdpBlockingSocket& operator=(const UdpBlockingSocket&) = delete;

    // A new socket (the old one closed); false when none can be made.
    bool open();
    // False when the port cannot be bound.
    bool bind(int port);
    // One datagram of at most `capacity` bytes into *datagram, from *sender.
    Received receive(std::size_t capacity, std::string* datagram, UdpPeer* sender);
    // Any thread.
    bool sendTo(std::string_view bytes, const UdpPeer& to) const;
    void wake();
    int port() const;

private:
    std::atomic<int> fd_{-1};   // replaced by open while another thread may send
    int wakeFd_ = -1;
};

}  // namespace platform::net
