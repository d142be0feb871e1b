#include "drawing/sketchwork/font.h"
#include "drawing/sketchwork/text_box.h"
#include "platform/appkit/text/font_metrics.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/text/paragraph_style.h"
#include "platform/appkit/services/undo_manager.h"
#include "platform/cf/number.h"
#include "archive_fixture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// The shipped font's design metrics in units of its em of 2048; the toolkit gives them to 1/64 point.
constexpr double kEm = 2048;
constexpr double kAscender = 1901;
constexpr double kDescender = 483;
constexpr double kCapHeight = 1493;
constexpr double kPrecision = 1.0 / 64;

CFStringRef shippedFont() { return NSSystemFontName(); }

CFRef<ZBTextObject*> textObject(CFStringRef text, CFStringRef font = NSSystemFontName(), double size = 13)
{
    CFRef<ZBTextObject*> object = CFRef<ZBTextObject*>::adopt(new ZBTextObject(text));
    object->setTextFontName(font);
    object->setTextFontSize(size);
    return object;
}

ZBTextBox* readBox(CFDataRef data)
{
    return static_cast<ZBTextBox*>(NSKeyedUnarchiver::unarchivedObjectOfClasses({&kZBTextBoxArchiveClass}, data, nullptr));
}

TEST(TextMeasurement, LineHeightsFollowTheFontsMetrics)
{
    ASSERT_TRUE(NSFontNameIsInstalled(shippedFont()));
    EXPECT_TRUE(NSFontNameIsInstalled(NSBoldSystemFontName()));
    EXPECT_FALSE(NSFontNameIsInstalled(CFSTR("DejaVu Sans Heavy")));
    const double size = 13;
    struct Case {
        const char* text;
        double height;
    } cases[] = {
        {"Happy", std::ceil((kCapHeight + kDescender) / kEm * size)},
        {"HELLO", std::ceil(kCapHeight / kEm * size)},
        {"Hello", std::ceil(kCapHeight / kEm * size)},
        {"JOY", std::ceil(kCapHeight / kEm * size)},
    };
    for (const Case& c : cases) {
        CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, c.text, kCFStringEncodingUTF8));
        CFRef<ZBTextObject*> object = textObject(text.get());
        EXPECT_EQ(ZBTextObject::lineHeightForFontName_fontSize_withTextObject(shippedFont(), size, object.get()), c.height)
            << c.text;
    }
    EXPECT_EQ(ZBTextObject::lineHeightForFontName_fontSize(shippedFont(), size), std::ceil((kAscender + kDescender) / kEm * size));
    CFRef<ZBTextObject*> happy = textObject(CFSTR("Happy"));
    EXPECT_EQ(ZBTextObject::lineHeightForFontName_fontSize(CFSTR("No Such Font"), size), 0);
    EXPECT_EQ(ZBTextObject::lineHeightForFontName_fontSize_withTextObject(CFSTR("No Such Font"), size, happy.get()), 0);
    CFRef<ZBFont*> font = CFRef<ZBFont*>::adopt(ZBFont::fontWithName_size(CFSTR("No Such Font"), size));
    EXPECT_TRUE(CFEqual(font->fontName(), shippedFont()));
    EXPECT_NEAR(font->lineHeight(), (kAscender + kDescender) / kEm * size, kPrecision);
}

TEST(TextMeasurement, BothRoadsCountTheLinesOfTheLaidOutText)
{
    const double lineHeight = (kAscender + kDescender) / kEm * 13;
    CFRef<ZBTextObject*> empty = textObject(CFSTR(""));
    EXPECT_EQ(empty->textBoundingBoxSizeWithConstraint({100, DBL_MAX}), CGSize{});
    EXPECT_EQ(ZBTextObject::textBoundingBoxSizeWithConstraint_withTextObject({100, DBL_MAX}, empty.get()), CGSize{});
    EXPECT_EQ(ZBTextObject::lineCountWithConstraint_withTextObject({100, DBL_MAX}, empty.get()), 0u);

    CFRef<ZBTextObject*> three = textObject(CFSTR("one\ntwo\nthree"));
    EXPECT_EQ(ZBTextObject::lineCountWithConstraint_withTextObject({500, DBL_MAX}, three.get()), 3u);
    EXPECT_EQ(ZBTextObject::textBoundingBoxSizeWithConstraint_withTextObject({500, DBL_MAX}, three.get()),
              CGSizeMake(500, std::ceil(3 * std::ceil(lineHeight))));
    EXPECT_NEAR(three->textBoundingBoxSizeWithConstraint({500, DBL_MAX}).height, 3 * lineHeight, 3 * kPrecision);
    const CGSize natural = three->prefferedTextBoundingBox();
    EXPECT_GT(natural.width, 0);
    EXPECT_LT(natural.width, 500);
    EXPECT_EQ(ZBTextObject::textBoundingBoxSizeWithConstraint_withTextObject({DBL_MAX, DBL_MAX}, three.get()), natural);
}

TEST(TextBox, HeightFollowsTheTextAndEditsUndoInOneStep)
{
    CFRef<NSUndoManager*> undo = CFRef<NSUndoManager*>::adopt(new NSUndoManager());
    undo->setGroupsByEvent(false);
    CFRef<ZBTextBox*> box = CFRef<ZBTextBox*>::adopt(new ZBTextBox());
    box->setUndoManager(undo.get());
    EXPECT_EQ(box->textFontSize(), kZBTextBoxDefaultFontSize);
    EXPECT_TRUE(CFEqual(box->textFontName(), CFSTR("Helvetica")));
    const double lineHeight = (kAscender + kDescender) / kEm * kZBTextBoxDefaultFontSize;

    box->setFrame(CGRectMake(10, 10, 120, 500));
    EXPECT_NEAR(box->frame().size.height, lineHeight, kPrecision) << "one line of Text";
    int posted = 0;
    const auto token = NSNotificationCenter::defaultCenter()->addObserver(
        ZBTextObjectDidChangeNotification, box.get(), [&](const NSNotification&) { ++posted; });
    box->setUserText(CFSTR(""));
    EXPECT_FALSE(undo->canUndo());
    undo->beginUndoGrouping();
    box->setUserText(CFSTR("A longer text that the box breaks into several lines"));
    undo->endUndoGrouping();
    const double oneLine =
        CFRef<ZBFont*>::adopt(ZBFont::fontWithName_size(CFSTR("Helvetica"), kZBTextBoxDefaultFontSize))->lineHeight();
    const double lines = box->frame().size.height / oneLine;
    EXPECT_DOUBLE_EQ(lines, std::round(lines));
    EXPECT_GE(lines, 3);
    EXPECT_EQ(box->frame().size.width, 120);
    undo->undo();
    EXPECT_TRUE(CFEqual(box->text(), CFSTR("Text")));
    EXPECT_DOUBLE_EQ(box->frame().size.height, oneLine);
    EXPECT_EQ(posted, 2);
    NSNotificationCenter::defaultCenter()->removeObserver(token);
}

TEST(TextBox, EditsUndoUnderTheirOwnNameAndAFontChangeUndoesToAFontThatIsNotInstalled)
{
    NSAutoreleasePool pool;
    CFRef<NSUndoManager*> undo = CFRef<NSUndoManager*>::adopt(new NSUndoManager());
    undo->setGroupsByEvent(false);
    CFRef<ZBTextBox*> box = CFRef<ZBTextBox*>::adopt(new ZBTextBox());
    box->setUndoManager(undo.get());
    box->setFrame(CGRectMake(10, 10, 120, 40));
    CFRef<NSFont*> font = CFRef<NSFont*>::retain(NSFont::fontWithName_size(shippedFont(), 30));
    const void* keys[] = {NSFontAttributeName};
    const void* values[] = {font.get()};
    CFRef<CFDictionaryRef> chosen = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    const struct {
        const char* actionName;
        std::function<void()> edit;
    } edits[] = {
        {"Change Text", [&] { box->setUserText(CFSTR("Corner")); }},
        {"Change Text", [&] { box->setUserTextFontSize(24); }},
        {"Change Text Alignment", [&] { box->setUserTextAlignment(NSCenterTextAlignment); }},
        {"Change Text", [&] { box->setUserTextAttributes(chosen.get()); }},
    };
    for (const auto& e : edits) {
        undo->beginUndoGrouping();
        e.edit();
        undo->endUndoGrouping();
        EXPECT_EQ(CFStringToUTF8(undo->undoActionName()), e.actionName);
    }
    EXPECT_TRUE(CFEqual(box->textFontName(), shippedFont()));
    EXPECT_EQ(box->textFontSize(), 30);

    undo->undo();   // back to Helvetica, which is not installed here
    EXPECT_TRUE(CFEqual(box->textFontName(), CFSTR("Helvetica")));
    EXPECT_EQ(box->textFontSize(), 24);
    EXPECT_EQ(box->textAlignment(), NSCenterTextAlignment);
    undo->redo();
    EXPECT_TRUE(CFEqual(box->textFontName(), shippedFont()));
    EXPECT_EQ(box->textFontSize(), 30);
}

TEST(TextBox, EditedAttributesAddWhatTheyHoldAndKeepTheRest)
{
    CFRef<ZBTextBox*> box = CFRef<ZBTextBox*>::adopt(new ZBTextBox());
    const SInt32 single = 1;
    CFRef<CFNumberRef> one = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &single));
    const void* strikeKeys[] = {NSStrikethroughStyleAttributeName};
    const void* values[] = {one.get()};
    CFRef<CFDictionaryRef> strike = CFRef<CFDictionaryRef>::adopt(CFDictionaryCreate(
        nullptr, strikeKeys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    box->setTextAttributes(strike.get());
    const void* underlineKeys[] = {NSUnderlineStyleAttributeName};
    CFRef<CFDictionaryRef> underline = CFRef<CFDictionaryRef>::adopt(CFDictionaryCreate(
        nullptr, underlineKeys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    box->setTextAttributes(underline.get());
    EXPECT_EQ(CFDictionaryGetCount(box->otherTextAttributes()), 2);
    EXPECT_TRUE(CFEqual(box->textFontName(), CFSTR("Helvetica")));
    EXPECT_EQ(box->textFontSize(), kZBTextBoxDefaultFontSize);

    // Helvetica is not installed here: the box's attributes hold no font, but the rest.
    CFDictionaryRef attributes = box->textAttributes();
    EXPECT_EQ(CFDictionaryGetValue(attributes, NSFontAttributeName), nullptr);
    EXPECT_NE(CFDictionaryGetValue(attributes, NSForegroundColorAttributeName), nullptr);
    EXPECT_NE(CFDictionaryGetValue(attributes, NSParagraphStyleAttributeName), nullptr);
    EXPECT_NE(CFDictionaryGetValue(attributes, NSUnderlineStyleAttributeName), nullptr);
    CFRef<ZBTextObject*> own = textObject(CFSTR("x"), CFSTR("Helvetica"));
    CFRef<CFDictionaryRef> fallback = CFRef<CFDictionaryRef>::adopt(own->textAttributes());
    auto* font = dynamic_cast<const NSFont*>(static_cast<const NSObject*>(CFDictionaryGetValue(fallback.get(), NSFontAttributeName)));
    ASSERT_TRUE(font);
    EXPECT_TRUE(CFEqual(font->fontName(), shippedFont()));
}

TEST(TextBox, ArchivesRoundTripKeepingTheStoredFontName)
{
    CFRef<ZBTextBox*> box = CFRef<ZBTextBox*>::adopt(new ZBTextBox());
    box->setFrame(CGRectMake(5, 6, 200, 10));
    box->setUserText(CFSTR("Pass left"));
    box->setUserTextAlignment(NSCenterTextAlignment);
    box->setTextColor(CFRef<ZBColor*>::adopt(ZBColor::colorWithRed_green_blue_alpha(0.1, 0.2, 0.3, 1)).get());
    const SInt32 single = 1;
    CFRef<CFNumberRef> one = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &single));
    const void* keys[] = {NSUnderlineStyleAttributeName, NSUnderlineColorAttributeName};
    const void* values[] = {one.get(), NSColor::colorWithDeviceRed_green_blue_alpha(1, 0, 0, 1)};
    CFRef<CFDictionaryRef> other = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 2, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    box->setUserOtherTextAttributes(other.get());

    CFRef<CFDataRef> data = sketchworktest::archive(box.get());
    ASSERT_TRUE(data);
    ZBTextBox* read = readBox(data.get());
    ASSERT_TRUE(read);
    EXPECT_TRUE(CFEqual(read->textFontName(), CFSTR("Helvetica")));
    EXPECT_TRUE(CFEqual(read->text(), CFSTR("Pass left")));
    EXPECT_EQ(read->textAlignment(), NSCenterTextAlignment);
    EXPECT_EQ(read->frame(), box->frame());
    EXPECT_TRUE(dynamic_cast<const NSColor*>(
        static_cast<const NSObject*>(CFDictionaryGetValue(read->otherTextAttributes(), NSUnderlineColorAttributeName))));
    EXPECT_TRUE(CFEqual(sketchworktest::withoutKey(data.get(), ZBObjectHashCodingKey),
                        sketchworktest::withoutKey(sketchworktest::archive(read), ZBObjectHashCodingKey)));
}

TEST(TextObject, ReadsMissingOrHostileValuesAsDefaults)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double size;
        double kept;
    } cases[] = {{12, 12}, {nan, 0}, {std::numeric_limits<double>::infinity(), 0}};
    for (const Case& c : cases) {
        CFRef<CFDataRef> data = sketchworktest::handWritten(
            "ZBTextObject", {{ZBTextObjectTextFontSizeCodingKey, c.size}, {ZBTextObjectTextAlignmentCodingKey, SInt64{2}}});
        auto* read = static_cast<ZBTextObject*>(
            NSKeyedUnarchiver::unarchivedObjectOfClasses({&kZBTextObjectArchiveClass}, data.get(), nullptr));
        ASSERT_TRUE(read) << c.size;
        EXPECT_TRUE(CFEqual(read->textFontName(), NSSystemFontName())) << "no font name: the system font's";
        EXPECT_EQ(read->textFontSize(), c.kept) << c.size;
        EXPECT_EQ(read->textAlignment(), NSCenterTextAlignment);
        EXPECT_EQ(read->prefferedTextBoundingBox(), CGSize{}) << "no text";
    }
}

}  // namespace
