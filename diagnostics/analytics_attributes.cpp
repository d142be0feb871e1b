#include "diagnostics/analytics_attributes.h"

#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/cf/string.h"

#include "movie/qtmovie_tracks.h"

#include "platform/appkit/call_stack.h"

#include <cstdio>
#include <optional>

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

// The frame past the attribute list's own among the given frames of the stack, or nothing.
std::optional<std::string> callerAmong(int frames)
{
    bool inAttributes = false;
    for (const std::string& line : platform::callStackSymbols(0, frames)) {
        const bool ofAttributes = line.find("KQAnalyticsAttributes") != std::string::npos;
        if (inAttributes && !ofAttributes)
            return line;
        inAttributes = inAttributes || ofAttributes;
    }
    return std::nullopt;
}

// The frame that called into the attribute list, as the call stack names it; empty when the
// program names no frames. The few frames that usually hold it are walked first: walking a frame
// reads its library's unwinding tables, and the frames beyond the caller lie in the toolkit's.
std::string stackTrace()
{
    constexpr int kUsualFrames = 5;
    constexpr int kMostFrames = 10;
    if (std::optional<std::string> caller = callerAmong(kUsualFrames))
        return *caller;
    return callerAmong(kMostFrames).value_or(std::string());
}

} // namespace

void KQAnalyticsAttributes::appendFailure(const std::string& key, const std::string& value)
{
    const std::string trace = stackTrace();
    std::fprintf(stderr, "KQAnalyticsAttributes input failure key:%s description:%s trace:%s\n", key.c_str(), value.c_str(),
                 trace.c_str());
    keys_.emplace_back("KQAnalyticsAttributes");
    descriptions_.push_back("key:" + key + " description:" + value + " trace:" + trace);
}

void KQAnalyticsAttributes::addKey_description(const std::string& key, CFTypeRef value)
{
    if (key.empty() || !value) {
        appendFailure(key.empty() ? "(null)" : key, value ? textOf(value) : "(null)");
        return;
    }
    addKey_description(key, textOf(value));
}

void KQAnalyticsAttributes::addKey_description(const std::string& key, const std::string& value)
{
    if (key.empty()) {
        appendFailure("(null)", value);
        return;
    }
    keys_.push_back(key);
    descriptions_.push_back(sanitised(value));
}

void KQAnalyticsAttributes::addKeysAndDescriptionsFromDictionary(CFDictionaryRef dictionary)
{
    const CFIndex count = CFDictionaryGetCount(dictionary);
    std::vector<const void*> keys(static_cast<size_t>(count));
    std::vector<const void*> values(static_cast<size_t>(count));
    CFDictionaryGetKeysAndValues(dictionary, keys.data(), values.data());
    for (size_t i = 0; i < keys.size(); ++i) {
        const auto key = static_cast<CFTypeRef>(keys[i]);
        addKey_description(key ? textOf(key) : std::string(), static_cast<CFTypeRef>(values[i]));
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
        attributes.addKey_description("movie", CFTypeRef{});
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
