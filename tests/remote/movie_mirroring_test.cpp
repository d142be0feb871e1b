// Mirroring the front movie to the control system: speed steps, the recording time of a movie cut
// from timeline clips, and the packets that a pass sends for rate changes, jumps and steady play.
#include "remote/services.h"
#include "model/timeline/time_line.h"
#include "remote/control_packets.h"
#include "remote/movie_mirroring.h"
#include "support/scoped_preference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(MovieMirroringTest, SpeedStepsAreUpperBoundsWithTheRatesSign)
{
    const std::pair<double, int> cases[] = {{0, 0},   {0.1, 1},  {0.2, 2},  {0.5, 3},     {1, 4},   {-1, -4},  {1.5, 5},
                                            {2, 6},   {3, 7},    {-2, -6},  {1239.9, 15}, {1240, 16}, {1e9, 16}, {-0.3, -2}};
    for (const auto& [rate, step] : cases)
        EXPECT_EQ(playback_Index(rate), step) << rate;
}

TEST(MovieMirroringTest, SpeedCommandsStepFromTheOldSpeedToTheNew)
{
    using Commands = std::vector<std::uint8_t>;
    EXPECT_EQ(COMM__speed_commands(6, 4), (Commands{kVantrelFF, kVantrelFF}));
    EXPECT_EQ(COMM__speed_commands(3, 4), (Commands{kVantrelSlowForw}));
    EXPECT_EQ(COMM__speed_commands(4, 6), (Commands{kVantrelPlay}));
    EXPECT_EQ(COMM__speed_commands(0, 4), Commands{});
    EXPECT_EQ(COMM__speed_commands(6, 0), (Commands{kVantrelPlay, kVantrelFF, kVantrelFF}));
    EXPECT_EQ(COMM__speed_commands(2, 0), (Commands{kVantrelPlay, kVantrelSlowForw, kVantrelSlowForw}));
    EXPECT_EQ(COMM__speed_commands(-2, -4), (Commands{kVantrelSlowRev, kVantrelSlowRev}));
    EXPECT_EQ(COMM__speed_commands(-3, 4), (Commands{kVantrelPlayRev, kVantrelSlowRev}));
    EXPECT_EQ(COMM__speed_commands(-6, -4), (Commands{kVantrelRew, kVantrelRew}));
    EXPECT_EQ(COMM__speed_commands(-5, 1), (Commands{kVantrelPlayRev, kVantrelRew}));
}

class MirrorPassTest : public testing::Test {
protected:
    void SetUp() override
    {
        timeline_.Add_Row();
        timeline_.Add_Instance(1, 10, 20, 0, 0);
        timeline_.Add_Instance(1, 50, 60, 0, 0);
        timeline_.Set_Instance_Unique_ID(1, 1, PSTR("early"));
        timeline_.Set_Instance_Unique_ID(1, 2, PSTR("late"));
        remoteServices().timelineOfWindowId = [this](const std::string& id) { return id == "TL1" ? &timeline_ : nullptr; };
        COMM__setMirrorSink([this](std::uint8_t command, const MyTime* time) {
            std::string line = std::to_string(command);
            if (time)
                line += " " + std::to_string(time->hour) + ":" + std::to_string(time->minute) + ":" +
                        std::to_string(static_cast<int>(time->seconds));
            sent_.push_back(line);
        });
        COMM__mirror_front_movie(std::nullopt, 0);
    }
    void TearDown() override
    {
        remoteServices().timelineOfWindowId = nullptr;
        COMM__setMirrorSink(nullptr);
        COMM__mirror_front_movie(std::nullopt, 0);
    }
    COMM__front_movie movie(double rate, double position, bool captured = true)
    {
        COMM__front_movie front;
        front.movie = &timeline_;
        front.rate = rate;
        front.position = position;
        if (captured)
            front.captureStart = [] { return std::optional<std::string>("<START_CAPTURE> 2024, 7, 15, 20, 30, 5"); };
        return front;
    }
    std::vector<std::string> pass(const COMM__front_movie& front, double now)
    {
        sent_.clear();
        COMM__mirror_front_movie(front, now);
        return sent_;
    }

    Time_Line__ timeline_;
    std::vector<std::string> sent_;
    const ScopedPreference communicationOn_{CFSTR("Communication"), CFSTR("kill_all"), false};
    const ScopedPreference controlSystem_{CFSTR("Communication"), CFSTR("use_amx"), true};
};

TEST_F(MirrorPassTest, RateChangesJumpsAndSteadyPlay)
{
    using Lines = std::vector<std::string>;
    EXPECT_EQ(pass(movie(1, 0), 100), (Lines{"5", "1 20:30:5", "1 20:30:5", "2"}));
    EXPECT_EQ(pass(movie(1, 10.2), 110), Lines{});   // within 1 % and half a second
    EXPECT_EQ(pass(movie(2, 11), 111), (Lines{"5", "1 20:30:16", "1 20:30:16", "6", "6"}));
    EXPECT_EQ(pass(movie(0.5, 13), 112), (Lines{"5", "1 20:30:18", "1 20:30:18", "2", "8"}));
    EXPECT_EQ(pass(movie(0, 40), 113), (Lines{"5", "1 20:30:45", "1 20:30:45"}));
    EXPECT_EQ(pass(movie(0, 80), 114), (Lines{"5", "1 20:31:25", "1 20:31:25"}));   // dragged while paused

    COMM__mirror_front_movie(std::nullopt, 115);
    EXPECT_EQ(pass(movie(1, 0, false), 116), (Lines{"2"}));   // no capture start: speed only

    const ScopedPreference outboundOff{CFSTR("Communication"), CFSTR("disable_outbound"), true};
    EXPECT_EQ(pass(movie(-1, 0), 117), Lines{});
}

TEST_F(MirrorPassTest, ClipsMapBackToTheRecording)
{
    COMM__front_movie cut = movie(0, 15);
    cut.instanceInformation = [] {
        return std::optional<std::string>("<SOURCE_INSTANCE_ID_and_insert_times> <WINDOW_TYPE>1</WINDOW_TYPE><WINDOW_UNIQUE_ID>TL1"
                                          "</WINDOW_UNIQUE_ID><INS><ID>early</ID><st>0</st><end>10</end></INS>"
                                          "<INS><ID>late</ID><st>10</st><end>20</end></INS>");
    };
    const std::optional<COMM__interval_list> intervals = create_array_grouped_start_end_times(cut, 0);
    ASSERT_TRUE(intervals);
    EXPECT_EQ(*intervals, (COMM__interval_list{{10, 20}, {50, 60}}));
    EXPECT_DOUBLE_EQ(COMM__recording_time(intervals, 15), 55);
    EXPECT_DOUBLE_EQ(COMM__recording_time(intervals, 5), 15);
    EXPECT_DOUBLE_EQ(COMM__recording_time(std::nullopt, 15), 15);
    EXPECT_EQ(pass(cut, 10), (std::vector<std::string>{"5", "1 20:31:0", "1 20:31:0"}));

    COMM__front_movie elsewhere = cut;
    elsewhere.instanceInformation = [] { return std::optional<std::string>("<WINDOW_UNIQUE_ID>TL2</WINDOW_UNIQUE_ID>"); };
    EXPECT_EQ(create_array_grouped_start_end_times(elsewhere, 0), COMM__interval_list{});
    EXPECT_FALSE(create_array_grouped_start_end_times(movie(0, 0), 0).has_value());
}

}  // namespace
