// The battery information window: its text, and that it closes by itself.
#include "capture/older/battery_information_window.h"

#include "platform/appkit/views/window.h"
#include "support/environment.h"

#include <gtest/gtest.h>

namespace {

TEST(BatteryInformation, TellsTheChargeAndWhetherItCharges)
{
    struct Case {
        BatteryState battery;
        const char* text;
    };
    for (const Case& c : {Case{{true, 0.574, true}, "Battery: 57%\nCharging"}, Case{{true, 1.0, false}, "Battery: 100%\nNot charging"},
                          Case{{true, 0.015, false}, "Battery: 2%\nNot charging"}})
        EXPECT_EQ(GRABBER__Battery_Information_Text(c.battery), c.text);
}

TEST(BatteryInformation, TheWindowClosesByItself)
{
    const long number = GRABBER__Show_Battery_Information({true, 0.5, false}, NSMakePoint(200, 400));
    NSWindow* shown = NSWindow::windowWithWindowNumber(number);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(testsupport::runUntil([number] { return NSWindow::windowWithWindowNumber(number) == nullptr; },
                                      30 * testsupport::kSlowdown));
}

}  // namespace
