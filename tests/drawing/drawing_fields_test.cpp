#include "drawing/drawing_fields.h"
#include "drawing/kq_drawing.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string takeText(CFStringRef string)
{
    const auto owned = CFRef<CFStringRef>::adopt(string);
    return CFStringToUTF8(owned.get());
}

TEST(DrawingSizeField, ReadsAWidthAnythingAndAHeight)
{
    struct Case {
        CFStringRef entry;
        bool read;
        CGSize size;
    } cases[] = {
        {CFSTR("640 x 480"), true, {640, 480}},
        {CFSTR("640x480"), true, {640, 480}},
        {CFSTR("640, 480"), true, {640, 480}},
        {CFSTR("640 by 480"), true, {640, 480}},
        {CFSTR("  640 x 480  \n"), true, {640, 480}},
        {CFSTR("640 x -480"), true, {640, 480}},
        {CFSTR("-640 x 480"), true, {-640, 480}},
        {CFSTR("12.5 x 7.25 and more"), true, {12.5, 7.25}},
        {CFSTR("640"), false, {}},
        {CFSTR("x 480"), false, {}},
        {CFSTR(""), false, {}},
        {CFSTR("1e999 x 5"), true, {1, 999}},
        {CFSTR("1000000000000000000000000000000000000000000 x 5"), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CFStringToUTF8(c.entry));
        CGSize size{};
        EXPECT_EQ(KQSizeFormatter::getSize_fromUserString(&size, c.entry), c.read);
        if (c.read)
            EXPECT_EQ(size, c.size);
    }
    EXPECT_FALSE(KQSizeFormatter::getSize_fromUserString(nullptr, nullptr));
}

TEST(DrawingSizeField, ChecksPositiveSizesAndRaisesToWholeNumbers)
{
    const auto formatter = CFRef<KQSizeFormatter*>::adopt(new KQSizeFormatter());
    CGSize size{};
    CFStringRef error = nullptr;
    EXPECT_TRUE(formatter->getObjectValue_forString_errorDescription(&size, CFSTR("-640 x 480"), &error));

    formatter->setPositiveSizesOnly(true);
    EXPECT_FALSE(formatter->getObjectValue_forString_errorDescription(&size, CFSTR("-640 x 480"), &error));
    EXPECT_EQ(CFStringToUTF8(error), "Width and height must be above zero.");
    EXPECT_FALSE(formatter->getObjectValue_forString_errorDescription(&size, CFSTR("wide"), &error));
    EXPECT_EQ(CFStringToUTF8(error), "\"wide\" is not a valid size");

    formatter->setForceIntegerSizes(true);
    ASSERT_TRUE(formatter->getObjectValue_forString_errorDescription(&size, CFSTR("640.2 x 480.7"), nullptr));
    EXPECT_EQ(size, CGSizeMake(641, 481));
    EXPECT_EQ(takeText(formatter->copyStringForSize(size)), "641 x 481");
    ASSERT_TRUE(formatter->getObjectValue_forString_errorDescription(&size, CFSTR("640 x 480"), nullptr));
    EXPECT_EQ(size, CGSizeMake(640, 480));

    const auto copy = CFRef<KQSizeFormatter*>::adopt(formatter->copy());
    EXPECT_TRUE(copy->positiveSizesOnly());
    EXPECT_TRUE(copy->forceIntegerSizes());
    const auto data = CFRef<CFDataRef>::adopt(NSKeyedArchiver::archivedDataWithRootObject(formatter.get(), nullptr));
    const auto* read = dynamic_cast<const KQSizeFormatter*>(
        NSKeyedUnarchiver::unarchivedObjectOfClasses({&KQSizeFormatter::kArchiveClass}, data.get(), nullptr));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->positiveSizesOnly());
    EXPECT_TRUE(read->forceIntegerSizes());
}

TEST(DrawingDurationField, AnEmptyOrNonPositiveEntryIsUnlimited)
{
    const auto formatter = CFRef<KQDrawingDurationFormatter*>::adopt(new KQDrawingDurationFormatter());
    EXPECT_EQ(takeText(formatter->copyStringForDuration(12.5)), "12.5");
    EXPECT_EQ(takeText(formatter->copyStringForDuration(30)), "30");
    EXPECT_EQ(takeText(formatter->copyStringForDuration(KQDrawingDurationUnlimited)), "");

    struct Case {
        CFStringRef entry;
        double seconds;
    } cases[] = {
        {CFSTR("12.5"), 12.5}, {CFSTR(""), KQDrawingDurationUnlimited}, {nullptr, KQDrawingDurationUnlimited},
        {CFSTR("0"), KQDrawingDurationUnlimited}, {CFSTR("-3"), KQDrawingDurationUnlimited},
    };
    for (const Case& c : cases) {
        double seconds = 0;
        EXPECT_TRUE(formatter->getObjectValue_forString_errorDescription(&seconds, c.entry, nullptr));
        EXPECT_EQ(seconds, c.seconds);
    }
    double seconds = 7;
    CFStringRef error = nullptr;
    EXPECT_FALSE(formatter->getObjectValue_forString_errorDescription(&seconds, CFSTR("soon"), &error));
    EXPECT_TRUE(error);
    EXPECT_EQ(seconds, 7);
}

TEST(DrawingColorWell, OffersOpacityOnlyWhileActive)
{
    const auto well = CFRef<KQAlphaColorWell*>::adopt(new KQAlphaColorWell(NSMakeRect(0, 0, 44, 22)));
    const auto plain = CFRef<NSColorWell*>::adopt(new NSColorWell(NSMakeRect(0, 0, 44, 22)));
    NSColorPanel* panel = NSColorPanel::sharedColorPanel();
    well->activate(true);
    EXPECT_TRUE(panel->showsAlpha());
    plain->activate(true);   // takes the panel from the drawing's well
    EXPECT_FALSE(well->isActive());
    EXPECT_FALSE(panel->showsAlpha());
    well->activate(true);
    well->deactivate();
    EXPECT_FALSE(panel->showsAlpha());
}

}  // namespace
