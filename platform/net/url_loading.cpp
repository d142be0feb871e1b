// URL loading over Qt Network: one access manager for the process, whose cookie jar is the shared
// cookie store.
#include "platform/net/url_loading.h"

#include <QtCore/QByteArray>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkCookie>
#include <QtNetwork/QNetworkCookieJar>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include <strings.h>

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

bool sameField(const std::string& a, const std::string& b)
{
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

}  // namespace

void URLRequest::setValue_forHTTPHeaderField(const std::string& value, const std::string& field)
{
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

void sendAsynchronousRequest(const URLRequest& request, std::function<void(const URLResult&)> completion)
{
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
