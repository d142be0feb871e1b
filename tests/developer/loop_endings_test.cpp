// The developer commands that keep control until a key or the mouse ends them do end on that input,
// also when it is pressed and released before the command looks (a quick tap waiting in the queue),
// and every one of them ends on SIGTERM, after which the run loop returns.
#include "developer/developer_commands.h"
#include "developer/screen_tests.h"
#include "developer/speed_tests.h"
#include "platform/appkit/application.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/events.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace {

// Ends the test program when the scope is not left within the bound: a loop that never ends
// fails instead of hanging.
class Deadline {
public:
    Deadline(std::string what, double seconds)
        : watcher_([this, what = std::move(what), seconds] {
              std::unique_lock lock(mutex_);
              if (!left_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return done_; })) {
                  std::fprintf(stderr, "%s did not end within %.0f s\n", what.c_str(), seconds);
                  std::_Exit(1);
              }
          })
    {
    }
    ~Deadline()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        left_.notify_one();
        watcher_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable left_;
    bool done_ = false;
    std::thread watcher_;
};

// A shown window whose toolkit window receives the input put in the queue, as the window system
// would deliver it.
class QueuedInput {
public:
    QueuedInput()
    {
        window_->setReleasedWhenClosed(false);
        window_->makeKeyAndOrderFront();
        QCoreApplication::processEvents();
    }
    ~QueuedInput()
    {
        window_->close();
        window_->release();
        platform::releaseAllInput();
    }
    // A press and a release of the key, both waiting.
    void tap(Qt::Key key, Qt::KeyboardModifiers down = Qt::NoModifier)
    {
        QCoreApplication::postEvent(target(), new QKeyEvent(QEvent::KeyPress, key, down));
        QCoreApplication::postEvent(target(), new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
    }
    void click()
    {
        const QPointF at(20, 20);
        QCoreApplication::postEvent(target(), new QMouseEvent(QEvent::MouseButtonPress, at, target()->mapToGlobal(at),
                                                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(target(), new QMouseEvent(QEvent::MouseButtonRelease, at, target()->mapToGlobal(at),
                                                              Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    }

private:
    QWindow* target() const
    {
        for (QWindow* each : QGuiApplication::topLevelWindows())
            if (each->isVisible() && each->title() == QStringLiteral("Input"))
                return each;
        return nullptr;
    }

    NSWindow* window_ = [] {
        auto* made = new NSWindow(NSMakeRect(300, 300, 200, 100), NSWindowStyleMaskTitled);
        made->setTitle(CFSTR("Input"));
        return made;
    }();
};

struct Looping {
    const char* name;
    std::function<void()> run;
};

TEST(LoopEndings, EachLoopEndsOnItsKeyOrClickTappedBeforeItLooks)
{
    struct Case {
        Looping command;
        std::function<void(QueuedInput&)> input;
    };
    const Case cases[] = {
        {{"Test magnify, Escape", Test_Magnify}, [](QueuedInput& input) { input.tap(Qt::Key_Escape); }},
        {{"Test magnify, a click", Test_Magnify}, [](QueuedInput& input) { input.click(); }},
        {{"Cycle potential memory leak, Option", Cycle_potential_memory_leak},
         [](QueuedInput& input) { input.tap(Qt::Key_Alt, Qt::AltModifier); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.name);
        QueuedInput input;
        c.input(input);
        const Deadline deadline(c.command.name, 60 * testsupport::kSlowdown);
        c.command.run();
    }
}

TEST(LoopEndings, EachLoopEndsOnSigtermAndTheRunLoopReturns)
{
    const Looping commands[] = {
        {"Test magnify", Test_Magnify},
        {"Cycle potential memory leak", Cycle_potential_memory_leak},
        {"Leak memory with Control held",
         [] {
             OpaqueEventRef control;   // Control is the toolkit's Meta key
             control.eventClass = kEventClassKeyboard;
             control.eventKind = kEventRawKeyDown;
             control.keyCode = 59;
             platform::recordInputEvent(control);
             Leak_memory();
             platform::releaseAllInput();
         }},
        {"Test graphics speed, waiting for a click after its run", Test_graphics_speed},
    };
    for (const Looping& command : commands) {
        SCOPED_TRACE(command.name);
        bool returned = false;
        QTimer::singleShot(300, [] { std::raise(SIGTERM); });
        NSTimer::scheduledTimerWithTimeInterval(0, false, [&](NSTimer*) {
            command.run();
            returned = true;
        });
        const Deadline deadline(command.name, 120 * testsupport::kSlowdown);
        EXPECT_TRUE(testsupport::runUntilStopped(60 * testsupport::kSlowdown));
        EXPECT_TRUE(returned);
        EXPECT_FALSE(NSApp->isEnding());
    }
}

}  // namespace
