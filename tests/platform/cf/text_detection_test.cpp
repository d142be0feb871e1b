#include "platform/cf/text_detection.h"

#include <gtest/gtest.h>

#include <string>

TEST(TextDetection, ReadsMarkedUnicodeUTF8AndGuessesTheRest)
{
    struct Case {
        std::string bytes;
        const char16_t* text;
    };
    const Case cases[] = {
        {"\xEF\xBB\xBFM\xC3\xBCller", u"M\u00fcller"},
        {std::string("\xFF\xFEM\0\xFC\0l\0l\0e\0r\0", 14), u"M\u00fcller"},
        {"M\xC3\xBCller", u"M\u00fcller"},
        {"Sp\xE9lmann und M\xFCller, Sch\xFCtz, Kr\xE4mer gegen B\xE4r", u"Sp\u00e9lmann und M\u00fcller, Sch\u00fctz, Kr\u00e4mer gegen B\u00e4r"},
    };
    for (const Case& c : cases) {
        const auto read = platform::text::decodeDetectingEncoding(c.bytes);
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->text == c.text) << read->encodingName;
    }
}
