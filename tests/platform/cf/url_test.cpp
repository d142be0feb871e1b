#include "platform/cf/url.h"

#include <gtest/gtest.h>

namespace {

using String = CFRef<CFStringRef>;
using URL = CFRef<CFURLRef>;

String cf(const char* utf8) { return String::adopt(CFStringCreateWithUTF8(utf8)); }
std::string text(CFStringRef s) { return s ? CFStringToUTF8(s) : "<null>"; }

URL urlWithString(const char* s, CFURLRef base = nullptr)
{
    return URL::adopt(CFURLCreateWithString(nullptr, cf(s), base));
}

std::string owned(CFStringRef s)
{
    String held = String::adopt(s);
    return text(held.get());
}

struct EscapeCase {
    const char* plain;
    const char* escaped;
};

TEST(URLEscaping, EscapesWhatIsNotPathSafeInUTF8)
{
    const EscapeCase cases[] = {
        {"Game 1.TLcodes", "Game%201.TLcodes"},
        {"\xC3\xA9t\xC3\xA9", "%C3%A9t%C3%A9"},
        {"50%", "50%25"},
        {"a#b?c", "a%23b%3Fc"},   // would otherwise start a fragment or a query
        {"<\"x\">", "%3C%22x%22%3E"},
        {"/Users/coach/x;y=z&(1)~", "/Users/coach/x;y=z&(1)~"},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(owned(CFURLCreateStringByAddingPercentEscapes(nullptr, cf(c.plain), nullptr, nullptr,
                                                                kCFStringEncodingUTF8)),
                  c.escaped);
        EXPECT_EQ(owned(CFURLCreateStringByReplacingPercentEscapes(nullptr, cf(c.escaped), CFSTR(""))), c.plain);
    }
}

TEST(URLEscaping, MalformedEscapesDoNotDecode)
{
    for (const char* bad : {"%2", "a%zz", "%C3"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(CFURLCreateStringByReplacingPercentEscapes(nullptr, cf(bad), CFSTR("")), nullptr);
    }
    EXPECT_EQ(owned(CFURLCreateStringByReplacingPercentEscapes(nullptr, cf("a%20b%2F"), CFSTR("/"))), "a b%2F");
}

TEST(URLStrings, RefuseCharactersThatMayNotAppearInAURL)
{
    EXPECT_EQ(urlWithString("a b.plist"), nullptr);
    EXPECT_EQ(urlWithString("caf\xC3\xA9"), nullptr);
    EXPECT_EQ(urlWithString("100%"), nullptr);
    EXPECT_NE(urlWithString("file:///a%20b/"), nullptr);
}

TEST(URLStrings, RelativeURLsResolveAgainstTheirBase)
{
    URL base = urlWithString("file:///Users/coach/Movies/");
    EXPECT_EQ(owned(CFURLCopyFileSystemPath(urlWithString("Info.plist", base), kCFURLPOSIXPathStyle)),
              "/Users/coach/Movies/Info.plist");
    EXPECT_EQ(owned(CFURLCopyFileSystemPath(urlWithString("../x%20y", base), kCFURLPOSIXPathStyle)),
              "/Users/coach/x y");
    EXPECT_EQ(owned(CFURLCopyScheme(urlWithString("Info.plist", base))), "file");
    EXPECT_EQ(CFURLCopyScheme(urlWithString("Info.plist")), nullptr);
}

TEST(FileURLs, PathsBecomeEscapedFileURLsAndBack)
{
    const char* path = "/tmp/My Game/\xC3\xA9t\xC3\xA9 #2.mov";
    URL file = URL::adopt(CFURLCreateWithFileSystemPath(nullptr, cf(path), kCFURLPOSIXPathStyle, false));
    EXPECT_EQ(text(CFURLGetString(file)), "file:///tmp/My%20Game/%C3%A9t%C3%A9%20%232.mov");
    EXPECT_EQ(owned(CFURLCopyFileSystemPath(file, kCFURLPOSIXPathStyle)), path);

    URL folder = URL::adopt(CFURLCreateWithFileSystemPath(nullptr, cf("/a/b"), kCFURLPOSIXPathStyle, true));
    EXPECT_EQ(text(CFURLGetString(folder)), "file:///a/b/");
    EXPECT_EQ(owned(CFURLCopyFileSystemPath(folder, kCFURLPOSIXPathStyle)), "/a/b");
    EXPECT_EQ(owned(CFURLCopyFileSystemPath(urlWithString("file:///"), kCFURLPOSIXPathStyle)), "/");
}

// File names are bytes: a name that is not UTF-8 goes through strings and file URLs unchanged,
// while text that is not UTF-8 still does not decode.
TEST(FileURLs, NamesThatAreNotUTF8KeepTheirBytes)
{
    const char* path = "/tmp/Caf\xE9 \xFF\xE2\x82.TLcodes";
    EXPECT_EQ(owned(CFStringCreateWithUTF8(path)), path);
    URL file = URL::adopt(CFURLCreateWithFileSystemPath(nullptr, cf(path), kCFURLPOSIXPathStyle, false));
    EXPECT_EQ(text(CFURLGetString(file)), "file:///tmp/Caf%E9%20%FF%E2%82.TLcodes");
    EXPECT_EQ(owned(CFURLCopyFileSystemPath(file, kCFURLPOSIXPathStyle)), path);
    EXPECT_EQ(owned(CFURLCopyLastPathComponent(file)), "Caf\xE9 \xFF\xE2\x82.TLcodes");
    EXPECT_EQ(owned(CFURLCopyFileSystemPath(urlWithString("file:///a/%C3%A9%E9"), kCFURLPOSIXPathStyle)),
              "/a/\xC3\xA9\xE9");
    EXPECT_EQ(CFURLCreateStringByReplacingPercentEscapes(nullptr, cf("%E9"), CFSTR("")), nullptr);
    // Shown to the user, each such byte is one character of its own.
    EXPECT_EQ(CFStringGetLength(cf("Caf\xE9")), 4);
}

TEST(FileURLs, RefuseOtherHostsAndEmbeddedZeros)
{
    EXPECT_EQ(CFURLCopyFileSystemPath(urlWithString("file://server/x"), kCFURLPOSIXPathStyle), nullptr);
    EXPECT_EQ(CFURLCopyFileSystemPath(urlWithString("file:///a%00b"), kCFURLPOSIXPathStyle), nullptr);
    EXPECT_EQ(owned(CFURLCopyFileSystemPath(urlWithString("file://localhost/x"), kCFURLPOSIXPathStyle)), "/x");
}

struct ComponentCase {
    const char* url;
    const char* last;
    const char* extension;
};

TEST(URLPaths, LastComponentAndExtensionAreDecoded)
{
    const ComponentCase cases[] = {
        {"file:///a/Week%203.GZpkg/", "Week 3.GZpkg", "GZpkg"},
        {"file:///a/clip.", "clip.", ""},
        {"file:///a/clip", "clip", "<null>"},
        {"file:///a/b.c/d", "d", "<null>"},
        {"file:///", "/", "<null>"},
        {"Game%20%231.mov", "Game #1.mov", "mov"},
    };
    for (const ComponentCase& c : cases) {
        SCOPED_TRACE(c.url);
        URL url = urlWithString(c.url);
        EXPECT_EQ(owned(CFURLCopyLastPathComponent(url)), c.last);
        EXPECT_EQ(owned(CFURLCopyPathExtension(url)), c.extension);
    }
}

TEST(URLPaths, ExtensionsAndComponentsAreReplacedOnTheLastComponent)
{
    URL name = urlWithString("Match%2012.mov");
    URL stripped = URL::adopt(CFURLCreateCopyDeletingPathExtension(nullptr, name));
    EXPECT_EQ(text(CFURLGetString(stripped)), "Match%2012");
    URL renamed = URL::adopt(CFURLCreateCopyAppendingPathExtension(nullptr, stripped, CFSTR("GZpkg")));
    EXPECT_EQ(text(CFURLGetString(renamed)), "Match%2012.GZpkg");

    URL folder = urlWithString("file:///a/b.GZpkg/");
    URL plain = URL::adopt(CFURLCreateCopyDeletingPathExtension(nullptr, folder));
    EXPECT_EQ(text(CFURLGetString(plain)), "file:///a/b/");

    URL child = URL::adopt(CFURLCreateCopyAppendingPathComponent(nullptr, folder, cf("sub dir/x"), false));
    EXPECT_EQ(text(CFURLGetString(child)), "file:///a/b.GZpkg/sub%20dir/x");
}

TEST(URLObjects, EqualityFollowsStringAndBase)
{
    URL base = urlWithString("file:///a/");
    EXPECT_TRUE(CFEqual(urlWithString("x", base), urlWithString("x", base)));
    EXPECT_FALSE(CFEqual(urlWithString("x", base), urlWithString("x")));
    EXPECT_EQ(CFGetTypeID(base), CFURLGetTypeID());
}

}  // namespace
