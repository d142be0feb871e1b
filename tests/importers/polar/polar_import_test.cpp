#include "importers/polar/heart_rate_bands_window.h"
#include "importers/polar/polar_import.h"

#include "importers/import_timelines_fixture.h"
#include "support/environment.h"

namespace {

const std::string kRecording = std::string(QUILL_FIXTURES_DIR) + "/imports/polar_heart_rate.txt";
using Spans = std::vector<std::pair<double, double>>;

class PolarImport : public ImportTimelinesTest {
protected:
    // Imports the recording into a new timeline; the bands window it opens.
    Timeline_row_transformation* importRecording()
    {
        platform::OpenPanelAnswer answer;
        answer.confirmed = true;
        answer.path = kRecording;
        testsupport::scriptedPrompts().queueOpenPanelAnswer(answer);
        polar_Import::start_Import();
        Time_Line__* timeline = Front_Timeline();
        if (!timeline)
            return nullptr;
        timeline_ = timeline;
        const NSWindow* front = NSWindow::keyWindow();
        return front ? dynamic_cast<Timeline_row_transformation*>(NSWindowController::controllerOfWindow(front)) : nullptr;
    }

    Time_Line__* timeline_ = nullptr;
};

}  // namespace

TEST(PolarText, SampleTimesAndTimesOfDay)
{
    const std::vector<std::pair<std::string, double>> samples{
        {"10:00:05", 36005}, {"0:00:05", -1}, {"10-00-05", -1}, {"1x:00:05", 36005}};
    for (const auto& [text, seconds] : samples)
        EXPECT_EQ(polar_Import::time_Double_From_String(text), seconds) << text;
    const std::vector<std::pair<std::string, std::optional<double>>> days{
        {"10:35", 38100}, {"12:30 PM", 88200}, {"5:35 PM", std::nullopt}, {"10:35:20", std::nullopt}, {"10:3", std::nullopt}};
    for (const auto& [text, seconds] : days)
        EXPECT_EQ(polar_Import::timeFromString(text), seconds) << text;
}

TEST_F(PolarImport, SamplesFromTheFirstOneAndBandsOfRuns)
{
    Timeline_row_transformation* bands = importRecording();
    ASSERT_NE(timeline_, nullptr);
    // The zero rate and the seven-character time are no samples; the first sample lies at 0 s.
    const Spans samples = times(*timeline_, "Runner");
    ASSERT_EQ(samples.size(), 6u);
    EXPECT_NEAR(samples[1].first, 3, 1e-9);
    EXPECT_NEAR(samples[5].second - samples[5].first, 0.00001, 1e-9);
    EXPECT_EQ(labels(*timeline_, "Runner"), (std::vector<std::string>{"142"}));
    ASSERT_NE(bands, nullptr);
    EXPECT_EQ(bands->lowestValue, 100);
    EXPECT_EQ(bands->highestValue, 150);
    ASSERT_EQ(bands->bands.size(), 5u);
    const std::vector<std::tuple<std::string, double, double>> proposed{
        {"High", 141, 150}, {"Medium-High", 131, 140}, {"Medium", 121, 130}, {"Low-Medium", 111, 120}, {"Low", 100, 110}};
    for (std::size_t i = 0; i < proposed.size(); ++i)
        EXPECT_EQ(std::tuple(bands->bands[i].name, bands->bands[i].minimum, bands->bands[i].maximum), proposed[i]);
    bands->bands.back().maximum = 110.5;
    ASSERT_TRUE(bands->OK_Button());
    // Consecutive samples inside a band make one run; a sample outside closes it.
    const Spans low = times(*timeline_, "Runner Low");
    ASSERT_EQ(low.size(), 2u);
    EXPECT_NEAR(low[0].first, 3, 1e-9);
    EXPECT_NEAR(low[0].second, 5, 1e-9);
    EXPECT_NEAR(low[1].first, 7, 1e-9);
    EXPECT_EQ(times(*timeline_, "Runner High").size(), 2u);
    EXPECT_EQ(row(*timeline_, "Runner"), 0);
}
