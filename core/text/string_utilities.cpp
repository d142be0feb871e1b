#include "core/text/string_utilities.h"

#include "core/text/convert_strings.h"
#include "core/files/file_name_rules.h"
#include "core/files/file_paths.h"
#include "core/xml_elements.h"
#include "platform/net/host_addresses.h"
#include "platform/net/service_discovery.h"
#include "platform/cf/plist.h"
#include "platform/appkit/services/process.h"
#include "platform/toolbox/volumes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kSecondsPerHour = 3600;
constexpr UInt64 kLargestBytes = 10239;
constexpr UInt64 kLargestKilobytes = 10485759;
constexpr UInt64 kLargestMegabytes = 10737418239ull;
constexpr UInt64 kSystemMarginCap = 2147483648ull;
constexpr UInt64 kSystemMarginCapFrom = 21474836480ull;
constexpr UInt64 kOtherMarginCap = 209715200;
constexpr UInt64 kOtherMarginCapAbove = 2097151999;
constexpr int kDoubleDecimals = 7;

NSString* stringOf(const std::string& text)
{
    return NSString::stringWithUTF8String(text.c_str());
}

void logLine(const std::string& text)
{
    platform::logSystemNotice(text.c_str());
}

std::vector<std::string> componentsOf(const std::string& path)
{
    std::vector<std::string> components;
    for (const auto& component : std::filesystem::path(path))
        components.push_back(component.string());
    return components;
}

std::string uniqueTemporaryPart()
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string part;
    for (int i = 0; i < 8; ++i)
        part.push_back(kLetters[pick(generator)]);
    return part;
}

}  // namespace

NSString* q_time_maximum_hours(double seconds, SInt32 maximumHours)
{
    // A time that no 32-bit count of seconds holds (or no number at all) has no clock form either.
    constexpr double kLargestSeconds = std::numeric_limits<SInt32>::max();
    constexpr double kSmallestSeconds = std::numeric_limits<SInt32>::min();
    if ((maximumHours > 0 && seconds >= maximumHours * kSecondsPerHour) || !(seconds > kSmallestSeconds - 1) ||
        !(seconds < kLargestSeconds + 1))
        return stringOf("--:--:--");
    const long whole = static_cast<SInt32>(seconds);
    char text[64];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", whole / 3600, (whole % 3600) / 60, (whole % 3600) % 60);
    return stringOf(text);
}

NSString* q_bytes(UInt64 bytes)
{
    char text[40];
    if (bytes <= kLargestBytes)
        std::snprintf(text, sizeof text, "%d B", static_cast<int>(bytes));
    else if (bytes <= kLargestKilobytes)
        std::snprintf(text, sizeof text, "%d KB", static_cast<int>(bytes / 1000));
    else if (bytes <= kLargestMegabytes)
        std::snprintf(text, sizeof text, "%d MB", static_cast<int>(bytes / 1000000));
    else
        std::snprintf(text, sizeof text, "%d GB", static_cast<int>(bytes / 1000000000));
    return stringOf(text);
}

NSString* q_display_double(double value)
{
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", kDoubleDecimals, value);
    std::string shown = text;
    if (shown.find('.') != std::string::npos) {
        shown.erase(shown.find_last_not_of('0') + 1);
        if (shown.back() == '.')
            shown.pop_back();
    }
    if (shown == "-0")
        shown = "0";
    return stringOf(shown);
}

NSString* q_PATH_temp_with_extension(CFStringRef extension)
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    std::filesystem::path candidate;
    do
        candidate = (error ? std::filesystem::path("/tmp") : folder) / ("GZ_" + uniqueTemporaryPart() + "." + CFStringToUTF8(extension));
    while (std::filesystem::exists(candidate, error));
    return stringOf(candidate.string());
}

SInt64 q_PATH_free_space_using_safety_margin(CFStringRef path, bool useMargin)
{
    const std::string parent = std::filesystem::path(CFStringToUTF8(path)).parent_path().string();
    VolumeParameters volume;
    if (parent.empty() || !std::filesystem::exists(parent) || GetVolumeParametersForPath(parent, &volume) != noErr) {
        logLine("Unable to calculate free space in " + parent + "\n");
        return -1;
    }
    if (!useMargin)
        return static_cast<SInt64>(volume.freeBytes);
    VolumeParameters system;
    const bool onSystemVolume = GetVolumeParametersForPath("/", &system) == noErr && system.vRefNum == volume.vRefNum;
    UInt64 margin = volume.totalBytes / 10;
    if (onSystemVolume && volume.totalBytes >= kSystemMarginCapFrom)
        margin = kSystemMarginCap;
    else if (!onSystemVolume && volume.totalBytes > kOtherMarginCapAbove)
        margin = kOtherMarginCap;
    return volume.freeBytes < margin ? 0 : static_cast<SInt64>(volume.freeBytes - margin);
}

bool q_PATH_subfolder_of(CFStringRef path, CFStringRef folder)
{
    if (!folder || CFStringGetLength(folder) == 0) {
        logLine("q_PATH_subfolder_of:Invalid parent_path " + CFStringToUTF8(folder));
        return false;
    }
    const std::vector<std::string> inner = componentsOf(CFStringToUTF8(path));
    const std::vector<std::string> outer = componentsOf(CFStringToUTF8(folder));
    if (inner.size() <= outer.size())
        return false;
    return std::equal(outer.begin(), outer.end(), inner.begin());
}

NSString* q_PATH_from_FSRef(FSRef ref)
{
    return FILE__Copy_FSRef_to_NSString(&ref);
}

bool q_PATH_convert_to_fsref(CFStringRef path, FSRef* ref)
{
    if (FILE__Copy_NSString_to_FSRef(path, ref) == 0)
        return true;
    std::fprintf(stderr, "Error in making fsRef in fsref_from_path %s. err=%ld\n", CFStringToUTF8(path).c_str(), -1L);
    return false;
}

NSString* kq_stringByRemovingIllegalFilenameCharacters(CFStringRef name)
{
    std::u16string kept;
    for (char16_t c : name ? name->characters() : std::u16string())
        if (g_ILLEGAL_CHARACTERS_for_file_names_cfStr->characters().find(c) == std::u16string::npos)
            kept.push_back(c);
    return NSString::stringWithCharacters(std::move(kept));
}

NSString* q_pascal(ConstStr255Param text)
{
    if (!text)
        return nullptr;
    std::string ascii;
    for (int i = 1; i <= text[0]; ++i) {
        if (text[i] > 127)
            return nullptr;
        ascii.push_back(static_cast<char>(text[i]));
    }
    return stringOf(ascii);
}

StringPtr q_create_pascal(CFStringRef text)
{
    if (!text)
        return nullptr;
    char bytes[256]{};
    if (!CFStringGetCString(text, bytes, sizeof bytes, kCFStringEncodingMacRoman))
        return nullptr;
    auto* result = static_cast<StringPtr>(std::calloc(256, 1));
    if (!result)
        return nullptr;
    result[0] = static_cast<unsigned char>(std::strlen(bytes));
    std::memcpy(result + 1, bytes, result[0]);
    return result;
}

bool q_equals_reg_exp(CFStringRef text, CFStringRef pattern)
{
    return pattern && STR__regular_expression_compare(text, pattern) == 1;
}

CFComparisonResult sort_strings_alphabetically(CFStringRef a, CFStringRef b)
{
    if (!a || !b) {
        logLine("sort_strings_alphabetically: value is nil");
        return kCFCompareEqualTo;
    }
    return CFStringCompare(a, b, kCFCompareCaseInsensitive);
}

CFIndex find_string(CFArrayRef sorted, CFStringRef text)
{
    CFIndex low = 0;
    CFIndex high = CFArrayGetCount(sorted);
    while (low < high) {
        const CFIndex middle = low + (high - low) / 2;
        const auto* item = static_cast<CFStringRef>(CFArrayGetValueAtIndex(sorted, middle));
        if (sort_strings_alphabetically(item, text) == kCFCompareLessThan)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

namespace {

void* deepCopy(CFTypeRef list, CFOptionFlags mutability)
{
    return list ? const_cast<void*>(static_cast<const void*>(CFPropertyListCreateDeepCopy(nullptr, list, mutability)))
                : nullptr;
}

}  // namespace

CFMutableArrayRef deep_mutableCopy(CFArrayRef array)
{
    return static_cast<CFMutableArrayRef>(deepCopy(array, kCFPropertyListMutableContainersAndLeaves));
}

CFMutableDictionaryRef deep_mutableCopy(CFDictionaryRef dictionary)
{
    return static_cast<CFMutableDictionaryRef>(deepCopy(dictionary, kCFPropertyListMutableContainersAndLeaves));
}

CFArrayRef deep_copy(CFArrayRef array)
{
    return static_cast<CFArrayRef>(deepCopy(array, kCFPropertyListImmutable));
}

NSString* q_address(const struct sockaddr* address)
{
    const platform::net::NumericHost host = platform::net::numericHostOf(address);
    if (host.unknownFamily >= 0)
        std::fprintf(stderr, "q_address: unknown family %d\n", host.unknownFamily);
    else if (!host.found)
        std::fprintf(stderr, "q_address: getnameinfo: %d\n", host.nameInfoError);
    return host.found ? stringOf(host.text) : nullptr;
}

NSString* q_short_mac_address()
{
    const std::optional<std::string> address = platform::net::primaryHardwareAddress();
    return address ? stringOf(*address) : nullptr;
}

NSString* iphone_html_title(CFStringRef text, CFIndex maxCharacters)
{
    const std::u16string units = text ? text->characters() : std::u16string();
    const auto escaped = [](std::u16string_view piece) {
        const auto raw = CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(piece.data()),
                                                                                 static_cast<CFIndex>(piece.size())));
        return CFStringToUTF8(CFRef<CFStringRef>::adopt(STR__encodeAsHTML(raw.get())).get());
    };
    const auto n = static_cast<std::size_t>(std::max<CFIndex>(maxCharacters, 1));
    std::string html;
    std::size_t begin = 0;
    while (units.size() - begin > n) {
        const std::u16string_view line(units.data() + begin, n);
        std::size_t cut = line.rfind(u'\u25B6');
        if (cut == std::u16string_view::npos) {
            cut = line.find_last_of(u" \t\r\n");
            if (cut == std::u16string_view::npos)
                cut = n;
        }
        html += escaped(std::u16string_view(units).substr(begin, cut + 1)) + "<br>";
        begin += cut + 1;
    }
    html += escaped(std::u16string_view(units).substr(begin));
    return stringOf(html);
}
