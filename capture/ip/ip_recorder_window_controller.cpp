#include "capture/capture_close_question.h"
#include "capture/ip/ip_recorder_window_controller.h"

#include "capture/ip/ip_alerts.h"
#include "capture/ip/ip_capture_timeline.h"
#include "capture/capture_package.h"
#include "capture/recorder_window_controller.h"
#include "core/files/file_name_rules.h"
#include "core/flags.h"
#include "platform/appkit/color.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/file_system.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/services/file_data.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/cf/plist.h"
#include "platform/cf/string.h"
#include "platform/media/capture/capture_preview_view.h"
#include "platform/media/capture/ip_stream_recorder.h"
#include "ui/preferences/preference_store.h"


#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr NSRect kContentRect{{0, 0}, {800, 500}};
constexpr NSSize kBarSize{560, 74};
constexpr int kLastNumber = 19999;
constexpr std::size_t kLogLinesKept = 200;
constexpr double kClockSeconds = 0.5;
constexpr const char* kAllowRTMP = "allowRTMPForIP";

std::string translated(const char* english)
{
    return IPCaptureTranslated(english, "IP capture window");
}

template <typename View>
View* placeView(NSView* parent, View* view)
{
    parent->addSubview(view);
    view->release();
    return view;
}

// The userinfo of a URL: every byte but the unreserved ones percent-encoded, so that an "@", ":"
// or "/" in a user name or password cannot change the host the credentials go to.
std::string percentEncoded(const std::string& text)
{
    std::string encoded;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", c);
            encoded += escape;
        }
    }
    return encoded;
}

// The scheme of a URL ("rtsp"), lower case; empty when the text is not an absolute URL with a host.
std::string schemeOf(const std::string& address)
{
    const std::size_t end = address.find("://");
    if (end == std::string::npos || end == 0 || !std::isalpha(static_cast<unsigned char>(address[0])))
        return {};
    std::string scheme;
    for (std::size_t i = 0; i < end; ++i) {
        const unsigned char c = address[i];
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return {};
        scheme += static_cast<char>(std::tolower(c));
    }
    const std::string rest = platform::media::redactedURL(address).substr(end + 3);
    if (rest.empty() || rest[0] == '/' || rest.find_first_of(" \t\r\n") != std::string::npos)
        return {};
    return scheme;
}

std::string lastPanelFolder()
{
    const CFTypeRef stored = NSUserDefaults::standardUserDefaults()->objectForKey(CFSTR("NSNavLastRootDirectory"));
    std::string folder = stored && CFGetTypeID(stored) == CFStringGetTypeID() ? CFStringToUTF8(static_cast<CFStringRef>(stored)) : "";
    const char* home = std::getenv("HOME");
    if (folder.starts_with("~") && home)
        folder = home + folder.substr(1);
    std::error_code failure;
    if (!folder.empty() && fs::is_directory(folder, failure))
        return folder;
    const std::string movies = home ? std::string(home) + "/Movies" : std::string();
    return !movies.empty() && fs::is_directory(movies, failure) ? movies : std::string();
}

std::string packageExtension()
{
    return CFStringToUTF8(FILE__Get_NSString_Extension__MOVIE_PACKAGE__1009());
}

// The picture size of the preset: 1280 by 720, 1920 by 1080, or none.
NSSize presetSize(const std::string& preset)
{
    if (preset.find("720") != std::string::npos)
        return NSMakeSize(1280, 720);
    return preset.find("1080") != std::string::npos ? NSMakeSize(1920, 1080) : NSMakeSize(0, 0);
}

CFRef<CFDictionaryRef> sizeDictionary(NSSize size)
{
    const auto width = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &size.width));
    const auto height = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &size.height));
    const void* keys[] = {CFSTR("width"), CFSTR("height")};
    const void* values[] = {width.get(), height.get()};
    return CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 2, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

double wallSeconds()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string clockText(double seconds)
{
    const long total = static_cast<long>(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
    return text;
}

// The floating bar of the controls: a dark, translucent band over the picture.
class IPCaptureControlBar final : public KQDraggableView {
public:
    using KQDraggableView::KQDraggableView;
    void drawRect(NSRect) override
    {
        NSColor::colorWithDeviceRed_green_blue_alpha(0, 0, 0, 0.6)->setFill();
        NSRectFill(bounds());
    }
};

}  // namespace

KQIPRecorderWindowController::KQIPRecorderWindowController(KQIPRecorderWindowControllerDelegate* controllerDelegate)
    : controllerDelegate_(controllerDelegate)
{
    manager_.setCaptureDelegate(this);
    if (controllerDelegate_)
        controllerDelegate_->controllerInitialised();
}

KQIPRecorderWindowController::~KQIPRecorderWindowController()
{
    if (!closed_)
        windowWillClose(nullptr);
    KQIPRecorderInspector* shared = KQIPRecorderInspector::defaultManager();
    if (shared->inspectorDelegate() == this)
        shared->setInspectorDelegate(nullptr);
}

NSWindow* KQIPRecorderWindowController::timelineWindow() const
{
    return timelineWindowRef_ ? NSWindow::fromWindowRef(timelineWindowRef_) : nullptr;
}

WindowRef KQIPRecorderWindowController::liveTimelineWindowRef() const
{
    return timelineWindow() ? timelineWindowRef_ : nullptr;
}

KQIPRecorderInspector* KQIPRecorderWindowController::inspector()
{
    KQIPRecorderInspector* shared = KQIPRecorderInspector::defaultManager();
    shared->setInspectorDelegate(this);
    return shared;
}

KQInspectorMode* KQIPRecorderWindowController::willGainFocusOfInspector(KQInspectorWindow*)
{
    return inspector();
}

bool KQIPRecorderWindowController::inspectorVisible() const
{
    return KQInspectorWindow::sharedInspectorWindow()->isVisible();
}

void KQIPRecorderWindowController::setInspectorVisible(bool visible)
{
    KQInspectorWindow* panel = KQInspectorWindow::sharedInspectorWindow();
    if (!visible) {
        panel->orderOut();
        return;
    }
    if (NSWindow* own = window())
        own->makeKeyAndOrderFront();
    panel->setFocusOwner(this);
    panel->setMode(inspector());
    panel->orderFront();
}

void KQIPRecorderWindowController::loadWindow()
{
    auto* made = new KQWindow(kContentRect, NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | NSWindowStyleMaskResizable
                                                | NSWindowStyleMaskMiniaturizable);
    made->setTitle(IPCaptureText(translated("IP Capture")).get());
    auto* content = new NSView(NSMakeRect(0, 0, kContentRect.size.width, kContentRect.size.height));
    NSWindow_setContentView(made, content);
    content->release();
    previewView_ = placeView(content, new CapturePreviewView(content->bounds()));
    previewView_->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    controllerView_ = placeView(content, new IPCaptureControlBar(NSMakeRect((kContentRect.size.width - kBarSize.width) / 2, 16,
                                                                    kBarSize.width, kBarSize.height)));
    controllerView_->setIdentifier("KQIPRecorderWindowController.controllerView");
    controllerView_->setAutoresizingMask(NSViewMinXMargin | NSViewMaxXMargin | NSViewMaxYMargin);
    recordButton_ = placeView(controllerView_, new NSButton(NSMakeRect(10, 36, 110, 30)));
    recordButton_->setTitle(IPCaptureText(translated("Record")).get());
    recordButton_->setTarget(this);
    recordButton_->setAction(CFSTR("toggleRecording:"));
    inspectorButton_ = placeView(controllerView_, new NSButton(NSMakeRect(126, 36, 110, 30)));
    inspectorButton_->setTitle(IPCaptureText(translated("Feeds…")).get());
    inspectorButton_->setTarget(this);
    inspectorButton_->setAction(CFSTR("showInspector:"));
    loadingIndicator_ = placeView(controllerView_, new NSProgressIndicator(NSMakeRect(244, 40, 200, 20)));
    loadingIndicator_->setIndeterminate(true);
    statusField_ = placeView(controllerView_, new NSTextField(NSMakeRect(10, 4, kBarSize.width - 20, 30)));
    statusField_->setBezeled(false);
    statusField_->setEditable(false);
    statusField_->setSelectable(false);
    statusField_->setDrawsBackground(false);
    statusField_->setTextColor(NSColor::whiteColor());
    setWindow(made);
    made->release();
    made->setDelegate(this);
}

void KQIPRecorderWindowController::windowDidLoad()
{
    KQWindowController::windowDidLoad();
    previewView_->setHidden(true);
    loadingIndicator_->setHidden(true);
    recordButton_->setEnabled(false);
    controllerView_->moveToPosition();
    manager_.setPreviewView(previewView_);
    KQIPRecorderInspector* feeds = inspector();
    feeds->view();
    clock_ = NSTimer::scheduledTimerWithTimeInterval(kClockSeconds, true, [this](NSTimer*) { showStatus(); });
    if (clock_)
        clock_->retain();
    showStatus();
    if (!feeds->feedList().empty() && feeds->selectedFeedDM()) {
        connectToIPFeed();
        return;
    }
    dispatch_async_main([alive = CFRef<NSWindow*>::retain(window()), this] {
        if (alive->isVisible() && !closed_)
            setInspectorVisible(true);
    });
}

bool KQIPRecorderWindowController::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    const std::string name = action ? CFStringToUTF8(action) : std::string();
    if (name == "toggleRecording:") {
        toggleRecording(sender);
        return true;
    }
    if (name == "showInspector:") {
        setInspectorVisible(!inspectorVisible());
        return true;
    }
    return KQWindowController::tryToPerform_with(action, sender);
}

bool KQIPRecorderWindowController::recording() const
{
    const SInt32 status = manager_.captureStatus();
    return status == kIPCaptureRecording || status == kIPCaptureStopping || status == kIPCaptureFinishing;
}

std::string KQIPRecorderWindowController::feedAddress(const KQIPFeedDataModel* feed, std::pair<std::string, std::string>* refusal)
{
    const char* valid = "Please enter a valid feed address";
    if (!feed || feed->feedName().empty() || feed->feedPath().empty()) {
        *refusal = {"Feed address is empty", valid};
        return {};
    }
    const std::string& address = feed->feedPath();
    const std::string scheme = schemeOf(address);
    if (scheme.empty()) {
        *refusal = {"Feed address is invalid", valid};
        return {};
    }
    const bool rtmp = NSUserDefaults::standardUserDefaults()->boolForKey(IPCaptureText(kAllowRTMP).get());
    const bool http = scheme == "http" || scheme == "https";   // cameras that serve their stream over HTTP
    if (scheme != "rtsp" && !http && !(rtmp && scheme == "rtmp")) {
        *refusal = {rtmp ? "Feed has to be rtsp or rtmp" : "Feed is not rtsp", valid};
        return {};
    }
    if (feed->feedUsername().empty() || feed->feedPassword().empty())
        return address;
    const std::string bare = platform::media::redactedURL(address);
    const std::size_t authority = bare.find("://") + 3;
    return bare.substr(0, authority) + percentEncoded(feed->feedUsername()) + ":" + percentEncoded(feed->feedPassword()) + "@"
           + bare.substr(authority);
}

void KQIPRecorderWindowController::connectToIPFeed()
{
    if (manager_.isRecording()) {
        IPCaptureAlert("Already capturing an IP feed", "Stop capturing before connecting to a new feed");
        return;
    }
    std::pair<std::string, std::string> refusal;
    const std::string address = feedAddress(inspector()->selectedFeedDM(), &refusal);
    if (address.empty()) {
        IPCaptureAlert(refusal.first, refusal.second);
        return;
    }
    loadingIndicator_->setHidden(false);
    loadingIndicator_->startAnimation(nullptr);
    previewView_->clearPicture();
    lastNotice_ = translated("Connecting…");
    manager_.setFeedURL(address);
    manager_.connectToIPFeed();
    showStatus();
}

std::string KQIPRecorderWindowController::uniqueFilename(const std::string& name, const std::string& directory)
{
    const std::string extension = packageExtension();
    std::error_code failure;
    auto free = [&](const std::string& candidate) { return !fs::exists(fs::path(directory) / candidate, failure); };
    char text[512];
    if (!name.empty()) {
        for (int number = 1; number <= kLastNumber; ++number) {
            std::snprintf(text, sizeof text, "%s%04d.%s", name.c_str(), number, extension.c_str());
            if (free(text))
                return text;
        }
        return {};
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[64];
    std::strftime(date, sizeof date, "%d %m %Y", &local);
    const std::string stem = translated("movie") + " " + date;
    if (free(stem + "." + extension))
        return stem + "." + extension;
    for (int number = 2; number <= kLastNumber; ++number) {
        std::snprintf(text, sizeof text, "%s (%d).%s", stem.c_str(), number, extension.c_str());
        if (free(text))
            return text;
    }
    return {};
}

void KQIPRecorderWindowController::toggleRecording(NSObject* sender)
{
    if (manager_.isRecording()) {
        recordButton_->setEnabled(true);
        recordButton_->setTitle(IPCaptureText(translated("Record")).get());
        manager_.stopIPCapturing();
        lastNotice_ = translated("Stopping: the last parts are being made…");
        showStatus();
        return;
    }
    if (recording())
        return;   // a capture is finishing
    platform::SavePanelRequest panel;
    panel.directory = lastPanelFolder();
    panel.requiredExtension = packageExtension();
    const CFTypeRef name = Quillmatch_Preferences::preferenceObjectForPane_withKey(CFSTR("Capture"), CFSTR("quick_capture_file_name"));
    const std::string preferred = name && CFGetTypeID(name) == CFStringGetTypeID() ? CFStringToUTF8(static_cast<CFStringRef>(name)) : "";
    panel.proposedName = uniqueFilename(preferred, panel.directory);
    const platform::SavePanelAnswer answer = platform::prompts().runSavePanel(panel);
    if (!answer.confirmed || answer.path.empty())
        return;
    if (!answer.directory.empty())
        NSUserDefaults::standardUserDefaults()->setObject_forKey(IPCaptureText(answer.directory).get(), CFSTR("NSNavLastRootDirectory"));
    if (!createPackage(answer.path))
        return;
    packageURL_ = answer.path;
    behindLive_ = false;
    timelineWindowRef_ = IPCapture_Prepare_Timeline(packageURL_);
    if (!timelineWindowRef_)
        logLine("The capture timeline cannot be made in " + packageURL_);
    manager_.setPreset(inspector()->feedPreset());
    manager_.createNewPackageWithURL(packageURL_);
    if (sender) {
        recordButton_->setTitle(IPCaptureText(translated("Stop")).get());
        recordButton_->setEnabled(true);
    }
}

// A new package folder; an existing item is never removed nor reused.
bool KQIPRecorderWindowController::createPackage(const std::string& path)
{
    std::error_code failure;
    fs::create_directories(fs::path(path).parent_path(), failure);
    if (platform::createNewFolder(path))
        return true;
    IPCaptureAlert("The capture package cannot be made", errno == EEXIST ? "An item of that name exists already. Please choose another name."
                                                                         : "Please verify that the folder can be written.");
    return false;
}

void KQIPRecorderWindowController::connectedToFeed()
{
    recordButton_->setEnabled(true);
    previewView_->setHidden(false);
    loadingIndicator_->setHidden(true);
    lastNotice_ = translated("Connected to ") + platform::media::redactedURL(manager_.feedURL());
    showStatus();
}

void KQIPRecorderWindowController::disconnectedFromFeed()
{
    recordButton_->setEnabled(false);
    loadingIndicator_->setHidden(true);
    previewView_->clearPicture();   // no camera's picture stays under the notice
    if (!recording())
        lastNotice_ = translated("Not connected");
    showStatus();
}

void KQIPRecorderWindowController::startedCapture()
{
    startTime_ = wallSeconds();
    recordButton_->setTitle(IPCaptureText(translated("Stop")).get());
    recordButton_->setEnabled(true);
    writeMovieInformation();
    if (NSWindow* own = window())
        own->orderFront();
    NSNotificationCenter::defaultCenter()->postNotificationName(kRecorderDidStartNotification, this);
    logCapture("startIPCapture");
    lastNotice_ = translated("Recording");
    showStatus();
}

void KQIPRecorderWindowController::writeMovieInformation()
{
    const NSSize size = presetSize(manager_.preset());
    const auto picture = sizeDictionary(size);
    const void* videoKeys[] = {CFSTR("QTFormatDescriptionVideoCleanApertureDisplaySizeAttribute"),
                               CFSTR("QTFormatDescriptionVideoEncodedPixelsSizeAttribute"),
                               CFSTR("QTFormatDescriptionVideoProductionApertureDisplaySizeAttribute")};
    const void* videoValues[] = {picture.get(), picture.get(), picture.get()};
    const auto video = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, videoKeys, videoValues, 3, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    const void* windowKeys[] = {CFSTR("captureFrameSize")};
    const void* windowValues[] = {picture.get()};
    const auto frame = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, windowKeys, windowValues, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    const auto time = IPCaptureText(captureDateText(startTime_));
    const void* keys[] = {CFSTR("video"), CFSTR("window"), CFSTR("time")};
    const void* values[] = {video.get(), frame.get(), time.get()};
    const auto root = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 3, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    const auto data = CFRef<CFDataRef>::adopt(CFPropertyListCreateData(nullptr, root.get(), kCFPropertyListXMLFormat_v1_0, 0, nullptr));
    if (!data || !platform::writeDataToFileAtomically(data.get(), (fs::path(packageURL_) / "movie_information.plist").string()))
        logLine("The movie information of the package cannot be written");
}

void KQIPRecorderWindowController::updateTimelineWithMovieURL_count_startTimeIntervalSinceReferenceDate(const std::string& movieURL,
                                                                                                       UInt32 count, double)
{
    const bool takenIn = IPCapture_Append_Movie_Part(liveTimelineWindowRef(), packageURL_, count, movieURL);
    behindLive_ = !takenIn;
    if (takenIn)
        partsTakenIn_ = count;
    showStatus();
}

void KQIPRecorderWindowController::feedLost()
{
    feedLost_ = true;
    lastNotice_ = translated("The camera cannot be reached: trying again. The parts recorded are kept.");
    logLine("The feed was lost; trying again");
    showStatus();
}

void KQIPRecorderWindowController::feedRestored()
{
    feedLost_ = false;
    lastNotice_ = translated("The camera is back: recording goes on.");
    logLine("The feed is back");
    showStatus();
}

void KQIPRecorderWindowController::conversionFailed(SInt32 index, const std::string& keptPath)
{
    lastNotice_ = translated("A segment could not be made into a movie part") + " (" + std::to_string(index + 1) + ")";
    logLine(keptPath.empty() ? "Segment " + std::to_string(index) + " is lost" : "Segment kept as " + keptPath);
    showStatus();
}

void KQIPRecorderWindowController::logLine(const std::string& line)
{
    logLines_.push_back(platform::media::redactedURL(line));
    if (logLines_.size() > kLogLinesKept)
        logLines_.erase(logLines_.begin());
}

void KQIPRecorderWindowController::logCapture(const char* function)
{
    std::string line = std::string("IPCapture ") + function + " preset=" + manager_.preset() + " feedScheme="
                       + schemeOf(manager_.feedURL()) + " movieSegmentInterval=5";
    if (std::string(function) == "endIPCapture") {
        std::error_code failure;
        std::size_t parts = 0;
        for (auto it = fs::directory_iterator(fs::path(packageURL_) / "MOVIE DATA folder", failure); !failure && it != fs::directory_iterator();
             it.increment(failure))
            ++parts;
        line += " captureDuration=" + std::to_string(manager_.movieDuration()) + " numberOfmovieParts=" + std::to_string(parts);
    }
    logLine(line);
}

void KQIPRecorderWindowController::finishTimelineMovie()
{
    behindLive_ = false;
    if (!IPCapture_Complete_Timeline(liveTimelineWindowRef(), packageURL_))
        logLine("finishTimelineMovie " + packageURL_);
}

void KQIPRecorderWindowController::stoppedCapture()
{
    NSNotificationCenter::defaultCenter()->postNotificationName(kRecorderDidStopNotification, this);
    finishTimelineMovie();
    performCloseWindow();
}

void KQIPRecorderWindowController::performCloseWindow()
{
    logCapture("endIPCapture");
    if (NSWindow* own = window())
        own->performClose();
}

bool KQIPRecorderWindowController::windowShouldClose(NSWindow*)
{
    if (!recording()) {
        closeWindowWhenCaptureFinishes_ = false;
        return true;
    }
    if (closeWindowWhenCaptureFinishes_)
        return false;   // asked already: the window closes when the capture has finished
    if (CaptureWindowShouldStopAndClose()) {
        closeWindowWhenCaptureFinishes_ = true;
        if (manager_.isRecording())
            toggleRecording(nullptr);
    }
    return false;
}

void KQIPRecorderWindowController::windowWillClose(NSWindow*)
{
    if (closed_)
        return;
    closed_ = true;
    if (clock_) {
        clock_->invalidate();
        clock_->release();
        clock_ = nullptr;
    }
    manager_.setCaptureDelegate(nullptr);
    manager_.stopIPCapturing();
    manager_.disconnectFromIPFeed();
    if (controllerDelegate_)
        controllerDelegate_->controllerDestroyed();
}

void KQIPRecorderWindowController::showStatus()
{
    if (!statusField_)
        return;
    std::string text = lastNotice_;
    if (manager_.isRecording()) {
        text = (feedLost_ ? translated("Feed lost") : translated("Recording")) + "  " + clockText(manager_.movieDuration()) + "   "
               + translated("parts") + " " + std::to_string(partsTakenIn_);
        if (behindLive_)
            text += "   " + translated("behind live");
        if (feedLost_)
            text += "\n" + lastNotice_;
    }
    statusField_->setStringValue(IPCaptureText(text).get());
}
