// The application over QApplication: the run loop, per-event autorelease pools, and the quit paths
// (SIGTERM through a self-pipe read by a socket notifier, Ctrl+Q through the event notifier).
#include "platform/appkit/application.h"
#include "platform/appkit/event_pump_qt.h"

#include "platform/appkit/accessibility.h"
#include "platform/appkit/blocked_clicks_qt.h"
#include "platform/appkit/event.h"
#include "platform/appkit/text/font_configuration.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/controls/menu_bar.h"
#include "platform/appkit/modal_clicks_qt.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/standard_icons.h"
#include "platform/appkit/synthetic_events.h"
#include "platform/appkit/views/view_hosting.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/views/window_controller.h"
#include "platform/cf/developer_log.h"
#include "platform/toolbox/events_qt.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QSocketNotifier>
#include <QWindow>

#include <algorithm>
#include <string>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

const CFStringRef NSApplicationWillTerminateNotification = CFSTR("NSApplicationWillTerminateNotification");
const CFStringRef NSApplicationWillResignActiveNotification = CFSTR("NSApplicationWillResignActiveNotification");
const CFStringRef NSApplicationDidBecomeActiveNotification = CFSTR("NSApplicationDidBecomeActiveNotification");
const CFStringRef NSApplicationDidChangeScreenParametersNotification =
    CFSTR("NSApplicationDidChangeScreenParametersNotification");

NSApplication* NSApp = nullptr;

namespace {

// QApplication keeps references to its arguments for its whole life.
int gArgc = 1;
char gProgramName[] = "Quillmatch";
char* gArgv[] = {gProgramName, nullptr};

// Passes of this thread's event loops (main thread): each call that takes events counts one.
thread_local unsigned tLoopPass = 0;
// Events being handled on this thread, nested, and the pass whose event opened the innermost pool.
thread_local int tEventDepth = 0;
thread_local unsigned tPassOfPool = 0;

// A pool around each event taken from an event loop: the outermost event, and each event that a
// nested loop (a modal dialog, a loop pumping events) takes while another is being handled.
// Events sent synchronously by a handler share their caller's pool.
class EventPoolScope {
public:
    EventPoolScope()
    {
        if (tEventDepth == 0 || tPassOfPool != tLoopPass) {
            savedPass_ = tPassOfPool;
            tPassOfPool = tLoopPass;
            pool_.emplace();
        }
        ++tEventDepth;
    }
    ~EventPoolScope()
    {
        --tEventDepth;
        if (pool_) {
            pool_.reset();
            tPassOfPool = savedPass_;
        }
    }
    EventPoolScope(const EventPoolScope&) = delete;
    EventPoolScope& operator=(const EventPoolScope&) = delete;

private:
    std::optional<NSAutoreleasePool> pool_;
    unsigned savedPass_ = 0;
};

// The toolkit's own menus and modal dialogs, which no NSWindow hosts, take their input
// themselves: the program would take a press on one for a press on the window below it.
bool isToolkitMenuOrDialog(const QObject* receiver)
{
    const auto* window = qobject_cast<const QWindow*>(receiver);
    return window && !platform::windowHosting(receiver) &&
           (window->type() == Qt::Popup || window->modality() != Qt::NonModal);
}

// The input events that pass the program's hook, when a toolkit window receives them.
bool isHookedInput(const QObject* receiver, const QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        return receiver->isWindowType() && !isToolkitMenuOrDialog(receiver);
    default:
        return false;
    }
}

// Set while the hook handles an event of this loop pass; synchronous deliveries of the same pass
// go straight through.
thread_local bool tInHook = false;
thread_local unsigned tPassOfHook = 0;

bool isQuitKey(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    return static_cast<const QKeyEvent*>(event)->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Q);
}

// A key press with Ctrl in a window that carries no menu bar: the application menu's item of that
// key, performed (in a window with a menu bar its shortcut took the key before).
bool isApplicationKeyWithoutMenuBar(QObject* receiver, const QEvent* event)
{
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    if (event->type() != QEvent::KeyPress || !widget)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (!(key->modifiers() & Qt::ControlModifier))
        return false;
    const auto* bar = widget->window()->findChild<const QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    return (!bar || bar->isHidden()) && platform::performApplicationMenuKey(key->keyCombination());
}

// The toolkit's own messages ("PulseAudioService: pa_context_connect() failed") are the developer
// log's: notes, in the run's log once the program has set its sink; critical ones warnings.
void toolkitMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    const platform::LogLevel level = type == QtFatalMsg      ? platform::LogLevel::Error
                                     : type == QtCriticalMsg ? platform::LogLevel::Warning
                                                             : platform::LogLevel::Note;
    const std::string module = std::string("qt/") + (context.category ? context.category : "default");
    platform::developerLog(level, module.c_str(), "%s", text.toStdString().c_str());
}

class Application final : public QApplication {
public:
    Application() : QApplication(gArgc, gArgv)
    {
        qInstallMessageHandler(toolkitMessage);
        platform::installAccessibilityFactory();
    }

    NSApplication::SendEventHook sendEventHook;
    NSApplication::ModalPanelInputTaker modalPanelInputTaker;
    platform::BlockedClicks blockedClicks{this};

    bool notify(QObject* receiver, QEvent* event) override
    {
        EventPoolScope pool;
        if (platform::discardsInputEvent(receiver, event))
            return true;
        if (isQuitKey(event)) {
            NSResponder* delegate = NSMenu::actionResponder();
            if (!delegate || !delegate->tryToPerform_with(CFSTR("terminate:"), nullptr))
                NSApplication::sharedApplication()->terminate();
            return true;
        }
        if (platform::takenByModalDialog(receiver, event) || takenFromModalPanel(receiver, event))
            return true;
        if (isApplicationKeyWithoutMenuBar(receiver, event))
            return true;
        const bool nested = tInHook && tPassOfHook == tLoopPass;
        if (event->type() == QEvent::KeyPress && isHookedInput(receiver, event))
            platform::keyPressReached(receiver);
        if (!sendEventHook || nested || !isHookedInput(receiver, event))
            return QApplication::notify(receiver, event);
        return sendThroughHook(receiver, event);
    }

private:
    bool takenFromModalPanel(QObject* receiver, QEvent* event)
    {
        const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
        const auto* window = qobject_cast<const QWindow*>(receiver);
        const bool nested = tInHook && tPassOfHook == tLoopPass;
        if (!key || !modalPanelInputTaker || nested || !isToolkitMenuOrDialog(receiver) || window->modality() == Qt::NonModal)
            return false;
        if (!platform::recordToolkitInputEvent(receiver, event))
            return false;
        const NSApplication::ModalPanelInputTaker taker = modalPanelInputTaker;
        const bool taken = taker(NSEvent::eventWithEventRef(GetCurrentEvent()));
        platform::endToolkitInputEvent(event);
        return taken;
    }

    bool sendThroughHook(QObject* receiver, QEvent* event)
    {
        const bool recorded = platform::recordToolkitInputEvent(receiver, event);
        NSEvent* nsEvent =
            recorded ? NSEvent::eventWithEventRef(GetCurrentEvent(), platform::windowHosting(receiver)) : nullptr;
        const bool savedInHook = tInHook;
        const unsigned savedPass = tPassOfHook;
        tInHook = true;
        tPassOfHook = tLoopPass;
        bool delivered = false;
        bool result = true;
        const NSApplication::SendEventHook hook = sendEventHook;   // the hook may replace itself
        hook(nsEvent, [&] {
            if (delivered)
                return;
            delivered = true;
            result = QApplication::notify(receiver, event);
        });
        tInHook = savedInHook;
        tPassOfHook = savedPass;
        platform::endToolkitInputEvent(event);
        return result;
    }
};

// SIGTERM writes one byte; the run loop reads it and terminates. A second SIGTERM before that
// termination has ended run() takes the signal's default action. The write end is never closed.
int gSignalPipe[2] = {-1, -1};
volatile std::sig_atomic_t gTerminateSignalled = 0;

void onTerminateSignal(int signal)
{
    if (gTerminateSignalled) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    gTerminateSignalled = 1;
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] ssize_t written = write(gSignalPipe[1], &byte, 1);
    errno = savedErrno;
}

bool installTerminateSignal()
{
    if (pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction action {};
    action.sa_handler = onTerminateSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return sigaction(SIGTERM, &action, nullptr) == 0;
}

void drainSignalPipe()
{
    char bytes[16];
    while (read(gSignalPipe[0], bytes, sizeof bytes) > 0) {
    }
}

}  // namespace

struct NSApplication::State {
    Application qt;
    std::optional<QSocketNotifier> signalNotifier;
    QEventLoop* loop = nullptr;
    bool terminating = false;
    bool ending = false;
    bool active = true;
    std::function<bool()> shouldTerminate;
    std::function<void()> terminateSignalHandler;
};

namespace {

void postScreenParametersChanged(NSApplication* application)
{
    NSNotificationCenter::defaultCenter()->postNotificationName(NSApplicationDidChangeScreenParametersNotification,
                                                                application);
}

void watchScreen(NSApplication* application, QScreen* screen)
{
    const auto changed = [application] { postScreenParametersChanged(application); };
    QObject::connect(screen, &QScreen::geometryChanged, screen, changed);
    QObject::connect(screen, &QScreen::availableGeometryChanged, screen, changed);
}

void watchScreens(NSApplication* application, QGuiApplication& qt)
{
    for (QScreen* screen : QGuiApplication::screens())
        watchScreen(application, screen);
    QObject::connect(&qt, &QGuiApplication::screenAdded, &qt, [application](QScreen* screen) {
        watchScreen(application, screen);
        postScreenParametersChanged(application);
    });
    QObject::connect(&qt, &QGuiApplication::screenRemoved, &qt, [application] { postScreenParametersChanged(application); });
    QObject::connect(&qt, &QGuiApplication::primaryScreenChanged, &qt,
                     [application] { postScreenParametersChanged(application); });
}

}  // namespace

NSApplication::NSApplication() : state_(std::make_unique<State>())
{
    QCoreApplication::setApplicationName(QStringLiteral("Quillmatch"));
    // The installed desktop entry, which gives the windows their icon and name in the desktop.
    QGuiApplication::setDesktopFileName(QStringLiteral("quillmatch"));
    QGuiApplication::setQuitOnLastWindowClosed(false);
    platform::installStandardIconStyle();

    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
        QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, dispatcher, [] { ++tLoopPass; });
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [] { ++tLoopPass; });
    }

    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        QObject::connect(&state_->qt, &QGuiApplication::applicationStateChanged, &state_->qt, [this](Qt::ApplicationState now) {
            if (now == Qt::ApplicationActive)
                activateIgnoringOtherApps(false);
            else
                deactivate();
        });
    }

    watchScreens(this, state_->qt);

    if (installTerminateSignal()) {
        state_->signalNotifier.emplace(gSignalPipe[0], QSocketNotifier::Read);
        QSocketNotifier* notifier = &*state_->signalNotifier;
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [this] {
            drainSignalPipe();
            terminateOnSignal();
        });
    } else {
        std::perror("Quillmatch: SIGTERM will not quit cleanly");
    }
}

NSApplication::~NSApplication() = default;

NSApplication* NSApplication::sharedApplication()
{
    // Never destroyed: the toolkit must not be torn down by static destructors. The font
    // configuration is read on a worker while the toolkit connects to the display.
    static NSApplication* const shared = [] {
        NSApplication* application = nullptr;
        platform::readFontConfigurationDuring([&] { application = new NSApplication; });
        return application;
    }();
    NSApp = shared;
    return shared;
}

void NSApplication::run()
{
    if (state_->loop)
        return;
    if (!state_->terminating) {
        QEventLoop loop;
        state_->loop = &loop;
        loop.exec();
        state_->loop = nullptr;
    }
    state_->terminating = false;
    state_->ending = false;
    gTerminateSignalled = 0;
}

void NSApplication::stop()
{
    if (state_->loop)
        state_->loop->exit();
}

void NSApplication::terminate()
{
    if (state_->terminating)
        return;
    state_->terminating = true;
    if (state_->shouldTerminate && !state_->shouldTerminate()) {
        state_->terminating = false;
        return;
    }
    state_->ending = true;
    NSNotificationCenter::defaultCenter()->postNotificationName(NSApplicationWillTerminateNotification, this);
    stop();
}

void NSApplication::terminateOnSignal()
{
    if (state_->ending)
        return;
    state_->ending = true;
    state_->terminating = true;
    if (state_->terminateSignalHandler)
        state_->terminateSignalHandler();
    NSNotificationCenter::defaultCenter()->postNotificationName(NSApplicationWillTerminateNotification, this);
    stop();
}

void NSApplication::setShouldTerminateHandler(std::function<bool()> handler)
{
    state_->shouldTerminate = std::move(handler);
}

void NSApplication::setTerminateSignalHandler(std::function<void()> handler)
{
    state_->terminateSignalHandler = std::move(handler);
}

bool NSApplication::isEnding() const
{
    return state_->ending;
}

void platform::sendProgramEvent(NSEvent* event)
{
    const auto toKeyWindow = [event] {
        if (NSWindow* key = NSWindow::keyWindow())
            key->sendEvent(event);
    };
    auto* application = dynamic_cast<Application*>(QCoreApplication::instance());
    const NSApplication::SendEventHook hook = application ? application->sendEventHook : nullptr;
    if (hook)
        hook(event, toKeyWindow);
    else
        toKeyWindow();
}

bool NSApplication::isRunning() const
{
    return state_->loop != nullptr;
}

void NSApplication::setSendEventHook(SendEventHook hook)
{
    state_->qt.sendEventHook = std::move(hook);
}

CFTypeID NSApplication::typeID() const
{
    return 0x4150504C;   // 'APPL'
}

void NSApplication::setModalPanelInputTaker(ModalPanelInputTaker taker)
{
    state_->qt.modalPanelInputTaker = taker;
    state_->qt.blockedClicks.taker = std::move(taker);
}

bool NSApplication::isModalLoopRunning()
{
    return QApplication::activeModalWidget() != nullptr;
}

bool NSApplication::isActive() const
{
    return state_->active;
}

void NSApplication::activateIgnoringOtherApps(bool)
{
    if (state_->active)
        return;
    state_->active = true;
    NSWindow::applicationActiveChanged_(true);
    NSNotificationCenter::defaultCenter()->postNotificationName(NSApplicationDidBecomeActiveNotification, this);
}

void NSApplication::deactivate()
{
    if (!state_->active)
        return;
    NSNotificationCenter::defaultCenter()->postNotificationName(NSApplicationWillResignActiveNotification, this);
    state_->active = false;
    NSWindow::applicationActiveChanged_(false);
}

std::vector<NSResponder*> NSApplication::actionResponderChain() const
{
    std::vector<NSResponder*> chain;
    auto visit = [&chain](NSResponder* responder) {
        if (responder && std::find(chain.begin(), chain.end(), responder) == chain.end())
            chain.push_back(responder);
    };
    for (NSWindow* window : {NSWindow::keyWindow(), NSWindow::mainWindow()}) {
        if (!window)
            continue;
        for (NSResponder* r = window->firstResponder(); r && r != this; r = r->nextResponder())
            visit(r);
        visit(window);
        visit(NSWindowController::controllerOfWindow(window));
    }
    visit(const_cast<NSApplication*>(this));
    visit(NSMenu::actionResponder());
    return chain;
}
