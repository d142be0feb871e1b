#include "core/xml_elements.h"

#include "core/text/words_lines.h"

#include "platform/cf/base.h"
#include "support/cf_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::cfText;

namespace {

TEST(XmlElements, TheFirstElementOfTheTagGivesItsText)
{
    const struct {
        const char* xml;
        const char* tag;
        CFOptionFlags options;
        const char* text;   // null: no element
    } cases[] = {
        {"<a>1</a><a>2</a>", "a", 0, "1"},
        {"<b><b>x</b></b>", "b", 0, "<b>x"},
        {"<c></c>", "c", 0, ""},
        {"<c/>", "c", 0, nullptr},
        {"<d id=\"1\">x</d>", "d", 0, nullptr},
        {"<e>a &amp; b</e>", "e", 0, "a &amp; b"},
        {"<f>open", "f", 0, nullptr},
        {"</g>x<g>", "g", 0, nullptr},
        {"<TOP>5</TOP>", "top", kCFCompareCaseInsensitive, "5"},
        {"<TOP>5</TOP>", "top", 0, nullptr},
    };
    for (const auto& c : cases) {
        const CFRef<CFStringRef> xml = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.xml));
        const CFRef<CFStringRef> tag = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.tag));
        const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(XML__Get_data(tag.get(), xml.get(), c.options));
        if (!c.text)
            EXPECT_EQ(text, nullptr) << c.xml;
        else
            EXPECT_EQ(CFStringToUTF8(text.get()), c.text) << c.xml;
    }
    EXPECT_EQ(XML__Get_data(nullptr, CFSTR("<a>1</a>")), nullptr);
    EXPECT_EQ(XML__Get_data(CFSTR("a"), nullptr), nullptr);
}

TEST(XmlElements, NumbersOfElementsAreTruncatedAndMissingOnesReportedAsZero)
{
    const struct {
        const char* xml;
        SInt32 result;
        double real;
        SInt32 whole;
        SInt64 wide;
    } cases[] = {
        {"<n>12.9</n>", 0, 12.9, 12, 12},
        {"<n>-7.5x</n>", 0, -7.5, -7, -7},
        {"<n> abc</n>", 0, 0, 0, 0},
        {"<n>5000000000</n>", 0, 5e9, 0, 5000000000LL},
        {"<m>3</m>", -1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const auto xml = cfText(c.xml);
        double real = 99;
        SInt32 whole = 99;
        SInt64 wide = 99;
        EXPECT_EQ(XML__Get_double_(CFSTR("n"), xml.get(), real), c.result) << c.xml;
        EXPECT_EQ(XML__Get_long(CFSTR("n"), xml.get(), whole), c.result) << c.xml;
        EXPECT_EQ(XML__Get_long_long(CFSTR("n"), xml.get(), wide), c.result) << c.xml;
        EXPECT_DOUBLE_EQ(real, c.real) << c.xml;
        EXPECT_EQ(whole, c.whole) << c.xml;
        EXPECT_EQ(wide, c.wide) << c.xml;
    }
}

TEST(XmlElements, RectanglesByteStringsAndMutableCopies)
{
    Rect rect{1, 1, 1, 1};
    EXPECT_EQ(XML__Get_Rect(CFSTR("<top>10</top><left>-20.7</left><right>40</right><TOP>9</TOP>"), rect), 0);
    EXPECT_EQ(rect.top, 10);
    EXPECT_EQ(rect.left, -20);
    EXPECT_EQ(rect.bottom, 0);
    EXPECT_EQ(rect.right, 40);
    XML__Get_Rect(CFSTR("<TOP>5</TOP>"), rect);
    EXPECT_EQ(rect.top, 0);

    Str255 text = {3, 'o', 'l', 'd'};
    XML__get_pStr(CFSTR("t"), CFSTR("<t>caf\u00e9</t>"), text);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text + 1), text[0]), "caf\x8e");   // system encoding
    const std::string longText = "<t>" + std::string(256, 'x') + "</t>";
    XML__get_pStr(CFSTR("t"), cfText(longText.c_str()).get(), text);
    EXPECT_EQ(text[0], 0);

    const auto copy = CFRef<CFMutableStringRef>::adopt(XML__Get_Mutable(CFSTR("t"), CFSTR("<t>ab</t>")));
    CFStringAppend(copy.get(), CFSTR("c"));
    EXPECT_EQ(CFStringToUTF8(copy.get()), "abc");
    EXPECT_EQ(XML__Get_Mutable(CFSTR("t"), CFSTR("<u>ab</u>")), nullptr);
}

TEST(XmlElements, EveryElementOfATagIsAppendedPairedByOrder)
{
    const struct {
        const char* xml;
        std::vector<std::string> texts;
    } cases[] = {
        {"<a>1</a><a>2</a>", {"1", "2"}},
        {"<a>1<a>2</a>3</a><a>", {"1<a>2", "2</a>3"}},   // three openings, two closings: two pairs
        {"</a><a>x", {""}},
        {"<b>1</b>", {}},
    };
    for (const auto& c : cases) {
        CFMutableArrayRef array = nullptr;
        EXPECT_EQ(XML__get_Array_of_Elements__y703(cfText(c.xml).get(), array, CFSTR("a")), 0);
        std::vector<std::string> texts;
        for (CFIndex i = 0; array && i < CFArrayGetCount(array); ++i)
            texts.push_back(CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(array, i))));
        EXPECT_EQ(texts, c.texts) << c.xml;
        CFRelease_Array_and_contents(array);
    }
    CFMutableArrayRef untouched = nullptr;
    XML__get_Array_of_Elements__y703(CFSTR(""), untouched, CFSTR("a"));
    XML__get_Array_of_Elements__y703(CFSTR("<a>1</a>"), untouched, nullptr);
    EXPECT_EQ(untouched, nullptr);
}

TEST(XmlElements, EscapingRoundTripsAndDecodesReferences)
{
    const struct {
        const char* text;
        const char* escaped;
    } encoded[] = {
        {"a<b&c", "a&lt;b&amp;c"},
        {"\"it's\" > 1", "&quot;it&apos;s&quot; &gt; 1"},
        {"</CD_Name><CD_state>0", "&lt;/CD_Name&gt;&lt;CD_state&gt;0"},
        {"plain é", "plain é"},
    };
    for (const auto& c : encoded) {
        const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.text));
        const CFRef<CFStringRef> escaped = CFRef<CFStringRef>::adopt(STR__encodeAsHTML(text.get()));
        EXPECT_EQ(CFStringToUTF8(escaped.get()), c.escaped);
        const CFRef<CFStringRef> back = CFRef<CFStringRef>::adopt(STR__decodeAsHTML(escaped.get()));
        EXPECT_EQ(CFStringToUTF8(back.get()), c.text);
    }
    const struct {
        const char* escaped;
        const char* text;
    } decoded[] = {
        {"&#60;&#x3e;&#X26;", "<>&"},
        {"&#x1F600;", "\U0001F600"},
        {"&amp;amp;", "&amp;"},
        {"& ;&bogus;&#;&#xD800;&#99999999999;&amp", "& ;&bogus;&#;&#xD800;&#99999999999;&amp"},
    };
    for (const auto& c : decoded) {
        const CFRef<CFStringRef> escaped = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.escaped));
        const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(STR__decodeAsHTML(escaped.get()));
        EXPECT_EQ(CFStringToUTF8(text.get()), c.text) << c.escaped;
    }
    EXPECT_EQ(STR__encodeAsHTML(nullptr), nullptr);
    EXPECT_EQ(STR__decodeAsHTML(nullptr), nullptr);
}

}  // namespace
