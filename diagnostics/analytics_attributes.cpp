#include "diagnostics/analytics_attributes.h"

#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/cf/string.h"

#include "movie/qtmovie_tracks.h"

#include "platform/appkit/services/call_stack.h"
#include "platform/appkit/services/process.h"

#include <cstdio>

namespace {

// The text of a value: numbers in decimal, booleans 1 or 0, strings themselves, others described.
std::string textOf(CFTypeRef value)
{
    const CFTypeID type = CFGetTypeID(value);
    if (type == CFStringGetTypeID())
        return CFStringToUTF8(static_cast<CFStringRef>(value));
    if (type == CFBooleanGetTypeID())
        return CFBooleanGetValue(static_cast<CFBooleanRef>(value)) ? "1" : "0";
    const auto description = CFRef<CFStringRef>::adopt(CFCopyDescription(value));
    return CFStringToUTF8(description.get());
}

std::string sanitised(std::string text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == ' ')
            out += '_';
        else if (c == ',' || c == '=' || c == '\n' || c == '\r')
            out += '-';
        else if (c != '\t')
            out += c;
    }
    return out;
}

} // namespace

void KQAnalyticsAttributes::appendFailure(const std::string& key, const std::string& value, const void* caller)
{
    const std::string failure = "key:" + key + " description:" + value;
    platform::logSystemNotice(("KQAnalyticsAttributes input failure " + failure + " trace:" + platform::frameSymbol(caller)).c_str());
    keys_.emplace_back("KQAnalyticsAttributes");
    descriptions_.push_back(failure);
}

void KQAnalyticsAttributes::add(const std::string& key, CFTypeRef value, const void* caller)
{
    if (key.empty() || !value) {
        appendFailure(key.empty() ? "(null)" : key, value ? textOf(value) : "(null)", caller);
        return;
    }
    add(key, textOf(value), caller);
}

void KQAnalyticsAttributes::add(const std::string& key, const std::string& value, const void* caller)
{
    if (key.empty()) {
        appendFailure("(null)", value, caller);
        return;
    }
    keys_.push_back(key);
    descriptions_.push_back(sanitised(value));
}

void KQAnalyticsAttributes::addKey_description(const std::string& key, CFTypeRef value)
{
    add(key, value, __builtin_return_address(0));
}

void KQAnalyticsAttributes::addKey_description(const std::string& key, const std::string& value)
{
    add(key, value, __builtin_return_address(0));
}

void KQAnalyticsAttributes::addKeysAndDescriptionsFromDictionary(CFDictionaryRef dictionary)
{
    const CFIndex count = CFDictionaryGetCount(dictionary);
    std::vector<const void*> keys(static_cast<size_t>(count));
    std::vector<const void*> values(static_cast<size_t>(count));
    CFDictionaryGetKeysAndValues(dictionary, keys.data(), values.data());
    for (size_t i = 0; i < keys.size(); ++i) {
        const auto key = static_cast<CFTypeRef>(keys[i]);
        add(key ? textOf(key) : std::string(), static_cast<CFTypeRef>(values[i]), __builtin_return_address(0));
    }
}

std::map<std::string, std::string> KQAnalyticsAttributes::dictionary() const
{
    std::map<std::string, std::string> out;
    for (size_t i = 0; i < keys_.size(); ++i)
        out[keys_[i]] = descriptions_[i];
    return out;
}

namespace {

std::string formatted(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

KQAnalyticsAttributes KQAnalyticsAttributes::analyticsFromMovie(QTMovie* movie)
{
    KQAnalyticsAttributes attributes;
    if (!movie) {
        attributes.add("movie", CFTypeRef{}, __builtin_return_address(0));
        return attributes;
    }
    double duration = 0;
    QTGetTimeInterval(movie->duration(), &duration);
    double bitRate = 0;
    SInt64 dataSize = 0;
    if (duration > 0 && GetMovieDataSize64(movie->quickTimeMovie(), 0, GetMovieDuration(movie->quickTimeMovie()), &dataSize) == noErr)
        bitRate = static_cast<double>(dataSize) * 8 / duration;
    const NSSize size = movie->naturalSize();
    attributes.addKey_description("duration", formatted("%0.2f", duration));
    attributes.addKey_description("codec", codecTypeString(movie));
    attributes.addKey_description("frameSizeWidth", formatted("%0.1f", size.width));
    attributes.addKey_description("frameSizeHeight", formatted("%0.1f", size.height));
    attributes.addKey_description("frameRate", formatted("%0.2f", q_frame_rate(movie)));
    attributes.addKey_description("bitRate", formatted("%0.1f", bitRate));
    attributes.addKey_description("keyFrameInterval", formatted("%0.1f", KQKeyFrameInterval(movie)));
    return attributes;
}
