// The older recorder's memory watchdogs for high-definition capture: a warning when the system has
// little memory left as a capture begins (once per window), memory pushed out of other programs as
// a capture starts when the desktop flag asks for it, and a check every 15 s of this process's
// memory, confirmed after 5 s, that pauses the live exports or stops a capture grown too large.
// The process's memory is its resident memory: the address space of a 64-bit process passes these
// limits without any pressure on memory.
#include "capture/older/recorder_wx.h"

#include "capture/capture_timers.h"
#include "core/files/file_existence.h"
#include "core/memory_purge.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "capture/capture_window_views.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/string.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/views/panel.h"
#include "platform/toolbox/memory_figures.h"
#include "ui/windows/window_registry.h"

#include <cstdio>

namespace {

constexpr double kLowFreeMemoryMB = 500;
constexpr double kPauseExportsMB = 2500;
constexpr double kStopCaptureMB = 3500;
constexpr double kImplausibleMB = 30000;
constexpr double kVirtualMemorySeconds = 15;
constexpr double kConfirmSeconds = 5;
constexpr double kHDPixels = 690000;
constexpr double kPurgeSeconds = 5;
const CFStringRef kPurgeFlag = CFSTR("FLAGS/<PURGE MEMORY WHEN CAPTURE STARTS>");
constexpr NSRect kPurgePanelRect{{0, 0}, {320, 80}};

std::function<double()>& freeMemoryReading()
{
    static std::function<double()> reading = MEMORY__Get_Total_System_Memory_Free_MB;
    return reading;
}

std::function<double()>& processMemoryReading()
{
    static std::function<double()> reading = MEMORY_APP__MB;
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

void Recorder_WX::setMemoryReadings(std::function<double()> freeMB, std::function<double()> processMB)
{
    freeMemoryReading() = freeMB ? std::move(freeMB) : std::function<double()>(MEMORY__Get_Total_System_Memory_Free_MB);
    processMemoryReading() = processMB ? std::move(processMB) : std::function<double()>(MEMORY_APP__MB);
}

bool Recorder_WX::HD_camera() const
{
    return selectedVideo_ && static_cast<double>(videoWidth_) * videoHeight_ > kHDPixels;
}

void Recorder_WX::check_free_mem()
{
    if (recorderRefusedOffMainThread("check_free_mem") || checked_free_mem_)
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
    if (recorderRefusedOffMainThread("virtual_mem_problem"))
        return;
    const double first = processMemoryReading()();
    if (first <= kPauseExportsMB || first > kImplausibleMB)
        return;
    afterSeconds(kConfirmSeconds, [first](Recorder_WX& recorder) { recorder.confirmVirtualMemoryAfterWaiting(first); });
}

void Recorder_WX::confirmVirtualMemoryAfterWaiting(double first)
{
    if (recorderRefusedOffMainThread("confirmVirtualMemoryAfterWaiting"))
        return;
    switch (recorderVirtualMemoryAction(first, processMemoryReading()())) {
    case RecorderMemoryAction::stopCapture:
        stopCaptureWithVirtualMemoryTooHigh();
        break;
    case RecorderMemoryAction::pauseExports:
        pauseExportWithVirtualMemoryTooHigh();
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

void Recorder_WX::pauseExportWithVirtualMemoryTooHigh()
{
    if (!pauseAllExports())
        return;
    platform::Alert alert;
    alert.messageText = memoryText(CFSTR("Export paused because virtual memory is too high"), CFSTR("Alert"));
    alert.informativeText = virtualMemoryAdvice();
    platform::prompts().runAlert(alert);
}

void Recorder_WX::start_capture_mem_purge()
{
    if (recorderRefusedOffMainThread("start_capture_mem_purge"))
        return;
    NSWindow* shown = window();
    if (!shown || !HD_camera() || !FILE__Does_Desktop_File_Exist(kPurgeFlag))
        return;
    NSPanel* panel = memoryPurgePanel();
    shown->beginSheet(panel);
    WINDOW_LIST_PRV__Add_Window(panel, RECORDER_PANEL_WINDOW, this, RECORDER_PANEL_WINDOW);
    platform::eventPump().processPendingEvents();   // the panel is drawn before the purge holds the thread
    do_start_capture_mem_purge();
    WINDOW_LIST_PRV__Remove_Window(panel);
    shown->endSheet(panel);
    panel->orderOut();
}

void Recorder_WX::do_start_capture_mem_purge()
{
    if (recorderRefusedOffMainThread("do_start_capture_mem_purge"))
        return;
    const double before = freeMemoryReading()();
    MEMORY_Purge(kPurgeSeconds, freeMemoryReading(), MEMORY__Get_Total_Physical_RAM_MB());
    const double after = freeMemoryReading()();
    std::fprintf(stderr, "capture memory purge: free memory %.0f MB before, %.0f MB after, gained %.0f MB\n", before, after,
                 after - before);
}

NSPanel* Recorder_WX::memoryPurgePanel()
{
    if (free_mem_panel_)
        return free_mem_panel_;
    free_mem_panel_ = new NSPanel(kPurgePanelRect, NSWindowStyleMaskTitled);
    free_mem_panel_->setReleasedWhenClosed(false);
    auto* content = new NSView(kPurgePanelRect);
    NSWindow_setContentView(free_mem_panel_, content);
    content->release();
    NSTextField* label = addCaptureLabel(content, NSMakeRect(20, 44, 280, 22));
    label->setStringValue(KQTranslate(CFSTR("Freeing memory for the capture..."), CFSTR("capture window")));
    NSProgressIndicator* progress = addCaptureView(content, new NSProgressIndicator(NSMakeRect(20, 20, 280, 12)));
    progress->setIndeterminate(true);
    progress->startAnimation(nullptr);
    return free_mem_panel_;
}

void Recorder_WX::releaseMemoryPurgePanel()
{
    if (!free_mem_panel_)
        return;
    free_mem_panel_->close();
    free_mem_panel_->release();
    free_mem_panel_ = nullptr;
}
