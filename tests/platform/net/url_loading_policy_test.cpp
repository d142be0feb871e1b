// What the URL loading refuses to send, and the safe forms of appended segments and header values.
#include "platform/net/url_loading.h"

#include <gtest/gtest.h>

TEST(URLLoadingPolicy, CredentialsTravelOnlyOverTLSOrToThisMachine)
{
    struct Case {
        const char* url;
        bool withCredentials;
        bool refused;
    } const cases[] = {
        {"http://data.example.org/matches", false, false},
        {"http://data.example.org/matches", true, true},
        {"https://data.example.org/matches", true, false},
        {"http://127.0.0.1:8080/matches", true, false},
        {"http://[::1]:8080/matches", true, false},
        {"http://localhost/matches", true, false},
        {"http://127.0.0.1.example.org/matches", true, true},
        {"ftp://data.example.org/x", false, true},
        {"file:///etc/passwd", false, true},
        {"not a url", false, true},
    };
    for (const Case& c : cases) {
        platform::URLRequest request;
        request.url = c.url;
        if (c.withCredentials)
            request.setValue_forHTTPHeaderField("Basic eDp5", "Authorization");
        EXPECT_EQ(platform::refusalOf(request).has_value(), c.refused) << c.url;
    }
    platform::URLRequest refused;
    refused.url = "http://data.example.org/";
    refused.setValue_forHTTPHeaderField("Basic eDp5", "Authorization");
    EXPECT_EQ(platform::sendSynchronousRequest(refused).transportErrorCode, platform::URLErrorSecureConnectionRequired);
}

TEST(URLLoadingPolicy, SegmentsAndHeaderValuesCannotBreakOut)
{
    EXPECT_EQ(platform::appendingPathSegment("http://h/a", "x/../y?q#f%"), "http://h/a/x%2F..%2Fy%3Fq%23f%25");
    EXPECT_EQ(platform::appendingPathSegment("http://h/a/", "Ünï"), "http://h/a/%C3%9Cn%C3%AF");
    for (const char* refused : {"", ".", ".."})
        EXPECT_FALSE(platform::appendingPathSegment("http://h/", refused)) << refused;
    EXPECT_TRUE(platform::sameOrigin("http://h:80/a", "http://H/b"));
    EXPECT_FALSE(platform::sameOrigin("http://h/a", "https://h/a"));
    EXPECT_FALSE(platform::sameOrigin("http://h/a", "http://h:81/a"));

    platform::URLRequest request;
    request.setValue_forHTTPHeaderField("a\r\nX-Injected: 1", "X-Name");
    EXPECT_EQ(request.valueForHTTPHeaderField("X-Name"), "aX-Injected: 1");
}
