// CodeCodingTarget_XB: turning ended codes into instances on the timeline being coded.
#include "codewindow/code_coding_target.h"

#include "core/cocoa_support.h"

using core::cocoa::assertionFailed;
using core::cocoa::autoreleased;

namespace {

constexpr CFTypeID kCodeCodingTargetTypeID = 0x43435447;   // 'CCTG'

}  // namespace

struct CodeCodingTarget_XB::RememberedState {};
struct CodeCodingTarget_XB::StepUndo {};

CodeCodingTarget_XB::~CodeCodingTarget_XB() = default;

CodeCodingTarget_XB* CodeCodingTarget_XB::init()
{
    return new CodeCodingTarget_XB;
}

CodingEffects_XB* CodeCodingTarget_XB::f_processEffects_inGraph_atEventTime_afterTheFactButtons(
    const CodingEffects_XB* effects, const CodingGraph_XB*, double, std::optional<CWButtonSet>*)
{
    return autoreleased(effects ? effects->mutableCopy() : MutableCodingEffects_XB::init());
}

void CodeCodingTarget_XB::f_button_wasHeldDownForTimeInterval(CWButton*, double) {}
void CodeCodingTarget_XB::f_setLiveTransciption_forButton(CFStringRef, CWButton*) {}
void CodeCodingTarget_XB::f_clearActivatedButtons() { m_activeCodeRecordsByButton.clear(); }
CodingEffects_XB* CodeCodingTarget_XB::f_undoLastEffectsProcessed() { return nullptr; }
void CodeCodingTarget_XB::f_beginCodingWithButtons(CFArrayRef) {}

ActiveCodeRecord_XB* CodeCodingTarget_XB::activeRecordForButton(const CWButton* button) const
{
    auto found = m_activeCodeRecordsByButton.find(button);
    return found == m_activeCodeRecordsByButton.end() ? nullptr : found->second.get();
}

const CodeCodingTarget_XB::AfterTheFactList* CodeCodingTarget_XB::afterTheFactRecords() const
{
    return m_afterTheFactRecords ? &*m_afterTheFactRecords : nullptr;
}

CFTypeID CodeCodingTarget_XB::typeID() const
{
    return kCodeCodingTargetTypeID;
}
