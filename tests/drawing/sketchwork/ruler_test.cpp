#include "drawing/sketchwork/ruler.h"
#include "drawing/sketchwork/text_box.h"
#include "platform/appkit/services/undo_manager.h"
#include "archive_fixture.h"
#include "notification_counter.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace rulertest {

using Ruler = CFRef<ZBRuler*>;

Ruler rulerFrom(CGPoint origin, CGPoint destination, double ratio, CFStringRef text = CFSTR(""))
{
    Ruler ruler = Ruler::adopt(ZBRuler::rulerWithOriginPoint_destinationPoint_ratio(origin, destination, ratio));
    ruler->textObject()->setText(text);
    return ruler;
}

std::string utf8(CFStringRef text) { return text ? CFStringToUTF8(text) : std::string("(null)"); }

using Counter = sketchworktest::NotificationCounter;

struct Undo {
    Undo() { manager->setGroupsByEvent(false); }
    // Runs the edit as one undo step.
    template <typename Edit>
    void step(Edit edit)
    {
        manager->beginUndoGrouping();
        edit();
        manager->endUndoGrouping();
    }
    CFRef<NSUndoManager*> manager = CFRef<NSUndoManager*>::adopt(new NSUndoManager());
};

// Sets the application's locale for one test.
struct LocaleScope {
    explicit LocaleScope(QLocale::Language language) { QLocale::setDefault(QLocale(language)); }
    ~LocaleScope() { QLocale::setDefault(previous); }
    QLocale previous;
};

TEST(Ruler, TextPartsAndValidation)
{
    const struct {
        const char* text;
        const char* number;
        const char* unit;
        bool valid;
    } cases[] = {
        {"12.5 m", "12.5", "m", true},   {"3 ft 2", "3", "ft 2", true}, {"7", "7", "(null)", true},
        {"7  m", "7", " m", true},       {"2\tyd", "2", "yd", true},    {"4\nm", "4\nm", "(null)", false},
        {"0", "0", "(null)", false},     {"-3 m", "-3", "m", false},    {"m", "m", "(null)", false},
        {"", "", "(null)", false},       {"12,5 m", "12,5", "m", false}, {"5m", "5m", "(null)", false},
        {"inf m", "inf", "m", false},    {"nan", "nan", "(null)", false},
    };
    for (const auto& c : cases) {
        CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.text));
        EXPECT_EQ(utf8(ZBRuler::rulerNumberSubstringWithString(text.get()).get()), c.number) << c.text;
        EXPECT_EQ(utf8(ZBRuler::unitNameSubstringWithString(text.get()).get()), c.unit) << c.text;
        EXPECT_EQ(ZBRuler::validateRulerText(text.get()), c.valid) << c.text;
    }
}

TEST(Ruler, TypedLengthCalibratesAndUndoesInOneStep)
{
    Undo undo;
    Ruler ruler = rulerFrom({0, 0}, {100, 0}, 1, CFSTR("100 m"));
    ruler->setUndoManager(undo.manager.get());
    Counter changed(ZBTextObjectDidChangeNotification, ruler.get());

    undo.step([&] { ruler->setUserText(CFSTR("2.5 yd")); });
    EXPECT_DOUBLE_EQ(ruler->length(), 2.5);
    EXPECT_DOUBLE_EQ(ruler->ratio(), 0.025);
    EXPECT_EQ(utf8(ruler->text()), "2.5 yd");
    EXPECT_EQ(changed.count, 1);

    undo.manager->undo();
    EXPECT_EQ(utf8(ruler->text()), "100 m");
    EXPECT_EQ(ruler->ratio(), 1);
    undo.manager->redo();
    EXPECT_DOUBLE_EQ(ruler->ratio(), 0.025);
}

TEST(Ruler, RefusedTextsChangeNothing)
{
    const struct {
        const char* text;
        CGPoint destination;
        double ratio;
    } cases[] = {
        {"0", {100, 0}, 1},     {"-3 m", {100, 0}, 1}, {"m", {100, 0}, 1},  {"", {100, 0}, 1},
        {"10 m", {0, 0}, 1},    // no length: a drag that ended where it began
        {"10 m", {100, 0}, 0},  // never calibrated
    };
    for (const auto& c : cases) {
        Undo undo;
        Ruler ruler = rulerFrom({0, 0}, c.destination, c.ratio, CFSTR("1 m"));
        ruler->setUndoManager(undo.manager.get());
        Counter changed(ZBTextObjectDidChangeNotification, ruler.get());
        CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.text));
        undo.step([&] { ruler->setUserText(text.get()); });
        EXPECT_EQ(utf8(ruler->text()), "1 m") << c.text;
        EXPECT_EQ(ruler->ratio(), c.ratio) << c.text;
        EXPECT_FALSE(undo.manager->canUndo()) << c.text;
        EXPECT_EQ(changed.count, 0) << c.text;
    }
}

TEST(Ruler, DragsRewriteTheNumberKeepingTheUnit)
{
    const struct {
        const char* text;
        double destination;   // calibrated over 10 model units
        const char* shown;
    } cases[] = {
        {"10 m", 5, "5.00 m"},   {"10 m", 10.008, "10 m"},   {"10 m", 10.01, "10.01 m"},
        {"7", 5, "3.50"},        {"7  m", 5, "3.50  m"},   {"10 m", 0, "10 m"},
    };
    for (const auto& c : cases) {
        Ruler ruler = rulerFrom({0, 0}, {10, 0}, 1);
        CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.text));
        ruler->setUserText(text.get());
        ruler->setDestinationChanging({c.destination, 0});
        EXPECT_EQ(utf8(ruler->text()), c.shown) << c.text << " to " << c.destination;
    }

    Ruler long_ = rulerFrom({0, 0}, {200, 0}, 1);
    long_->setUserText(CFSTR("10 m"));
    long_->setOriginChanging({100, 0});
    EXPECT_EQ(utf8(long_->text()), "5.00 m");
}

TEST(Ruler, UndoingADragKeepsTheCalibration)
{
    Undo undo;
    Ruler ruler = rulerFrom({0, 0}, {200, 0}, 1);
    ruler->setUserText(CFSTR("10 m"));
    ruler->setUndoManager(undo.manager.get());

    undo.step([&] { ruler->setUserDestination({100, 0}); });
    EXPECT_EQ(utf8(ruler->text()), "5.00 m");
    undo.manager->undo();
    EXPECT_EQ(ruler->destinationPoint(), CGPointMake(200, 0));
    EXPECT_EQ(utf8(ruler->text()), "10 m");
    EXPECT_DOUBLE_EQ(ruler->length(), 10);
    undo.manager->redo();
    EXPECT_EQ(utf8(ruler->text()), "5.00 m");
    EXPECT_DOUBLE_EQ(ruler->length(), 5);
}

TEST(Ruler, NumbersFollowTheUsersLocale)
{
    LocaleScope german(QLocale::German);
    Ruler ruler = rulerFrom({0, 0}, {200, 0}, 1);
    ruler->setUserText(CFSTR("2,5 m"));
    EXPECT_DOUBLE_EQ(ruler->length(), 2.5);
    ruler->setDestinationChanging({100, 0});
    EXPECT_EQ(utf8(ruler->text()), "1,25 m");
    EXPECT_DOUBLE_EQ(ruler->length(), 1.25);
}

TEST(Ruler, InterfacesAndCopies)
{
    Ruler ruler = rulerFrom({0, 0}, {10, 0}, 2, CFSTR("20 m"));
    EXPECT_EQ(ruler->queryInterface(ZBLineEndingsInterfaceRef()), nullptr);
    EXPECT_EQ(ruler->queryInterface(ZBTextInterfaceRef()), ruler.get());
    EXPECT_EQ(ruler->queryInterface(ZBTextAttributesInterfaceRef()), ruler.get());
    EXPECT_EQ(ruler->textFontSize(), 12);

    Ruler copy = Ruler::adopt(static_cast<ZBRuler*>(ruler->copyWithZone()));
    EXPECT_EQ(copy->ratio(), 2);
    EXPECT_NE(copy->textObject(), ruler->textObject());
    copy->setUserText(CFSTR("4 m"));
    EXPECT_EQ(utf8(ruler->text()), "20 m");
}

ZBRuler* readRuler(CFDataRef data)
{
    return static_cast<ZBRuler*>(NSKeyedUnarchiver::unarchivedObjectOfClasses({&kZBRulerArchiveClass}, data, nullptr));
}

TEST(Ruler, ArchivesRoundTripWithTheRatioAsAFloat)
{
    Ruler ruler = rulerFrom({1, 2}, {30, 40}, 0.1, CFSTR("4.9 m"));
    CFRef<CFDataRef> data = sketchworktest::archive(ruler.get());
    ZBRuler* read = readRuler(data.get());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->ratio(), static_cast<double>(0.1f));
    EXPECT_EQ(utf8(read->text()), "4.9 m");
    EXPECT_EQ(read->destinationPoint(), CGPointMake(30, 40));
    EXPECT_TRUE(CFEqual(sketchworktest::withoutKey(data.get(), ZBObjectHashCodingKey),
                        sketchworktest::withoutKey(sketchworktest::archive(read), ZBObjectHashCodingKey)));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double ratio : {nan, std::numeric_limits<double>::infinity(), 1e300}) {
        ZBRuler* hostile = readRuler(sketchworktest::handWritten("ZBRuler", {{ZBRulerRatioCodingKey, ratio}}).get());
        ASSERT_TRUE(hostile) << ratio;
        EXPECT_EQ(hostile->ratio(), 0) << ratio;
        ASSERT_TRUE(hostile->textObject()) << "a missing text object keeps the new ruler's";
        EXPECT_EQ(utf8(hostile->text()), "");
    }
}

}  // namespace rulertest
