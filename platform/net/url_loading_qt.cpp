// URL loading over Qt Network, built into the network module: one access manager for the process,
// whose cookie jar is the shared cookie store.
#include "platform/net/url_loading.h"

#include <QtCore/QByteArray>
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

QByteArray bytes(const std::string& text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

QNetworkRequest networkRequest(const URLRequest& request)
{
    QNetworkRequest built(QUrl(QString::fromStdString(request.url)));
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
        result.transportError = reply->errorString().toStdString();
    }
    return result;
}

}  // namespace
}  // namespace platform

extern "C" __attribute__((visibility("default"))) void quill_send_url_request(const platform::URLRequest& request,
                                                                           platform::URLCompletion completion)
{
    QNetworkReply* reply = platform::accessManager().sendCustomRequest(platform::networkRequest(request), platform::bytes(request.method),
                                                             platform::bytes(request.body));
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, completion = std::move(completion)] {
        const platform::URLResult result = platform::resultOf(reply);
        reply->deleteLater();
        if (completion)
            completion(result);
    });
}

extern "C" __attribute__((visibility("default"))) void quill_delete_url_cookies(const std::string& url)
{
    QNetworkCookieJar* jar = platform::accessManager().cookieJar();
    for (const QNetworkCookie& cookie : jar->cookiesForUrl(QUrl(QString::fromStdString(url))))
        jar->deleteCookie(cookie);
}

