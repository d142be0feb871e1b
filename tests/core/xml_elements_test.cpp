#include "core/xml_elements.h"

#include "platform/cf/base.h"

#include <gtest/gtest.h>

#include <string>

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
