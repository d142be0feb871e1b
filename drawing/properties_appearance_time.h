// The appearance-time section of the drawing inspector: when the selected objects appear in the
// drawing's time. Start, duration and end show a number when every span of the selected objects
// has that value, and an empty field (the stepper at the largest value) when they differ. A change
// applies to every span, kept within the drawing's duration. Temporary objects have no span here.
// Main thread only.
#pragma once

#include "drawing/properties_controls.h"

#include <optional>

class ZBTimelineInstance;

class KQDrawingInspectorTimeSection : public KQDrawingInspectorControlsSection {
public:
    KQDrawingInspectorTimeSection();
    ~KQDrawingInspectorTimeSection() override;

    ZBInterfaceRef dataSourceProtocol() const override { return nullptr; }
    void updateView(const NSNotification* notification) override;
    void initializeView() override;
    CFStringRef sectionTitle() const override;
    CFStringRef interfaceDescription() const override { return CFSTR("drawing-inspector-time"); }
    // Shown exactly when the selected objects have spans.
    bool wantsToBeShown() const override { return !instances_.empty(); }
    // Gathers the spans of the selected objects in the delegate's drawing.
    void setDataSource(ZBQueryableObject* dataSource) override;

    KQDrawingInspectorTimeSectionDelegate* delegate() const { return delegate_; }
    void setDelegate(KQDrawingInspectorTimeSectionDelegate* delegate) { delegate_ = delegate; }

    // Each span starts at t, keeping its end, or moves to t when t is past its end (and is cut to
    // the drawing's duration); a start at or after the duration is ignored.
    void setStartTime(double seconds);
    // Each span ends at t (at most the duration), keeping its start, or moves to end there when it
    // starts later (from 0 when it would start before 0).
    void setEndTime(double seconds);
    // Each span takes the duration, cut to end at the drawing's duration.
    void setDuration(double seconds);
    void propagateStart(NSObject* sender);
    void propagateDuration(NSObject* sender);
    void propagateEnd(NSObject* sender);
    void setStartTimeToCurrentTime(NSObject* sender);
    void setEndTimeToCurrentTime(NSObject* sender);

    struct Values {
        std::optional<double> start, end, duration;   // none when mixed or without spans
        double maxStartTime = 0, maxDuration = 0, maxEndTime = 0;
    };
    Values values() const;

    NSTextField* startField() const { return startField_; }
    NSTextField* durationField() const { return durationField_; }
    NSTextField* endField() const { return endField_; }
    NSStepper* startStepper() const { return startStepper_; }
    NSStepper* endStepper() const { return endStepper_; }
    NSTextField* maxTimeField() const { return maxTimeField_; }
    NSButton* setStartToCurrentTimeButton() const { return setStartToCurrentTimeButton_; }

protected:
    NSView* makeView() override;

private:
    KQDrawing* drawing() const;
    // The control's number; none for an empty field.
    static std::optional<double> numberOf(NSObject* sender);

    KQDrawingInspectorTimeSectionDelegate* delegate_ = nullptr;
    std::vector<CFRef<ZBTimelineInstance*>> instances_;
    std::vector<NSTextField*> labels_;
    NSTextField *startField_ = nullptr, *durationField_ = nullptr, *endField_ = nullptr, *maxTimeField_ = nullptr;
    NSStepper *startStepper_ = nullptr, *durationStepper_ = nullptr, *endStepper_ = nullptr;
    NSButton* setStartToCurrentTimeButton_ = nullptr;
    NSButton* setEndToCurrentTimeButton_ = nullptr;
    NSNotificationCenter::Token spanObservation_ = 0;
};
