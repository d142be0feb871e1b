// The capture window's meter layout, meter levels and preview scale steps.
#include "capture/recorder_meters.h"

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
