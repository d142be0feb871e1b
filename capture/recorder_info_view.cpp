#include "capture/recorder_info_view.h"

#include "capture/capture_timers.h"
#include "capture/capture_window_views.h"
#include "capture/recorder_defaults.h"
#include "capture/recorder_manager.h"
#include "capture/recorder_panel.h"
#include "core/cocoa_extensions.h"
#include "core/durations.h"
#include "core/flags.h"
#include "core/text/string_utilities.h"
#include "core/text/translation.h"
#include "platform/cf/clock.h"
#include "platform/appkit/color.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/cf/string.h"
#include "platform/toolbox/volumes.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace {

constexpr double kDisplaySeconds = 1;
constexpr double kFileSizeSeconds = 5;

std::string translatedInfoText(CFStringRef english, CFStringRef comment = CFSTR(""))
{
    return CFStringToUTF8(KQTranslate(english, comment));
}

double infoPreference(CFStringRef key)
{
    return Quillmatch_Preferences::double_forPane_withKey(CFSTR("Capture"), key);
}

double audioOffset()
{
    return Quillmatch_Preferences::long_forPane_withKey(CFSTR("Capture"), CFSTR("allow_audio_delay")) != 0 ? infoPreference(CFSTR("audio_delay"))
                                                                                                            : 0;
}

UInt64 exportFileBytes(const std::string& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

// The video device's name; without one, the device of the sound, or what gives the sound.
std::string audioSourceText(const ZBRecorderManager& manager)
{
    if (const ZBRecorderManager::Device* audio = manager.selectedAudioDevice())
        return audio->name;
    return manager.selectedVideoDeviceProvidesAudio() ? translatedInfoText(CFSTR("From video device")) : translatedInfoText(CFSTR("No audio sources"));
}

}  // namespace

void KQRecorderInfoPanel::drawRect(NSRect)
{
    NSColor::colorWithDeviceRed_green_blue_alpha(0, 0, 0, 0.6)->setFill();
    NSRectFill(bounds());
}

std::string recorderClockText(double seconds)
{
    return CFStringToUTF8(q_show_time_decimal_places(std::max(seconds, 0.0), 0));
}

UInt64 recorderFolderSize(const std::string& folder)
{
    std::error_code error;
    UInt64 total = 0;
    std::filesystem::recursive_directory_iterator entry(folder, error), end;
    if (error) {
        std::fprintf(stderr, "folderSize error %s\n", error.message().c_str());
        return 0;
    }
    for (; entry != end; entry.increment(error)) {
        if (error)
            break;
        if (entry->is_regular_file(error))
            total += entry->file_size(error);
    }
    return total;
}

KQRecorderInfoViewController::KQRecorderInfoViewController(NSView* view, ZBRecorderManager& recorderManager,
                                                           KQRecorderInspector& inspector)
    : view_(view), recorderManager_(recorderManager), inspector_(inspector)
{
    observers_.push_back(NSNotificationCenter::defaultCenter()->addObserver(
        kRecorderPresetNamesDidChangeNotification, nullptr, [this](const NSNotification&) {
            dispatch_async_main([this, alive = std::weak_ptr<bool>(alive_)] {
                if (alive.lock())
                    redisplay();
            });
        }));
    segmentsObserver_ = std::make_unique<KQPreferenceObserver>(std::vector<CFStringRef>{CFSTR("self.group.Capture.max_update_time")}, [this] {
        dispatch_async_main([this, alive = std::weak_ptr<bool>(alive_)] {
            if (alive.lock())
                redisplay();
        });
    });
    preferencesObserver_ = std::make_unique<KQPreferenceObserver>(
        std::vector<CFStringRef>{CFSTR("self.group.Capture.audio_delay"), CFSTR("self.group.Capture.allow_audio_delay")},
        [this] { redisplay(); });
    update();
}

KQRecorderInfoViewController::~KQRecorderInfoViewController()
{
    for (UInt64 token : observers_)
        NSNotificationCenter::defaultCenter()->removeObserver(token);
    releaseCaptureTimer(displayTimer_);
    releaseCaptureTimer(fileSizeTimer_);
}

void KQRecorderInfoViewController::redisplay()
{
    displayCaptureInfo(timelineURL_, secondExportURL_);
}

void KQRecorderInfoViewController::update()
{
    if (timelineURL_) {
        if (!displayTimer_)
            startDisplayingCaptureInfo(*timelineURL_, secondExportURL_);
    } else if (displayTimer_) {
        stopDisplayingCaptureInfo();
    } else {
        displayCaptureInfo(std::nullopt, std::nullopt);
    }
}

void KQRecorderInfoViewController::startDisplayingCaptureInfo(const std::string& timelineURL, const std::optional<std::string>& exportURL)
{
    fileSize_ = 0;
    releaseCaptureTimer(displayTimer_);
    releaseCaptureTimer(fileSizeTimer_);
    shownTimelineURL_ = timelineURL;
    shownExportURL_ = exportURL;
    calcFileSize(timelineURL, exportURL);
    displayCaptureInfo(timelineURL, exportURL);
    displayTimer_ = retainedCaptureTimer(kDisplaySeconds, true, [this](NSTimer*) { displayCaptureInfo(shownTimelineURL_, shownExportURL_); });
    fileSizeTimer_ = retainedCaptureTimer(kFileSizeSeconds, true, [this](NSTimer*) { calcFileSize(shownTimelineURL_, shownExportURL_); });
}

void KQRecorderInfoViewController::stopDisplayingCaptureInfo()
{
    if (fileSizeTimer_)
        calcFileSize(shownTimelineURL_, shownExportURL_);
    if (displayTimer_)
        displayCaptureInfo(shownTimelineURL_, shownExportURL_);
    releaseCaptureTimer(displayTimer_);
    releaseCaptureTimer(fileSizeTimer_);
    shownTimelineURL_.reset();
    shownExportURL_.reset();
}

double KQRecorderInfoViewController::movieDuration() const
{
    return offsetTime_ + static_cast<double>(recorderManager_.recordedDuration()) / platform::media::kCaptureTimeScale;
}

void KQRecorderInfoViewController::calcFileSize(const std::optional<std::string>& timelineURL, const std::optional<std::string>& exportURL)
{
    fileSize_ = (timelineURL ? recorderFolderSize(*timelineURL) : 0) + (exportURL ? exportFileBytes(*exportURL) : 0);
}

void KQRecorderInfoViewController::displayCaptureInfo(const std::optional<std::string>& timelineURL,
                                                      const std::optional<std::string>& exportURL)
{
    const std::optional<std::string> second =
        !timelineURL || exportURL ? inspector_.secondExportPresetName() : std::optional<std::string>();
    const double offset = audioOffset();
    const double longest = infoPreference(CFSTR("max_update_time"));
    const std::optional<double> start = recorderManager_.startRecordingTime();
    const std::optional<double> finish = recorderManager_.endRecordingTime();
    std::vector<std::pair<std::string, std::optional<std::string>>> lines;
    lines.emplace_back(translatedInfoText(CFSTR("Preset")), inspector_.exportPresetName());
    if (second)
        lines.emplace_back(translatedInfoText(CFSTR("Export")), second);
    if (!timelineURL) {
        const ZBRecorderManager::Device* video = recorderManager_.selectedVideoDevice();
        lines.emplace_back(translatedInfoText(CFSTR("Video")), video ? video->name : std::string());
        lines.emplace_back(translatedInfoText(CFSTR("Audio")), audioSourceText(recorderManager_));
        lines.emplace_back(translatedInfoText(CFSTR("Segments")),
                           longest > 0 ? localisedDescribeTime_showSecondsBelow(static_cast<UInt32>(longest), 0) : std::string("Single movie"));
    } else {
        lines.emplace_back(translatedInfoText(CFSTR("Duration")), recorderClockText(movieDuration()));
        std::string next = translatedInfoText(CFSTR("None"));
        if (longest != 0) {
            const double recorded = static_cast<double>(recorderManager_.recordedDuration()) / platform::media::kCaptureTimeScale;
            const double expected = recorderManager_.expectedUpdateTime();
            next = localisedDescribeTime_showSecondsBelow(expected > 0 && expected > recorded ? static_cast<UInt32>(expected - recorded) : 0, 0);
        }
        lines.emplace_back(translatedInfoText(CFSTR("Update")), next);
        const double now = platform::clock().wallSecondsSince1970();
        if (start)
            lines.emplace_back(translatedInfoText(CFSTR("Start")), recorderClockText(*start - now));
        else if (finish)
            lines.emplace_back(translatedInfoText(CFSTR("Finish")), recorderClockText(*finish - now));
        lines.emplace_back(translatedInfoText(CFSTR("Size")), CFStringToUTF8(q_bytes(fileSize_)));
        VolumeParameters volume;
        std::optional<std::string> remaining;
        if (GetVolumeParametersForPath(*timelineURL, &volume) == noErr)
            remaining = CFStringToUTF8(q_bytes(volume.freeBytes));
        else
            std::fprintf(stderr, "displayCaptureInfo error:%s\n", timelineURL->c_str());
        lines.emplace_back(translatedInfoText(CFSTR("Remaining"), CFSTR("capture display")), remaining.value_or(std::string()));
    }
    if (offset != 0) {
        char value[64];
        std::snprintf(value, sizeof value, "%.2f %s", offset, translatedInfoText(CFSTR("seconds")).c_str());
        lines.emplace_back(translatedInfoText(CFSTR("Audio offset")), std::string(value));
    }
    setNumberOfLines(lines.size());
    for (size_t index = 0; index < lines.size(); ++index) {
        setLineTitle(index, lines[index].first);
        setLineDescription(index, lines[index].second);
    }
}

NSTextField* KQRecorderInfoViewController::makeBox(NSRect frame)
{
    NSTextField* box = addCaptureLabel(view_, frame);
    box->setSelectable(false);
    box->setTextColor(NSColor::colorWithDeviceRed_green_blue_alpha(1, 1, 1, 1));
    box->setBold(true);
    box->setFontSize(KQRecorderInfoFontSize);
    return box;
}

CGFloat KQRecorderInfoViewController::widestTitle() const
{
    CGFloat widest = 0;
    for (const NSTextField* box : titleBoxes_)
        widest = std::max(widest, box->frame().size.width);
    return widest;
}

void KQRecorderInfoViewController::setNumberOfLines(size_t count)
{
    if (count == titleLines_.size())
        return;
    titleLines_.resize(count);
    descriptionLines_.resize(count);
    while (titleBoxes_.size() < count) {
        const CGFloat y = KQRecorderInfoLineHeight * static_cast<CGFloat>(titleBoxes_.size()) + KQRecorderInfoBufferSize;
        titleBoxes_.push_back(makeBox(NSMakeRect(KQRecorderInfoBufferSize, y, 1, KQRecorderInfoLineHeight)));
    }
    while (descriptionBoxes_.size() < count) {
        const CGFloat y = KQRecorderInfoLineHeight * static_cast<CGFloat>(descriptionBoxes_.size()) + KQRecorderInfoBufferSize;
        descriptionBoxes_.push_back(makeBox(NSMakeRect(2 * KQRecorderInfoBufferSize + widestTitle(), y, 1, KQRecorderInfoLineHeight)));
    }
    for (std::vector<NSTextField*>* boxes : {&titleBoxes_, &descriptionBoxes_})
        while (boxes->size() > count) {
            boxes->back()->removeFromSuperview();
            boxes->pop_back();
        }
    resizeView();
}

void KQRecorderInfoViewController::setLineTitle(size_t index, const std::string& title)
{
    if (index >= titleLines_.size() || titleBoxes_.size() != titleLines_.size()) {
        KQAssertionFailed("index < [_titleLines count]", __FILE__, __LINE__, __func__);
        return;
    }
    titleLines_[index] = title;
    NSTextField* box = titleBoxes_[titleBoxes_.size() - 1 - index];
    box->setStringValue(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(title)).get());
    box->sizeToFit();
    const CGFloat x = widestTitle() + KQRecorderInfoSpacingWidth + KQRecorderInfoBufferSize;
    for (NSTextField* description : descriptionBoxes_)
        description->setFrameOrigin(NSMakePoint(x, description->frame().origin.y));
    resizeView();
}

void KQRecorderInfoViewController::setLineDescription(size_t index, const std::optional<std::string>& description)
{
    if (!description)
        return;
    if (index >= descriptionLines_.size() || descriptionBoxes_.size() != descriptionLines_.size()) {
        KQAssertionFailed("index < [_descriptionLines count]", __FILE__, __LINE__, __func__);
        return;
    }
    descriptionLines_[index] = *description;
    NSTextField* box = descriptionBoxes_[descriptionBoxes_.size() - 1 - index];
    box->setStringValue(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(*description)).get());
    box->sizeToFit();
    resizeView();
}

void KQRecorderInfoViewController::resizeView()
{
    CGFloat widestDescription = 0;
    for (const NSTextField* box : descriptionBoxes_)
        widestDescription = std::max(widestDescription, box->frame().size.width);
    const NSRect old = view_->frame();
    const CGFloat width = widestTitle() + widestDescription + KQRecorderInfoSpacingWidth + 2 * KQRecorderInfoBufferSize;
    const CGFloat height =
        2 * KQRecorderInfoBufferSize + KQRecorderInfoLineHeight * static_cast<CGFloat>(std::max(titleLines_.size(), descriptionLines_.size()));
    const CGFloat y = std::max<CGFloat>(0, old.origin.y + old.size.height - height);
    CGFloat x = old.origin.x;
    if (NSView* superview = view_->superview(); superview && x + width > superview->frame().size.width)
        x = superview->frame().size.width - width;
    const bool shrankByAGap = width <= old.size.width - KQRecorderInfoSpacingWidth;
    if (x != old.origin.x || y != old.origin.y || height != old.size.height || width > old.size.width || (width < old.size.width && !shrankByAGap))
        view_->setFrame(NSMakeRect(x, y, width, height));
    view_->setNeedsDisplay(true);
}
