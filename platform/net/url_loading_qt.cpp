// URL loading over Qt Network, built into the network module: the main thread's access manager,
// whose cookie jar is the shared cookie store, and one more for each other thread that loads. The
// platform layer has checked each request before it comes here.
#include "platform/net/url_loading.h"

#include "platform/net/host_addresses.h"

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkCookie>
#include <QtNetwork/QNetworkCookieJar>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include <algorithm>
#include <memory>

namespace platform {
namespace {

QNetworkAccessManager& accessManager()
{
    static QNetworkAccessManager* manager = new QNetworkAccessManager;
    return *manager;
}

// The main thread's manager there, else this thread's own.
QNetworkAccessManager& threadAccessManager()
{
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() == application->thread())
        return accessManager();
    thread_local std::unique_ptr<QNetworkAccessManager> manager = std::make_unique<QNetworkAccessManager>();
    return *manager;
}

QUrl qurl(const std::string& url)
{
    return QUrl(QString::fromStdString(url), QUrl::StrictMode);
}

int errorCodeOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::OperationCanceledError:   // Qt's transfer time-out aborts this way
    case QNetworkReply::TimeoutError:
        return URLErrorTimedOut;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
        return URLErrorCannotConnectToHost;
    case QNetworkReply::RemoteHostClosedError:
        return URLErrorNetworkConnectionLost;
    case QNetworkReply::SslHandshakeFailedError:
        return URLErrorSecureConnectionFailed;
    case QNetworkReply::AuthenticationRequiredError:
        return URLErrorUserCancelledAuthentication;
    case QNetworkReply::ProtocolUnknownError:
        return URLErrorUnsupportedURL;
    default:
        return URLErrorUnknown;
    }
}

URLResult failure(int code, std::string description)
{
    URLResult result;
    result.transportError = std::move(description);
    result.transportErrorCode = code;
    return result;
}

QByteArray bytes(const std::string& text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// The request as Qt sends it, to the host's address where a hosts file stands in for the resolver.
QNetworkRequest networkRequest(const URLRequest& request)
{
    QUrl url = qurl(request.url);
    if (const auto host = net::connectableHost(url.host().toStdString()))
        url.setHost(QString::fromStdString(*host));
    QNetworkRequest built(url);
    for (const auto& [field, value] : request.headerFields)
        built.setRawHeader(bytes(field), bytes(value));
    built.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (request.cachePolicy == URLCachePolicy::reloadIgnoringLocalCacheData) {
        built.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        built.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    }
    built.setTransferTimeout(std::max(1, static_cast<int>(request.timeoutInterval * 1000.0)));
    return built;
}

URLResult resultOf(QNetworkReply* reply)
{
    URLResult result;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        result.statusCode = status.toInt();
        const QByteArray body = reply->readAll();
        result.body.assign(body.constData(), static_cast<std::size_t>(body.size()));
    } else {
        result = failure(errorCodeOf(reply->error()), reply->errorString().toStdString());
    }
    return result;
}

class QtTransfer : public URLTransfer {
public:
    explicit QtTransfer(URLTransferEvents events) : events_(std::move(events)) {}

    void start(QNetworkReply* reply, std::shared_ptr<QtTransfer> self)
    {
        reply_ = reply;
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [this] { announceResponse(); });
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [this] { deliverData(); });
        QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [this](qint64 sent, qint64 total) {
            if (events_.sent)
                events_.sent(sent, total);
        });
        // The transfer stays alive until its reply ends.
        QObject::connect(reply, &QNetworkReply::finished, reply, [this, self = std::move(self)] { finish(); });
    }

    void cancel() override
    {
        if (reply_ && reply_->isRunning()) {
            cancelled_ = true;
            reply_->abort();
        }
    }

private:
    bool hasStatus() const { return reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid(); }

    void announceResponse()
    {
        if (announced_ || !hasStatus())
            return;
        announced_ = true;
        const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        if (events_.response)
            events_.response(reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                             length.isValid() ? length.toLongLong() : -1);
    }

    void deliverData()
    {
        announceResponse();
        const QByteArray piece = reply_->readAll();
        if (!piece.isEmpty() && events_.data)
            events_.data(std::string_view(piece.constData(), static_cast<std::size_t>(piece.size())));
    }

    void finish()
    {
        QNetworkReply* reply = reply_;
        const bool replied = !cancelled_ && hasStatus() && reply->error() != QNetworkReply::RemoteHostClosedError;
        if (replied) {
            deliverData();
            if (events_.finished)
                events_.finished();
        } else if (events_.failed) {
            const int code = cancelled_ ? URLErrorCancelled : errorCodeOf(reply->error());
            events_.failed(code, reply->errorString().toStdString());
        }
        events_ = {};
        reply->deleteLater();
    }

    URLTransferEvents events_;
    QPointer<QNetworkReply> reply_;
    bool announced_ = false;
    bool cancelled_ = false;
};

}  // namespace
}  // namespace platform

#define QUILL_NETWORK_ENTRY extern "C" __attribute__((visibility("default")))

QUILL_NETWORK_ENTRY void quill_send_url_request(const platform::URLRequest& request, platform::URLCompletion completion)
{
    using namespace platform;
    QNetworkReply* reply = accessManager().sendCustomRequest(networkRequest(request), bytes(request.method), bytes(request.body));
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, completion = std::move(completion)] {
        const URLResult result = resultOf(reply);
        reply->deleteLater();
        if (completion)
            completion(result);
    });
}

QUILL_NETWORK_ENTRY platform::URLResult quill_send_url_request_and_wait(const platform::URLRequest& request)
{
    using namespace platform;
    QEventLoop loop;
    std::unique_ptr<QNetworkReply> reply(
        threadAccessManager().sendCustomRequest(networkRequest(request), bytes(request.method), bytes(request.body)));
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (reply->isRunning())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return resultOf(reply.get());
}

QUILL_NETWORK_ENTRY std::shared_ptr<platform::URLTransfer> quill_start_url_transfer(const platform::URLRequest& request,
                                                                                    platform::URLTransferEvents events)
{
    using namespace platform;
    auto transfer = std::make_shared<QtTransfer>(std::move(events));
    QNetworkReply* reply = threadAccessManager().sendCustomRequest(networkRequest(request), bytes(request.method), bytes(request.body));
    transfer->start(reply, transfer);
    return transfer;
}

QUILL_NETWORK_ENTRY void quill_delete_url_cookies(const std::string& url)
{
    QNetworkCookieJar* jar = platform::accessManager().cookieJar();
    for (const QNetworkCookie& cookie : jar->cookiesForUrl(QUrl(QString::fromStdString(url))))
        jar->deleteCookie(cookie);
}
