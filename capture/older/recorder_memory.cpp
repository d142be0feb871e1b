// The older recorder's memory watchdogs for high-definition capture: a warning when the system has
// little memory left as a capture begins (once per window), and a check every 15 s of this
// process's virtual memory, confirmed after 5 s, that stops a capture grown too large.
#include "capture/older/recorder_wx.h"

#include "capture/capture_timers.h"
#include "core/translation.h"
#include "platform/appkit/prompt.h"
#include "platform/cf/string.h"
#include "platform/toolbox/memory_figures.h"

#include <algorithm>

namespace {

constexpr double kLowFreeMemoryMB = 500;
constexpr double kPauseExportsMB = 2500;
constexpr double kStopCaptureMB = 3500;
constexpr double kImplausibleMB = 30000;
constexpr double kVirtualMemorySeconds = 15;
constexpr double kConfirmSeconds = 5;
constexpr double kHDPixels = 690000;

std::function<double()>& freeMemoryReading()
{
    static std::function<double()> reading = SystemAvailableMemoryMB;
    return reading;
}

std::function<double()>& virtualMemoryReading()
{
    static std::function<double()> reading = ProcessVirtualMemoryMB;
    return reading;
}

std::string memoryText(CFStringRef english, CFStringRef comment)
{
    return CFStringToUTF8(KQTranslate(english, comment));
}

std::string virtualMemoryAdvice()
{
    return memoryText(CFSTR("The program is having a problem in using memory. Try restarting your computer, use a different "
                            "codec or run the program on a more powerful computer"),
                      CFSTR("Alert description"));
}

}  // namespace

RecorderMemoryAction recorderVirtualMemoryAction(double first, double second)
{
    if (first <= kPauseExportsMB || first > kImplausibleMB || second > kImplausibleMB)
        return RecorderMemoryAction::none;
    if (second > kStopCaptureMB && first > kStopCaptureMB)
        return RecorderMemoryAction::stopCapture;
    if (second > kPauseExportsMB)
        return RecorderMemoryAction::pauseExports;
    return RecorderMemoryAction::none;
}

void Recorder_WX::setMemoryReadings(std::function<double()> freeMB, std::function<double()> virtualMB)
{
    freeMemoryReading() = freeMB ? std::move(freeMB) : std::function<double()>(SystemAvailableMemoryMB);
    virtualMemoryReading() = virtualMB ? std::move(virtualMB) : std::function<double()>(ProcessVirtualMemoryMB);
}

bool Recorder_WX::HD_camera() const
{
    return selectedVideo_ && static_cast<double>(videoWidth_) * videoHeight_ > kHDPixels;
}

void Recorder_WX::check_free_mem()
{
    if (checked_free_mem_)
        return;
    const double available = freeMemoryReading()();
    if (available < 0 || available >= kLowFreeMemoryMB)
        return;
    checked_free_mem_ = true;
    platform::Alert alert;
    alert.messageText = memoryText(CFSTR("Low free memory"), CFSTR("Alert given to user"));
    alert.informativeText = memoryText(
        CFSTR("For HD capture it is recommended you have at least 500MB of free memory (1GB is better). Quit all other non "
              "essential open applications. Use a system monitor to watch your free memory. If \"Free Memory\" cannot be "
              "reduced you may need to restart the computer or upgrade the computer with more memory"),
        CFSTR("Description for 'Low free memory' alert"));
    platform::prompts().runAlert(alert);
}

void Recorder_WX::startVirtualMemoryWatch()
{
    if (!HD_camera() || check_virtual_mem_timer_)
        return;
    check_virtual_mem_timer_ = retainedCaptureTimer(kVirtualMemorySeconds, true, [this](NSTimer*) { virtual_mem_problem(); });
}

void Recorder_WX::virtual_mem_problem()
{
    const double first = virtualMemoryReading()();
    if (first <= kPauseExportsMB || first > kImplausibleMB)
        return;
    NSTimer::scheduledTimerWithTimeInterval(kConfirmSeconds, false, [this, first](NSTimer*) {
        if (std::find(recorders().begin(), recorders().end(), this) != recorders().end())
            confirmVirtualMemoryAfterWaiting(first);
    });
}

void Recorder_WX::confirmVirtualMemoryAfterWaiting(double first)
{
    switch (recorderVirtualMemoryAction(first, virtualMemoryReading()())) {
    case RecorderMemoryAction::stopCapture:
        stopCaptureWithVirtualMemoryTooHigh();
        break;
    case RecorderMemoryAction::pauseExports:
        if (pauseAllExports()) {
            platform::Alert alert;
            alert.messageText = memoryText(CFSTR("Export paused because virtual memory is too high"), CFSTR("Alert"));
            alert.informativeText = virtualMemoryAdvice();
            platform::prompts().runAlert(alert);
        }
        break;
    case RecorderMemoryAction::none:
        break;
    }
}

void Recorder_WX::stopCaptureWithVirtualMemoryTooHigh()
{
    setRecording(false);
    platform::Alert alert;
    alert.messageText = memoryText(CFSTR("Capture stopped because virtual memory is too high"), CFSTR("Alert"));
    alert.informativeText = virtualMemoryAdvice();
    platform::prompts().runAlert(alert);
}
