// URL loading: HTTP requests sent asynchronously (results on the main queue), synchronously on the
// calling thread, or as transfers that report their progress on the starting thread; and the
// shared cookie store (Qt Network, in the network module opened by the first request). Requests go
// out as given: no cache is consulted when the policy says so, redirects are not followed (a 3xx
// reply is a reply like any other), TLS certificates are verified. Only http and https URLs are
// sent, and a request carrying an "Authorization" header is refused over plain http unless it goes
// to this machine. Header values never carry a carriage return or line feed: setting one strips
// them. Main thread unless a call says otherwise.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <string>
#include <utility>
#include <vector>

namespace platform {

enum class URLCachePolicy { useProtocolCachePolicy, reloadIgnoringLocalCacheData };

// An HTTP request: URL, method, header fields in the order set (a name set again replaces its
// value, names compared without regard to case), body, cache policy and time-out.
struct URLRequest {
    std::string url;
    std::string method = "GET";
    std::vector<std::pair<std::string, std::string>> headerFields;
    std::string body;
    URLCachePolicy cachePolicy = URLCachePolicy::useProtocolCachePolicy;
    double timeoutInterval = 60.0;   // seconds without progress before the request fails

    void setValue_forHTTPHeaderField(const std::string& value, const std::string& field);
    std::optional<std::string> valueForHTTPHeaderField(const std::string& field) const;
};

// The platform's codes of transport failures.
enum URLErrorCode : int {
    URLErrorUnknown = -1,
    URLErrorCancelled = -999,
    URLErrorBadURL = -1000,
    URLErrorTimedOut = -1001,
    URLErrorUnsupportedURL = -1002,
    URLErrorCannotFindHost = -1003,
    URLErrorCannotConnectToHost = -1004,
    URLErrorNetworkConnectionLost = -1005,
    URLErrorUserCancelledAuthentication = -1012,
    URLErrorSecureConnectionRequired = -1022,
    URLErrorSecureConnectionFailed = -1200,
};

// The outcome of a request: a reply (its HTTP status and body) or a transport error (no status,
// a description and code of what failed: no connection, a refused certificate, the time-out).
struct URLResult {
    int statusCode = 0;
    std::string body;
    std::optional<std::string> transportError;
    int transportErrorCode = 0;
};

// Why the request may not be sent (its scheme, or credentials over plain http to another
// machine), or nothing.
std::optional<std::string> refusalOf(const URLRequest& request);
// True for the host names of this machine: "localhost", 127.0.0.0/8 and ::1.
bool isLoopbackURL(const std::string& url);
// The base URL (ending in "/" or not) with one path segment appended: every byte but ASCII
// letters, digits and "-._~" is percent-encoded, "/", "?", "#" and "%" included, so the segment
// stays one segment. Null for "", "." and "..".
std::optional<std::string> appendingPathSegment(const std::string& base, std::string_view segment);

// Sends the request on the calling thread and waits for its outcome. Any thread.
URLResult sendSynchronousRequest(const URLRequest& request);

// The events of a transfer, each on the thread that started it (which must run an event loop):
// response (HTTP status and the announced body length, -1 without one), pieces of the body as they
// arrive, the bytes of the request body sent so far of its total, then either finished or failed
// (transport error code and description, also after a cancel). Any may be empty.
struct URLTransferEvents {
    std::function<void(int status, std::int64_t expectedLength)> response;
    std::function<void(std::string_view piece)> data;
    std::function<void(std::int64_t sent, std::int64_t total)> sent;
    std::function<void()> finished;
    std::function<void(int code, const std::string& description)> failed;
};

class URLTransfer {
public:
    virtual ~URLTransfer() = default;
    // Stops the transfer: failed follows with URLErrorCancelled unless it had ended.
    virtual void cancel() = 0;
};

// Starts the transfer on the calling thread's event loop. Any thread.
std::shared_ptr<URLTransfer> startTransfer(const URLRequest& request, URLTransferEvents events);

using URLCompletion = std::function<void(const URLResult&)>;

// Sends the request; the completion runs once, on the main queue, with its outcome.
void sendAsynchronousRequest(const URLRequest& request, URLCompletion completion);
// Deletes every cookie that the shared cookie store holds for the URL.
void deleteCookiesForURL(const std::string& url);

}  // namespace platform
