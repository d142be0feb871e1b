// The status texts of the older recorder and its smoothed estimate of the recording time left.
#include "capture/older/recorder_status.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(RecorderStatusTest, TimeLeftCountsDownWhileTheEstimateStaysWithinTenPercent)
{
    struct Step {
        double t;
        UInt64 recorded;
        UInt64 freeSpace;
        double expected;
        const char* why;
    };
    const std::vector<Step> steps = {
        {0, 0, 10'000'000'000, 0, "nothing recorded yet"},
        {10, 10'000'000, 10'000'000'000, 10'000, "the average rate: 1 MB/s"},
        {11, 11'000'000, 9'999'000'000, 9'999, "the measured rate gives 9,999 s, within 10 %: counted down"},
        {12, 12'000'000, 9'998'500'000, 9'998, "half the rate measured (outside the bounds): the average rate, within 10 %"},
        {13, 13'000'000, 20'000'000'000, 20'000, "files deleted: the fall is refused, the new estimate stands"},
        {14, 14'000'000, 19'999'000'000, 19'999, "counted down again from the new estimate"},
        {15, 15'000'000, 19'997'000'000, 19'998, "twice the rate measured: refused, the average rate is within 10 %"},
        {16, 16'000'000, 5'000'000'000, 5'000, "the disk filled by others: far below, the new estimate"},
    };
    RecorderTimeLeft timeLeft;
    for (const Step& step : steps)
        EXPECT_NEAR(timeLeft.estimate(step.t, step.recorded, step.freeSpace), step.expected, 1e-6) << step.why;

    timeLeft.reset();
    EXPECT_NEAR(timeLeft.estimate(1, 2'000'000, 1'000'000'000), 500, 1e-6);   // nothing left of the earlier answers
}

TEST(RecorderStatusTest, StatusTexts)
{
    struct Case {
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {recorderDurationText(0), "00:00:00"},
        {recorderDurationText(3661.9), "01:01:01"},
        {recorderDurationText(-5), "00:00:00"},
        {recorderDurationText(1e12), "10000:00:00"},
        {recorderDataRateText(123456), "123.5 KBytes/s"},
        {recorderDataRateText(0), "0.0 KBytes/s"},
        {recorderMegabytesText(2'500'000'000), "2500 MBytes"},
        {recorderMegabytesText(499'999), "0 MBytes"},
        {recorderFramesPerSecondText(25), "25.0 fps"},
        {recorderViewRatioText(0), "Unknown"},
        {recorderViewRatioText(1), "From camera"},
        {recorderViewRatioText(4), "16 x 9"},
        {recorderViewRatioText(6), "¼ Camera dimensions"},
        {recorderViewRatioText(8), "2x Camera dimensions"},
        {recorderViewRatioText(9), "Unknown"},
        {recorderTimeCodeText({1, 2, 3, 24}), "01:02:03"},
        {recorderTimeCodeDescription({0, 0, 0, 12}, false), ""},
        {recorderTimeCodeDescription({-1, 0, -3, 0}, false), ""},
        {recorderTimeCodeDescription({0, 0, 0, 0}, true), "Time Code: 00:00:00"},
        {recorderTimeCodeDescription({0, 0, 5, 0}, false), "Time Code: 00:00:05"},
        {recorderTimeCodeDescription({10, 0, 0, 0}, false), "Time Code: 10:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.expected);
}

}  // namespace
