#include "core/application_version.h"

#include "platform/appkit/bundle.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kLongestPart = 9;

SInt64 partValue(std::string_view part)
{
    SInt64 value = 0;
    if (part.empty() || part.size() > kLongestPart || !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    std::from_chars(part.data(), part.data() + part.size(), value);
    return value;
}

}  // namespace

std::string NSApp__Get_Info_Text(CFStringRef key)
{
    const auto text = CFRef<CFStringRef>::adopt(CFBundleCopyLocalizedString(CFBundleGetMainBundle(), key, nullptr, CFSTR("InfoPlist")));
    if (!text || CFEqual(text.get(), key))
        return {};
    return CFStringToUTF8(text.get());
}

SInt64 NSApp__Get_Application_version()
{
    const std::string version = NSApp__Get_Info_Text(CFSTR("CFBundleShortVersionString"));
    if (version.empty())
        return 0;
    std::string_view rest = version;
    SInt64 result = 0;
    for (SInt64 scale : {1'000'000, 1'000, 1}) {
        const std::size_t dot = std::min(rest.find('.'), rest.size());
        result += partValue(rest.substr(0, dot)) * scale;
        rest.remove_prefix(std::min(dot + 1, rest.size()));
    }
    return result;
}
