// Percent escapes of the reserved characters of URLs, and parameter strings made of them.
#include "core/url_request_forms.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string escaped(const char* text)
{
    const auto in = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
    const auto out = CFRef<CFStringRef>::adopt(enhancedEncodeURLStringWithEncoding(in.get(), kCFStringEncodingUTF8));
    return out ? CFStringToUTF8(out.get()) : "<nil>";
}

TEST(URLEscapes, ReservedCharactersAreEscapedAndBrokenEscapesRefused)
{
    struct Case {
        const char* text;
        const char* escaped;
    };
    const Case cases[] = {
        {"a/b c", "a%2Fb%20c"},
        {"Match(1)?&=", "Match%281%29%3F%26%3D"},
        {"\xC3\xA9t\xC3\xA9", "%C3%A9t%C3%A9"},
        {"50%zz", "<nil>"},
        {"plain-text_1.0", "plain-text_1.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(escaped(c.text), c.escaped) << c.text;

    const auto parameters = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(parameters.get(), CFSTR("q"), CFSTR("a b&c"));
    const auto joined = CFRef<CFStringRef>::adopt(encodedUrlParameterStringFromDictionary_encoding(parameters.get(), kCFStringEncodingUTF8));
    EXPECT_EQ(CFStringToUTF8(joined.get()), "q=a%20b%26c");
    const auto none = CFRef<CFStringRef>::adopt(encodedUrlParameterStringFromDictionary_encoding(nullptr, kCFStringEncodingUTF8));
    EXPECT_EQ(CFStringToUTF8(none.get()), "");
}

}  // namespace
