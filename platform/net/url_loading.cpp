// URL loading over Qt Network: the main thread's access manager, whose cookie jar is the shared
// cookie store, and one more for each other thread that loads.
#include "platform/net/url_loading.h"

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkCookie>
#include <QtNetwork/QNetworkCookieJar>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include <strings.h>

#include <algorithm>
#include <cctype>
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

QNetworkRequest networkRequest(const URLRequest& request)
{
    QNetworkRequest built(qurl(request.url));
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

std::string withoutLineBreaks(std::string text)
{
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }), text.end());
    return text;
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

bool sameField(const std::string& a, const std::string& b)
{
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

}  // namespace

void URLRequest::setValue_forHTTPHeaderField(const std::string& rawValue, const std::string& rawField)
{
    const std::string value = withoutLineBreaks(rawValue);
    const std::string field = withoutLineBreaks(rawField);
    const auto found = std::find_if(headerFields.begin(), headerFields.end(),
                                    [&](const auto& entry) { return sameField(entry.first, field); });
    if (found != headerFields.end())
        found->second = value;
    else
        headerFields.emplace_back(field, value);
}

std::optional<std::string> URLRequest::valueForHTTPHeaderField(const std::string& field) const
{
    const auto found = std::find_if(headerFields.begin(), headerFields.end(),
                                    [&](const auto& entry) { return sameField(entry.first, field); });
    if (found == headerFields.end())
        return std::nullopt;
    return found->second;
}

bool isLoopbackURL(const std::string& url)
{
    const QString host = qurl(url).host();
    if (host.compare(u"localhost", Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

std::optional<std::string> refusalOf(const URLRequest& request)
{
    const QUrl url = qurl(request.url);
    if (!url.isValid() || url.host().isEmpty())
        return "The URL is not valid.";
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return "Only http and https URLs are loaded.";
    if (scheme == u"http" && request.valueForHTTPHeaderField("Authorization") && !isLoopbackURL(request.url))
        return "Credentials are sent only over a secure connection.";
    return std::nullopt;
}

std::optional<std::string> appendingPathSegment(const std::string& base, std::string_view segment)
{
    if (segment.empty() || segment == "." || segment == "..")
        return std::nullopt;
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string url = base;
    if (url.empty() || url.back() != '/')
        url += '/';
    for (const char c : segment) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) && byte < 0x80)
            url += c;
        else if (c == '-' || c == '.' || c == '_' || c == '~')
            url += c;
        else
            url += {'%', hex[byte >> 4], hex[byte & 15]};
    }
    return url;
}

bool sameOrigin(const std::string& a, const std::string& b)
{
    const QUrl first = qurl(a);
    const QUrl second = qurl(b);
    return first.isValid() && second.isValid() && first.scheme().toLower() == second.scheme().toLower() &&
           first.host().toLower() == second.host().toLower() &&
           first.port(first.scheme() == u"https" ? 443 : 80) == second.port(second.scheme() == u"https" ? 443 : 80);
}

URLResult sendSynchronousRequest(const URLRequest& request)
{
    if (const auto refusal = refusalOf(request))
        return failure(request.valueForHTTPHeaderField("Authorization") ? URLErrorSecureConnectionRequired
                                                                        : URLErrorUnsupportedURL,
                       *refusal);
    QEventLoop loop;
    std::unique_ptr<QNetworkReply> reply(threadAccessManager().sendCustomRequest(
        networkRequest(request), bytes(request.method), bytes(request.body)));
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (reply->isRunning())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return resultOf(reply.get());
}

std::shared_ptr<URLTransfer> startTransfer(const URLRequest& request, URLTransferEvents events)
{
    if (const auto refusal = refusalOf(request)) {
        QTimer::singleShot(0, [failed = std::move(events.failed), description = *refusal] {
            if (failed)
                failed(URLErrorSecureConnectionRequired, description);
        });
        return std::make_shared<QtTransfer>(URLTransferEvents{});
    }
    auto transfer = std::make_shared<QtTransfer>(std::move(events));
    QNetworkReply* reply = threadAccessManager().sendCustomRequest(networkRequest(request), bytes(request.method),
                                                                   bytes(request.body));
    transfer->start(reply, transfer);
    return transfer;
}

void sendAsynchronousRequest(const URLRequest& request, std::function<void(const URLResult&)> completion)
{
    if (const auto refusal = refusalOf(request)) {
        const URLResult refused = failure(URLErrorSecureConnectionRequired, *refusal);
        QMetaObject::invokeMethod(&accessManager(), [refused, completion = std::move(completion)] {
            if (completion)
                completion(refused);
        }, Qt::QueuedConnection);
        return;
    }
    QNetworkReply* reply = accessManager().sendCustomRequest(networkRequest(request), bytes(request.method),
                                                             bytes(request.body));
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, completion = std::move(completion)] {
        const URLResult result = resultOf(reply);
        reply->deleteLater();
        if (completion)
            completion(result);
    });
}

void deleteCookiesForURL(const std::string& url)
{
    QNetworkCookieJar* jar = accessManager().cookieJar();
    for (const QNetworkCookie& cookie : jar->cookiesForUrl(QUrl(QString::fromStdString(url))))
        jar->deleteCookie(cookie);
}

}  // namespace platform
