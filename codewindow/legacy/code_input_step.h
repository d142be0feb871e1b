// The timeline step of a legacy press: the outermost press (or release of all buttons, or lag
// scan) begins one coding step of the timeline being coded, and the nested presses it causes
// write into it, so that one press is one undo step of the timeline. Main thread only.
#pragma once

#include "codewindow/legacy/code_input.h"

class Time_Line__;
class TimelineCodingStep;

class CodeInputCodingStepScope {
public:
    explicit CodeInputCodingStepScope(const Code_Input_class__& window);
    ~CodeInputCodingStepScope();
    CodeInputCodingStepScope(const CodeInputCodingStepScope&) = delete;
    CodeInputCodingStepScope& operator=(const CodeInputCodingStepScope&) = delete;

    // The step open now, or null outside a press.
    static TimelineCodingStep* current();
    // The quiet presses of a release of all buttons prepare the undo of coding only once.
    static void armSingleUndoForQuietReleases();
    // True once per arming for a quiet press; always true for a press that is not quiet.
    static bool takeUndoPreparation(SInt32 quiet);
    // An instance was made in the step.
    static void noteCodeEnded();
};
