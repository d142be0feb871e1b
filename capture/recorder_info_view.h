// The information panel of the capture window, laid over its picture: a column of titles and a
// column of values in white bold text. While idle it shows the export presets, the devices and the
// segment length; while recording, the presets, the recorded duration, the time to the next part,
// a planned start or finish, the size written and the free space, refreshed every second (the size
// every 5 s). Ending a recording leaves its last values until the next update. The panel moves left
// to stay inside its window as its text grows, keeping its top edge. Main thread.
#pragma once

#include "moviewindow/draggable_view.h"
#include "platform/cf/types.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class KQPreferenceObserver;
class KQRecorderInspector;
class NSTextField;
class NSTimer;
class ZBRecorderManager;

// The translucent rounded panel behind the text.
class KQRecorderInfoPanel final : public KQDraggableView {
public:
    using KQDraggableView::KQDraggableView;
    void drawRect(NSRect dirtyRect) override;
};

// "01:02:05": whole hours, minutes and seconds.
std::string recorderClockText(double seconds);
// The bytes of every file below the folder; 0 when it cannot be read.
UInt64 recorderFolderSize(const std::string& folder);

class KQRecorderInfoViewController {
public:
    static constexpr CGFloat KQRecorderInfoBufferSize = 4;
    static constexpr CGFloat KQRecorderInfoSpacingWidth = 4;
    static constexpr CGFloat KQRecorderInfoLineHeight = 16;
    static constexpr CGFloat KQRecorderInfoFontSize = 12;

    // The view is the panel; it is filled with the idle lines at once.
    KQRecorderInfoViewController(NSView* view, ZBRecorderManager& recorderManager, KQRecorderInspector& inspector);
    ~KQRecorderInfoViewController();
    KQRecorderInfoViewController(const KQRecorderInfoViewController&) = delete;
    KQRecorderInfoViewController& operator=(const KQRecorderInfoViewController&) = delete;

    // With a package: starts the recording display unless it runs. Without: stops it when it runs,
    // otherwise shows the idle lines.
    void update();
    void startDisplayingCaptureInfo(const std::string& timelineURL, const std::optional<std::string>& exportURL);
    // Shows the last values once more and stops refreshing.
    void stopDisplayingCaptureInfo();
    // Rebuilds every line: the recording lines with a package, else the idle ones.
    void displayCaptureInfo(const std::optional<std::string>& timelineURL, const std::optional<std::string>& exportURL);
    void calcFileSize(const std::optional<std::string>& timelineURL, const std::optional<std::string>& exportURL);
    // Seconds already in the package plus the seconds recorded.
    double movieDuration() const;

    // The line model: box 0 is the bottom line, so line i shows in box (count - 1 - i).
    void setNumberOfLines(size_t count);
    void setLineTitle(size_t index, const std::string& title);
    void setLineDescription(size_t index, const std::optional<std::string>& description);
    const std::vector<std::string>& titleLines() const { return titleLines_; }
    const std::vector<std::string>& descriptionLines() const { return descriptionLines_; }

    NSView* view() const { return view_; }
    const std::optional<std::string>& timelineURL() const { return timelineURL_; }
    void setTimelineURL(std::optional<std::string> url) { timelineURL_ = std::move(url); }
    const std::optional<std::string>& secondExportURL() const { return secondExportURL_; }
    void setSecondExportURL(std::optional<std::string> url) { secondExportURL_ = std::move(url); }
    double offsetTime() const { return offsetTime_; }
    void setOffsetTime(double seconds) { offsetTime_ = seconds; }
    UInt64 fileSize() const { return fileSize_; }
    bool isDisplayingRecording() const { return displayTimer_ != nullptr; }

private:
    NSTextField* makeBox(NSRect frame);
    CGFloat widestTitle() const;
    void resizeView();
    void redisplay();

    NSView* view_;
    ZBRecorderManager& recorderManager_;
    KQRecorderInspector& inspector_;
    double offsetTime_ = 0;
    UInt64 fileSize_ = 0;
    NSTimer* displayTimer_ = nullptr;    // retained
    NSTimer* fileSizeTimer_ = nullptr;   // retained
    std::optional<std::string> timelineURL_;
    std::optional<std::string> secondExportURL_;
    std::optional<std::string> shownTimelineURL_;   // what the timers were started with
    std::optional<std::string> shownExportURL_;
    std::vector<std::string> titleLines_;
    std::vector<std::string> descriptionLines_;
    std::vector<NSTextField*> titleBoxes_;
    std::vector<NSTextField*> descriptionBoxes_;
    std::unique_ptr<KQPreferenceObserver> segmentsObserver_;
    std::unique_ptr<KQPreferenceObserver> preferencesObserver_;
    std::vector<UInt64> observers_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);   // for displays queued on the main queue
};
