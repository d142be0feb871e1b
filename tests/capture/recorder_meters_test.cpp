// The capture window's meter layout, meter levels, colours and glide, and preview scale steps.
#include "capture/recorder_meters.h"

#include "capture/recorder_preview.h"
#include "tests/support/environment.h"

#include <gtest/gtest.h>

namespace {

TEST(RecorderMeters, TheDisplayCountLimitsTheMetersOnlyWhenTheSoundHasThatMany)
{
    struct Case {
        int display, channels, shown;
    };
    for (const Case& c : {Case{4, 2, 2}, Case{4, 8, 4}, Case{0, 8, 8}, Case{0, 0, 0}, Case{0, 24, 16}, Case{4, 24, 4}})
        EXPECT_EQ(recorderShownMeterCount(c.display, c.channels), c.shown) << c.display << " of " << c.channels;
}

TEST(RecorderMeters, ThePanelWidensPerMeterAndStaysInsideItsSuperview)
{
    const NSRect panel = NSMakeRect(100, 10, 70, 90);
    EXPECT_EQ(recorderAudioPanelFrame(panel, 0, 480).size.width, 70);
    EXPECT_EQ(recorderAudioPanelFrame(panel, 1, 480).size.width, 32);
    EXPECT_EQ(recorderAudioPanelFrame(panel, 16, 480).size.width, 272);
    EXPECT_EQ(recorderAudioPanelFrame(panel, 16, 480).origin.x, 100);   // fits: the left edge stays
    EXPECT_EQ(recorderAudioPanelFrame(panel, 16, 300).origin.x, 28);    // moved in from the right
    EXPECT_EQ(recorderAudioPanelFrame(panel, 16, 200).origin.x, 0);     // never left of the superview
    EXPECT_EQ(recorderAudioPanelFrame(panel, 16, 200).size.height, 90);
}

TEST(RecorderMeters, MetersAreEmptyAtMinus55DecibelsAndFullAtZero)
{
    struct Case {
        double dB, value;
    };
    for (const Case& c : {Case{-160, 0}, Case{-60, 0}, Case{-55, 0}, Case{-27.5, 0.5}, Case{0, 1}})
        EXPECT_DOUBLE_EQ(recorderMeterValue(c.dB), c.value) << c.dB;
}

TEST(RecorderMeters, ABarTakesOneColourByTheHeightItReached)
{
    const KQMeterBands defaults;
    const KQMeterColor green = defaults.normalColor, yellow = defaults.warningColor, red = defaults.criticalColor;
    KQMeterBands lowWarning;
    lowWarning.warning = -0.5;
    KQMeterBands lowCritical;
    lowCritical.critical = 0;
    struct Case {
        const char* what;
        const KQMeterBands& bands;
        double level, fraction;
        KQMeterColor color;
    };
    const Case cases[] = {
        {"green", defaults, 0.5, 0.5, green},
        {"green up to the blend", defaults, 0.64, 0.64, green},
        {"yellow between the blends", defaults, 0.8, 0.8, yellow},
        {"red above the critical blend", defaults, 0.97, 0.97, red},
        {"above the range: full and red", defaults, 1.5, 1.0, red},
        {"warning at the minimum: yellow from the bottom", lowWarning, 0.1, 0.1, yellow},
        {"critical at the minimum: every bar red", lowCritical, 0.1, 0.1, red},
    };
    for (const Case& c : cases) {
        const std::optional<KQMeterFill> fill = recorderMeterFill(c.bands, c.level);
        ASSERT_TRUE(fill) << c.what;
        EXPECT_DOUBLE_EQ(fill->fraction, c.fraction) << c.what;
        EXPECT_EQ(fill->color, c.color) << c.what;
    }

    const KQMeterColor halfway = recorderMeterFill(defaults, 0.7)->color;   // halfway through the green-yellow blend
    EXPECT_NEAR(halfway.red, (green.red + yellow.red) / 2, 1e-6);
    EXPECT_NEAR(halfway.green, (green.green + yellow.green) / 2, 1e-6);

    KQMeterBands empty;
    empty.maxValue = 0;
    EXPECT_FALSE(recorderMeterFill(defaults, 0));   // at the minimum nothing is drawn
    EXPECT_FALSE(recorderMeterFill(lowCritical, -0.2));
    EXPECT_FALSE(recorderMeterFill(empty, 0.5));
}

TEST(RecorderMeters, AMeterGlidesFromThePreviousLevelSet)
{
    CFRef<KQVolumeLevelView*> meter = CFRef<KQVolumeLevelView*>::adopt(new KQVolumeLevelView(NSMakeRect(0, 0, 12, 70)));
    meter->setValue(0.2);
    EXPECT_TRUE(testsupport::runUntil([&] { return meter->currentValue() == 0.2; }, 5));   // the glide ends at the level
    meter->setValue(0.8);
    EXPECT_DOUBLE_EQ(meter->animation_valueForProgress(0.5), 0.5);
    meter->setValue(0.5);   // mid-glide: starts again from 0.8, not from the 0.5 drawn
    EXPECT_DOUBLE_EQ(meter->oldValue(), 0.8);
    EXPECT_DOUBLE_EQ(meter->animation_valueForProgress(0), 0.8);
    EXPECT_DOUBLE_EQ(meter->animation_valueForProgress(1), 0.5);
}

TEST(RecorderMeters, ThePreviewStepsThroughQuarterHalfWholeAndDouble)
{
    struct Case {
        double ratio, reduced, increased;
    };
    for (const Case& c : {Case{1, 0.5, 2}, Case{2, 1, 2}, Case{0.5, 0.25, 1}, Case{0.25, 0.25, 0.5}, Case{3, 2, 2},
                          Case{0.75, 0.5, 1}, Case{0.1, 0.25, 0.25}})
    {
        EXPECT_EQ(recorderReducedPreviewScale(c.ratio), c.reduced) << c.ratio;
        EXPECT_EQ(recorderIncreasedPreviewScale(c.ratio), c.increased) << c.ratio;
    }
}

}  // namespace
