// URL loading: the requests and what may be sent here; the transfers in the network module, opened
// by the first one.
#include "platform/net/url_loading.h"

#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/modules.h"
#include "platform/net/host_addresses.h"

#include <QtCore/QTimer>
#include <QtCore/QUrl>

#include <arpa/inet.h>
#include <strings.h>

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

constexpr const char* kNetworkModule = "libqmnet.so";

// The network module's entry of the name, or null when the module or the entry is missing.
template <typename Function>
Function networkEntry(const char* name)
{
    return reinterpret_cast<Function>(moduleEntry(kNetworkModule, name));
}

QUrl qurl(const std::string& url)
{
    return QUrl(QString::fromStdString(url), QUrl::StrictMode);
}

std::string withoutLineBreaks(std::string text)
{
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }), text.end());
    return text;
}

bool sameField(const std::string& a, const std::string& b)
{
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

URLResult failure(int code, std::string description)
{
    URLResult result;
    result.transportError = std::move(description);
    result.transportErrorCode = code;
    return result;
}

// The failure of a request that may not be sent.
URLResult refused(const URLRequest& request, std::string why)
{
    const bool credentials = request.valueForHTTPHeaderField("Authorization").has_value();
    return failure(credentials ? URLErrorSecureConnectionRequired : URLErrorUnsupportedURL, std::move(why));
}

// Why the request fails before it is sent: a refusal, or a server name that the hosts file standing
// in for the resolver does not hold.
std::optional<URLResult> failureBeforeSending(const URLRequest& request)
{
    if (const auto refusal = refusalOf(request))
        return refused(request, *refusal);
    if (!net::connectableHost(qurl(request.url).host().toStdString()))
        return failure(URLErrorCannotFindHost, "The server's name is not known.");
    return std::nullopt;
}

URLResult missingModule()
{
    return failure(URLErrorUnknown, "the network module is missing");
}

// A transfer that never started: nothing to cancel.
class NoTransfer : public URLTransfer {
public:
    void cancel() override {}
};

// The transfer's failed event, later on the calling thread's event loop.
std::shared_ptr<URLTransfer> failLater(URLTransferEvents events, const URLResult& result)
{
    QTimer::singleShot(0, [failed = std::move(events.failed), result] {
        if (failed)
            failed(result.transportErrorCode, *result.transportError);
    });
    return std::make_shared<NoTransfer>();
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
    const std::string host = qurl(url).host().toStdString();
    if (strcasecmp(host.c_str(), "localhost") == 0)
        return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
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

URLResult sendSynchronousRequest(const URLRequest& request)
{
    if (const auto failed = failureBeforeSending(request))
        return *failed;
    using SendFunction = URLResult (*)(const URLRequest&);
    static const auto send = networkEntry<SendFunction>("quill_send_url_request_and_wait");
    return send ? send(request) : missingModule();
}

std::shared_ptr<URLTransfer> startTransfer(const URLRequest& request, URLTransferEvents events)
{
    if (const auto failed = failureBeforeSending(request))
        return failLater(std::move(events), *failed);
    using StartFunction = std::shared_ptr<URLTransfer> (*)(const URLRequest&, URLTransferEvents);
    static const auto start = networkEntry<StartFunction>("quill_start_url_transfer");
    return start ? start(request, std::move(events)) : failLater(std::move(events), missingModule());
}

void sendAsynchronousRequest(const URLRequest& request, URLCompletion completion)
{
    using SendFunction = void (*)(const URLRequest&, URLCompletion);
    static const auto send = networkEntry<SendFunction>("quill_send_url_request");
    const std::optional<URLResult> failed = failureBeforeSending(request);
    if (!failed && send) {
        send(request, std::move(completion));
        return;
    }
    dispatch_async_main([result = failed ? *failed : missingModule(), completion = std::move(completion)] {
        if (completion)
            completion(result);
    });
}

void deleteCookiesForURL(const std::string& url)
{
    using DeleteFunction = void (*)(const std::string&);
    static const auto remove = networkEntry<DeleteFunction>("quill_delete_url_cookies");
    if (remove)
        remove(url);
}

}  // namespace platform
