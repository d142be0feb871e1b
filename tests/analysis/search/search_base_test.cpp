#include "analysis/search/search_base.h"

#include "platform/cf/number.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string text(const NSObject* object)
{
    auto* string = dynamic_cast<const NSString*>(object);
    return string ? CFStringToUTF8(string) : std::string("(not a string)");
}

TEST(SearchWhitespace, StringsAreNormalised)
{
    struct Case {
        const char* text;
        const char* removed;
        const char* trimmed;
    };
    const Case cases[] = {
        {" a\tb\nc ", "abc", "a\tb\nc"},
        {" kick\n", "kick", "kick\n"},
        {"\t \t", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        NSAutoreleasePool pool;
        const auto subject = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.text));
        EXPECT_EQ(text(f_removeWhitespaceForSearch(subject.get())), c.removed);
        EXPECT_EQ(text(f_trimWhitespaceForSearch(subject.get())), c.trimmed);
    }
}

TEST(SearchWhitespace, ArraysAreNormalisedElementByElementAndOtherObjectsPassThrough)
{
    NSAutoreleasePool pool;
    const int value = 7;
    const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberIntType, &value));
    const void* inner[] = {CFSTR(" b "), CFSTR("c\t")};
    const auto nested = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, inner, 2, &kCFTypeArrayCallBacks));
    const void* outer[] = {CFSTR(" a "), nested.get(), number.get()};
    const auto array = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, outer, 3, &kCFTypeArrayCallBacks));

    auto* result = dynamic_cast<const NSArray*>(f_trimWhitespaceForSearch(array.get()));
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(CFArrayGetCount(result), 3);
    EXPECT_EQ(text(static_cast<const NSObject*>(CFArrayGetValueAtIndex(result, 0))), "a");
    auto* inside = static_cast<CFArrayRef>(CFArrayGetValueAtIndex(result, 1));
    EXPECT_EQ(text(static_cast<const NSObject*>(CFArrayGetValueAtIndex(inside, 0))), "b");
    EXPECT_EQ(text(static_cast<const NSObject*>(CFArrayGetValueAtIndex(inside, 1))), "c");
    EXPECT_EQ(CFArrayGetValueAtIndex(result, 2), number.get());
    EXPECT_EQ(f_removeWhitespaceForSearch(number.get()), number.get());
}

}  // namespace
