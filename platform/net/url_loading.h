// URL loading: HTTP requests sent asynchronously, with their results delivered on the main queue,
// and the shared cookie store (Qt Network, in the network module opened by the first request).
// Requests go out as given: no cache is consulted when the policy says so, redirects are not
// followed (a 3xx reply is a reply like any other), TLS certificates are verified. Main thread.
#pragma once

#include <functional>
#include <optional>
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

// The outcome of a request: a reply (its HTTP status and body) or a transport error (no status,
// a description of what failed: no connection, a refused certificate, the time-out).
struct URLResult {
    int statusCode = 0;
    std::string body;
    std::optional<std::string> transportError;
};

using URLCompletion = std::function<void(const URLResult&)>;

// Sends the request; the completion runs once, on the main queue, with its outcome.
void sendAsynchronousRequest(const URLRequest& request, URLCompletion completion);
// Deletes every cookie that the shared cookie store holds for the URL.
void deleteCookiesForURL(const std::string& url);

}  // namespace platform
