// The coding targets of a code window: what a press of its buttons does to the timeline.
//
// - CodeAreaControlCodingTarget_XB: the interface the button area codes through; every coding
//   mode gives the area one target.
// - CodeCodingModeDelegate_XB: what the code coding target asks of its window controller.
// - CodeCodingTarget_XB: the target of code and capture mode, which turns ended codes into
//   instances on the rows of the timeline being coded (codewindow/code_coding_target.h).
//
// Times: an event time is in seconds of the input-event clock (seconds since system start); a
// coding time is a movie time in seconds on the timeline being coded. Main thread only.
#pragma once

#include "codewindow/coding_effects.h"

#include <optional>

class CodingGraph_XB;
class Timeline_XB;

class CodeAreaControlCodingTarget_XB {
public:
    virtual ~CodeAreaControlCodingTarget_XB() = default;

    // Turns the effects the graph proposes for one press at event time eventTime into the effects
    // that really happened (autoreleased, never null for the code target). When
    // afterTheFactButtons is given it receives the buttons whose codes the last step ended while
    // leaving none active (nullopt when there are none).
    virtual CodingEffects_XB* f_processEffects_inGraph_atEventTime_afterTheFactButtons(
        const CodingEffects_XB* effects, const CodingGraph_XB* graph, double eventTime,
        std::optional<CWButtonSet>* afterTheFactButtons) = 0;
    // The mouse stayed down on an active button for that many seconds.
    virtual void f_button_wasHeldDownForTimeInterval(CWButton* button, double seconds) = 0;
    // The text of the button's live transcription window, kept while its code is active.
    virtual void f_setLiveTransciption_forButton(CFStringRef transcription, CWButton* button) = 0;
    // Forgets every active code without making anything.
    virtual void f_clearActivatedButtons() = 0;
    // Takes back the last step; the effects the area should show (autoreleased), or null.
    virtual CodingEffects_XB* f_undoLastEffectsProcessed() = 0;
    virtual bool f_hasActivatedButtons() const = 0;
    virtual bool f_canUndoLastEffectsProcessed() const = 0;
    // Whether the area may offer labels to add straight to an active code button.
    virtual bool canDirectlyAddLabelsToButtons() const = 0;
    // Keyboard modifier flags of the press being processed (0 for a press that was no click).
    virtual UInt32 modifierFlags() const = 0;
    virtual void setModifierFlags(UInt32 flags) = 0;

    // Prepares the timeline for coding with these buttons (CWButton); targets that make no
    // instances do nothing.
    virtual void f_beginCodingWithButtons(CFArrayRef buttons) {}
};

class CodeCodingModeDelegate_XB {
public:
    virtual ~CodeCodingModeDelegate_XB() = default;

    // The timeline that coding writes to (autoreleased), or null for none.
    virtual Timeline_XB* f_timelineBeingCoded() = 0;
    // Seconds an instance starts before the press, for buttons without a lead time of their own.
    virtual double f_defaultLeadTimeForCoding() const = 0;
    // A code of the button ended without an instance, for the reason given (the target's own
    // console text); nothing by default.
    virtual void f_codeEndedWithoutInstance(const CWButton* button, CFStringRef reason) {}
};

class CodeCodingTarget_XB;
