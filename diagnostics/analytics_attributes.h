// The key/value pairs of one analytics line. Each value becomes text once, as it is added (a number
// its decimal text, a boolean 1 or 0, a string itself), with the characters that would break the
// line removed: blanks become "_", commas, equals signs, line feeds and carriage returns "-", tabs
// go. Keys may repeat; the map form keeps one value per key. Any thread, one object per thread.
#pragma once

#include "platform/cf/dictionary.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class QTMovie;

class KQAnalyticsAttributes {
public:
    // The movie's duration, codec, natural size, frame rate, bit rate and key-frame interval; the
    // failure pair without a movie. Main thread, as every movie call.
    [[gnu::noinline]] static KQAnalyticsAttributes analyticsFromMovie(QTMovie* movie);

    // Appends the key and the value's text. A missing key or value appends the key
    // "KQAnalyticsAttributes" with a text naming both, and says so in the system log with the frame
    // of the caller. Not inlined, so that each knows its caller's frame.
    [[gnu::noinline]] void addKey_description(const std::string& key, CFTypeRef value);
    [[gnu::noinline]] void addKey_description(const std::string& key, const std::string& value);
    // A C text is not an object: it goes as a std::string.
    void addKey_description(const std::string& key, const char* value) = delete;
    // addKey_description for every entry of the dictionary, in its enumeration order.
    [[gnu::noinline]] void addKeysAndDescriptionsFromDictionary(CFDictionaryRef dictionary);

    const std::vector<std::string>& keys() const { return keys_; }
    const std::vector<std::string>& descriptions() const { return descriptions_; }
    // Key to value text; of a repeated key the last value.
    std::map<std::string, std::string> dictionary() const;

private:
    // The forms above for a caller whose frame returns to caller.
    void add(const std::string& key, CFTypeRef value, const void* caller);
    void add(const std::string& key, const std::string& value, const void* caller);
    void appendFailure(const std::string& key, const std::string& value, const void* caller);

    std::vector<std::string> keys_;
    std::vector<std::string> descriptions_;
};
