#include "platform/appkit/services/timer.h"
#include "platform/appkit/services/timer_modes.h"

#include "platform/appkit/application.h"

#include "support/environment.h"

#include <QCoreApplication>
#include <QDialog>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using testsupport::runUntil;

namespace {

// Lets the run loop take events until a later one-shot timer has fired, so that a timer that
// should stay quiet has had its chance to fire.
void runPast(double seconds)
{
    bool passed = false;
    NSTimer::scheduledTimerWithTimeInterval(seconds, false, [&](NSTimer*) { passed = true; });
    ASSERT_TRUE(runUntil([&] { return passed; }));
}

}  // namespace

TEST(NSTimer, OneShotFiresOnceAndInvalidatesItself)
{
    NSAutoreleasePool pool;
    int fires = 0;
    const auto timer = CFRef<NSTimer*>::retain(NSTimer::scheduledTimerWithTimeInterval(0.001, false, [&](NSTimer*) { ++fires; }));
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer.get()->isValid());
    EXPECT_EQ(timer.get()->timeInterval(), 0.0);

    ASSERT_TRUE(runUntil([&] { return fires > 0; }));
    runPast(0.02);
    EXPECT_EQ(fires, 1);
    EXPECT_FALSE(timer.get()->isValid());
}

TEST(NSTimer, RepeatingFiresUntilInvalidatedInItsOwnCallback)
{
    NSAutoreleasePool pool;
    int fires = 0;
    NSTimer* fired = nullptr;
    const auto timer = CFRef<NSTimer*>::retain(NSTimer::scheduledTimerWithTimeInterval(0.001, true, [&](NSTimer* t) {
        fired = t;
        if (++fires == 3)
            t->invalidate();
    }));
    EXPECT_EQ(timer.get()->timeInterval(), 0.001);

    ASSERT_TRUE(runUntil([&] { return !timer.get()->isValid(); }));
    runPast(0.02);
    EXPECT_EQ(fires, 3);
    EXPECT_EQ(fired, timer.get());
}

TEST(NSTimer, InvalidatedFromOutsideStopsAndReleasesTheRunLoopsReference)
{
    int fires = 0;
    CFRef<NSTimer*> timer;
    {
        NSAutoreleasePool pool;
        timer = CFRef<NSTimer*>::retain(NSTimer::scheduledTimerWithTimeInterval(0.001, true, [&](NSTimer*) { ++fires; }));
    }
    EXPECT_EQ(CFGetRetainCount(timer.get()), 2);   // ours and the run loop's

    ASSERT_TRUE(runUntil([&] { return fires >= 2; }));
    timer.get()->invalidate();
    timer.get()->invalidate();
    const int firesWhenInvalidated = fires;
    runPast(0.02);
    EXPECT_EQ(fires, firesWhenInvalidated);
    EXPECT_EQ(CFGetRetainCount(timer.get()), 1);
}

TEST(NSTimer, InvalidatingAnotherTimerInsideACallbackKeepsItQuiet)
{
    NSAutoreleasePool pool;
    int secondFires = 0;
    NSTimer* second = NSTimer::scheduledTimerWithTimeInterval(0.001, true, [&](NSTimer*) { ++secondFires; });
    bool firstFired = false;
    NSTimer::scheduledTimerWithTimeInterval(0.0, false, [&](NSTimer*) {
        firstFired = true;
        second->invalidate();
    });
    ASSERT_TRUE(runUntil([&] { return firstFired; }));
    const int firesWhenInvalidated = secondFires;
    runPast(0.02);
    EXPECT_EQ(secondFires, firesWhenInvalidated);
}

TEST(NSTimer, RefusesAnEmptyCallback)
{
    EXPECT_EQ(NSTimer::scheduledTimerWithTimeInterval(1.0, false, nullptr), nullptr);
}

namespace {

// Takes the toolkit's events until done holds, within a bound. While a modal dialog is up the run
// loop's own timers wait, runUntil's among them, so this waits on the toolkit's events instead.
bool processEventsUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

}  // namespace

// A modal question leaves a recording's timers and the coding timer running: a timer of the common
// modes fires while a modal dialog is up; the others wait and fire once it has closed.
TEST(NSTimer, OnlyTimersOfTheCommonModesFireWhileAModalDialogIsUp)
{
    NSAutoreleasePool pool;
    int plain = 0;
    int common = 0;
    const auto waiting = CFRef<NSTimer*>::retain(NSTimer::scheduledTimerWithTimeInterval(0.01, true, [&](NSTimer*) { ++plain; }));
    const auto going = CFRef<NSTimer*>::retain(NSTimer::scheduledTimerWithTimeInterval(0.01, true, [&](NSTimer*) { ++common; }));
    ASSERT_TRUE(waiting && going);
    NSTimer_addToCommonModes(going.get());
    QDialog question;
    question.setModal(true);
    question.show();
    ASSERT_TRUE(NSApplication::isModalLoopRunning());
    ASSERT_TRUE(processEventsUntil([&] { return common >= 5; }));
    EXPECT_EQ(plain, 0);
    question.hide();
    ASSERT_TRUE(runUntil([&] { return plain > 0; }));
    waiting.get()->invalidate();
    going.get()->invalidate();
}
