// The movie segments of the recorder inspector: the longest and shortest movie part, kept in the
// Capture preferences, with the interval chosen last remembered in the user defaults.
#include "capture/recorder_panel.h"

#include "capture/capture_window_views.h"
#include "capture/recorder_defaults.h"
#include "capture/recorder_manager.h"
#include "core/durations.h"
#include "core/flags.h"
#include "core/text/translation.h"
#include "platform/cf/string.h"
#include "ui/preferences/preference_store.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

const CFStringRef kSegmentIntervalKey = CFSTR("KQRecorderInspectorSegmentIntervalKey");
constexpr std::array<double, 10> kIntervals{10, 30, 45, 60, 90, 120, 180, 240, 300, 600};

double longestSegment()
{
    return Quillmatch_Preferences::double_forPane_withKey(CFSTR("Capture"), CFSTR("max_update_time"));
}

void setLongestSegment(double seconds)
{
    Quillmatch_Preferences::setDouble_forPane_withKey_withDouble(CFSTR("Capture"), CFSTR("max_update_time"), seconds);
}

double shortestSegment()
{
    return Quillmatch_Preferences::double_forPane_withKey(CFSTR("Capture"), CFSTR("min_update_time"));
}

std::string translatedSegmentText(CFStringRef english)
{
    return CFStringToUTF8(KQTranslate(english, CFSTR("")));
}

std::string segmentTitle(CFStringRef title, double seconds)
{
    const std::string value = longestSegment() > 0 ? localisedDescribeTime_showSecondsBelow(static_cast<UInt32>(seconds), 0) : translatedSegmentText(CFSTR("None"));
    return translatedSegmentText(title) + " (" + value + ")";
}

}  // namespace

bool KQRecorderInspector::singleMovieSegment() const
{
    return longestSegment() == 0;
}

void KQRecorderInspector::setSingleMovieSegment(bool single)
{
    if (single) {
        setLongestSegment(0);
    } else {
        const double remembered = recorderDefaultsNumber(kSegmentIntervalKey).value_or(0);
        setLongestSegment(remembered != 0 ? remembered : kIntervals[0]);
    }
    showSegments();
}

UInt32 KQRecorderInspector::movieSegmentIndex() const
{
    const double t = longestSegment();
    for (UInt32 index = 0; index < kIntervals.size(); ++index)
        if (t <= kIntervals[index])
            return index;
    return kIntervals.size() - 1;
}

void KQRecorderInspector::setMovieSegmentIndex(UInt32 index)
{
    double interval = kIntervals[0];
    if (index < kIntervals.size()) {
        interval = kIntervals[index];
    } else {
        KQAssertionFailed("KQAssertNeverExecuted was executed", __FILE__, __LINE__, __func__);
        std::fprintf(stderr, "Unknown setMovieSegmentIndex %u\n", index);
    }
    setRecorderDefaultsDouble(kSegmentIntervalKey, interval);
    setLongestSegment(interval);
    showSegments();
}

UInt32 KQRecorderInspector::movieMinimumSegment() const
{
    const double seconds = shortestSegment();
    return seconds > 0 ? static_cast<UInt32>(seconds) : 0;
}

void KQRecorderInspector::setMovieMinimumSegment(UInt32 seconds)
{
    Quillmatch_Preferences::setDouble_forPane_withKey_withDouble(CFSTR("Capture"), CFSTR("min_update_time"), seconds);
    showSegments();
}

bool KQRecorderInspector::singleMovieSegmentEnabled() const
{
    return !recorder_.isRecording() || singleMovieSegment();
}

std::string KQRecorderInspector::movieSegmentIntervalDescription() const
{
    return segmentTitle(CFSTR("Movie segments"), longestSegment());
}

std::string KQRecorderInspector::movieMinimumIntervalDescription() const
{
    return segmentTitle(CFSTR("Minimum movie segments"), shortestSegment());
}

NSView* KQRecorderInspector::makeSegmentsPanel()
{
    constexpr CGFloat width = 300;
    auto* panel = new NSView(NSMakeRect(0, 0, width, 88));
    singleSegmentButton_ = addCaptureButton(panel, NSMakeRect(8, 60, 110, 20), CFSTR("Single movie"), CFSTR("toggleSingleSegment:"), this);
    singleSegmentButton_->setButtonType(NSButtonTypeSwitch);
    segmentDescription_ = addCaptureLabel(panel, NSMakeRect(120, 60, width - 128, 20));
    segmentPopUp_ = addCapturePopUp(panel, NSMakeRect(8, 32, width - 16, 24), CFSTR("chooseSegmentInterval:"), this);
    for (double interval : kIntervals)
        segmentPopUp_->addItemWithTitle(
            CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(localisedDescribeTime_showSecondsBelow(static_cast<UInt32>(interval), 0))).get());
    minimumSegmentField_ = addCaptureView(panel, new NSTextField(NSMakeRect(8, 4, 60, 22)));
    minimumDescription_ = addCaptureLabel(panel, NSMakeRect(76, 5, width - 84, 20));
    minimumDescription_->setFontSize(10);
    segmentDescription_->setFontSize(10);
    minimumSegmentField_->setTarget(this);
    minimumSegmentField_->setAction(CFSTR("enterMinimumSegment:"));
    return panel;
}

void KQRecorderInspector::showSegments()
{
    if (!segmentPopUp_)
        return;
    const auto text = [](const std::string& utf8) { return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8)); };
    singleSegmentButton_->setState(singleMovieSegment() ? NSControlStateValueOn : NSControlStateValueOff);
    singleSegmentButton_->setEnabled(singleMovieSegmentEnabled());
    segmentPopUp_->selectItemAtIndex(movieSegmentIndex());
    segmentPopUp_->setEnabled(!singleMovieSegment());
    segmentDescription_->setStringValue(text(movieSegmentIntervalDescription()).get());
    minimumDescription_->setStringValue(text(movieMinimumIntervalDescription()).get());
    minimumSegmentField_->setStringValue(text(std::to_string(movieMinimumSegment())).get());
    minimumSegmentField_->setEnabled(!singleMovieSegment());
}

void KQRecorderInspector::toggleSingleSegment(NSObject*)
{
    setSingleMovieSegment(singleSegmentButton_->state() == NSControlStateValueOn);
}

void KQRecorderInspector::chooseSegmentInterval(NSObject*)
{
    const NSInteger index = segmentPopUp_->indexOfSelectedItem();
    if (index >= 0)
        setMovieSegmentIndex(static_cast<UInt32>(index));
}

void KQRecorderInspector::enterMinimumSegment(NSObject*)
{
    const long seconds = std::strtol(CFStringToUTF8(minimumSegmentField_->stringValue()).c_str(), nullptr, 10);
    setMovieMinimumSegment(seconds > 0 ? static_cast<UInt32>(seconds) : 0);
}
