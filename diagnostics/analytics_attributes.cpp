#include "diagnostics/analytics_attributes.h"

#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/cf/string.h"

#include <cstdio>
#include <execinfo.h>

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
        else if (c == ',' || c == '=' || c == '\n')
            out += '-';
        else if (c != '\t')
            out += c;
    }
    return out;
}

// The caller of the caller of the attribute list's operation, as the call stack names it.
std::string stackTrace()
{
    void* frames[4];
    const int count = backtrace(frames, 4);
    if (count < 4)
        return {};
    char** symbols = backtrace_symbols(frames + 3, 1);
    std::string line = symbols && symbols[0] ? symbols[0] : "";
    std::free(symbols);
    return line;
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
