// The older recorder's error level: the capture threads report good and bad events with weights;
// the sum (never below 0) pauses the exports from 20 and stops the capture once when it reaches 80,
// and the errors counted from it are shown in the window's information line.
#include "capture/older/recorder_wx.h"

#include "core/text/translation.h"
#include "platform/cf/string.h"

#include <cstdio>

namespace {

constexpr SInt32 kFatalErrorLevel = 80;
constexpr SInt32 kPauseExportsLevel = 20;
constexpr SInt32 kMinorErrorsPerError = 5;
constexpr SInt32 kMinorError = 2;
constexpr SInt32 kError = 10;

std::string errorText(CFStringRef english, CFStringRef comment)
{
    return CFStringToUTF8(KQTranslate(english, comment));
}

}  // namespace

bool Recorder_WX::updateNumberOfErrors(SInt32 level)
{
    std::lock_guard guard(processErrorLevelLock_);
    if (level + fatal_errors_ < 0) {
        fatal_errors_ = 0;
        return false;
    }
    fatal_errors_ += level;
    if (level == kMinorError && ++minorErrorCount_ >= kMinorErrorsPerError) {
        ++number_of_errors_;
        minorErrorCount_ = 0;
        return true;
    }
    if (level == kError) {
        ++number_of_errors_;
        return true;
    }
    return false;
}

bool Recorder_WX::processErrorLevel(SInt32 level)
{
    // The recorder's lock first, as the sample handling holds it when it reports.
    std::lock_guard recorderGuard(recorderLock_);
    std::lock_guard guard(processErrorLevelLock_);
    const bool counted = updateNumberOfErrors(level);
    bool stopped = false;
    if (fatal_errors_ >= kPauseExportsLevel && fatal_errors_ < kFatalErrorLevel && !pausedAutomatically_)
        onMain([](Recorder_WX& recorder) {
            if (!recorder.pausedAutomatically() && recorder.pauseAllExports())
                recorder.pauseAllAlert();
        });
    if (fatal_errors_ >= kFatalErrorLevel && !capture_error_) {
        capture_error_ = true;
        start_recording_ = false;
        doing_update_ = false;
        updating_to_path_.clear();
        onMain([](Recorder_WX& recorder) {
            recorder.stop_recording_main_thread();
            recorder.error_main_thread("Capture stopped due to fatal error. Problems capturing to file");
        });
        stopped = true;
    }
    if (counted) {
        const SInt32 errors = number_of_errors_;
        onMain([errors](Recorder_WX& recorder) {
            if (errors == 1) {
                recorder.capture_information_ = errorText(CFSTR("1 error"), CFSTR(""));
            } else if (errors > 1) {
                char text[64];
                std::snprintf(text, sizeof text, errorText(CFSTR("%d errors"), CFSTR("> 1 error (plural)")).c_str(), errors);
                recorder.capture_information_ = text;
            }
            recorder.showState();
        });
    }
    return stopped;
}
