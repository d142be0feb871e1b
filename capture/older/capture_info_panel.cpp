#include "capture/older/capture_info_panel.h"

#include "capture/capture_window_views.h"
#include "capture/older/recorder_wx.h"
#include "core/text/translation.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/view.h"
#include "platform/cf/string.h"

#include <iterator>
#include <string>

namespace {

constexpr double kPanelWidth = 429;   // the width the information views are laid out for
constexpr double kRowHeight = 20;
constexpr double kTitleWidth = 110;
constexpr double kRefreshSeconds = 1.0;
const CFStringRef kTitles[] = {CFSTR("Movie"),      CFSTR("Recorded"),   CFSTR("Time left"), CFSTR("Total"),
                               CFSTR("Size"),       CFSTR("Free space"), CFSTR("Data rate"), CFSTR("Frame rate"),
                               CFSTR("Devices"),    CFSTR("Live capture"), CFSTR("Errors")};
constexpr size_t kRowCount = std::size(kTitles);

}  // namespace

std::vector<std::string> captureInformationValues(Recorder_WX& recorder)
{
    return {recorder.file_name(),
            recorder.movie_time_description(),
            recorder.movie_time_left_description(),
            recorder.total_maximum_movie_time_description(),
            recorder.movie_size_description(),
            recorder.free_space_description(),
            recorder.data_rate_description(),
            recorder.current_fps_description(),
            recorder.mediaFormatSummary(),
            recorder.live_capture_description(),
            recorder.capture_information()};
}

CaptureInfoHUDController_WX* CaptureInfoHUDController_WX::sharedManager()
{
    static CaptureInfoHUDController_WX* shared = new CaptureInfoHUDController_WX();
    return shared;
}

NSString* CaptureInfoHUDController_WX::inspectorTitle() const
{
    return KQTranslate(CFSTR("Capture information"), CFSTR("capture information"));
}

void CaptureInfoHUDController_WX::loadView()
{
    const NSRect frame = NSMakeRect(0, 0, kPanelWidth, kRowCount * kRowHeight + 16);
    auto* content = new NSView(frame);
    values_.clear();
    for (size_t row = 0; row < kRowCount; ++row) {
        const double y = frame.size.height - 8 - (row + 1) * kRowHeight;
        NSTextField* title = addCaptureLabel(content, NSMakeRect(8, y, kTitleWidth, kRowHeight));
        title->setStringValue(KQTranslate(kTitles[row], CFSTR("capture information")));
        values_.push_back(addCaptureLabel(content, NSMakeRect(8 + kTitleWidth, y, kPanelWidth - kTitleWidth - 16, kRowHeight)));
    }
    setView(content);
    content->release();   // the controller holds it
}

void CaptureInfoHUDController_WX::stopTimer()
{
    if (!timer_)
        return;
    timer_->invalidate();
    timer_->release();
    timer_ = nullptr;
}

void CaptureInfoHUDController_WX::modeWillShow()
{
    stopTimer();
    timer_ = NSTimer::scheduledTimerWithTimeInterval(kRefreshSeconds, true, [this](NSTimer*) { update(); });
    if (timer_)
        timer_->retain();
    update();
}

void CaptureInfoHUDController_WX::modeWasHidden()
{
    stopTimer();
}

void CaptureInfoHUDController_WX::update()
{
    view();
    Recorder_WX* recorder = Recorder_WX::shownRecorder();
    const std::vector<std::string> values = recorder ? captureInformationValues(*recorder) : std::vector<std::string>(kRowCount);
    for (size_t row = 0; row < values_.size() && row < values.size(); ++row)
        values_[row]->setStringValue(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(values[row])).get());
}

std::vector<std::string> CaptureInfoHUDController_WX::shownValues() const
{
    std::vector<std::string> shown;
    for (NSTextField* value : values_)
        shown.push_back(CFStringToUTF8(value->stringValue()));
    return shown;
}
