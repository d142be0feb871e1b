// The loopback HTTP listener on QTcpServer, built into the network module.
#include "platform/net/loopback_http_server.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

namespace platform::net {
namespace {

// The bytes a connection may hold before a request is complete.
constexpr qsizetype kMaxBuffered = static_cast<qsizetype>(kMaxHTTPHeaderBytes + kMaxHTTPBodyBytes + 64 * 1024);

class Connection : public QObject {
public:
    Connection(QTcpSocket* socket, const HTTPRequestHandler& handler) : socket_(socket), handler_(handler)
    {
        socket_->setParent(this);
        idle_.setSingleShot(true);
        idle_.setInterval(kLoopbackIdleSeconds * 1000);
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

private:
    void readAvailable()
    {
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
            answer(parsed.request);
        }
    }

    void answer(const HTTPRequest& request)
    {
        QPointer<Connection> alive(this);
        HTTPResponse response = handler_(request);
        if (!alive)
            return;
        const bool keepAlive = request.keepAlive();
        std::string head = serializeHTTPResponseHead(response.status, response.contentType, response.bodySize(), keepAlive);
        head += response.body;
        write(head);
        for (HTTPSharedBytes& bytes : response.sharedBody)
            writeShared(std::move(bytes));
        if (!keepAlive)
            finish();
    }

    // The socket's buffer refers to the bytes instead of copying them; they are held until it is
    // empty.
    void writeShared(HTTPSharedBytes bytes)
    {
        if (!bytes || bytes->empty())
            return;
        socket_->write(QByteArray::fromRawData(bytes->data(), static_cast<qsizetype>(bytes->size())));
        held_.push_back(std::move(bytes));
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
            if (connections_.size() >= kMaxLoopbackConnections) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            connections_.append(new Connection(socket, handler_));
        }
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
