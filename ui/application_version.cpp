#include "ui/application_version.h"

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

SInt64 NSApp__Get_Application_version()
{
    const CFStringRef key = CFSTR("CFBundleShortVersionString");
    const auto text = CFRef<CFStringRef>::adopt(CFBundleCopyLocalizedString(CFBundleGetMainBundle(), key, nullptr, CFSTR("InfoPlist")));
    if (!text || CFEqual(text.get(), key))
        return 0;
    const std::string version = CFStringToUTF8(text.get());
    std::string_view rest = version;
    SInt64 result = 0;
    for (SInt64 scale : {1'000'000, 1'000, 1}) {
        const std::size_t dot = std::min(rest.find('.'), rest.size());
        result += partValue(rest.substr(0, dot)) * scale;
        rest.remove_prefix(std::min(dot + 1, rest.size()));
    }
    return result;
}
