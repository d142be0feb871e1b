// The coding targets of label mode and report mode: presses make no instances.
//
// - LabelCodingTarget_XB: label buttons put their labels (primary name, group the secondary name)
//   on the selected instances of the front timeline; with Shift and Option held they take the
//   label off again (the last copy on each instance). Code buttons never light; Action buttons act
//   as in code mode.
// - XBReportModeCodingTarget: only Action buttons act, and each switch of one runs the scripts
//   (unless scripts run only by hand).
// Neither can undo. Main thread only.
#pragma once

#include "codewindow/coding_target.h"

// What both targets share: nothing to hold down, transcribe, clear or undo.
class NoInstanceCodingTarget_XB : public NSObject, public CodeAreaControlCodingTarget_XB {
public:
    void f_button_wasHeldDownForTimeInterval(CWButton*, double) override {}
    void f_setLiveTransciption_forButton(CFStringRef, CWButton*) override {}
    void f_clearActivatedButtons() override {}
    CodingEffects_XB* f_undoLastEffectsProcessed() override { return nullptr; }
    bool f_hasActivatedButtons() const override { return false; }
    bool f_canUndoLastEffectsProcessed() const override { return false; }
    bool canDirectlyAddLabelsToButtons() const override { return false; }
};

class LabelCodingTarget_XB : public NoInstanceCodingTarget_XB {
public:
    // A new target (the caller releases it).
    static LabelCodingTarget_XB* init();
    CFTypeID typeID() const override;

    CodingEffects_XB* f_processEffects_inGraph_atEventTime_afterTheFactButtons(
        const CodingEffects_XB* effects, const CodingGraph_XB* graph, double eventTime,
        std::optional<CWButtonSet>* afterTheFactButtons) override;
    UInt32 modifierFlags() const override { return m_modifierFlags; }
    void setModifierFlags(UInt32 flags) override { m_modifierFlags = flags; }

private:
    LabelCodingTarget_XB() = default;
    void prv_processActivatedLabelButtons(const CWButtonSet& buttons) const;

    UInt32 m_modifierFlags = 0;
};

class XBReportModeCodingTarget : public NoInstanceCodingTarget_XB {
public:
    static XBReportModeCodingTarget* init();
    CFTypeID typeID() const override;

    CodingEffects_XB* f_processEffects_inGraph_atEventTime_afterTheFactButtons(
        const CodingEffects_XB* effects, const CodingGraph_XB* graph, double eventTime,
        std::optional<CWButtonSet>* afterTheFactButtons) override;
    UInt32 modifierFlags() const override { return 0; }
    void setModifierFlags(UInt32) override {}

private:
    XBReportModeCodingTarget() = default;
};
