#include "platform/appkit/application.h"

#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/timer.h"
#include "support/environment.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

using testsupport::runUntil;
using testsupport::runUntilStopped;

namespace {

// An object that reports when it is freed.
class Tracked : public NSObject {
public:
    explicit Tracked(bool& freed) : freed_(freed) {}
    ~Tracked() override { freed_ = true; }
    CFTypeID typeID() const override { return 0; }

private:
    bool& freed_;
};

// Counts the will-terminate notifications while it lives.
class TerminateWatch {
public:
    TerminateWatch()
        : token_(NSNotificationCenter::defaultCenter()->addObserver(
              NSApplicationWillTerminateNotification, nullptr, [this](const NSNotification& n) {
                  ++count;
                  object = n.object();
              }))
    {
    }
    ~TerminateWatch() { NSNotificationCenter::defaultCenter()->removeObserver(token_); }

    int count = 0;
    const void* object = nullptr;

private:
    NSNotificationCenter::Token token_;
};

}  // namespace

TEST(NSApplication, StopEndsRun)
{
    NSAutoreleasePool pool;
    NSApplication* application = NSApplication::sharedApplication();
    bool runningInside = false;
    NSTimer::scheduledTimerWithTimeInterval(0.0, false, [&](NSTimer*) {
        runningInside = application->isRunning();
        application->stop();
    });
    EXPECT_TRUE(runUntilStopped());
    EXPECT_TRUE(runningInside);
    EXPECT_FALSE(application->isRunning());
}

// Objects autoreleased while an event is handled are freed after that event; an event taken by a
// nested loop has its own pool.
TEST(NSApplication, EachEventDrainsItsOwnPool)
{
    NSAutoreleasePool pool;
    bool outerFreed = false;
    bool innerFreed = false;
    bool outerFreedDuringInner = true;
    bool innerFreedAfterNestedLoop = false;
    NSTimer::scheduledTimerWithTimeInterval(0.0, false, [&](NSTimer*) {
        CFAutorelease(new Tracked(outerFreed));
        QEventLoop nested;
        NSTimer::scheduledTimerWithTimeInterval(0.0, false, [&](NSTimer*) {
            CFAutorelease(new Tracked(innerFreed));
            nested.quit();
        });
        nested.exec();
        innerFreedAfterNestedLoop = innerFreed;
        outerFreedDuringInner = outerFreed;
    });
    EXPECT_TRUE(runUntil([&] { return outerFreed; }));
    EXPECT_TRUE(innerFreedAfterNestedLoop);
    EXPECT_FALSE(outerFreedDuringInner);
}

// Each way to quit ends run() after posting the will-terminate notification once, and leaves the
// application able to run again.
TEST(NSApplication, QuitsCleanly)
{
    NSApplication* application = NSApplication::sharedApplication();
    struct Case {
        const char* how;
        void (*quit)();
    };
    const Case cases[] = {
        {"terminate", [] { NSApplication::sharedApplication()->terminate(); }},
        {"SIGTERM", [] { std::raise(SIGTERM); }},
        {"Ctrl+Q", [] {
             QCoreApplication::postEvent(QCoreApplication::instance(),
                                         new QKeyEvent(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier));
         }},
    };
    for (const Case& c : cases) {
        NSAutoreleasePool pool;
        TerminateWatch watch;
        NSTimer::scheduledTimerWithTimeInterval(0.0, false, [&](NSTimer*) { c.quit(); });
        EXPECT_TRUE(runUntilStopped()) << c.how;
        EXPECT_EQ(watch.count, 1) << c.how;
        EXPECT_EQ(watch.object, application) << c.how;
    }
}

TEST(NSApplication, TerminateBeforeRunMakesRunReturnAtOnce)
{
    NSApplication* application = NSApplication::sharedApplication();
    TerminateWatch watch;
    application->terminate();
    application->terminate();
    EXPECT_EQ(watch.count, 1);

    bool fired = false;
    NSAutoreleasePool pool;
    const auto timer = CFRef<NSTimer*>::retain(NSTimer::scheduledTimerWithTimeInterval(0.0, false, [&](NSTimer*) { fired = true; }));
    EXPECT_TRUE(runUntilStopped());
    EXPECT_FALSE(fired);
    timer.get()->invalidate();
}

// SIGTERM cannot be refused and nobody answers after it: the signal handler runs instead of the
// should-terminate handler, the question open is closed unanswered, the one that follows it is not
// shown, and run() returns; then the application is as before.
TEST(NSApplication, SigtermEndsThroughQuestionsThatFollowEachOther)
{
    NSApplication* application = NSApplication::sharedApplication();
    bool asked = false;
    std::vector<std::string> seen;
    application->setShouldTerminateHandler([&] { return asked = true, false; });
    application->setTerminateSignalHandler([&] { seen.push_back(application->isEnding() ? "handler, ending" : "handler"); });
    platform::setPrompts(&platform::systemPrompts());
    const platform::Alert question{"Keep the clip?", "", {"OK", "Cancel"}};
    NSAutoreleasePool pool;
    // Timers of the run loop wait while a dialog is up; the toolkit's fire in its loop.
    QTimer shown;
    QObject::connect(&shown, &QTimer::timeout, [&] {
        if (!NSApplication::isModalLoopRunning())
            return;
        shown.stop();
        std::raise(SIGTERM);
    });
    shown.start(10);
    NSTimer::scheduledTimerWithTimeInterval(0, false, [&](NSTimer*) {
        seen.push_back("first: " + std::to_string(platform::prompts().runAlert(question)));
        seen.push_back("second: " + std::to_string(platform::prompts().runAlert(question)));
    });
    const bool stopped = testsupport::runUntilStopped(30 * testsupport::kSlowdown);
    platform::setPrompts(&testsupport::scriptedPrompts());
    application->setTerminateSignalHandler(nullptr);
    application->setShouldTerminateHandler(nullptr);
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(asked);
    EXPECT_EQ(seen, (std::vector<std::string>{"handler, ending", "first: 1", "second: 1"}));
    EXPECT_FALSE(application->isEnding());
}
