// The disk speed test window and its measuring threads.
#include "diagnostics/developer/disk_speed_window.h"

#include "core/time.h"
#include "core/text/translation.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/file_system.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window_frame_autosave.h"
#include "platform/cf/cf.h"
#include "platform/cf/string.h"
#include "platform/toolbox/volumes.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kBlockBytes = 62'914'560;   // 60 MiB
constexpr double kMeasuringSeconds = 15.0;
constexpr const char* kTestFilePrefix = "test_disk_speed_file";
constexpr CGFloat kWidth = 420;
constexpr CGFloat kHeight = 200;
constexpr CGFloat kMargin = 20;

// Where volumes other than the root are mounted.
bool isOfferedVolume(const std::string& mountPoint)
{
    return mountPoint == "/" || mountPoint.starts_with("/media/") || mountPoint.starts_with("/run/media/") ||
           mountPoint.starts_with("/mnt/");
}

// Fresh random bytes, so that no cache holds them already.
std::string copyRandomData(std::size_t bytes)
{
    std::mt19937_64 generator{std::random_device{}()};
    std::string block(bytes, '\0');
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= bytes; i += sizeof(std::uint64_t)) {
        const std::uint64_t value = generator();
        std::memcpy(block.data() + i, &value, sizeof value);
    }
    for (; i < bytes; ++i)
        block[i] = static_cast<char>(generator());
    return block;
}

CFRef<CFStringRef> text(const std::string& value)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(value));
}

NSString* translated(const char* english)
{
    return KQTranslate(text(english).get(), CFSTR("disk speed window"));
}

template <typename Control>
Control* added(NSView* parent, Control* control)
{
    parent->addSubview(control);
    control->release();
    return control;
}

NSButton* addButton(NSView* parent, const char* title, NSRect frame, NSResponder* target, CFStringRef action)
{
    auto* button = added(parent, new NSButton(frame));
    button->setButtonType(NSButtonTypeMomentaryPushIn);
    button->setTitle(translated(title));
    button->setTarget(target);
    button->setAction(action);
    return button;
}

NSTextField* addLabel(NSView* parent, NSRect frame)
{
    auto* label = added(parent, new NSTextField(frame));
    label->setEditable(false);
    label->setBezeled(false);
    label->setDrawsBackground(false);
    return label;
}

}  // namespace

diskSpeedWindowController* diskSpeedWindowController::startDiskSpeedTester()
{
    // Held for the run, never destroyed: a test in progress goes on in the background after its
    // window closed, and the run's end frees no window.
    static auto* const controllers = new std::vector<CFRef<diskSpeedWindowController*>>;
    auto* controller = new diskSpeedWindowController;
    controllers->push_back(CFRef<diskSpeedWindowController*>::adopt(controller));
    controller->showWindow();
    return controller;
}

diskSpeedWindowController::diskSpeedWindowController()
    : writeSpeed_("0"), blockBytes_(kBlockBytes), measuringSeconds_(kMeasuringSeconds)
{
    volumeNames_ = getVolumes();
}

CFStringRef diskSpeedWindowController::windowNibName() const
{
    return CFSTR("diskSpeed");
}

void diskSpeedWindowController::loadWindow()
{
    auto* window = new NSWindow(NSMakeRect(0, 0, kWidth, kHeight), NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
    window->setTitle(translated("Test disk speed"));
    window->setReleasedWhenClosed(false);
    auto* content = new NSView(NSMakeRect(0, 0, kWidth, kHeight));
    NSWindow_setContentView(window, content);
    content->release();
    volumeChoice_ = added(content, new NSPopUpButton(NSMakeRect(kMargin, kHeight - 50, 250, 26), false));
    volumeChoice_->setTarget(this);
    volumeChoice_->setAction(CFSTR("selectVolume:"));
    testButton_ = addButton(content, "Test", NSMakeRect(kWidth - kMargin - 100, kHeight - 50, 100, 28), this, CFSTR("test:"));
    progressBar_ = added(content, new NSProgressIndicator(NSMakeRect(kMargin, kHeight - 90, kWidth - 2 * kMargin, 20)));
    progressBar_->setIndeterminate(false);
    progressBar_->setMinValue(0);
    progressBar_->setMaxValue(kMeasuringSeconds);
    statusField_ = addLabel(content, NSMakeRect(kMargin, kHeight - 125, kWidth - 2 * kMargin, 22));
    speedField_ = addLabel(content, NSMakeRect(kMargin, kHeight - 155, 250, 22));
    closeButton_ = addButton(content, "Close", NSMakeRect(kWidth - kMargin - 100, kMargin - 8, 100, 28), this, CFSTR("close:"));
    for (const std::string& name : c_volumeNames())
        volumeChoice_->addItemWithTitle(text(name).get());
    setWindow(window);
    window->release();   // the controller holds it
    NSWindow_center(window);
    refreshControls();
}

bool diskSpeedWindowController::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    const std::string name = CFStringToUTF8(action);
    if (name == "test:")
        test(sender);
    else if (name == "selectVolume:")
        selectVolume(sender);
    else if (name == "close:")
        close_(sender);
    else
        return NSWindowController::tryToPerform_with(action, sender);
    return true;
}

void diskSpeedWindowController::test(NSObject*)
{
    if (c_isPerformingTest())
        return;
    setC_statusMessage("Testing ability to write to drive");
    setC_progress(0);
    setC_isPerformingTest(true);
    std::thread([this] { performTestInBackground(); }).detach();
}

void diskSpeedWindowController::performTestInBackground()
{
    if (!testAbilityToWriteToFile())
        return;
    setC_statusMessage("Testing write speed");
    std::thread([this] { getAverageSpeedOfNumberOfWrites(); }).detach();
}

void diskSpeedWindowController::selectVolume(NSObject*)
{
    if (volumeChoice_)
        setC_volumeSelection(static_cast<int>(volumeChoice_->indexOfSelectedItem()));
    setC_writeSpeed("0");
    setC_progress(0);
    setC_statusMessage("None");
}

void diskSpeedWindowController::close_(NSObject*)
{
    close();
}

std::vector<std::string> diskSpeedWindowController::getVolumes()
{
    std::vector<std::string> paths;
    std::vector<std::string> names;
    VolumeParameters volume;
    for (long drive = 1; GetIndVolumeParameters(drive, &volume) == noErr; ++drive) {
        if (volume.shared || !isOfferedVolume(volume.mountPoint))
            continue;
        paths.push_back(volume.mountPoint);
        names.push_back(volume.name.empty() ? volume.mountPoint : volume.name);
    }
    setC_volumes(paths);
    return names;
}

std::string diskSpeedWindowController::pathToTestFile() const
{
    const std::vector<std::string> volumes = c_volumes();
    const int selection = c_volumeSelection();
    const std::string volume = selection >= 0 && selection < static_cast<int>(volumes.size()) ? volumes[selection] : "/";
    if (volume != "/")
        return volume;
    const char* home = std::getenv("HOME");
    return home && *home ? home : "/";
}

bool diskSpeedWindowController::testAbilityToWriteToFile()
{
    platform::ScratchFile file(pathToTestFile(), kTestFilePrefix);
    if (file.writeSynchronised(copyRandomData(blockBytes_)))
        return true;
    setC_statusMessage(file.error() == ENOSPC ? "Not enough free space to perform test" : "Could not write test file");
    setC_isPerformingTest(false);
    return false;
}

double diskSpeedWindowController::getWriteSpeed()
{
    const std::string block = copyRandomData(blockBytes_);
    platform::ScratchFile file(pathToTestFile(), kTestFilePrefix);
    if (!file.valid()) {
        setC_statusMessage(std::strerror(file.error()));
        std::fprintf(stderr, "Error: %s\n", std::strerror(file.error()));
        setC_writeSpeed("0");
        return 0;
    }
    platform::synchronizeFileSystems();
    const double start = Secs();
    const bool written = file.writeSynchronised(block);
    const double seconds = Secs() - start;
    if (!written || seconds <= 0)
        return 0;
    return static_cast<double>(blockBytes_) / (1024.0 * 1024.0) / seconds;
}

void diskSpeedWindowController::getAverageSpeedOfNumberOfWrites()
{
    const double start = Secs();
    double sum = 0;
    int passes = 0;
    double elapsed = 0;
    do {
        sum += getWriteSpeed();
        elapsed = Secs() - start;
        ++passes;
        setC_progress(elapsed);
    } while (elapsed <= measuringSeconds_);
    char mean[64];
    std::snprintf(mean, sizeof mean, "%f", sum / passes);
    setC_statusMessage("Test successfully completed");
    setC_writeSpeed(mean);
    setC_isPerformingTest(false);
}

std::vector<std::string> diskSpeedWindowController::c_volumes() const
{
    std::lock_guard<std::mutex> hold(mutex_);
    return volumes_;
}

void diskSpeedWindowController::setC_volumes(std::vector<std::string> volumes)
{
    std::lock_guard<std::mutex> hold(mutex_);
    volumes_ = std::move(volumes);
}

std::vector<std::string> diskSpeedWindowController::c_volumeNames() const
{
    std::lock_guard<std::mutex> hold(mutex_);
    return volumeNames_;
}

std::string diskSpeedWindowController::c_statusMessage() const
{
    std::lock_guard<std::mutex> hold(mutex_);
    return statusMessage_;
}

std::string diskSpeedWindowController::c_writeSpeed() const
{
    std::lock_guard<std::mutex> hold(mutex_);
    return writeSpeed_;
}

void diskSpeedWindowController::setBlockBytesAndMeasuringSeconds(std::size_t bytes, double seconds)
{
    blockBytes_ = bytes;
    measuringSeconds_ = seconds;
}

void diskSpeedWindowController::setC_statusMessage(std::string message)
{
    {
        std::lock_guard<std::mutex> hold(mutex_);
        statusMessage_ = std::move(message);
    }
    propertiesChanged();
}

void diskSpeedWindowController::setC_writeSpeed(std::string speed)
{
    {
        std::lock_guard<std::mutex> hold(mutex_);
        writeSpeed_ = std::move(speed);
    }
    propertiesChanged();
}

void diskSpeedWindowController::setC_progress(double progress)
{
    progress_ = progress;
    propertiesChanged();
}

void diskSpeedWindowController::setC_isPerformingTest(bool performing)
{
    performingTest_ = performing;
    propertiesChanged();
}

void diskSpeedWindowController::propertiesChanged()
{
    dispatch_async_main([this] { refreshControls(); });
}

void diskSpeedWindowController::refreshControls()
{
    if (!isWindowLoaded())
        return;
    const bool idle = !c_isPerformingTest();
    volumeChoice_->selectItemAtIndex(c_volumeSelection());
    volumeChoice_->setEnabled(idle);
    testButton_->setEnabled(idle);
    progressBar_->setMaxValue(measuringSeconds_);
    progressBar_->setDoubleValue(c_progress());
    statusField_->setStringValue(translated(c_statusMessage().c_str()));
    speedField_->setStringValue(text(c_writeSpeed() + " MB/s").get());
}
