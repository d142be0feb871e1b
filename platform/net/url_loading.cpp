// URL loading: the header fields here; the transfers in the network module, opened by the first one.
#include "platform/net/url_loading.h"

#include "platform/appkit/main_queue.h"
#include "platform/appkit/modules.h"

#include <strings.h>

#include <algorithm>

namespace platform {

namespace {

constexpr const char* kNetworkModule = "libqmnet.so";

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

void sendAsynchronousRequest(const URLRequest& request, URLCompletion completion)
{
    using SendFunction = void (*)(const URLRequest&, URLCompletion);
    static const auto send = reinterpret_cast<SendFunction>(moduleEntry(kNetworkModule, "quill_send_url_request"));
    if (send) {
        send(request, std::move(completion));
        return;
    }
    dispatch_async_main([completion = std::move(completion)] {
        URLResult result;
        result.transportError = "the network module is missing";
        if (completion)
            completion(result);
    });
}

void deleteCookiesForURL(const std::string& url)
{
    using DeleteFunction = void (*)(const std::string&);
    static const auto remove = reinterpret_cast<DeleteFunction>(moduleEntry(kNetworkModule, "quill_delete_url_cookies"));
    if (remove)
        remove(url);
}

}  // namespace platform
