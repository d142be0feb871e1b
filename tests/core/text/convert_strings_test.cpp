#include "core/text/convert_strings.h"

#include "platform/cf/base.h"
#include "platform/cf/dictionary.h"
#include "support/cf_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using testsupport::cfText;

namespace {

TEST(ConvertStrings, WholeStringRegularExpressionMatches)
{
    const struct {
        const char* pattern;
        SInt32 result;
    } cases[] = {
        {"a.c", 1}, {"b", 0}, {"ab", 0}, {"a|abc", 0}, {"abc|a", 1}, {"", 0}, {"[", 0}, {"(a", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(STR__regular_expression_compare(cfText("abc").get(), cfText(c.pattern).get()), c.result) << c.pattern;
    EXPECT_EQ(STR__regular_expression_compare(nullptr, cfText("a").get()), 0);
}

TEST(ConvertStrings, Utf8BytesBothWays)
{
    const auto data = CFRef<CFDataRef>::adopt(STR__CFString_to_UTF8(cfText("é").get()));
    ASSERT_EQ(CFDataGetLength(data.get()), 2);
    EXPECT_EQ(CFDataGetBytePtr(data.get())[0], 0xC3);
    EXPECT_EQ(CFDataGetBytePtr(data.get())[1], 0xA9);
    EXPECT_EQ(CFStringToUTF8(CFRef<CFStringRef>::adopt(STR__UTF8_to_CFString(data.get())).get()), "é");
    EXPECT_EQ(CFStringToUTF8(CFRef<CFStringRef>::adopt(STR__UTF8_to_CFString("naïve")).get()), "naïve");

    const UInt8 broken[] = {0x61, 0xC3};
    const auto invalid = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, broken, 2));
    EXPECT_EQ(STR__UTF8_to_CFString(invalid.get()), nullptr);
    EXPECT_EQ(STR__UTF8_to_CFString(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(STR__CFString_to_UTF8(nullptr), nullptr);

    char* buffer = STR__CFString_to_UTF8_using_char(cfText("é!").get());
    ASSERT_NE(buffer, nullptr);
    EXPECT_STREQ(buffer, "é!");
    std::free(buffer);
}

TEST(ConvertStrings, PropertyListAsXmlText)
{
    const auto dictionary = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(dictionary.get(), CFSTR("key"), CFSTR("value"));
    const std::string xml = CFStringToUTF8(CFRef<CFStringRef>::adopt(STR__CFProperty_to_XML(dictionary.get())).get());
    EXPECT_NE(xml.find("<key>key</key>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<string>value</string>"), std::string::npos) << xml;
    EXPECT_EQ(STR__CFProperty_to_XML(nullptr), nullptr);
}

TEST(ConvertStrings, TreeQueriesFindTheFirstNodeOfAName)
{
    std::string error;
    const auto tree = platform::xml::Tree::parse("<message><command>ack</command><empty/></message>", error);
    ASSERT_TRUE(tree) << error;
    const platform::xml::TreeNode* document = &tree->document();
    EXPECT_EQ(STR__is_root_node(document, CFSTR("message")), 1);
    EXPECT_EQ(STR__is_root_node(document, CFSTR("command")), 0);
    EXPECT_EQ(STR__is_root_node(document, CFSTR("absent")), 0);
    EXPECT_EQ(CFStringToUTF8(CFRef<CFStringRef>::adopt(STR__get_node_data(document, CFSTR("command"))).get()), "ack");
    EXPECT_EQ(STR__get_node_data(document, CFSTR("absent")), nullptr);
    EXPECT_EQ(STR__get_node_data(document, CFSTR("empty")), nullptr);
    EXPECT_EQ(STR__find_string_in_tree(document, CFSTR("Command")), nullptr);
    ASSERT_NE(STR__find_string_in_tree(document, CFSTR("ack")), nullptr);
    EXPECT_EQ(STR__find_string_in_tree(document, CFSTR("ack"))->kind, platform::xml::NodeKind::text);

    platform::xml::TreeNode text;
    text.kind = platform::xml::NodeKind::text;
    text.name = "a\x04" "amp\x05" "b";
    const platform::xml::TreeNode* const children[] = {&text};
    platform::xml::TreeNode element;
    element.name = "data";
    element.children = children;
    EXPECT_EQ(CFStringToUTF8(CFRef<CFStringRef>::adopt(STR__get_node_data(&element, CFSTR("data"))).get()), "a&amp;b");
}

}  // namespace
