#include "capture/recorder_window_controller.h"

#include "core/translation.h"
#include "core/window_types.h"
#include "platform/appkit/main_queue.h"
#include "platform/appkit/notification_center.h"
#include "platform/appkit/timer.h"
#include "platform/appkit/window.h"
#include "platform/cf/string.h"
#include "ui/best_screen.h"

#include <cstdio>
#include <filesystem>

const CFStringRef kRecorderDidStartNotification = CFSTR("RECORDER_didStart_notification");
const CFStringRef kRecorderDidPauseNotification = CFSTR("RECORDER_didPause_notification");
const CFStringRef kRecorderDidResumeNotification = CFSTR("RECORDER_didResume_notification");
const CFStringRef kRecorderDidStopNotification = CFSTR("RECORDER_didStop_notification");

namespace {

constexpr NSRect kContentRect{{0, 0}, {480, 120}};
constexpr NSRect kStatusFrame{{20, 70}, {440, 34}};
constexpr NSRect kRecordFrame{{20, 20}, {120, 32}};
constexpr NSRect kPauseFrame{{150, 20}, {120, 32}};
constexpr NSRect kUpdateFrame{{280, 20}, {120, 32}};
constexpr double kClockSeconds = 0.5;

KQRecorderWindowController* g_current = nullptr;

template <typename View>
View* addView(NSView* content, View* view)
{
    content->addSubview(view);
    view->release();   // the content view holds it
    return view;
}

NSButton* addButton(NSView* content, NSRect frame, CFStringRef title, CFStringRef action, NSResponder* target)
{
    NSButton* button = addView(content, new NSButton(frame));
    button->setTitle(KQTranslate(title, CFSTR("capture window")));
    button->setTarget(target);
    button->setAction(action);
    return button;
}

void post(CFStringRef name, const void* object)
{
    NSNotificationCenter::defaultCenter()->postNotificationName(name, object);
}

std::string clockText(SInt64 ticks)
{
    const SInt64 seconds = ticks / platform::media::kCaptureTimeScale;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

}  // namespace

KQRecorderWindowController* KQRecorderWindowController::current()
{
    return g_current;
}

KQRecorderWindowController::~KQRecorderWindowController()
{
    windowWillClose();
}

// Stops the session (a recording ends with its last part finished) and lets another window open.
void KQRecorderWindowController::windowWillClose()
{
    if (closingToken_) {
        NSNotificationCenter::defaultCenter()->removeObserver(closingToken_);
        closingToken_ = 0;
    }
    if (clock_) {
        clock_->invalidate();
        clock_->release();
        clock_ = nullptr;
    }
    if (manager_) {
        manager_->setDelegate(nullptr);
        manager_->stopSession();
        manager_ = nullptr;
    }
    if (g_current == this)
        g_current = nullptr;
}

long KQRecorderWindowController::defaultWindowType() const
{
    return RECORDER_WINDOW_CONTROLLER_WINDOW;
}

void KQRecorderWindowController::loadWindow()
{
    auto* window = new KQWindow(kContentRect, NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
    window->setTitle(KQTranslate(CFSTR("Capture"), CFSTR("capture window")));
    auto* content = new NSView(NSMakeRect(0, 0, kContentRect.size.width, kContentRect.size.height));
    NSWindow_setContentView(window, content);
    content->release();
    statusField_ = addView(content, new NSTextField(kStatusFrame));
    statusField_->setBezeled(false);
    statusField_->setDrawsBackground(false);
    statusField_->setEditable(false);
    recordButton_ = addButton(content, kRecordFrame, CFSTR("Record"), CFSTR("toggleRecording:"), this);
    pauseButton_ = addButton(content, kPauseFrame, CFSTR("Pause"), CFSTR("togglePausing:"), this);
    updateButton_ = addButton(content, kUpdateFrame, CFSTR("New part"), CFSTR("updateMoviePart:"), this);
    setWindow(window);
    window->release();   // the controller holds it
}

void KQRecorderWindowController::windowDidLoad()
{
    KQWindowController::windowDidLoad();
    g_current = this;
    closingToken_ = NSNotificationCenter::defaultCenter()->addObserver(
        NSWindowWillCloseNotification, static_cast<const void*>(window()), [this](const NSNotification&) { windowWillClose(); });
    manager_ = &ZBRecorderManager::defaultManager();
    manager_->setDelegate(this);
    manager_->movieParts = true;
    manager_->orientation = 1;
    manager_->setupSession({}, nullptr, nullptr);
    manager_->startRunning();
    recordButton_->setEnabled(manager_->selectedVideoDevice() != nullptr);
    pauseButton_->setEnabled(false);
    updateButton_->setEnabled(false);
    clock_ = NSTimer::scheduledTimerWithTimeInterval(kClockSeconds, true, [this](NSTimer*) { showStatus(); });
    if (clock_)
        clock_->retain();
    showStatus();
}

bool KQRecorderWindowController::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (action && CFEqual(action, CFSTR("toggleRecording:"))) {
        toggleRecording(sender);
        return true;
    }
    if (action && CFEqual(action, CFSTR("togglePausing:"))) {
        togglePausing(sender);
        return true;
    }
    if (action && CFEqual(action, CFSTR("updateMoviePart:"))) {
        updateMoviePart(sender);
        return true;
    }
    return KQWindowController::tryToPerform_with(action, sender);
}

bool KQRecorderWindowController::isRecording() const
{
    return manager_ && manager_->selectedVideoDevice() && (manager_->isRecording() || !recordButton_->isEnabled());
}

void KQRecorderWindowController::toggleRecording(NSObject*)
{
    if (!manager_ || !manager_->selectedVideoDevice())
        return;
    recordButton_->setEnabled(false);   // until the manager answers
    error_.clear();
    if (manager_->isRecording()) {
        manager_->stopRecording();
        return;
    }
    manager_->setOutputURL(ZBRecorderManager::uniqueOutputURLWithExtension("TLcodes"));
    manager_->startRecording();
}

void KQRecorderWindowController::togglePausing(NSObject*)
{
    if (manager_ && manager_->canPauseOrResumeRecording()) {
        pauseButton_->setEnabled(false);
        manager_->setPause(!manager_->isPaused());
        return;
    }
    pauseButton_->setEnabled(manager_ && manager_->isRecording());
}

void KQRecorderWindowController::updateMoviePart(NSObject*)
{
    if (manager_ && manager_->isRecording() && !manager_->isPaused())
        manager_->update();
}

void KQRecorderWindowController::showStatus()
{
    std::string text;
    if (!manager_ || !manager_->selectedVideoDevice())
        text = CFStringToUTF8(KQTranslate(CFSTR("No video device found"), CFSTR("capture window")));
    else
        text = manager_->selectedVideoDevice()->name;
    if (manager_ && manager_->isRecording())
        text += "   " + std::string(manager_->isPaused() ? "Paused " : "Recording ") + clockText(manager_->recordedDuration());
    if (!error_.empty())
        text += "\n" + error_;
    statusField_->setStringValue(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get());
}

void KQRecorderWindowController::recordingEnded()
{
    recordButton_->setTitle(KQTranslate(CFSTR("Record"), CFSTR("capture window")));
    recordButton_->setEnabled(manager_ && manager_->selectedVideoDevice());
    pauseButton_->setTitle(KQTranslate(CFSTR("Pause"), CFSTR("capture window")));
    pauseButton_->setEnabled(false);
    updateButton_->setEnabled(false);
    showStatus();
    post(kRecorderDidStopNotification, this);
}

void KQRecorderWindowController::onMain(std::function<void(KQRecorderWindowController&)> work)
{
    dispatch_async_main([work = std::move(work)] {
        if (g_current)
            work(*g_current);
    });
}

// The manager's events, from its threads.

std::string KQRecorderWindowController::recorderManager_moviePartsFolder_index(ZBRecorderManager*, const std::string& outputURL,
                                                                               UInt32)
{
    return (std::filesystem::path(outputURL) / "MOVIE DATA folder").string();
}

void KQRecorderWindowController::recorderManager_didFailWithError(ZBRecorderManager*, const platform::media::CaptureError& error)
{
    onMain([description = error.description](KQRecorderWindowController& window) {
        window.error_ = description;
        window.showStatus();
    });
}

void KQRecorderWindowController::recorderManagerRecordingBegan(ZBRecorderManager*)
{
    onMain([](KQRecorderWindowController& window) {
        window.recordButton_->setTitle(KQTranslate(CFSTR("Stop"), CFSTR("capture window")));
        window.recordButton_->setEnabled(true);
        window.pauseButton_->setEnabled(true);
        window.updateButton_->setEnabled(true);
        window.showStatus();
        post(kRecorderDidStartNotification, &window);
    });
}

void KQRecorderWindowController::recorderManagerRecordingFinished(ZBRecorderManager*)
{
    onMain([](KQRecorderWindowController& window) { window.recordingEnded(); });
}

void KQRecorderWindowController::showPaused(bool paused)
{
    pauseButton_->setTitle(KQTranslate(paused ? CFSTR("Resume") : CFSTR("Pause"), CFSTR("capture window")));
    pauseButton_->setEnabled(true);
    updateButton_->setEnabled(!paused);
    showStatus();
    post(paused ? kRecorderDidPauseNotification : kRecorderDidResumeNotification, this);
}

void KQRecorderWindowController::recorderManagerPausingCompleted(ZBRecorderManager*)
{
    onMain([](KQRecorderWindowController& window) { window.showPaused(true); });
}

void KQRecorderWindowController::recorderManagerResumingCompleted(ZBRecorderManager*)
{
    onMain([](KQRecorderWindowController& window) { window.showPaused(false); });
}

void Open_Capture_Window()
{
    if (KQRecorderWindowController* open = KQRecorderWindowController::current()) {
        if (NSWindow* window = open->window())
            window->makeKeyAndOrderFront();
        return;
    }
    auto* controller = new KQRecorderWindowController;
    controller->initWithWindow(nullptr);
    NSWindow* window = controller->window();
    if (!window)
        return;
    const NSRect screen = q_SCREEN__Get_Available_Screen_NSRect(SCREEN___Get_Best_Screen_to_fit_NSWindow_on__1109(window));
    const NSRect frame = window->frame();
    window->setFrameOrigin(NSMakePoint(screen.origin.x + (screen.size.width - frame.size.width) / 2,
                                       screen.origin.y + (screen.size.height - frame.size.height) / 2));
    window->makeKeyAndOrderFront();
}
