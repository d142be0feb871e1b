// The dropped-sample alert of the capture window: a small yellow-edged panel over the picture with
// a round badge on its top-right corner counting the samples dropped since the analyst last closed
// it. A click on the panel runs the window's action (the recorder log); its close button hides it
// until more samples are dropped, and the badge then counts only the new ones. Main thread.
#pragma once

#include "moviewindow/draggable_view.h"
#include "platform/cf/types.h"

#include <functional>

class NSButton;
class ZBRecorderManager;

// The badge: a circle for counts of one digit, a pill as wide as the text plus 10 for longer ones;
// hidden at 0.
class KQCounterView final : public NSView {
public:
    static constexpr CGFloat KQCounterHeight = 16;
    static constexpr CGFloat KQCounterWidthBuffer = 10;
    static constexpr CGFloat KQCounterBorderLineWidth = 1.5;
    static constexpr CGFloat KQCounterTextSize = 10;

    explicit KQCounterView(NSRect frame);
    SInt32 count() const { return count_; }
    // Grows or shrinks the badge about its centre when the number of digits changes.
    void setCount(SInt32 count);
    // Digits of the count, a minus sign counting as one.
    static SInt32 countDigits(SInt32 count);
    NSRect countBounds() const;
    void drawRect(NSRect dirtyRect) override;

private:
    SInt32 count_ = 0;
    SInt32 digits_ = 1;
    CGFloat textWidth_ = 0;
};

class KQRecorderAlertView final : public KQDraggableView {
public:
    explicit KQRecorderAlertView(NSRect frame);
    ~KQRecorderAlertView() override;

    // Made on first use in the panel's superview, above the panel.
    KQCounterView* counterView();
    NSButton* closeButton() const { return closeButton_; }
    SInt32 count() { return counterView()->count(); }
    void setCount(SInt32 count) { counterView()->setCount(count); }
    // Shows or hides the panel with its badge and close button (the badge stays hidden at 0).
    void setShown(bool shown);
    // The badge's centre and the close button's follow the panel's top corners.
    void setFrame(NSRect frame) override;
    void drawRect(NSRect dirtyRect) override;
    void mouseDown(const NSEvent* event) override;
    void mouseUp(const NSEvent* event) override;
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

    // Told when the panel is clicked without being moved, and when the analyst closes it.
    std::function<void()> clicked;
    std::function<void()> closed;

private:
    void placeCompanions();
    KQCounterView* counterView_ = nullptr;   // held by the superview
    NSButton* closeButton_ = nullptr;        // held by the superview
    NSPoint pressOrigin_{};
};

// Shows the total of dropped samples less those already acknowledged by closing the panel.
class KQRecorderAlertViewController {
public:
    KQRecorderAlertViewController(KQRecorderAlertView* view, ZBRecorderManager& recorderManager);
    ~KQRecorderAlertViewController();
    KQRecorderAlertViewController(const KQRecorderAlertViewController&) = delete;
    KQRecorderAlertViewController& operator=(const KQRecorderAlertViewController&) = delete;

    // The recording's total of dropped samples changed: unless ignored, the panel shows with the
    // total less the acknowledged count.
    void droppedSamplesChanged(UInt32 total);
    // Hides the panel and forgets what was acknowledged (a recording begins).
    void resetCount();
    // The analyst closed the panel: the count shown is acknowledged.
    void draggableViewDidHide();
    // What a click on the panel does.
    void addClickAction(std::function<void()> action) { clickAction_ = std::move(action); }
    bool ignoreCount() const { return ignoreCount_; }
    void setIgnoreCount(bool ignore) { ignoreCount_ = ignore; }
    ZBRecorderManager& recorderManager() const { return recorderManager_; }

private:
    KQRecorderAlertView* view_;
    ZBRecorderManager& recorderManager_;
    std::function<void()> clickAction_;
    SInt32 countOffset_ = 0;
    bool ignoreCount_ = false;
};
