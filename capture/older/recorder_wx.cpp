#include "capture/older/recorder_wx.h"

#include "capture/capture_close_question.h"
#include "capture/capture_timers.h"
#include "capture/capture_window_views.h"
#include "capture/older/capture_info_panel.h"
#include "capture/older/recorder_timeline.h"
#include "capture/recorder_window_controller.h"
#include "core/files/capture_package.h"
#include "core/main_thread.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "platform/appkit/services/key_value_observing.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/cf/string.h"
#include "platform/media/capture/capture_preview_view.h"
#include "platform/toolbox/events.h"
#include "ui/windows/best_screen.h"
#include "ui/controls/menu_minus_wx.h"
#include "ui/preferences/preference_store.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace {

constexpr double kControlsHeight = 356;
constexpr NSRect kContentRect{{0, 0}, {560, kControlsHeight + 315}};
constexpr double kInformationSeconds = 1.0;
constexpr double kAudioLevelSeconds = 0.1;
constexpr double kCaptureViewSeconds = 0.2;

std::vector<Recorder_WX*> g_recorders;   // alive, in order of opening
Recorder_WX::DeviceProvider g_deviceProvider;

RecorderTimelineLink* g_timelineLink = nullptr;   // null: the capture timeline

std::vector<Recorder_WX::Device> availableDevices()
{
    return g_deviceProvider ? g_deviceProvider() : platform::media::CaptureDevices();
}

CFRef<CFStringRef> utf8String(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

std::string recorderText(CFStringRef text, CFStringRef comment)
{
    return CFStringToUTF8(KQTranslate(text, comment));
}

void fillDevicePopUp(NSPopUpButton* popup, const std::vector<Recorder_WX::Device>& devices, const Recorder_WX::Device* selected,
               bool withNone)
{
    if (!popup)
        return;
    popup->removeAllItems();
    if (withNone)
        popup->addItemWithTitle(KQTranslate(CFSTR("None"), CFSTR("capture window")));
    for (const auto& device : devices)
        popup->addItemWithTitle(utf8String(device.name).get());
    for (size_t i = 0; i < devices.size(); ++i)
        if (selected && devices[i].source.device == selected->source.device && devices[i].name == selected->name)
            popup->selectItemAtIndex(static_cast<NSInteger>(i + (withNone ? 1 : 0)));
}

// The muxed device's sound choice last made; 0 (its own sound) when none was.
UInt32 storedMuxedSoundChoice()
{
    CFTypeRef value = NSUserDefaults::standardUserDefaults()->objectForKey(CFSTR("CAPTURE__audioMuxed_index"));
    SInt64 index = 0;
    if (!value || CFGetTypeID(value) != CFNumberGetTypeID() || !CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt64Type, &index))
        return 0;
    return static_cast<UInt32>(index);
}

std::string stringUserDefault(CFStringRef key)
{
    CFTypeRef value = NSUserDefaults::standardUserDefaults()->objectForKey(key);
    return value && CFGetTypeID(value) == CFStringGetTypeID() ? CFStringToUTF8(static_cast<CFStringRef>(value)) : "";
}

// A device's unique id: its input format and device.
std::string deviceUniqueID(const Recorder_WX::Device& device)
{
    return device.source.format + ":" + device.source.device;
}

const Recorder_WX::Device* findDeviceWithID(const std::vector<Recorder_WX::Device>& devices, const std::string& id)
{
    for (const auto& device : devices)
        if (deviceUniqueID(device) == id)
            return &device;
    return nullptr;
}

// A key whose value is the getter's text (the getter may be const or not; reading changes nothing).
template <typename Get>
NSKeyValueKeys::Getter textKey(Get get)
{
    return [get](const NSObject& object) {
        auto& recorder = const_cast<Recorder_WX&>(dynamic_cast<const Recorder_WX&>(object));
        return CFRef<CFTypeRef>::adopt(CFStringCreateWithUTF8(std::string((recorder.*get)())));
    };
}

// An immutable dictionary of texts.
CFRef<CFTypeRef> textDictionary(std::initializer_list<std::pair<CFStringRef, std::string>> entries)
{
    const auto dictionary = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    for (const auto& [key, text] : entries)
        CFDictionarySetValue(dictionary, key, utf8String(text).get());
    return CFRef<CFTypeRef>::adopt(CFDictionaryCreateCopy(kCFAllocatorDefault, dictionary));
}

CFRef<CFTypeRef> deviceValue(const Recorder_WX::Device* device)
{
    if (!device)
        return {};
    return textDictionary({{CFSTR("uniqueID"), deviceUniqueID(*device)}, {CFSTR("localizedDisplayName"), device->name}});
}

// The devices' dictionaries, in the list's order.
CFRef<CFTypeRef> deviceListValue(const std::vector<Recorder_WX::Device>& devices)
{
    const auto array = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks));
    for (const Recorder_WX::Device& device : devices)
        CFArrayAppendValue(array.get(), deviceValue(&device).get());
    return CFRef<CFTypeRef>::adopt(CFArrayCreateCopy(kCFAllocatorDefault, array.get()));
}

CFRef<CFTypeRef> compressionValue(const std::optional<Recorder_WX::CompressionChoice>& choice)
{
    if (!choice)
        return {};
    return textDictionary({{CFSTR("localizedDisplayName"), choice->name}});
}

CFRef<CFTypeRef> textArray(const std::vector<std::string>& texts)
{
    const auto array = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks));
    for (const std::string& text : texts)
        CFArrayAppendValue(array.get(), utf8String(text).get());
    return CFRef<CFTypeRef>::adopt(CFArrayCreateCopy(kCFAllocatorDefault, array.get()));
}

// A key whose value is made from the recorder by the function.
NSKeyValueKeys::Getter objectKey(CFRef<CFTypeRef> (*make)(const Recorder_WX& recorder))
{
    return [make](const NSObject& object) { return make(dynamic_cast<const Recorder_WX&>(object)); };
}

}  // namespace

bool recorderRefusedOffMainThread(const char* operation)
{
    if (core::isMainThread())
        return false;
    std::fprintf(stderr, "%s is main thread only!\n", operation);
    return true;
}

// Class level.

Recorder_WX* Recorder_WX::capture_window()
{
    auto* controller = new Recorder_WX;
    controller->prepare_vars();
    controller->observeExports();
    controller->observeCommunication();
    NSWindow* window = controller->window();
    if (!window)
        return nullptr;
    controller->initWithWindow(window);
    const NSRect screen = q_SCREEN__Get_Available_Screen_NSRect(SCREEN___Get_Best_Screen_to_fit_NSWindow_on__1109(window));
    const NSRect frame = window->frame();
    window->setFrameOrigin(NSMakePoint(screen.origin.x + (screen.size.width - frame.size.width) / 2,
                                       screen.origin.y + (screen.size.height - frame.size.height) / 2));
    window->makeKeyAndOrderFront();
    return controller;
}

int Recorder_WX::numberOfWindows()
{
    return static_cast<int>(std::count_if(g_recorders.begin(), g_recorders.end(), [](Recorder_WX* recorder) {
        return recorder->isWindowLoaded() && recorder->window()->isVisible();
    }));
}

const std::vector<Recorder_WX*>& Recorder_WX::recorders()
{
    return g_recorders;
}

int Recorder_WX::recordersAlive()
{
    return static_cast<int>(g_recorders.size());
}

Recorder_WX* Recorder_WX::shownRecorder()
{
    for (Recorder_WX* recorder : g_recorders)
        if (recorder->isWindowLoaded() && recorder->window()->isVisible())
            return recorder;
    return nullptr;
}

Recorder_WX* Recorder_WX::timline_path_is_capturing(const std::string& path)
{
    if (path.empty())
        return nullptr;
    for (Recorder_WX* recorder : g_recorders)
        if (recorder->window() && recorder->window()->isVisible() && recorder->recording() && recorder->timeline_path_ == path)
            return recorder;
    return nullptr;
}

void Recorder_WX::setDeviceProvider(DeviceProvider provider)
{
    g_deviceProvider = std::move(provider);
}

void Recorder_WX::setTimelineLink(RecorderTimelineLink* link)
{
    g_timelineLink = link;
}

RecorderTimelineLink& Recorder_WX::timelineLink()
{
    return g_timelineLink ? *g_timelineLink : olderRecorderCaptureTimeline();
}

// Creation and release.

void Recorder_WX::prepare_vars()
{
    capture_information_.clear();
    view_proportions_ = storedViewProportions();
    partsFolderName_ = CFStringToUTF8(NSString_capture_WX::q_CAPT_movie_folder_name());
    g_recorders.push_back(this);
}

Recorder_WX::~Recorder_WX()
{
    windowWillClose();
    stopObservingExports();
    stopObservingCommunication();
    watchDeck(nullptr);
    endSession();
    for (NSTimer** timer : {&tapeTimer_, &finishTimer_})
        if (*timer) {
            (*timer)->invalidate();
            (*timer)->release();
            *timer = nullptr;
        }
    std::erase(g_recorders, this);
}

long Recorder_WX::defaultWindowType() const
{
    return RECORDER_WINDOW;
}

// A window closed while a part is written keeps the controller until the capture has finished.
bool Recorder_WX::releasesSelfWhenWindowCloses() const
{
    return !movie_started_;
}

void Recorder_WX::loadWindow()
{
    window_is_setting_up_ = true;
    refreshDevices();
    auto* window = new KQWindow(kContentRect, NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
    window->setTitle(KQTranslate(CFSTR("Recorder"), CFSTR("capture window")));
    auto* content = new NSView(NSMakeRect(0, 0, kContentRect.size.width, kContentRect.size.height));
    NSWindow_setContentView(window, content);
    content->release();
    comm_button_ = addCaptureButton(content, NSMakeRect(20, 312, 150, 32), CFSTR("Remote Capture"), CFSTR("communication_capture:"), this);
    comm_remote_button_ =
        addCaptureButton(content, NSMakeRect(180, 312, 150, 32), CFSTR("Remote Only"), CFSTR("communication_capture_remote:"), this);
    comm_label_ = addCaptureLabel(content, NSMakeRect(340, 312, 200, 32));
    status_label_ = addCaptureLabel(content, NSMakeRect(20, 240, 520, 60));
    information_label_ = addCaptureLabel(content, NSMakeRect(20, 176, 360, 54));
    live_coding_box_ = addCaptureButton(content, NSMakeRect(390, 206, 150, 22), CFSTR("Live coding movie"), CFSTR("live_coding:"), this);
    live_coding_box_->setButtonType(NSButtonTypeSwitch);
    audioLevelMeter_ = addCaptureView(content, new NSProgressIndicator(NSMakeRect(390, 186, 150, 10)));
    audioLevelMeter_->setIndeterminate(false);
    audioLevelMeter_->setMaxValue(20);
    audioLevelMeter_->setToolTip(KQTranslate(CFSTR("Sound level"), CFSTR("capture window")));
    progress_saving_ = addCaptureView(content, new NSProgressIndicator(NSMakeRect(390, 172, 150, 10)));
    progress_saving_->setIndeterminate(false);
    progress_saving_->setToolTip(KQTranslate(CFSTR("Share of the disk the movie will take"), CFSTR("capture window")));
    video_popup_ = addCapturePopUp(content, NSMakeRect(20, 140, 255, 26), CFSTR("selectVideoDevice:"), this);
    audio_popup_ = addCapturePopUp(content, NSMakeRect(285, 140, 255, 26), CFSTR("selectAudioDevice:"), this);
    video_compression_popup_ = addCapturePopUp(content, NSMakeRect(20, 104, 255, 26), CFSTR("video_compression_action:"), this);
    audio_compression_popup_ = addCapturePopUp(content, NSMakeRect(285, 104, 255, 26), CFSTR("audio_compression_action:"), this);
    capture_button_ = addCaptureButton(content, NSMakeRect(20, 60, 122, 32), CFSTR("Capture"), CFSTR("capture:"), this);
    quick_button_ = addCaptureButton(content, NSMakeRect(152, 60, 122, 32), CFSTR("Quick capture"), CFSTR("quick_capture:"), this);
    add_button_ = addCaptureButton(content, NSMakeRect(284, 60, 122, 32), CFSTR("Add"), CFSTR("add_capture:"), this);
    existing_button_ = addCaptureButton(content, NSMakeRect(416, 60, 124, 32), CFSTR("Existing..."), CFSTR("existing_capture:"), this);
    pause_button_ = addCaptureButton(content, NSMakeRect(20, 20, 122, 32), CFSTR("Pause"), CFSTR("pause:"), this);
    update_button_ = addCaptureButton(content, NSMakeRect(152, 20, 122, 32), CFSTR("New part"), CFSTR("update:"), this);
    proportions_popup_ = addCapturePopUp(content, NSMakeRect(284, 23, 256, 26), CFSTR("chooseViewProportions:"), this);
    for (SInt32 code = 1; code <= 8; ++code)
        proportions_popup_->addItemWithTitle(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(recorderViewRatioText(code))).get());
    preview_view_ = addCaptureView(content, newPreviewView(NSMakeRect(0, kControlsHeight, kContentRect.size.width,
                                                                       kContentRect.size.height - kControlsHeight)));
    preview_view_->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    preview_view_->showPicturesOf(preview_);
    makeCaptureViewMenu();
    window->setContentMinSize(NSMakeSize(kContentRect.size.width, kControlsHeight + 40));
    setWindow(window);
    window->release();   // the controller holds it
}

void Recorder_WX::windowDidLoad()
{
    KQWindowController::windowDidLoad();
    window()->setDelegate(this);
    closingToken_ = NSNotificationCenter::defaultCenter()->addObserver(
        NSWindowWillCloseNotification, static_cast<const void*>(window()), [this](const NSNotification&) { windowWillClose(); });
    makeAudioMonitor();
    NSUserDefaults::standardUserDefaults()->setBool_forKey(false, CFSTR("CAPTURE__allow_apple_remote"));
    setSelectedAudioDevice(default_audio_device());
    setSelectedVideoDevice(default_video_device());
    applyLiveCaptureDefault();
    window_is_setting_up_ = false;
    check_compression_is_valid();
    showPreviewPlacement();
    checkVideoSamples(1.0);
    outputTimer_ = NSTimer::scheduledTimerWithTimeInterval(kInformationSeconds, true, [this](NSTimer*) { updateInfo(); });
    if (outputTimer_)
        outputTimer_->retain();
    levelTimer_ = NSTimer::scheduledTimerWithTimeInterval(kAudioLevelSeconds, true, [this](NSTimer*) { updateAudioLevels(); });
    if (levelTimer_)
        levelTimer_->retain();
    captureViewTimer_ = NSTimer::scheduledTimerWithTimeInterval(kCaptureViewSeconds, true, [this](NSTimer*) { update_capture_view(); });
    if (captureViewTimer_)
        captureViewTimer_->retain();
    showState();
}

void Recorder_WX::windowWillClose()
{
    // Another window may later take this window's address: its closing is not this one's.
    if (closingToken_) {
        NSNotificationCenter::defaultCenter()->removeObserver(closingToken_);
        closingToken_ = 0;
    }
    leaveFullScreen();
    if (window() && window()->delegate() == this)
        window()->setDelegate(nullptr);
    if (outputTimer_) {
        outputTimer_->invalidate();
        outputTimer_->release();
        outputTimer_ = nullptr;
    }
    releaseCaptureTimer(checkVideoSamplesTimer_);
    releaseCaptureTimer(levelTimer_);
    releaseCaptureTimer(captureViewTimer_);
    capture_view_menu_ = CFRef<NSMenu*>();
    releaseCaptureTimer(check_virtual_mem_timer_);
    releaseMemoryPurgePanel();
    if (!movie_started_)
        clean_up_capture();
    else
        release_my_class_when_finished_ = true;
}

void Recorder_WX::clean_up_capture()
{
    endSession();
    endLiveMovie();
}

KQInspectorMode* Recorder_WX::willGainFocusOfInspector(KQInspectorWindow*)
{
    return CaptureInfoHUDController_WX::sharedManager();
}

bool Recorder_WX::windowShouldClose(NSWindow*)
{
    if (!recording() || user_stop_capture_)
        return true;
    if (!CaptureWindowShouldStopAndClose())
        return false;
    setRecording(false);
    return true;
}

bool Recorder_WX::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    struct Action {
        CFStringRef name;
        std::function<void(Recorder_WX&)> perform;
    };
    static const Action actions[] = {
        {CFSTR("capture:"), [](Recorder_WX& r) { r.setRecording(!r.recording()); }},
        {CFSTR("quick_capture:"), [](Recorder_WX& r) { r.setRecording_quick(true); }},
        {CFSTR("add_capture:"), [](Recorder_WX& r) { r.setRecording_add(true); }},
        {CFSTR("existing_capture:"), [](Recorder_WX& r) { r.setRecording_existing(true); }},
        {CFSTR("stop_capture:"), [](Recorder_WX& r) { r.setRecording(false); }},
        {CFSTR("communication_capture:"), [](Recorder_WX& r) { r.setRecording_comm(true); }},
        {CFSTR("communication_capture_remote:"), [](Recorder_WX& r) { r.setRecording_comm_remote(true); }},
        {CFSTR("stopDevice:"), [](Recorder_WX& r) { r.stopDevice(); }},
        {CFSTR("toggle_record:"), [](Recorder_WX& r) { r.toggle_record(); }},
        {CFSTR("toggle_play:"), [](Recorder_WX& r) { r.toggle_play(); }},
        {CFSTR("volume_plus:"), [](Recorder_WX& r) { r.volume_plus(); }},
        {CFSTR("volume_minus:"), [](Recorder_WX& r) { r.volume_minus(); }},
        {CFSTR("pause:"), [](Recorder_WX& r) { r.setPausing(!r.pausing()); }},
        {CFSTR("update:"), [](Recorder_WX& r) { r.update_movie(); }},
        {CFSTR("live_coding:"),
         [](Recorder_WX& r) {
             r.setLive_coding(r.live_coding_box_->state() == NSControlStateValueOn);
             r.showState();
         }},
        {CFSTR("chooseViewProportions:"), [](Recorder_WX& r) { r.chooseViewProportions(nullptr); }},
        {CFSTR("video_compression_action:"), [](Recorder_WX& r) { r.compression_action(true); }},
        {CFSTR("audio_compression_action:"), [](Recorder_WX& r) { r.compression_action(false); }},
        {CFSTR("selectVideoDevice:"),
         [](Recorder_WX& r) {
             const NSInteger index = r.video_popup_->indexOfSelectedItem();
             if (index >= 0 && static_cast<size_t>(index) < r.videoDevices_.size()) {
                 const Device device = r.videoDevices_[static_cast<size_t>(index)];
                 r.setSelectedVideoDevice(&device);
             }
         }},
        {CFSTR("selectAudioDevice:"), [](Recorder_WX& r) { r.selectFromAudioPopUp(); }},
    };
    if (performCaptureViewMenuAction(action, sender))
        return true;
    if (action)
        for (const Action& entry : actions)
            if (CFEqual(action, entry.name)) {
                entry.perform(*this);
                return true;
            }
    return KQWindowController::tryToPerform_with(action, sender);
}

void Recorder_WX::onMain(std::function<void(Recorder_WX&)> work)
{
    dispatch_async_main([this, alive = std::weak_ptr<bool>(alive_), work = std::move(work)] {
        if (!alive.expired())
            work(*this);
    });
}

void Recorder_WX::afterSeconds(double seconds, std::function<void(Recorder_WX&)> work)
{
    NSTimer::scheduledTimerWithTimeInterval(seconds, false, [this, alive = std::weak_ptr<bool>(alive_), work = std::move(work)](NSTimer*) {
        if (!alive.expired())
            work(*this);
    });
}

// State.

const NSKeyValueKeys& Recorder_WX::keyValueKeys() const
{
    using R = Recorder_WX;
    static const NSKeyValueKeys keys = [] {
        NSKeyValueKeys table;
        table.property("recording", &R::recording, &R::setRecording)
            .property("recording_quick", &R::recording, &R::setRecording_quick)
            .property("recording_add", &R::recording, &R::setRecording_add)
            .property("recording_existing", &R::recording, &R::setRecording_existing)
            .property("recording_comm", &R::recording, &R::setRecording_comm)
            .property("recording_comm_remote", &R::recording, &R::setRecording_comm_remote)
            .property("can_pause", &R::recording)
            .property("pausing", &R::pausing, &R::setPausing)
            .property("camera_1", &R::camera_1, &R::setCamera_1)
            .property("camera_2", &R::camera_2, &R::setCamera_2)
            .property("live_capture", &R::live_capture, &R::setLive_capture)
            .property("audio_from_muxed_device", &R::audio_from_muxed_device, &R::setAudio_from_muxed_device)
            .add("audio_choices_for_muxed_devices", objectKey([](const R& recorder) { return textArray(recorder.audio_choices_for_muxed_devices()); }))
            .property("videoHasSampleBuffer", &R::videoHasSampleBuffer)
            .property("can_Add_recording", &R::can_Add_recording)
            .property("canCompressVideo", &R::canCompressVideo)
            .property("canCompressAudio", &R::canCompressAudio)
            .property("selectedVideoDeviceProvidesAudio", &R::selectedVideoDeviceProvidesAudio)
            .property("can_amx", &R::can_amx)
            .property("hasRecordingDevice", &R::hasRecordingDevice)
            .property("proportions", &R::proportions)
            .property("view_camera", &R::view_camera, &R::setView_camera)
            .property("view_window", &R::view_window, &R::setView_window)
            .property("view_4x3", &R::view_4x3, &R::setView_4x3)
            .property("view_16x9", &R::view_16x9, &R::setView_16x9)
            .property("viewNative", &R::viewNative, &R::setViewNative)
            .property("viewNativeQuarter", &R::viewNativeQuarter, &R::setViewNativeQuarter)
            .property("viewNativeHalf", &R::viewNativeHalf, &R::setViewNativeHalf)
            .property("viewNative2x", &R::viewNative2x, &R::setViewNative2x)
            .add("can_update",
                 [](const NSObject& object) {
                     return platform::kvc::boxBool(const_cast<R&>(dynamic_cast<const R&>(object)).can_update());
                 })
            .add("communication_small_description", textKey(&R::communication_small_description))
            .add("mediaFormatSummary", textKey(&R::mediaFormatSummary))
            .add("audioFormatSummary", textKey(&R::audioFormatSummary))
            .add("videoFormatSummary", textKey(&R::videoFormatSummary))
            .add("timeline_path", textKey(&R::timeline_path))
            .add("movie_path", textKey(&R::timeline_path))
            .add("pause_title", textKey(&R::pause_title))
            .add("videoDevices", objectKey([](const R& recorder) { return deviceListValue(recorder.videoDevices()); }))
            .add("audioDevices", objectKey([](const R& recorder) { return deviceListValue(recorder.audioDevices()); }))
            .add("selectedVideoDevice", objectKey([](const R& recorder) { return deviceValue(recorder.selectedVideoDevice()); }))
            .add("selectedAudioDevice", objectKey([](const R& recorder) { return deviceValue(recorder.selectedAudioDevice()); }))
            .add("controllableDevice", objectKey([](const R& recorder) {
                     return recorder.controllableDevice() ? deviceValue(recorder.selectedVideoDevice()) : CFRef<CFTypeRef>();
                 }))
            .add("selectedVideoCompression",
                 objectKey([](const R& recorder) { return compressionValue(recorder.selectedVideoCompression()); }))
            .add("selectedAudioCompression",
                 objectKey([](const R& recorder) { return compressionValue(recorder.selectedAudioCompression()); }))
            .add("video_compressions",
                 objectKey([](const R& recorder) { return platform::kvc::box(recorder.videoCompressionPopUp()); }))
            .add("movie_path_description", textKey(&R::movie_path_description))
            .add("file_name", textKey(&R::file_name))
            .add("live_capture_description", textKey(&R::live_capture_description))
            .add("view_ratio_description", textKey(&R::view_ratio_description));

        table.affectedBy("can_update", {"recording", "pausing"})
            .affectedBy("canCompressVideo", {"recording", "selectedVideoDevice"})
            .affectedBy("canCompressAudio", {"recording", "selectedVideoDeviceProvidesAudio", "audio_from_muxed_device"})
            .affectedBy("hasRecordingDevice", {"selectedVideoDevice", "selectedAudioDevice", "videoHasSampleBuffer"})
            .affectedBy("recording", {"recording_quick", "recording_comm_remote", "alternate_key"})
            .affectedBy("selectedVideoDeviceProvidesAudio", {"selectedVideoDevice"})
            .affectedBy("controllableDevice", {"selectedVideoDevice"})
            .affectedBy("camera_1", {"camera_2"})
            .affectedBy("camera_2", {"camera_1"})
            .affectedBy("pause_title", {"pausing"})
            // Observers of "video_compressions.menu" are told through the pop-up's key.
            .affectedBy("video_compressions", {"show_device_native"})
            .affectedBy("live_capture_description", {"live_capture"})
            .affectedBy("view_ratio_description", {"proportions"})
            .affectedBy("proportions", {"view_camera", "view_window", "view_4x3", "view_16x9", "viewNative",
                                        "viewNativeQuarter", "viewNativeHalf", "viewNative2x"});
        for (const char* key : {"can_amx", "can_pause", "recording_quick", "recording_comm_remote", "recording_comm",
                                "recording_existing", "communication_small_description", "timeline_path", "movie_path",
                                "movie_path_description", "file_name", "can_Add_recording"})
            table.affectedBy(key, {"recording"});
        for (const char* key : {"mediaFormatSummary", "audio_from_muxed_device", "audioFormatSummary", "videoFormatSummary"})
            table.affectedBy(key, {"selectedVideoDevice", "selectedAudioDevice"});
        // Each proportion changes with every other one.
        static const char* const proportionKeys[] = {"view_camera", "view_window", "view_4x3", "view_16x9",
                                                     "viewNative", "viewNativeQuarter", "viewNativeHalf", "viewNative2x"};
        for (const char* key : proportionKeys)
            for (const char* other : proportionKeys)
                if (std::string_view(other) != key)
                    table.affectedBy(key, {other});
        return table;
    }();
    return keys;
}

bool Recorder_WX::recording() const
{
    return (session_ && session_->movieFileOutput().isRecording()) || my_pause_ || doing_update_ || start_recording_
           || communication_;
}

std::string Recorder_WX::capture_button_title() const
{
    if (recording())
        return "Stop";
    return alternate_key_ ? "Capture Quick" : "Capture";
}

void Recorder_WX::setAlternateKey(bool down)
{
    const NSKeyValueChangeScope change(this, CFSTR("alternate_key"));
    alternate_key_ = down;
    showState();
}

bool Recorder_WX::can_Add_recording() const
{
    return !recording() && !saveURL_.empty();
}

double Recorder_WX::average_camera_processing_time() const
{
    std::lock_guard guard(const_cast<std::recursive_mutex&>(recorderLock_));
    const SInt32 count = std::min<SInt32>(count_camera_processing_times_, 60);
    if (count <= 0)
        return 0;
    double total = 0;
    for (SInt32 i = 0; i < count; ++i)
        total += camera_times_[static_cast<size_t>(i)];
    return total / count;
}

// Every second: a part that has reached its duration gives way to the next, and the window shows
// the state.
void Recorder_WX::showState()
{
    if (!information_label_)
        return;
    const bool isRecording = recording();
    capture_button_->setTitle(KQTranslate(utf8String(capture_button_title()).get(), CFSTR("capture window")));
    capture_button_->setEnabled(hasRecordingDevice() || isRecording);
    quick_button_->setEnabled(hasRecordingDevice() && !isRecording);
    add_button_->setEnabled(hasRecordingDevice() && can_Add_recording());
    existing_button_->setEnabled(hasRecordingDevice() && !isRecording);
    comm_button_->setEnabled(hasRecordingDevice() && !isRecording && can_communicate());
    comm_remote_button_->setEnabled(!isRecording && can_communicate());
    comm_label_->setStringValue(utf8String(communication_small_description()).get());
    pause_button_->setTitle(utf8String(pause_title()).get());
    pause_button_->setEnabled(isRecording);
    update_button_->setEnabled(isRecording && !my_pause_);
    video_popup_->setEnabled(!isRecording);
    live_coding_box_->setEnabled(!isRecording);
    live_coding_box_->setState(live_coding2_ ? NSControlStateValueOn : NSControlStateValueOff);
    audio_popup_->setEnabled(!isRecording);
    video_compression_popup_->setEnabled(canCompressVideo());
    audio_compression_popup_->setEnabled(canCompressAudio());

    std::string text;
    if (!selectedVideo_ && !selectedAudio_)
        text = recorderText(CFSTR("No video device found"), CFSTR("capture window"));
    else if (isRecording) {
        char line[160];
        const double seconds = movieList_.capture_time();
        std::snprintf(line, sizeof line, "%s %02d:%02d:%02d   %s %d   %.1f fps", my_pause_ ? "Paused" : "Recording",
                      static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60) % 60, static_cast<int>(seconds) % 60,
                      recorderText(CFSTR("Part"), CFSTR("capture window")).c_str(), std::max(1, movie_count_ - 1),
                      current_frames_per_second_.load());
        text = line;
    } else
        text = recorderText(CFSTR("Ready"), CFSTR("capture window"));
    if (const std::string formats = mediaFormatSummary(); !formats.empty())
        text += "\n" + formats;
    if (!saveURL_.empty())
        text += "\n" + saveURL_;
    if (!capture_information_.empty())
        text += "\n" + capture_information_;
    information_label_->setStringValue(utf8String(text).get());
    showStatusValues();
}

void Recorder_WX::alert(const std::string& reason, bool stopAfterwards)
{
    if (stopAfterwards)
        onMain([](Recorder_WX& recorder) { recorder.stop_Recording(); });
    platform::Alert message;
    message.messageText = recorderText(CFSTR("Capture Alert"), CFSTR(""));
    message.informativeText = recorderText(utf8String(reason).get(), CFSTR("Alert description"));
    platform::prompts().runAlert(message);
}

void Recorder_WX::error_main_thread(const std::string& reason)
{
    alert(reason, false);
    capture_error_ = false;
    if (Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Capture"), CFSTR("CAPTURE__auto_close_window"))) {
        onMain([](Recorder_WX& recorder) {
            if (NSWindow* shown = recorder.window())
                shown->performClose();
        });
        return;
    }
    {
        const NSKeyValueChangeScope change(this, CFSTR("recording"));
        doing_update_ = false;
    }
    showState();
}

// Devices.

void Recorder_WX::refreshDevices()
{
    const std::vector<Device> all = availableDevices();
    std::vector<Device> cameras;
    for (const Device& device : all)
        if (device.hasVideo && !device.hasAudio)
            cameras.push_back(device);
    for (const Device& device : all)
        if (device.hasVideo && device.hasAudio)
            cameras.push_back(device);   // muxed devices after the cameras
    {
        const NSKeyValueChangeScope change(this, CFSTR("videoDevices"));
        videoDevices_ = std::move(cameras);
    }
    if (selectedVideo_ && !findDeviceWithID(videoDevices_, deviceUniqueID(*selectedVideo_)) && session_) {
        window_is_setting_up_ = true;
        setSelectedVideoDevice(default_video_device());
        window_is_setting_up_ = false;
    }
    fillDevicePopUp(video_popup_, videoDevices_, selectedVideoDevice(), false);
    refresh_audio_devices();
}

void Recorder_WX::refresh_audio_devices()
{
    const std::vector<Device> all = availableDevices();
    std::vector<Device> sound;
    for (const Device& device : all)
        if (!device.hasVideo && device.hasAudio)
            sound.push_back(device);
    {
        const NSKeyValueChangeScope change(this, CFSTR("audioDevices"));
        audioDevices_ = std::move(sound);
    }
    if (selectedAudio_ && !findDeviceWithID(audioDevices_, deviceUniqueID(*selectedAudio_)) && session_)
        setSelectedAudioDevice(default_audio_device());
    fillAudioPopUp();
}

const Recorder_WX::Device* Recorder_WX::default_video_device() const
{
    if (videoDevices_.empty())
        return nullptr;
    if (const Device* remembered = findDeviceWithID(videoDevices_, stringUserDefault(CFSTR("CAPTURE__video_device_ID"))))
        return remembered;
    for (const Device& device : videoDevices_)
        if (device.hasAudio)
            return &device;   // the default muxed device first
    return &videoDevices_.front();
}

const Recorder_WX::Device* Recorder_WX::default_audio_device() const
{
    if (audioDevices_.empty())
        return nullptr;
    if (const Device* remembered = findDeviceWithID(audioDevices_, stringUserDefault(CFSTR("CAPTURE__audio_device_ID"))))
        return remembered;
    return &audioDevices_.front();
}

bool Recorder_WX::selectedVideoDeviceProvidesAudio() const
{
    return selectedVideo_ && selectedVideo_->hasAudio;
}

std::vector<std::string> Recorder_WX::audio_choices_for_muxed_devices() const
{
    std::vector<std::string> choices{recorderText(CFSTR("From video device"), CFSTR("capture window")),
                                     recorderText(CFSTR("None"), CFSTR("capture window"))};
    if (!audioDevices_.empty())
        choices.emplace_back("-");
    const std::string mix = recorderText(CFSTR("Mix %@"), CFSTR("capture window"));
    for (const Device& device : audioDevices_) {
        std::string choice = mix;
        if (const size_t at = choice.find("%@"); at != std::string::npos)
            choice.replace(at, 2, device.name);
        choices.push_back(std::move(choice));
    }
    return choices;
}

SInt32 Recorder_WX::audio_from_muxed_device() const
{
    if (recorderRefusedOffMainThread("audio_from_muxed_device") || !selectedVideoDeviceProvidesAudio() || !session_)
        return 1;
    if (selectedAudio_)
        if (const Device* mixed = findDeviceWithID(audioDevices_, deviceUniqueID(*selectedAudio_)))
            return 3 + static_cast<SInt32>(mixed - audioDevices_.data());
    const platform::media::CaptureMovieFileOutput& output = session_->movieFileOutput();
    return output.soundConnectionCount() > 0 && output.isSoundConnectionEnabled(0) ? 0 : 1;
}

void Recorder_WX::setAudio_from_muxed_device(UInt32 index)
{
    if (recorderRefusedOffMainThread("setAudio_from_muxed_device"))
        return;
    if (!selectedVideoDeviceProvidesAudio())
        std::fprintf(stderr, "Trying to change when not a muxed device\n");
    if (!selectedVideoDeviceProvidesAudio() || !session_) {
        std::fprintf(stderr, "setAudio_from_muxed_device: Unable to set audio\n");
        return;
    }
    const NSKeyValueChangeScope change(this, CFSTR("audio_from_muxed_device"));
    muxedSoundEnabled_ = index != 1;
    applyMuxedSoundChoice();
    std::optional<Device> mixed;
    if (index >= 3 && index - 3 < audioDevices_.size())
        mixed = audioDevices_[index - 3];
    if (mixed || selectedAudio_)   // removing no device leaves the session as it is
        setSelectedAudioDevice(mixed ? &*mixed : nullptr);
    const SInt64 stored = index;
    NSUserDefaults::standardUserDefaults()->setObject_forKey(
        CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &stored)).get(), CFSTR("CAPTURE__audioMuxed_index"));
    fillAudioPopUp();
}

void Recorder_WX::applyMuxedSoundChoice()
{
    if (!session_ || !selectedVideoDeviceProvidesAudio())
        return;
    platform::media::CaptureMovieFileOutput& output = session_->movieFileOutput();
    for (SInt32 connection = 0; connection < output.soundConnectionCount(); ++connection)
        output.setSoundConnectionEnabled(connection, muxedSoundEnabled_);
}

void Recorder_WX::fillAudioPopUp()
{
    if (!audio_popup_)
        return;
    if (!selectedVideoDeviceProvidesAudio()) {
        fillDevicePopUp(audio_popup_, audioDevices_, selectedAudioDevice(), true);
        return;
    }
    // The "-" choice shows as a separator and keeps the indices of the mix choices.
    const auto choices = CFRef<NSMenu_minus_WX*>::adopt(new NSMenu_minus_WX);
    choices->awakeFromNib();
    for (const std::string& choice : audio_choices_for_muxed_devices())
        choices->addItemWithTitle_action_keyEquivalent(utf8String(choice).get(), nullptr, nullptr);
    audio_popup_->setMenu(choices.get());
    audio_popup_->selectItemAtIndex(audio_from_muxed_device());
}

void Recorder_WX::selectFromAudioPopUp()
{
    const NSInteger index = audio_popup_->indexOfSelectedItem();
    if (selectedVideoDeviceProvidesAudio()) {
        if (index >= 0)
            setAudio_from_muxed_device(static_cast<UInt32>(index));
        return;
    }
    if (index < 1 || static_cast<size_t>(index) > audioDevices_.size()) {
        setSelectedAudioDevice(nullptr);
        return;
    }
    const Device device = audioDevices_[static_cast<size_t>(index) - 1];
    setSelectedAudioDevice(&device);
}

bool Recorder_WX::hasRecordingDevice() const
{
    return selectedVideo_ ? session_ != nullptr && videoHasSampleBuffer_ : selectedAudio_.has_value();
}

// The session reads its inputs from the moment it runs, so a change of device makes it anew.
void Recorder_WX::makeSession()
{
    endSession();
    if (!selectedVideo_ && !selectedAudio_)
        return;
    if (audioPreviewOutput_)
        audioPreviewOutput_->reset();   // the sound of other devices
    auto session = std::make_unique<platform::media::CaptureSession>();
    session->setSoundConnectionPerInput(true);   // a muxed device's sound and a sound device mixed in
    std::string error;
    if (selectedVideo_ && !session->addInput(selectedVideo_->source, &error)) {
        selectedVideo_.reset();
        alert(error, false);
    }
    if (selectedAudio_ && !session->addInput(selectedAudio_->source, &error)) {
        selectedAudio_.reset();
        alert(error, false);
    }
    if (!selectedVideo_ && !selectedAudio_)
        return;
    session->movieFileOutput().setCompression(partCompression());
    session->setSampleHandler([this, monitor = audioPreviewOutput_.get()](const platform::media::CaptureSample& sample) {
        if (monitor && sample.soundConnection == 0)   // the monitor plays the first sound connection
            monitor->take(sample);
        captureOutput_didOutputSampleBuffer(sample);
    });
    session->setInputEndHandler([this](const std::string& reason) {
        onMain([reason](Recorder_WX& recorder) {
            recorder.capture_information_ = reason;
            if (recorder.recording())
                recorder.setRecording(false);
            recorder.showState();
        });
    });
    recordsVideo_ = selectedVideo_.has_value();
    // Known from the start, so that a live movie made before the first sound sample has its sound.
    const auto [sampleRate, channels] = session->soundFormat();
    audioSampleRate_ = sampleRate;
    audioChannels_ = channels;
    session_ = std::move(session);
    session_->startRunning();
    applyMuxedSoundChoice();
}

// Made once, before any session: the sessions' output threads feed it until the recorder goes.
void Recorder_WX::makeAudioMonitor()
{
    willChangeValueForKey(this, CFSTR("my_audioPreviewOutput"));
    audioPreviewOutput_ = std::make_unique<platform::media::CaptureAudioPreviewOutput>();
    didChangeValueForKey(this, CFSTR("my_audioPreviewOutput"));
}

void Recorder_WX::endSession()
{
    if (!session_)
        return;
    session_->stopRunning();
    session_->movieFileOutput().waitForFinishes();
    session_.reset();
}

bool Recorder_WX::setSelectedVideoDevice(const Device* device)
{
    const NSKeyValueChangeScope change(this, CFSTR("selectedVideoDevice"));
    const NSKeyValueChangeScope soundChange(this, CFSTR("selectedAudioDevice"));   // it may follow the video device
    if (recording())
        return false;
    const std::optional<Device> chosen = device ? std::optional<Device>(*device) : std::nullopt;
    const bool oldProvidedAudio = selectedVideoDeviceProvidesAudio();
    selectedVideo_ = chosen;
    watchDeck(controllableDevice() ? selectedVideo_->deck : nullptr);
    if (selectedVideoDeviceProvidesAudio())
        selectedAudio_.reset();   // the device's sound choice below adds one when it mixes
    else if (oldProvidedAudio)
        if (const Device* sound = default_audio_device())
            selectedAudio_ = *sound;
    makeSession();
    const bool opened = !chosen || selectedVideo_.has_value();
    if (opened && chosen)
        NSUserDefaults::standardUserDefaults()->setObject_forKey(utf8String(deviceUniqueID(*chosen)).get(), CFSTR("CAPTURE__video_device_ID"));
    if (selectedVideoDeviceProvidesAudio()) {
        refresh_audio_devices();
        setAudio_from_muxed_device(storedMuxedSoundChoice());
    }
    fillDevicePopUp(video_popup_, videoDevices_, selectedVideoDevice(), false);
    fillAudioPopUp();
    restoreCompressions();
    showState();
    return opened;
}

bool Recorder_WX::setSelectedAudioDevice(const Device* device)
{
    const NSKeyValueChangeScope change(this, CFSTR("selectedAudioDevice"));
    if (recording())
        return false;
    const std::optional<Device> chosen = device ? std::optional<Device>(*device) : std::nullopt;
    selectedAudio_ = chosen;
    if (!window_is_setting_up_ || selectedVideo_)
        makeSession();
    const bool opened = !chosen || selectedAudio_.has_value();
    if (opened && chosen) {
        NSUserDefaults::standardUserDefaults()->setObject_forKey(utf8String(deviceUniqueID(*chosen)).get(), CFSTR("CAPTURE__audio_device_ID"));
        NSUserDefaults::standardUserDefaults()->synchronize();
    }
    fillAudioPopUp();
    restoreCompressions();
    showState();
    return opened;
}

// Entry points.

void Open_Older_Recorder_Window()
{
    if (Recorder_WX* shown = Recorder_WX::shownRecorder()) {
        shown->window()->makeKeyAndOrderFront();
        return;
    }
    Recorder_WX::capture_window();
}
