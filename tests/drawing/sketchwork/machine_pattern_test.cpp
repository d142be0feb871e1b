#include "drawing/sketchwork/machine.h"
#include "drawing/sketchwork/stroke_pattern.h"
#include "platform/appkit/services/screen_service.h"
#include "pixels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::InterfaceKind;

class VersionFixture {
public:
    explicit VersionFixture(platform::SystemVersion version) : version_(version) { platform::setSystemVersion(&version_); }
    ~VersionFixture() { platform::setSystemVersion(nullptr); }

private:
    platform::SystemVersion version_;
};

class DoubleScaleScreens : public platform::FixedScreens {
public:
    DoubleScaleScreens() : FixedScreens({{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 878)}}) {}
    CGFloat mainBackingScale() const override { return 2; }
};

TEST(Machine, ComparesReleasesWithUnknownNumbersAnsweringNo)
{
    struct Case {
        platform::SystemVersion version;
        std::vector<bool> answers;   // the questions below, in order
    };
    // equal SL, Lion, ML, Mav; prior-or-equal SL, Lion; equal-or-after SL, Lion, ML; OSX, prior, after
    const Case cases[] = {
        {{10, 8}, {false, false, true, false, false, false, true, true, true, true, false, false}},
        {{10, -1}, {false, false, false, false, false, false, false, false, false, true, false, false}},
        {{11, 0}, {false, false, false, false, false, false, true, true, true, false, false, true}},
        {{9, 2}, {false, false, false, false, true, true, false, false, false, false, true, false}},
        {{-1, -1}, {false, false, false, false, false, false, false, false, false, false, false, false}},
        {{10, 6}, {true, false, false, false, true, true, true, false, false, true, false, false}},
    };
    for (const Case& c : cases) {
        VersionFixture installed(c.version);
        const std::vector<bool> answers{
            ZBMachine::isOSVersionEqualToSnowLeopard(),       ZBMachine::isOSVersionEqualToLion(),
            ZBMachine::isOSVersionEqualToMountainLion(),      ZBMachine::isOSVersionEqualToMaverick(),
            ZBMachine::isOSVersionEqualOrPriorToSnowLeopard(), ZBMachine::isOSVersionEqualOrPriorToLion(),
            ZBMachine::isOSVersionEqualToOrAfterSnowLeopard(), ZBMachine::isOSVersionEqualToOrAfterLion(),
            ZBMachine::isOSVersionEqualToOrAfterMountainLion(), ZBMachine::isMajorOSVersionOSX(),
            ZBMachine::isMajorOSVersionPriorToOSX(),          ZBMachine::isMajorOSVersionAfterOSX()};
        EXPECT_EQ(answers, c.answers) << c.version.major << "." << c.version.minor;
    }
    EXPECT_EQ(ZBMachine::majorOSVersion(), 10);
    EXPECT_EQ(ZBMachine::minorOSVersion(), 13);
}

TEST(Machine, ScreenScaleCountsFromLionOn)
{
    DoubleScaleScreens screens;
    platform::setScreenService(&screens);
    {
        VersionFixture lion({10, 8});
        EXPECT_EQ(ZBMachine::mainScreenScale(), 2);
    }
    {
        VersionFixture snowLeopard({10, 6});
        EXPECT_EQ(ZBMachine::mainScreenScale(), 1);
    }
    platform::setScreenService(nullptr);
}

TEST(Machine, ListsIPv4AddressesOfWiredAndWirelessInterfacesOnly)
{
    const std::vector<platform::InterfaceAddress> interfaces{
        {"lo", InterfaceKind::Other, true, "127.0.0.1"},
        {"eth0", InterfaceKind::Ethernet, true, "192.0.2.10"},
        {"eth0", InterfaceKind::Ethernet, false, ""},
        {"br0", InterfaceKind::Other, true, "192.0.2.99"},
        {"wlan0", InterfaceKind::WiFi, true, "198.51.100.7"},
    };
    CFRef<CFArrayRef> addresses = CFRef<CFArrayRef>::adopt(ZBMachine::machineIPAddressesOfInterfaces(interfaces));
    ASSERT_EQ(CFArrayGetCount(addresses), 2);
    EXPECT_TRUE(CFEqual(CFArrayGetValueAtIndex(addresses, 0), CFSTR("192.0.2.10")));
    EXPECT_TRUE(CFEqual(CFArrayGetValueAtIndex(addresses, 1), CFSTR("198.51.100.7")));

    const std::vector<platform::InterfaceAddress> onlyVirtual{{"veth2", InterfaceKind::Other, true, "10.0.0.2"}};
    EXPECT_EQ(CFArrayGetCount(CFRef<CFArrayRef>::adopt(ZBMachine::machineIPAddressesOfInterfaces(onlyVirtual))), 0);
    EXPECT_TRUE(CFRef<CFArrayRef>::adopt(ZBMachine::machineIPAddresses()));
}

std::vector<CGFloat> lengthsOf(int type, CGFloat width, bool absolute)
{
    return ZBStrokePatternModel::defaultModel()->strokePatternForType(type)->newPatternLengthsForWidth_absoluteFlag(width, absolute);
}

TEST(StrokePattern, ScalesDashesWithTheWidthAndDotsOnlyWhenAbsolute)
{
    EXPECT_EQ(lengthsOf(3, 4, true), (std::vector<CGFloat>{4, 20}));
    EXPECT_EQ(lengthsOf(3, 4, false), (std::vector<CGFloat>{1, 20}));
    EXPECT_EQ(lengthsOf(2, 2, false), (std::vector<CGFloat>{20, 6, 1, 6}));
    EXPECT_EQ(lengthsOf(1, 3, false), (std::vector<CGFloat>{15, 15}));
    EXPECT_TRUE(lengthsOf(0, 5, true).empty());

    ZBStrokePatternModel* model = ZBStrokePatternModel::defaultModel();
    EXPECT_EQ(model, ZBStrokePatternModel::defaultModel());
    std::vector<int> menuOrder;
    for (const CFRef<ZBStrokePattern*>& pattern : model->strokePatterns())
        menuOrder.push_back(pattern->patternType());
    EXPECT_EQ(menuOrder, (std::vector<int>{0, 1, 3, 2}));
    EXPECT_EQ(model->strokePatternForType(2), model->strokePatterns()[3].get());
    EXPECT_EQ(model->strokePatternForType(7), nullptr);

    const CGFloat copied[] = {2, 3};
    CFRef<ZBStrokePattern*> own = CFRef<ZBStrokePattern*>::adopt(new ZBStrokePattern(copied, 2, 9));
    CFRef<CFStringRef> description = CFRef<CFStringRef>::adopt(own->copyDescription());
    EXPECT_NE(CFStringFind(description, CFSTR(", {\nlenghts[0] = 2.000000\nlenghts[1] = 3.000000\n}"), 0).location, kCFNotFound);
}

// Paints a horizontal line of width 2 across a 100 × 10 bitmap with the pattern type; answers
// which of the columns in the middle row are painted.
std::string paintedColumns(int type)
{
    CGContextRef context = CGBitmapContextCreate(100, 10);
    CGContextSetRGBStrokeColor(context, 0, 0, 0, 1);
    CGContextSetLineWidth(context, 2);
    ZBStrokePatternModel::defaultModel()->strokePatternForType(type)->setInContext(context, 2);
    CGContextBeginPath(context);
    CGContextMoveToPoint(context, 0, 5);
    CGContextAddLineToPoint(context, 100, 5);
    CGContextStrokePath(context);
    CFRef<CGImageRef> image = CFRef<CGImageRef>::adopt(CGBitmapContextCreateImage(context));
    CGContextRelease(context);
    const QImage pixels = sketchworktest::pixelsOfImage(image.get());
    std::string columns;
    for (int x = 1; x < 60; x += 2)
        columns += qAlpha(pixels.pixel(x, 5)) > 200 ? '#' : qAlpha(pixels.pixel(x, 5)) < 50 ? '.' : '?';
    return columns;
}

TEST(StrokePattern, DashesAStrokeInPixels)
{
    // Every second column from 1 to 59: dashed 10 on 10 off; dotted 2 on 10 off; dash-dotted 20, 6, 2, 6.
    EXPECT_EQ(paintedColumns(0), std::string(30, '#'));
    EXPECT_EQ(paintedColumns(1), "#####.....#####.....#####.....");
    EXPECT_EQ(paintedColumns(3), "#.....#.....#.....#.....#.....");
    EXPECT_EQ(paintedColumns(2), "##########...#...##########...");
}

}  // namespace
