#include "capture/recorder_window_controller.h"

#include "model/services.h"
#include "capture/capture_close_question.h"
#include "capture/capture_format_names.h"
#include "capture/capture_timeline.h"
#include "capture/capture_timers.h"
#include "capture/capture_window_views.h"
#include "capture/recorder_entry.h"
#include "capture/recorder_info_view.h"
#include "capture/recorder_meters.h"
#include "capture/recorder_panel.h"
#include "model/capture/recorder_state.h"
#include "core/files/file_paths.h"
#include "core/flags.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "moviemaking/export/export_queue.h"
#include "platform/cf/clock.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/number.h"
#include "platform/cf/string.h"
#include "platform/media/capture/capture_preview_view.h"
#include "platform/media/qtmovie.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/windows/best_screen.h"
#include "ui/windows/window_placement.h"
#include "ui/preferences/preference_store.h"

#include <cstdio>
#include <filesystem>
#include <optional>

const CFStringRef kRecorderDidStartNotification = CFSTR("RECORDER_didStart_notification");
const CFStringRef kRecorderDidPauseNotification = CFSTR("RECORDER_didPause_notification");
const CFStringRef kRecorderDidResumeNotification = CFSTR("RECORDER_didResume_notification");
const CFStringRef kRecorderDidStopNotification = CFSTR("RECORDER_didStop_notification");

namespace {

constexpr double kControlsHeight = 190;
constexpr NSRect kContentRect{{0, 0}, {480, kControlsHeight + 270}};
constexpr NSRect kPreviewFrame{{0, kControlsHeight}, {480, 270}};
constexpr NSRect kAudioFrame{{410, 20}, {60, 32}};
constexpr NSRect kInfoFrame{{410, 60}, {60, 28}};
constexpr NSRect kVolumeLabelFrame{{20, 64}, {70, 20}};
constexpr NSRect kVolumeFrame{{90, 64}, {200, 20}};
constexpr NSRect kFormatFrame{{20, 146}, {300, 26}};
constexpr NSRect kFrameRateFrame{{330, 146}, {130, 26}};
constexpr NSRect kStatusFrame{{20, 100}, {440, 34}};
constexpr NSRect kTimerFrame{{300, 60}, {100, 28}};
const CFStringRef kInfoHUDVisibleKey = CFSTR("KQRecorderInfoHUDVisibleKey");
const CFStringRef kAudioPreviewVolumeKey = CFSTR("KQRecorderAudioPreviewVolumeKey");
constexpr NSRect kRecordFrame{{20, 20}, {120, 32}};
constexpr NSRect kPauseFrame{{150, 20}, {120, 32}};
constexpr NSRect kUpdateFrame{{280, 20}, {120, 32}};
constexpr double kClockSeconds = 0.5;
constexpr double kFirstPartSeconds = 4.0;        // the first part closes early so the timeline has a movie soon
constexpr double kPartToTimelineSeconds = 1.0;
constexpr double kFinishTimelineSeconds = 2.0;

KQRecorderWindowController* g_current = nullptr;
UInt64 g_windowsOpened = 0;

bool infoHUDWanted()
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    return !defaults->objectForKey(kInfoHUDVisibleKey) || defaults->boolForKey(kInfoHUDVisibleKey);
}

CFRef<CFStringRef> utf8(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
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

std::string capturePreference(CFStringRef key)
{
    const CFTypeRef value = Quillmatch_Preferences::sharedQuillmatch_Preferences()->objectForPane_withKey(CFSTR("Capture"), key);
    return value && CFGetTypeID(value) == CFStringGetTypeID() ? CFStringToUTF8(static_cast<CFStringRef>(value)) : std::string();
}

void later(double seconds, std::function<void()> work)
{
    NSTimer::scheduledTimerWithTimeInterval(seconds, false, [work = std::move(work)](NSTimer*) { work(); });
}

bool referenceTo(const std::string& path, FSRef& ref)
{
    return FILE__Copy_NSString_to_FSRef(utf8(path).get(), &ref) == 0;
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
bool KQRecorderWindowController::windowShouldClose(NSWindow*)
{
    if (!isRecording()) {
        closeWindowWhenCaptureFinishes_ = false;
        return true;
    }
    if (!closeWindowWhenCaptureFinishes_ && CaptureWindowShouldStopAndClose()) {
        closeWindowWhenCaptureFinishes_ = true;
        stoppedOrUnable();
    }
    return false;
}

void KQRecorderWindowController::windowWillClose()
{
    closeWindowWhenCaptureFinishes_ = false;
    if (closingToken_) {
        NSNotificationCenter::defaultCenter()->removeObserver(closingToken_);
        closingToken_ = 0;
    }
    releaseCaptureTimer(clock_);
    if (timerSheet_)
        timerSheet_->cancelRecordingTimer(nullptr);
    recordMenuItem_ = nullptr;
    remoteCaptureMenuItem_ = nullptr;
    timerMenu_ = {};       // its items hold this controller as their target
    recordForMenu_ = {};
    segmentsObserver_.reset();
    info_.reset();
    alert_.reset();
    if (proportionToken_) {
        NSNotificationCenter::defaultCenter()->removeObserver(proportionToken_);
        proportionToken_ = 0;
    }
    if (manager_)
        manager_->audioPreviewOutput().setVolume(0);
    if (preview_)
        preview_->stop();
    KQRecorderInspector::defaultManager()->addLogSource(nullptr);
    if (manager_) {
        manager_->setDelegate(nullptr);
        manager_->stopSession();
        manager_ = nullptr;
    }
    if (!timelineURL_.empty() && !finished_)
        finishTimelineMovie();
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
    statusField_ = addCaptureLabel(content, kStatusFrame);
    recordButton_ = addCaptureButton(content, kRecordFrame, CFSTR("Record"), CFSTR("toggleRecording:"), this);
    pauseButton_ = addCaptureButton(content, kPauseFrame, CFSTR("Pause"), CFSTR("togglePausing:"), this);
    updateButton_ = addCaptureButton(content, kUpdateFrame, CFSTR("New part"), CFSTR("updateMoviePart:"), this);
    formatPopUp_ = addCaptureView(content, new NSPopUpButton(kFormatFrame, false));
    formatPopUp_->setTarget(this);
    formatPopUp_->setAction(CFSTR("chooseVideoFormat:"));
    frameRatePopUp_ = addCaptureView(content, new NSPopUpButton(kFrameRateFrame, false));
    frameRatePopUp_->setTarget(this);
    frameRatePopUp_->setAction(CFSTR("chooseFrameRate:"));
    audioButton_ = addCaptureButton(content, kAudioFrame, CFSTR("Audio"), CFSTR("showAudioHUD:"), this);
    infoButton_ = addCaptureButton(content, kInfoFrame, CFSTR("Info"), CFSTR("showInfoHUD:"), this);
    timerButton_ = addCaptureButton(content, kTimerFrame, CFSTR("Timer"), CFSTR("showTimerMenu:"), this);
    buildTimerMenu();
    addCaptureLabel(content, kVolumeLabelFrame)->setStringValue(KQTranslate(CFSTR("Listen"), CFSTR("capture window")));
    volumeSlider_ = addCaptureView(content, new NSSlider(kVolumeFrame));
    volumeSlider_->setContinuous(true);
    volumeSlider_->setTarget(this);
    volumeSlider_->setAction(CFSTR("changePreviewVolume:"));
    preview_ = std::make_unique<KQRecorderPreview>(content, kPreviewFrame, ZBRecorderManager::defaultManager());
    NSView* picture = preview_->previewView();
    infoPanel_ = addCaptureView(picture, new KQRecorderInfoPanel(NSMakeRect(kPreviewFrame.size.width - 10, kPreviewFrame.size.height - 10, 1, 1)));
    infoPanel_->setAutoresizingMask(NSViewMinXMargin | NSViewMinYMargin);   // stays at the top right
    infoPanel_->setIdentifier("KQRecorderInfoViewPosition");
    alertPanel_ = addCaptureView(picture, new KQRecorderAlertView(NSMakeRect(20, 20, 150, 28)));
    alertPanel_->setAutoresizingMask(NSViewMaxXMargin | NSViewMaxYMargin);   // stays at the bottom left
    alertPanel_->setShown(false);
    window->setDelegate(this);
    setWindow(window);
    window->release();   // the controller holds it
}

void KQRecorderWindowController::windowDidLoad()
{
    KQWindowController::windowDidLoad();
    g_current = this;
    serial_ = ++g_windowsOpened;
    modelServices().captureTime = RECORDER__capture_time;
    closingToken_ = NSNotificationCenter::defaultCenter()->addObserver(
        NSWindowWillCloseNotification, static_cast<const void*>(window()), [this](const NSNotification&) { windowWillClose(); });
    manager_ = &ZBRecorderManager::defaultManager();
    manager_->setDelegate(this);
    log_ = std::make_unique<KQRecorderLog>(*manager_);
    KQRecorderInspector::defaultManager()->addLogSource(log_.get());
    manager_->movieParts = true;
    manager_->orientation = 1;
    KQRecorderInspector::defaultManager()->updatePreset();
    applyMovieSegments();
    info_ = std::make_unique<KQRecorderInfoViewController>(infoPanel_, *manager_, *KQRecorderInspector::defaultManager());
    infoPanel_->setHidden(!infoHUDWanted());
    alert_ = std::make_unique<KQRecorderAlertViewController>(alertPanel_, *manager_);
    alert_->addClickAction([this] { showLogInInspector(); });
    proportionToken_ = NSNotificationCenter::defaultCenter()->addObserver(kRecorderVideoProportionDidChangeNotification, nullptr,
                                                                         [this](const NSNotification&) { showProportion(); });
    setPreviewVolume(0);   // the sound starts silent
    segmentsObserver_ = std::make_unique<KQPreferenceObserver>(
        std::vector<CFStringRef>{CFSTR("self.group.Capture.max_update_time"), CFSTR("self.group.Capture.min_update_time")},
        [this] { applyMovieSegments(); });
    manager_->refreshDevices();
    const KQRecorderInspector* inspector = KQRecorderInspector::defaultManager();
    const auto copy = [](const ZBRecorderManager::Device* device) { return device ? std::optional(*device) : std::nullopt; };
    const std::optional<ZBRecorderManager::Device> camera = copy(inspector->rememberedVideoDevice());
    const std::optional<ZBRecorderManager::Device> sound = copy(inspector->rememberedAudioDevice());
    manager_->setupSession({}, camera ? &*camera : nullptr, sound ? &*sound : nullptr);
    KQRecorderInspector::defaultManager()->updatePreferredSettingsForAllDevices();   // the devices' last settings
    manager_->startRunning();
    recordButton_->setEnabled(manager_->selectedVideoDevice() != nullptr);
    pauseButton_->setEnabled(false);
    updateButton_->setEnabled(false);
    showFormats();
    showProportion();
    clock_ = retainedCaptureTimer(kClockSeconds, true, [this](NSTimer*) { showStatus(); });
    showStatus();
}

void KQRecorderWindowController::applyMovieSegments()
{
    manager_->setMoviePartDuration(Quillmatch_Preferences::double_forPane_withKey(CFSTR("Capture"), CFSTR("max_update_time")));
    manager_->setMinimumMoviePartDuration(Quillmatch_Preferences::double_forPane_withKey(CFSTR("Capture"), CFSTR("min_update_time")));
}

bool KQRecorderWindowController::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (action && CFEqual(action, CFSTR("toggleRecording:"))) {
        toggleRecording(sender);
        return true;
    }
    if (action && CFEqual(action, CFSTR("toggleRecordingQuick:"))) {
        toggleRecordingQuick(sender, {});
        return true;
    }
    if (action && CFEqual(action, CFSTR("toggleRecordingAppend:"))) {
        toggleRecordingAppend(sender);
        return true;
    }
    if (action && CFEqual(action, CFSTR("togglePausing:"))) {
        togglePausing(sender);
        return true;
    }
    if (action && CFEqual(action, CFSTR("chooseVideoFormat:"))) {
        chooseVideoFormat(sender);
        return true;
    }
    if (action && CFEqual(action, CFSTR("chooseFrameRate:"))) {
        chooseFrameRate(sender);
        return true;
    }
    if (action && CFEqual(action, CFSTR("showInfoHUD:"))) {
        showInfoHUD(sender);
        return true;
    }
    if (action && CFEqual(action, CFSTR("changePreviewVolume:"))) {
        setPreviewVolume(static_cast<float>(volumeSlider_->doubleValue()));
        return true;
    }
    if (action && CFEqual(action, CFSTR("showAudioHUD:"))) {
        showAudioHUD(sender);
        return true;
    }
    if (action && CFEqual(action, CFSTR("updateMoviePart:"))) {
        updateMoviePart(sender);
        return true;
    }
    if (action && CFEqual(action, CFSTR("toggleRecordingQuickWithCommunication:"))) {
        toggleRecordingQuickWithCommunication(sender);
        return true;
    }
    if (action && CFEqual(action, CFSTR("showTimerMenu:"))) {
        showTimerMenu(sender);
        return true;
    }
    if (action && CFEqual(action, CFSTR("recordingTimer:"))) {
        recordingTimer(sender);
        return true;
    }
    if (action && CFEqual(action, CFSTR("recordForAction:"))) {
        recordForAction(dynamic_cast<NSMenuItem*>(sender));
        return true;
    }
    if (action && CFEqual(action, CFSTR("defaultTimers:"))) {
        defaultTimers(sender);
        return true;
    }
    return KQWindowController::tryToPerform_with(action, sender);
}

void KQRecorderWindowController::showFormats()
{
    if (info_)
        info_->update();   // the devices may have changed
    formats_.clear();
    formatPopUp_->removeAllItems();
    for (const platform::media::CaptureDeviceFormat& format : manager_->videoDeviceFormats()) {
        const std::string name = localizedName(format);
        if (name.empty() || (videoSize(format).width == 0 && !format.muxed))
            continue;
        formats_.push_back(format);
        formatPopUp_->addItemWithTitle(utf8(name).get());
    }
    if (const auto& chosen = manager_->videoDeviceFormat())
        formatPopUp_->selectItemWithTitle(utf8(localizedName(*chosen)).get());
    showFrameRates();
    KQRecorderInspector::defaultManager()->updateDevices();
}

void KQRecorderWindowController::showFrameRates()
{
    const NSInteger selected = formatPopUp_->indexOfSelectedItem();
    frameRates_ = selected >= 0 ? formats_[static_cast<size_t>(selected)].frameRates : std::vector<platform::media::CaptureFrameRate>();
    frameRatePopUp_->removeAllItems();
    for (const platform::media::CaptureFrameRate rate : frameRates_)
        frameRatePopUp_->addItemWithTitle(utf8(localizedName(rate)).get());
    if (const auto chosen = manager_->frameRateRange())
        frameRatePopUp_->selectItemWithTitle(utf8(localizedName(*chosen)).get());
    const bool changeable = !manager_->isRecording();
    formatPopUp_->setEnabled(changeable && !formats_.empty());
    frameRatePopUp_->setEnabled(changeable && !frameRates_.empty());
}

void KQRecorderWindowController::chooseVideoFormat(NSObject*)
{
    const NSInteger selected = formatPopUp_->indexOfSelectedItem();
    if (selected < 0 || static_cast<size_t>(selected) >= formats_.size())
        return;
    KQRecorderInspector::defaultManager()->setVideoDeviceFormat(formats_[static_cast<size_t>(selected)]);
    showFrameRates();
}

void KQRecorderWindowController::chooseFrameRate(NSObject*)
{
    const NSInteger selected = frameRatePopUp_->indexOfSelectedItem();
    if (selected >= 0 && static_cast<size_t>(selected) < frameRates_.size())
        KQRecorderInspector::defaultManager()->setFrameRateRange(frameRates_[static_cast<size_t>(selected)]);
}

bool KQRecorderWindowController::isRecording() const
{
    return manager_ && manager_->selectedVideoDevice() && (manager_->isRecording() || !recordButton_->isEnabled());
}

bool KQRecorderWindowController::stoppedOrUnable()
{
    if (!manager_ || !manager_->selectedVideoDevice())
        return true;
    error_.clear();
    if (manager_->startRecordingTime()) {   // a timed recording that has not begun: withdrawn
        manager_->cancelRecordingDelay();
        recordButton_->setTitle(KQTranslate(CFSTR("Record"), CFSTR("capture window")));
        recordButton_->setEnabled(true);
        return true;
    }
    if (!manager_->isRecording())
        return false;
    recordButton_->setEnabled(false);   // until the manager answers
    manager_->stopRecording();
    stopCommunication();
    return true;
}

void KQRecorderWindowController::toggleRecording(NSObject*)
{
    if (stoppedOrUnable())
        return;
    const platform::SavePanelAnswer answer = platform::prompts().runSavePanel(
        captureRecordingSavePanel(capturePreference(CFSTR("quick_capture_file_name"))));
    if (answer.confirmed)
        startIfPrepared(prepareRecordingForURL(answer.path, true));
}

void KQRecorderWindowController::toggleRecordingQuick(NSObject*, const std::string& fileName)
{
    if (stoppedOrUnable())
        return;
    const std::string name = fileName.empty() ? capturePreference(CFSTR("quick_capture_file_name")) : fileName;
    recordQuicklyWithFilename(name, capturePreference(CFSTR("CAPTURE__quick_capture_save_folder")));
}

void KQRecorderWindowController::toggleRecordingAppend(NSObject*)
{
    if (stoppedOrUnable())
        return;
    const platform::OpenPanelAnswer answer = platform::prompts().runOpenPanel(captureRecordingAppendPanel());
    if (answer.confirmed)
        startIfPrepared(prepareRecordingForURL(answer.path, false));
}

bool KQRecorderWindowController::recordQuicklyWithFilename(const std::string& name, const std::string& directory)
{
    if (!manager_ || !manager_->selectedVideoDevice() || manager_->isRecording())
        return false;
    CapturePackageError error;
    const std::string package = captureValidURL(name, directory, error);
    if (package.empty()) {
        present(error);
        return false;
    }
    const bool prepared = prepareRecordingForURL(package, true);
    startIfPrepared(prepared);
    return prepared;
}

void KQRecorderWindowController::startIfPrepared(bool prepared)
{
    if (!prepared) {
        recordButton_->setEnabled(true);
        return;
    }
    recordButton_->setEnabled(false);   // until the manager answers
    manager_->startRecording();
}

void KQRecorderWindowController::present(const CapturePackageError& error)
{
    error_ = error.description;
    showStatus();
    platform::Alert alert;
    alert.messageText = error.description;
    alert.informativeText = error.recoverySuggestion;
    platform::prompts().runAlert(alert);
}

bool KQRecorderWindowController::prepareRecordingForURL(const std::string& package, bool removeExisting)
{
    if (!manager_ || !manager_->session() || manager_->isRecording())
        return false;
    if (captureFreeSpace(package) < kCaptureMinimumFreeSpace) {
        present({CFStringToUTF8(KQTranslate(CFSTR("Capture Alert"), CFSTR("Alert"))),
                 CFStringToUTF8(KQTranslate(CFSTR("Capture stopped because there is not enough room on the device"),
                                            CFSTR("Alert description")))});
        return false;
    }
    const auto [width, height] = manager_->session()->videoSize();
    const CaptureSize size{static_cast<double>(width), static_cast<double>(height)};
    CapturePackageError error;
    if (!captureCreatePackage(package, removeExisting, size, size, size, {}, platform::clock().wallSecondsSince1970(),
                              contents_, error)) {
        present(error);
        return false;
    }
    existingMovieCount_ = contents_.existingMovieCount;
    removeAllMovieParts();
    for (const std::string& part : contents_.partsAfterCounted)
        addMoviePart(part);
    post(CFSTR("RECORDER_willStart_notification"), this);
    FSRef ref{};
    behindLive_ = false;
    timelineWindow_ = referenceTo(package, ref) ? (removeExisting ? CAPTURE_HD__Prepare_Empty_Timeline(&ref)
                                                                  : CAPTURE_HD__Open_Timeline__for_Appending(&ref))
                                                : nullptr;
    timelineURL_ = package;
    finished_ = false;
    if (info_) {
        info_->setOffsetTime(contents_.existingMovieDuration);
        info_->setTimelineURL(package);
        info_->update();
    }
    window()->setTitle(utf8(std::filesystem::path(package).filename().string()).get());
    // The parts carry the time of day at which they start, unless the device's own timeline is used.
    manager_->session()->movieFileOutput().setTimeOfDayTimecode(
        !Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Capture"), CFSTR("Use_timeline_produced_from_capturing_device")));
    manager_->setOutputURL(package);
    return true;
}

double KQRecorderWindowController::movieDuration() const
{
    if (timelineURL_.empty() || !manager_)
        return 0;
    return contents_.existingMovieDuration +
           static_cast<double>(manager_->recordedDuration()) / platform::media::kCaptureTimeScale;
}

void KQRecorderWindowController::updateTimelineWithMovieURL(const std::string& path, UInt32 number)
{
    FSRef package{};
    if (!referenceTo(timelineURL_, package)) {
        std::fprintf(stderr, "updateTimelineWithMovieURL %s\n", timelineURL_.c_str());
        return;
    }
    const CFRef<CFURLRef> url = captureFileURL(path, false);
    QTMovie* part = QTMovie::movieWithURL(url.get());
    if (!part) {
        std::fprintf(stderr, "updateTimelineWithMovieURL %s %s\n", path.c_str(), "the part cannot be opened");
        return;
    }
    reportPartLength(*part);
    const SInt32 packagePart = static_cast<SInt32>(number + contents_.existingMovieCount);
    if (packagePart == 1 && Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Timeline"), CFSTR("use_timecode_for_capturing")))
        dispatch_async_main([window = timelineWindow_] {
            // A timeline released by the capture meanwhile is no longer this window's.
            const bool released = g_CAPTURING_HD && window != CAPTURE_HD__Get_Capture_Target_Window();
            if (Time_Line__* timeline = !released && IsValidWindowPtr(window) ? Class_TiLi(window) : nullptr) {
                timeline->set_timecode_draw_time_for_movie_time(1);
                NSWindow::fromWindowRef(window)->display();
            }
        });
    double duration = 0;
    behindLive_ = CAPTURE_HD__Update_Timeline_to_include_movie_part(timelineWindow_, &package, packagePart, url.get(), &duration) == 0;
}

void KQRecorderWindowController::reportPartLength(QTMovie& part)
{
    const QTTime length = captureMoviePartLength(part);
    if (manager_ && length.timeScale > 0)
        manager_->updatePreviousMoviePartDuration(length.timeValue * platform::media::kCaptureTimeScale / length.timeScale);
}

void KQRecorderWindowController::finishTimelineMovie()
{
    if (finished_)
        return;
    finished_ = true;
    behindLive_ = false;
    FSRef package{};
    if (timelineURL_.empty() || !referenceTo(timelineURL_, package)) {
        std::fprintf(stderr, "finishTimelineMovie %s\n", timelineURL_.c_str());
        return;
    }
    CAPTURE_HD__Capture_Completed__MAIN(&package, timelineWindow_);
    clipwright_controller_WX::update_quick_look(timelineURL_);
    finishExports();
    if (closeWindowWhenCaptureFinishes_) {
        closeWindowWhenCaptureFinishes_ = false;
        window()->performClose();
    }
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
    if (!manager_)
        return;
    if (!manager_->selectedVideoDevice())
        text = CFStringToUTF8(KQTranslate(CFSTR("No video device found"), CFSTR("capture window")));
    else
        text = manager_->selectedVideoDevice()->name;
    if (manager_ && manager_->isRecording())
        text += "   " + std::string(manager_->isPaused() ? "Paused " : "Recording ") +
                clockText(static_cast<SInt64>(movieDuration() * platform::media::kCaptureTimeScale));
    if (!error_.empty())
        text += "\n" + error_;
    statusField_->setStringValue(utf8(text).get());
}

KQInspectorMode* KQRecorderWindowController::willGainFocusOfInspector(KQInspectorWindow*)
{
    return KQRecorderInspector::defaultManager();
}

void KQRecorderWindowController::resizeWindowVideoPreviewWidthProportion_heightProportion(double width, double height)
{
    KQRecorderInspector::defaultManager()->setSelectedVideoProportion(static_cast<UInt32>(std::max(width, 0.0)),
                                                                     static_cast<UInt32>(std::max(height, 0.0)));
}

void KQRecorderWindowController::showProportion()
{
    const KQRecorderProportion proportion = KQRecorderInspector::defaultManager()->selectedVideoProportion();
    if (preview_)
        preview_->previewView()->setProportion(proportion.width, proportion.height);
}

void KQRecorderWindowController::showInfoHUD(NSObject*)
{
    if (!infoPanel_)
        return;
    const bool shown = infoPanel_->isHidden();
    infoPanel_->setHidden(!shown);
    NSUserDefaults::standardUserDefaults()->setBool_forKey(shown, kInfoHUDVisibleKey);
}

float KQRecorderWindowController::previewVolume() const
{
    return manager_ ? manager_->audioPreviewOutput().volume() : 0;
}

void KQRecorderWindowController::setPreviewVolume(float volume)
{
    const auto value = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberFloatType, &volume));
    NSUserDefaults::standardUserDefaults()->setObject_forKey(value.get(), kAudioPreviewVolumeKey);
    if (manager_)
        manager_->audioPreviewOutput().setVolume(volume);
    if (volumeSlider_ && volumeSlider_->doubleValue() != volume)
        volumeSlider_->setDoubleValue(volume);
}

void KQRecorderWindowController::showAudioHUD(NSObject*)
{
    if (preview_)
        preview_->showAudioPanel(!preview_->audioPanelShown());
}

void KQRecorderWindowController::showLogInInspector()
{
    KQInspectorWindow* panel = KQInspectorWindow::sharedInspectorWindow();
    KQRecorderInspector* inspector = KQRecorderInspector::defaultManager();
    panel->setFocusOwner(this);
    panel->setMode(inspector);
    inspector->selectLogTab();
    panel->orderFront();
}

NSSize KQRecorderWindowController::cleanApertureDimensions() const
{
    const auto [width, height] = manager_ && manager_->session() ? manager_->session()->videoSize() : std::pair<SInt32, SInt32>{};
    NSSize size = width > 0 && height > 0 ? NSMakeSize(width, height) : preview_ ? preview_->pictureSize() : NSSize{};
    const KQRecorderProportion proportion = KQRecorderInspector::defaultManager()->selectedVideoProportion();
    if (proportion.width > 0 && proportion.height > 0)   // a forced proportion keeps the height
        size.width = proportion.width * size.height / proportion.height;
    return size;
}

void KQRecorderWindowController::resizeWindowToPreviewDimension(double width, double height)
{
    NSWindow* own = window();
    if (!own || !preview_ || width <= 0 || height <= 0)
        return;
    const NSRect shown = preview_->previewView()->frame();
    NSRect frame = own->frame();
    const double grownHeight = height - shown.size.height;
    frame.size.width += width - shown.size.width;
    frame.size.height += grownHeight;
    frame.origin.y -= grownHeight;   // the top edge stays
    own->setFrame_display(frame, true);
}

void KQRecorderWindowController::resizeWindowVideoPreviewWithScale(double scale)
{
    const NSSize video = cleanApertureDimensions();
    resizeWindowToPreviewDimension(video.width * scale, video.height * scale);
}

void KQRecorderWindowController::stepPreviewSize(bool larger)
{
    const NSSize video = cleanApertureDimensions();
    if (!preview_ || video.width <= 0 || video.height <= 0)
        return;
    const NSRect shown = preview_->previewView()->bounds();
    const double across = shown.size.width / video.width;
    const double down = shown.size.height / video.height;
    resizeWindowVideoPreviewWithScale(larger ? recorderIncreasedPreviewScale(std::min(across, down))
                                             : recorderReducedPreviewScale(std::max(across, down)));
}

void KQRecorderWindowController::reduceMovieSize()
{
    stepPreviewSize(false);
}

void KQRecorderWindowController::increaseMovieSize()
{
    stepPreviewSize(true);
}

void KQRecorderWindowController::recordingEnded()
{
    recordButton_->setTitle(KQTranslate(CFSTR("Record"), CFSTR("capture window")));
    recordButton_->setEnabled(manager_ && manager_->selectedVideoDevice());
    pauseButton_->setTitle(KQTranslate(CFSTR("Pause"), CFSTR("capture window")));
    pauseButton_->setEnabled(false);
    updateButton_->setEnabled(false);
    if (preview_)
        preview_->animateRedDot(false);
    if (info_) {
        info_->setTimelineURL(std::nullopt);
        info_->update();
    }
    showFrameRates();
    showStatus();
    post(kRecorderDidStopNotification, this);
    later(kFinishTimelineSeconds, [package = timelineURL_] {
        if (g_current && g_current->timelineURL_ == package)
            g_current->finishTimelineMovie();
    });
}

void KQRecorderWindowController::log(UInt32 type, const std::string& text)
{
    const double recorded = manager_ ? static_cast<double>(manager_->recordedDuration()) / platform::media::kCaptureTimeScale : 0;
    lastLogTime_ = std::max(lastLogTime_, recorded);
    log_->addLogDescription_type_time_exportIndex(text, type, lastLogTime_, 0);
}

void KQRecorderWindowController::onMain(std::function<void(KQRecorderWindowController&)> work) const
{
    dispatch_async_main([serial = serial_, work = std::move(work)] {
        if (g_current && g_current->serial_ == serial)
            work(*g_current);
    });
}

// The manager's events, from its threads.

std::string KQRecorderWindowController::recorderManager_moviePartsFolder_index(ZBRecorderManager*, const std::string& outputURL,
                                                                               UInt32 index)
{
    return index == 0 ? (std::filesystem::path(outputURL) / "MOVIE DATA folder").string() : std::string();
}

std::string KQRecorderWindowController::recorderManager_filenameForMoviePartIndex_folder_index(ZBRecorderManager*, UInt32 number,
                                                                                             const std::string&, UInt32 index)
{
    return index == 0 ? captureMoviePartFilename(number + existingMovieCount_) : std::string();
}

void KQRecorderWindowController::recorderManager_finishedMoviePart_index_startTimeIntervalSinceReferenceDate_moviePartNumber(
    ZBRecorderManager*, const std::string& path, UInt32 index, double, UInt32 number)
{
    std::fprintf(stderr, "recorderManagerFinishedMoviePart %s %u %u\n", path.c_str(), index, number);
    if (index != 0)
        return;
    onMain([path, number](KQRecorderWindowController& window) {
        if (window.alert_)
            window.alert_->setIgnoreCount(false);
        window.log(kRecorderLogNotice, CFStringToUTF8(f_localizedStringWithFormat_comment(
                                           CFSTR("Movie part %u recorded"), CFSTR("capture error log"), number)));
        window.addMoviePart(path);
        later(kPartToTimelineSeconds, [path, number, package = window.timelineURL_] {
            if (!g_current || g_current->timelineURL_ != package)
                return;   // the window closed, and its recording was completed then
            g_current->updateTimelineWithMovieURL(path, number);
            g_current->exportMoviePart(path);
            NSWindow* window = g_current->window();
            if (number == 1 && window)
                window->orderFront();
        });
    });
}

void KQRecorderWindowController::recorderManager_didFailWithError(ZBRecorderManager*, const platform::media::CaptureError& error)
{
    showError(error.description);
}

void KQRecorderWindowController::recorderManager_didFailWithDescription_recoverySuggestion(ZBRecorderManager*,
                                                                                       const std::string& description,
                                                                                       const std::string& suggestion)
{
    const auto translated = [](const std::string& english) {
        const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(english));
        return CFStringToUTF8(KQTranslate(text.get(), CFSTR("capture window")));
    };
    showError(translated(description) + ". " + translated(suggestion));
}

void KQRecorderWindowController::showError(const std::string& description)
{
    onMain([description](KQRecorderWindowController& window) {
        window.error_ = description;
        window.log(kRecorderLogError, description);
        window.showStatus();
        window.showLogInInspector();
    });
}

void KQRecorderWindowController::recorderManager_deviceConnected(ZBRecorderManager*, const platform::media::CaptureDeviceInfo& device)
{
    if (!manager_->selectedVideoDevice() && device.hasVideo) {
        manager_->setSelectedVideoDevice(&device);
        manager_->startRunning();
    }
    if (!manager_->isRecording())
        recordButton_->setEnabled(manager_->selectedVideoDevice() != nullptr);
    showFormats();
    showStatus();
}

void KQRecorderWindowController::recorderManager_deviceDisconnected(ZBRecorderManager*, const platform::media::CaptureDeviceInfo&)
{
    if (!manager_->isRecording())
        recordButton_->setEnabled(manager_->selectedVideoDevice() != nullptr);
    showFormats();
    showStatus();
}

void KQRecorderWindowController::recorderManager_moviePartURL_hasMissingSamples_count_forDuration_atMovieFrame(
    ZBRecorderManager*, const std::string&, UInt32, UInt32 count, SInt64, UInt32)
{
    onMain([count](KQRecorderWindowController& window) {
        if (window.alert_)
            window.alert_->droppedSamplesChanged(count);
    });
}

void KQRecorderWindowController::recorderManagerRecordingBegan(ZBRecorderManager*)
{
    onMain([](KQRecorderWindowController& window) {
        if (window.alert_) {
            window.alert_->resetCount();
            window.alert_->setIgnoreCount(true);
        }
        window.log_->reset();
        window.lastLogTime_ = 0;
        window.log(kRecorderLogNotice, CFStringToUTF8(KQTranslate(CFSTR("Recording started"), CFSTR("capture error log"))));
        window.recordButton_->setTitle(KQTranslate(CFSTR("Stop"), CFSTR("capture window")));
        window.recordButton_->setEnabled(true);
        window.pauseButton_->setEnabled(true);
        window.updateButton_->setEnabled(true);
        window.formatPopUp_->setEnabled(false);
        window.frameRatePopUp_->setEnabled(false);
        window.preview_->animateRedDot(true);
        window.showStatus();
        post(kRecorderDidStartNotification, &window);
        window.manager_->updateWithDelay(kFirstPartSeconds);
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
    onMain([](KQRecorderWindowController& window) {
        window.log(kRecorderLogPaused, CFStringToUTF8(KQTranslate(CFSTR("Recording paused"), CFSTR("capture error log"))));
        window.showPaused(true);
        window.pauseCommunication();
    });
}

void KQRecorderWindowController::recorderManagerResumingCompleted(ZBRecorderManager*)
{
    onMain([](KQRecorderWindowController& window) {
        window.log(kRecorderLogNotice, CFStringToUTF8(KQTranslate(CFSTR("Recording resumed"), CFSTR("capture error log"))));
        window.showPaused(false);
        window.resumeCommunication();
    });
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
    WINDOW__Place_Clear_Of_Code_Buttons(window, false);
    window->makeKeyAndOrderFront();
}

bool RECORDER__resize_front_preview(SInt32 step)
{
    KQRecorderWindowController* open = KQRecorderWindowController::current();
    NSWindow* window = open ? open->window() : nullptr;
    if (!window || FrontNonFloatingWindow() != window->windowRef_())
        return false;
    if (step < 0)
        open->reduceMovieSize();
    else
        open->increaseMovieSize();
    return true;
}
