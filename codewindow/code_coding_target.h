// The coding target of code and capture mode.
//
// - ActiveCodeRecord_XB: one active Code button: the coding times of its presses, the time it was
//   held down, the labels and live transcription waiting for its instance.
// - AfterTheFactRecord_XB: a Code button ended by the last step that left no code active, with a
//   reference to the instance its ending made, so that labels pressed afterwards still reach it.
// - CodeCodingTarget_XB: keeps one active record per Code button (by identity); when a code ends
//   it makes the instance from the press times and the button's lead and lag times on the row
//   named like the button (created when missing), making room among the row's instances unless
//   overlapping instances are merged; it attaches the labels and transcription, sorts and merges
//   every row after a step that ended codes, redraws the timeline's rows, and undoes its last step.
//
// Coding times come from the clock service: the event clock for "now", the timeline's play-head,
// the full-screen movie or the capture clock for the movie time. Failed expectations are reported
// through KQAssertionFailed and the step goes on without that piece. Main thread only.
#pragma once

#include "codewindow/coding_target.h"
#include "objects/timeline_wrappers.h"
#include "model/timeline/coding_step.h"

#include <memory>
#include <optional>
#include <vector>

class CodingGraph_XB;
class Timeline_XB;

// Capture time reported while a recording has no time yet; no instance is made at or after it.
inline constexpr double kCaptureTimeNotYetKnown = 35999900.0;

class ActiveCodeRecord_XB : public NSObject {
public:
    using LabelList = std::vector<CFRef<KQInstanceLabel*>>;

    // Not a valid way to make one: reported, and nil.
    static ActiveCodeRecord_XB* init();
    // A new record (the caller releases it) with both activation times set; a null button is
    // reported and gives nil.
    static ActiveCodeRecord_XB* initWithActivationTime_codeButton_actionCounter(double time, CWButton* button,
                                                                               UInt32 actionCounter);

    void f_reactivateAtTime(double time) { m_mostRecentActivationTime = time; }
    void f_addLabel(KQInstanceLabel* label);
    // Removes every plain label equal to this one.
    void removeLabel(const KQInstanceLabel* label);
    // True when the identifier was not used yet in this record (the first label per identifier
    // stays); a null identifier is reported and gives false.
    bool f_addLabel_withIdentifier(KQInstanceLabel* label, CFStringRef identifier);
    // The plain labels in order, then the identified ones in the order they came.
    LabelList allLabels() const;

    CWButton* p_button() const { return m_button.get(); }
    CFStringRef p_liveTranscription() const { return m_liveTranscription.get(); }
    void setP_liveTranscription(CFStringRef transcription);
    double p_initialActivationTime() const { return m_initialActivationTime; }
    double p_mostRecentActivationTime() const { return m_mostRecentActivationTime; }
    double p_timeHeldDown() const { return m_timeHeldDown; }
    void setP_timeHeldDown(double seconds) { m_timeHeldDown = seconds; }
    UInt32 actionCounter() const { return _actionCounter; }

    // A new record (the caller releases it) with the button, the three times, the action counter
    // and copies of the plain labels; no identified labels, no transcription.
    ActiveCodeRecord_XB* copyWithZone() const;
    // The same with the identified labels and the transcription too (the undo snapshot).
    ActiveCodeRecord_XB* copyWholeRecord() const;

    CFTypeID typeID() const override;
    // "<primary name> <initial activation time> (<n> labels)".
    NSString* copyDescription() const override;

private:
    ActiveCodeRecord_XB(double time, CWButton* button, UInt32 actionCounter);

    double m_initialActivationTime;
    double m_mostRecentActivationTime;
    double m_timeHeldDown = 0;
    LabelList m_labels;
    std::vector<std::pair<CFRef<CFStringRef>, CFRef<KQInstanceLabel*>>> m_identifiedLabels;
    CFRef<CFStringRef> m_liveTranscription;
    CFRef<CWButton*> m_button;
    UInt32 _actionCounter;
};

class AfterTheFactRecord_XB : public NSObject {
public:
    // Not a valid way to make one: reported, and nil.
    static AfterTheFactRecord_XB* init();
    // A new record (the caller releases it); instance may be null (no instance was made); a null
    // button is reported and gives nil.
    static AfterTheFactRecord_XB* initWithButton_andTimelineInstance(CWButton* button,
                                                                     const KQTimelineInstanceWrapper* instance);

    CWButton* p_button() const { return m_button.get(); }
    KQTimelinePersistentInstance* createdInstance() const { return m_persistentInstance.get(); }
    // The instance where it lies now (autoreleased), or null when it no longer exists or was deleted.
    KQTimelineInstanceWrapper* f_getInstanceIfStillExists() const;

    // A new record sharing the button and the reference; the caller releases it.
    AfterTheFactRecord_XB* copyWithZone() const;
    CFTypeID typeID() const override;

private:
    AfterTheFactRecord_XB(CWButton* button, KQTimelinePersistentInstance* instance);

    CFRef<CWButton*> m_button;
    CFRef<KQTimelinePersistentInstance*> m_persistentInstance;
};

class CodeCodingTarget_XB : public NSObject, public CodeAreaControlCodingTarget_XB {
public:
    using RecordList = std::vector<CFRef<ActiveCodeRecord_XB*>>;
    using AfterTheFactList = std::vector<CFRef<AfterTheFactRecord_XB*>>;

    // A new target without delegate, in timeline time, making room (the caller releases it).
    static CodeCodingTarget_XB* init();
    ~CodeCodingTarget_XB() override;

    CodingEffects_XB* f_processEffects_inGraph_atEventTime_afterTheFactButtons(
        const CodingEffects_XB* effects, const CodingGraph_XB* graph, double eventTime,
        std::optional<CWButtonSet>* afterTheFactButtons) override;
    void f_button_wasHeldDownForTimeInterval(CWButton* button, double seconds) override;
    void f_setLiveTransciption_forButton(CFStringRef transcription, CWButton* button) override;
    void f_clearActivatedButtons() override;
    CodingEffects_XB* f_undoLastEffectsProcessed() override;
    bool f_hasActivatedButtons() const override { return !m_activeCodeRecordsByButton.empty(); }
    bool f_canUndoLastEffectsProcessed() const override { return m_lastEffectTime != 0; }
    bool canDirectlyAddLabelsToButtons() const override { return true; }
    UInt32 modifierFlags() const override { return m_modifierFlags; }
    void setModifierFlags(UInt32 flags) override { m_modifierFlags = flags; }
    // Makes sure the timeline being coded has a row for every Code button that populates it.
    void f_beginCodingWithButtons(CFArrayRef buttons) override;

    // Not retained; the delegate outlives the target or clears itself.
    CodeCodingModeDelegate_XB* p_delegate() const { return m_delegate; }
    void setP_delegate(CodeCodingModeDelegate_XB* delegate) { m_delegate = delegate; }
    bool p_useCaptureTimeInsteadOfTimelineTime() const { return m_useCaptureTime; }
    void setP_useCaptureTimeInsteadOfTimelineTime(bool useCaptureTime) { m_useCaptureTime = useCaptureTime; }
    bool mergeOverlappingInstances() const { return m_mergeOverlappingInstances; }
    void setMergeOverlappingInstances(bool merge) { m_mergeOverlappingInstances = merge; }

    // The active record of the button, or null.
    ActiveCodeRecord_XB* activeRecordForButton(const CWButton* button) const;
    // The records of the codes ended by the last step that left none active; null when none.
    const AfterTheFactList* afterTheFactRecords() const;

    CFTypeID typeID() const override;

private:
    CodeCodingTarget_XB();

    struct RememberedState;
    struct StepUndo;

    KQTimelineWrapper* prv_timelineBeingCoded() const;
    double prv_codingTimeForEventTime(double eventTime, const KQTimelineWrapper* timeline) const;
    double prv_leadTimeForButton(const CWButton* button) const;
    void prv_rememberState();

    AfterTheFactList prv_deactivateButtons(const CWButtonSet& buttons, double codingTime, KQTimelineWrapper* timeline,
                                           double eventTime, bool strict);
    CFRef<AfterTheFactRecord_XB*> prv_deactivateButton(CWButton* button, double codingTime, KQTimelineWrapper* timeline,
                                                       double eventTime, bool strict);
    KQTimelineInstanceWrapper* prv_createInstance(const ActiveCodeRecord_XB* record, double codingTime,
                                                  KQTimelineWrapper* timeline, double eventTime, bool strict);
    void prv_activateButtons(const CWButtonSet& buttons, double codingTime);
    bool prv_deactivateImmediately(const CWButtonSet& buttons, MutableCodingEffects_XB* effects, double codingTime,
                                   double eventTime, KQTimelineWrapper* timeline,
                                   std::optional<CWButtonSet>* afterTheFactButtons, AfterTheFactList& ended);
    void prv_updateRecordsAfterDeactivating(const AfterTheFactList& ended,
                                            std::optional<CWButtonSet>* afterTheFactButtons);

    void prv_applyLabelButtons(const CWButtonSet& labelButtons, const CodingGraph_XB* graph, double eventTime,
                               bool beforeDeactivations, CFStringRef identifier);
    bool prv_applyLabelButtonToActiveRecords(const CWButton* labelButton, const CodingGraph_XB* graph,
                                             CFStringRef identifier);
    bool prv_applyLabelButtonAfterTheFact(const CWButton* labelButton, const CodingGraph_XB* graph, double eventTime);
    void prv_applyButtonSpecificLabels(const CodingEffects_XB* effects);
    bool prv_isLastDown(const ActiveCodeRecord_XB* record) const;
    TimelineCodingState prv_codingState() const;
    bool prv_removeWhatLastStepWrote();
    std::unique_ptr<RememberedState> m_rememberedState;
    std::unique_ptr<StepUndo> m_lastStepUndo;

    CWButtonMap<CFRef<ActiveCodeRecord_XB*>> m_activeCodeRecordsByButton;
    std::optional<AfterTheFactList> m_afterTheFactRecords;
    std::optional<RecordList> m_lastDownActiveCodeRecords;
    UInt32 m_modifierFlags = 0;
    UInt32 _actionCounter = 0;
    double m_lastEffectTime = 0;
    // What the present step changed: the undo entry is of the first timeline it changes and holds
    // the rows changed (one row alone; more, or rows added: the whole timeline); the changed rows
    // of the timeline being coded are redrawn.
    TimelineCodingStep m_step;
    CodeCodingModeDelegate_XB* m_delegate = nullptr;
    bool m_useCaptureTime = false;
    bool m_mergeOverlappingInstances = false;
};
