#include "core/public_address.h"

#include "platform/appkit/user_defaults.h"
#include "platform/cf/array.h"
#include "platform/cf/string.h"
#include "platform/net/url_loading.h"

#include <cctype>
#include <memory>
#include <vector>

namespace {

constexpr double kServiceTimeout = 15;
constexpr std::size_t kShortestAddress = 7;

bool addressCharacter(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) || c == '.';
}

std::vector<std::string> configuredServices()
{
    std::vector<std::string> services;
    const auto key = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(kPublicIPServicesKey));
    CFArrayRef list = NSUserDefaults::standardUserDefaults()->arrayForKey(key.get());
    for (CFIndex i = 0; list && i < CFArrayGetCount(list); ++i) {
        const CFTypeRef value = CFArrayGetValueAtIndex(list, i);
        if (!value || CFGetTypeID(value) != CFStringGetTypeID())
            continue;
        const std::string url = CFStringToUTF8(static_cast<CFStringRef>(value));
        if (url.starts_with("http://") || url.starts_with("https://"))
            services.push_back(url);
    }
    return services;
}

// One lookup: the services still to ask and the caller's completion.
struct Lookup {
    std::vector<std::string> services;
    std::size_t next = 0;
    std::string address;
    std::function<void(const std::string&)> completion;
};

void askNext(const std::shared_ptr<Lookup>& lookup)
{
    if (lookup->next >= lookup->services.size()) {
        lookup->completion(lookup->address);
        return;
    }
    platform::URLRequest request;
    request.url = lookup->services[lookup->next++];
    request.cachePolicy = platform::URLCachePolicy::reloadIgnoringLocalCacheData;
    request.timeoutInterval = kServiceTimeout;
    platform::sendAsynchronousRequest(request, [lookup](const platform::URLResult& result) {
        lookup->address.clear();
        if (!result.transportError && result.statusCode == 200)
            Get_Nth_IP_Address_from_Handle(result.body, 1, lookup->address);
        if (lookup->address.size() >= kShortestAddress)
            lookup->completion(lookup->address);
        else
            askNext(lookup);
    });
}

}  // namespace

SInt32 Get_Nth_IP_Address_from_Handle(const std::string& text, SInt32, std::string& d)
{
    d.clear();
    if (text.empty())
        return -1;
    const std::size_t first = text.find('.');
    const std::size_t second = first == std::string::npos ? first : text.find('.', first + 1);
    if (second == std::string::npos)
        return 0;
    std::size_t end = second;
    while (end + 1 < text.size() && addressCharacter(text[end + 1]))
        ++end;
    std::size_t start = second;
    while (start > 0 && addressCharacter(text[start - 1]))
        --start;
    d = text.substr(start, end - start + 1);
    return 0;
}

void Get_Public_IP_Address(std::function<void(const std::string& address)> completion)
{
    auto lookup = std::make_shared<Lookup>();
    lookup->services = configuredServices();
    lookup->completion = std::move(completion);
    askNext(lookup);
}
