#include "core/time.h"

#include "core/flags.h"
#include "platform/appkit/event_pump.h"
#include "pstring_helpers.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

namespace {

constexpr double kTick = 1.0 / 60.0;
constexpr double kNever = std::numeric_limits<double>::infinity();

// Input scripted on the fake clock: the primary button is down from pressAt until releaseAt, and a
// key press arrives at keyAt (seconds of the clock). Every wait moves the clock on.
class ScriptedPump : public platform::EventPump {
public:
    explicit ScriptedPump(platform::FakeClock& clock) : clock_(clock) { platform::setEventPump(this); }
    ~ScriptedPump() override { platform::setEventPump(nullptr); }

    double pressAt = kNever;
    double releaseAt = kNever;
    double keyAt = kNever;

    void processPendingEvents() override {}
    void dispatchNextEvent(double seconds) override { clock_.advance(seconds); }
    bool takeInputEvent(double seconds) override
    {
        double now = clock_.uptimeSeconds();
        if (keyAt > now + seconds) {
            clock_.advance(seconds);
            return false;
        }
        clock_.advance(std::max(keyAt - now, 0.0));
        keyAt = kNever;
        return true;
    }
    void runUntilEvent(double seconds) override { clock_.advance(seconds); }
    UInt32 mouseButtons() override
    {
        double now = clock_.uptimeSeconds();
        return now >= pressAt && now < releaseAt ? UInt32{platform::kPrimaryMouseButton} : 0;
    }
    void sleep(double seconds) override { clock_.advance(std::max(seconds, 0.0)); }

private:
    platform::FakeClock& clock_;
};

class TimeTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_start_seconds_Unique_ID_Time = 0;
        g_last_unique_time = 0;
        sg_remember_current_secs = 0;
        g_last_time__Do_if_more_than_last_time = 0;
        sg_last_time_Paused_SecondsN = 0;
        sg_last_time_Ticks_have_elapsed_was_achieved = 0;
        sg_last_TickCount = 0;
        sg_last_time_UpdateSystemActivity_ = 0;
        sg_last_time_UpdateSystemActivity_during_Capture = 0;
        g_CAPTURING_HD = 0;
    }
    void TearDown() override { g_CAPTURING_HD = 0; }

    double elapsedSince(double start) const { return clock.uptimeSeconds() - start; }

    testsupport::ScopedFakeClock clock{1000.0, 1.7e9};
};

TEST_F(TimeTest, ClockAndStopwatchReadTheClockService)
{
    EXPECT_EQ(Secs(), 1000.0);
    EXPECT_EQ(Secs_(), 1000.0);
    EXPECT_EQ(SecondsN(), 1000.0);
    EXPECT_EQ(Secs_Elapsed(), 1000.0);   // never started
    Secs_Zero();
    clock.advance(2.5);
    EXPECT_EQ(Secs_Elapsed(), 2.5);
}

TEST_F(TimeTest, ThrottlesLetThingsHappenOncePerInterval)
{
    EXPECT_EQ(Do_if_more_than_last_time(2.0), 1);   // first call after start
    clock.advance(0.5);
    EXPECT_EQ(Do_if_more_than_last_time(2.0), 0);
    clock.advance(1.5);
    EXPECT_EQ(Do_if_more_than_last_time(2.0), 1);

    EXPECT_EQ(Ticks_have_elapsed(10), 1);
    clock.advance(9 * kTick);
    EXPECT_EQ(Ticks_have_elapsed(10), 0);
    clock.advance(1.5 * kTick);
    EXPECT_EQ(Ticks_have_elapsed(10), 1);
}

TEST_F(TimeTest, PauseSleepsOnlyTheRestOfTheInterval)
{
    double start = Secs();
    Pause(0.5);   // the previous pause is long past
    EXPECT_EQ(elapsedSince(start), 0.0);
    clock.advance(0.2);
    start = Secs();
    Pause(0.5);
    EXPECT_NEAR(elapsedSince(start), 0.3, 1e-5);
    start = Secs();
    Pause(0.5);
    EXPECT_NEAR(elapsedSince(start), 0.5, 1e-5);
}

TEST_F(TimeTest, WaitSameTickWaitsForTheNextTick)
{
    UInt32 first = Wait_same_Tick();   // the remembered tick is stale: at once
    EXPECT_EQ(Secs(), 1000.0);
    UInt32 second = Wait_same_Tick();
    EXPECT_EQ(second, first + 1);
    EXPECT_LT(elapsedSince(1000.0), 2 * kTick);
}

TEST_F(TimeTest, TimedWaitEndsAtTheTimeOrAfterAClick)
{
    struct Case {
        const char* name;
        double pressAfter, releaseAfter;
        double returnsAfter;
    };
    const Case cases[] = {
        {"untouched", kNever, kNever, 1.0},
        {"click", 0.3, 0.4, 0.4},
        {"held down", 0.3, kNever, 1.0},
        {"down from the start", 0.0, 0.2, 0.2},
    };
    for (const Case& c : cases) {
        ScriptedPump pump(clock);
        double start = Secs();
        pump.pressAt = start + c.pressAfter;
        pump.releaseAt = start + c.releaseAfter;
        Wait(1.0);
        EXPECT_NEAR(elapsedSince(start), c.returnsAfter, 2 * kTick) << c.name;
    }
}

TEST_F(TimeTest, WaitForTheUserEndsOnButtonOrKey)
{
    for (SInt32 (*wait)() : {static_cast<SInt32 (*)()>(Wait), Wait_for_Event}) {
        ScriptedPump pump(clock);
        double start = Secs();
        pump.pressAt = start + 5.0;
        wait();
        EXPECT_NEAR(elapsedSince(start), 5.0, 10 * kTick);

        start = Secs();
        pump.pressAt = kNever;
        pump.keyAt = start + 2.0;
        wait();
        EXPECT_NEAR(elapsedSince(start), 2.0, 1e-9);
    }
}

TEST_F(TimeTest, KeepAwakeReportsEveryFiveSecondsOnlyDuringHdCapture)
{
    auto reportsOverTwentySeconds = [&] {
        int reports = 0;
        for (int second = 0; second <= 20; ++second) {
            reports += UpdateSystemActivity_during_Capture();
            clock.advance(1.0);
        }
        return reports;
    };
    EXPECT_EQ(reportsOverTwentySeconds(), 0);
    g_CAPTURING_HD = 1;
    EXPECT_EQ(reportsOverTwentySeconds(), 4);   // the first call only starts counting

    clock.advance(10.0);
    EXPECT_EQ(UpdateSystemActivity_(), 1);
    clock.advance(2.9);
    EXPECT_EQ(UpdateSystemActivity_(), 0);
}

TEST_F(TimeTest, UniqueValuesAndTextsStrictlyIncreaseWithinOneClockInstant)
{
    for (bool initialised : {false, true}) {   // before start-up sets the base, and after
        if (initialised)
            Initialise_Unique_ID_Time();
        double first = Unique_ID_Time();
        EXPECT_GT(Unique_ID_Time(), first);

        test_pstring::PStr a, b;
        Unique_ID_Time(a);
        Unique_ID_Time(b);
        EXPECT_NE(test_pstring::text(a), test_pstring::text(b)) << initialised;
    }
}

TEST_F(TimeTest, UniqueValuesKeepIncreasingAcrossRestartsOfTheMachine)
{
    const double wall = 1.7e9;
    double before;
    {
        testsupport::ScopedFakeClock longUptime(10 * 86400.0, wall);
        Initialise_Unique_ID_Time();
        before = Unique_ID_Time();
    }
    g_last_unique_time = 0;   // a new process after the restart
    testsupport::ScopedFakeClock afterRestart(60.0, wall + 3600.0);
    Initialise_Unique_ID_Time();
    EXPECT_GT(Unique_ID_Time(), before);
}

TEST_F(TimeTest, IdentifierTextsOfOneValue)
{
    // Wall time 1.7e9 s after 1970 is 3782844800 s after 1904.
    Initialise_Unique_ID_Time();
    test_pstring::PStr reversed;
    Unique_ID_Time(reversed);
    EXPECT_EQ(test_pstring::text(reversed), "00000000000084482873");

    clock.advance(8.0);   // whole values that the text shows exactly
    CFStringRef text = nullptr;
    EXPECT_EQ(Unique_ID_cfString(text), 0);
    EXPECT_EQ(CFStringToUTF8(text), "37828448080000000000");
    CFRelease(text);

    clock.advance(8.0);
    CFMutableStringRef name = Unique_temp_file_Name();
    EXPECT_EQ(CFStringToUTF8(name), "Movie_37828448160000000000");
    CFRelease(name);
}

TEST_F(TimeTest, UniqueIdIfShortReplacesOnlyShortIds)
{
    struct Case {
        std::string id;
        SInt32 result;
    };
    const Case cases[] = {{"", 1}, {std::string(15, '7'), 1}, {std::string(16, '7'), 0}};
    for (const Case& c : cases) {
        test_pstring::PStr id(c.id);
        EXPECT_EQ(Unique_ID_if_0(id), c.result) << c.id.size();
        EXPECT_EQ(test_pstring::text(id) == c.id, c.result == 0) << c.id.size();
    }
}

}  // namespace
