// The loopback HTTP listener on QTcpServer, built into the network module.
#include "platform/net/loopback_http_server.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <sys/socket.h>
#include <sys/uio.h>

namespace platform::net {
namespace {

// The bytes a connection may hold before a request is complete.
// Shared body bytes from this size on wait in the socket's buffer without a copy.
constexpr std::size_t kSharedWriteBytes = 16 * 1024;
// Pieces given to one gathered write.
constexpr std::size_t kMaxGathered = 64;
constexpr qsizetype kMaxBuffered = static_cast<qsizetype>(kMaxHTTPHeaderBytes + kMaxHTTPBodyBytes + 64 * 1024);

class Connection : public QObject {
public:
    Connection(QTcpSocket* socket, const HTTPRequestHandler& handler) : socket_(socket), handler_(handler)
    {
        socket_->setParent(this);
        idle_.setSingleShot(true);
        idle_.setInterval(kLoopbackFirstRequestSeconds * 1000);
        connect(&idle_, &QTimer::timeout, this, &Connection::finish);
        connect(socket_, &QTcpSocket::readyRead, this, &Connection::readAvailable);
        connect(socket_, &QTcpSocket::disconnected, this, &QObject::deleteLater);
        connect(socket_, &QTcpSocket::bytesWritten, this, &Connection::releaseWritten);
        idle_.start();
    }
    // The socket goes first: its buffer may still point into the held bytes.
    ~Connection() override
    {
        socket_->disconnect(this);
        delete socket_;
    }

    bool authenticated() const { return authenticated_; }

    // Closes at once, whatever is unsent.
    void drop()
    {
        closing_ = true;
        socket_->abort();
        deleteLater();
    }

private:
    void readAvailable()
    {
        if (answered_)
            idle_.start();
        buffer_.append(socket_->readAll().toStdString());
        while (!closing_ && !buffer_.empty()) {
            const HTTPParseResult parsed = parseHTTPRequest(buffer_);
            if (parsed.status == HTTPParseStatus::incomplete) {
                if (static_cast<qsizetype>(buffer_.size()) > kMaxBuffered)
                    answerAndClose(413);
                return;
            }
            if (parsed.status != HTTPParseStatus::complete) {
                answerAndClose(parsed.errorStatus);
                return;
            }
            buffer_.erase(0, parsed.consumed);
            answered_ = true;
            idle_.setInterval(kLoopbackIdleSeconds * 1000);
            idle_.start();
            answer(parsed.request);
        }
    }

    void answer(const HTTPRequest& request)
    {
        QPointer<Connection> alive(this);
        HTTPResponse response = handler_(request);
        if (!alive)
            return;
        authenticated_ = authenticated_ || response.authenticated;
        const bool keepAlive = request.keepAlive();
        auto head = std::make_shared<const std::string>(
            serializeHTTPResponseHead(response.status, response.contentType, response.bodySize(), keepAlive) + response.body);
        std::vector<HTTPSharedBytes> pieces{std::move(head)};
        for (HTTPSharedBytes& bytes : response.sharedBody)
            if (bytes && !bytes->empty())
                pieces.push_back(std::move(bytes));
        writePieces(std::move(pieces));
        if (!keepAlive)
            finish();
    }

    // Writes the pieces in order. While nothing waits in the socket's buffer they go to the system
    // in one gathered call, as far as it takes them; the rest waits in the buffer, large pieces by
    // reference (held until the buffer is empty) and small ones copied.
    void writePieces(std::vector<HTTPSharedBytes> pieces)
    {
        std::size_t written = socket_->bytesToWrite() == 0 ? gatheredWrite(pieces) : 0;
        for (HTTPSharedBytes& bytes : pieces) {
            if (written >= bytes->size()) {
                written -= bytes->size();
                continue;
            }
            const char* rest = bytes->data() + written;
            const auto size = static_cast<qsizetype>(bytes->size() - written);
            written = 0;
            if (static_cast<std::size_t>(size) < kSharedWriteBytes) {
                socket_->write(rest, size);
                continue;
            }
            socket_->write(QByteArray::fromRawData(rest, size));
            held_.push_back(std::move(bytes));
        }
    }

    // The bytes that one system call took from the front of the pieces; 0 when it took none.
    std::size_t gatheredWrite(const std::vector<HTTPSharedBytes>& pieces)
    {
        std::vector<iovec> vectors;
        for (const HTTPSharedBytes& bytes : pieces) {
            if (vectors.size() == kMaxGathered)
                break;
            vectors.push_back({const_cast<char*>(bytes->data()), bytes->size()});
        }
        msghdr message{};
        message.msg_iov = vectors.data();
        message.msg_iovlen = vectors.size();
        const ssize_t sent = ::sendmsg(static_cast<int>(socket_->socketDescriptor()), &message, MSG_NOSIGNAL | MSG_DONTWAIT);
        return sent > 0 ? static_cast<std::size_t>(sent) : 0;
    }

    void releaseWritten()
    {
        if (socket_->bytesToWrite() == 0)
            held_.clear();
    }

    void answerAndClose(int status)
    {
        write(serializeHTTPResponse(status, "", "", false));
        finish();
    }

    void write(const std::string& text)
    {
        if (!text.empty())
            socket_->write(text.data(), static_cast<qint64>(text.size()));
    }

    void finish()
    {
        closing_ = true;
        buffer_.clear();
        socket_->disconnectFromHost();
        if (socket_->state() == QAbstractSocket::UnconnectedState)
            deleteLater();
    }

    QTcpSocket* socket_;
    const HTTPRequestHandler& handler_;
    std::string buffer_;
    std::vector<HTTPSharedBytes> held_;
    QTimer idle_;
    bool closing_ = false;
    bool answered_ = false;   // a complete request was read: from then on the idle time is the longer one
    bool authenticated_ = false;
};

class QtLoopbackListener : public LoopbackHTTPListener {
public:
    explicit QtLoopbackListener(const HTTPRequestHandler* handler) : handler_(*handler)
    {
        QObject::connect(&server_, &QTcpServer::newConnection, [this] { acceptPending(); });
    }
    ~QtLoopbackListener() override { close(); }

    bool listen(std::uint16_t port, std::string* error) override
    {
        if (server_.listen(QHostAddress::LocalHost, port))
            return true;
        if (error)
            *error = server_.errorString().toStdString();
        return false;
    }

    void close() override
    {
        server_.close();
        for (const QPointer<Connection>& connection : connections_)
            delete connection.data();
        connections_.clear();
    }

    bool isListening() const override { return server_.isListening(); }
    std::uint16_t port() const override { return server_.serverPort(); }

private:
    void acceptPending()
    {
        connections_.removeAll(nullptr);
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            if (connections_.size() >= kMaxLoopbackConnections && !dropOldestUnauthenticated()) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            connections_.append(new Connection(socket, handler_));
        }
    }

    // Makes room by closing the first connection accepted that has had no authenticated answer;
    // false when there is none.
    bool dropOldestUnauthenticated()
    {
        for (qsizetype i = 0; i < connections_.size(); ++i) {
            if (!connections_[i]->authenticated()) {
                connections_.takeAt(i)->drop();
                return true;
            }
        }
        return false;
    }

    const HTTPRequestHandler& handler_;
    QTcpServer server_;
    QList<QPointer<Connection>> connections_;
};

}  // namespace
}  // namespace platform::net

extern "C" __attribute__((visibility("default"))) platform::net::LoopbackHTTPListener* quill_make_loopback_http_listener(
    const platform::net::HTTPRequestHandler* handler)
{
    return new platform::net::QtLoopbackListener(handler);
}
