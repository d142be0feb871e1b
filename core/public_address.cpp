#include "core/public_address.h"

#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/array.h"
#include "platform/cf/string.h"
#include "platform/net/reachability.h"
#include "platform/net/url_loading.h"

#include <cctype>
#include <memory>
#include <thread>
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

// The host of an http or https address: between "//" and the port, path, query or fragment.
std::string hostOf(const std::string& url)
{
    const std::size_t start = url.find("//") + 2;
    if (start < url.size() && url[start] == '[') {
        const std::size_t close = url.find(']', start);
        return close == std::string::npos ? std::string() : url.substr(start + 1, close - start - 1);
    }
    const std::size_t end = url.find_first_of(":/?#", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

void askNext(const std::shared_ptr<Lookup>& lookup);

void request(const std::shared_ptr<Lookup>& lookup, const std::string& url)
{
    platform::URLRequest request;
    request.url = url;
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

// Tests the next service's host off the main thread, then asks it or passes it by.
void askNext(const std::shared_ptr<Lookup>& lookup)
{
    if (lookup->next >= lookup->services.size()) {
        lookup->completion(lookup->address);
        return;
    }
    std::string url = lookup->services[lookup->next++];
    std::thread([lookup, url = std::move(url)] {
        const bool reachable = Is_Address_Reachable(hostOf(url).c_str()) != 0;
        dispatch_async_main([lookup, url, reachable] {
            if (reachable) {
                request(lookup, url);
                return;
            }
            lookup->address.clear();
            askNext(lookup);
        });
    }).detach();
}

}  // namespace

SInt32 Is_Address_Reachable(const char* host)
{
    return host && platform::hostReachable(host) ? 1 : 0;
}

SInt32 Is_Address_Reachable(ConstStr255Param host)
{
    if (!host)
        return 0;
    const std::string name(reinterpret_cast<const char*>(host + 1), host[0]);
    return Is_Address_Reachable(name.c_str());
}

SInt32 Is_Address_Reachable(CFStringRef host)
{
    if (!host)
        return 0;
    std::string name;
    for (CFIndex i = 0; i < CFStringGetLength(host); ++i)
        name.push_back(static_cast<char>(CFStringGetCharacterAtIndex(host, i) & 0xFF));
    return Is_Address_Reachable(name.c_str());
}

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
