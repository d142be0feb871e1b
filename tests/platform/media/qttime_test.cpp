#include "platform/media/qttime.h"
#include "support/cf_text.h"

#include <gtest/gtest.h>

using testsupport::cfText;

namespace {

bool same(QTTime a, QTTime b) { return a.timeValue == b.timeValue && a.timeScale == b.timeScale && a.flags == b.flags; }

TEST(QTTimeText, ReadsBackWhatItWrites)
{
    struct Case {
        QTTime time;
        const char* written;
    };
    const Case cases[] = {
        {{600, 600, 0}, "600/600"},
        {{-5, 30, 0}, "-5/30"},
        {{0, 1, kQTTimeIsIndefinite}, "0/1/1"},
        {{9000000000000LL, 90000, 0}, "9000000000000/90000"},
    };
    for (const Case& c : cases) {
        CFStringRef written = QTStringFromTime(c.time);
        EXPECT_EQ(CFStringToUTF8(written), c.written);
        EXPECT_TRUE(same(QTTimeFromString(written), c.time)) << c.written;
    }
}

TEST(QTTimeText, OtherTextsGiveTheZeroTime)
{
    for (const char* other : {"", "600", "600/0", "600/-1", "a/600", "600/600/", "600/600/0", " 600/600", "600/600x", "+1/2",
                              "1:00:00.00/600"})
        EXPECT_TRUE(same(QTTimeFromString(cfText(other)), QTZeroTime)) << other;
    EXPECT_TRUE(same(QTTimeFromString(nullptr), QTZeroTime));
}

}  // namespace
