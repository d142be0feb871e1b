#include "codewindow/label_coding_targets.h"

#include "codewindow/legacy/services.h"
#include "scripting/script_manager.h"
#include "objects/older_timeline.h"
#include "platform/cf/array.h"
#include "platform/toolbox/events.h"
#include "core/logging.h"
#include "ui/preferences/preference_store.h"

#include <vector>

namespace {

constexpr CFTypeID kLabelTargetTypeID = 0x43574C54;    // 'CWLT'
constexpr CFTypeID kReportTargetTypeID = 0x43575254;   // 'CWRT'
constexpr UInt32 kRemoveLabelModifiers = NSEventModifierFlagShift | NSEventModifierFlagOption;

CWButtonSet actionButtons(const CWButtonSet& buttons)
{
    CWButtonSet actions;
    for (const CFRef<CWButton*>& button : buttons)
        if (button->p_codeButtonType() == CWButtonType_Action)
            actions.insert(button);
    return actions;
}

// Of the instance's labels, the last one equal to the label goes.
void removeLastCopy(TimelineInstance_XB* instance, const KQInstanceLabel* label)
{
    for (UInt32 i = instance->p_numLabels(); i > 0; --i) {
        if (instance->f_labelAtIndex(i - 1)->isEqual(label)) {
            instance->f_removeLabelAtIndex(i - 1);
            return;
        }
    }
}

void runScriptsUnlessManual()
{
    if (!Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Scripts"), CFSTR("manuallyExecute")))
        script_controller_WX::sharedManager().execute_scripts();
}

}  // namespace

LabelCodingTarget_XB* LabelCodingTarget_XB::init()
{
    return new LabelCodingTarget_XB;
}

CFTypeID LabelCodingTarget_XB::typeID() const
{
    return kLabelTargetTypeID;
}

CodingEffects_XB* LabelCodingTarget_XB::f_processEffects_inGraph_atEventTime_afterTheFactButtons(
    const CodingEffects_XB* effects, const CodingGraph_XB*, double, std::optional<CWButtonSet>* afterTheFactButtons)
{
    if (!effects || effects->f_hasNoEffect())
        return const_cast<CodingEffects_XB*>(effects);
    prv_processActivatedLabelButtons(effects->p_activatedLabelButtons());
    if (afterTheFactButtons)
        afterTheFactButtons->reset();
    codeWindowServices().updateAllMatrices();
    CodingEffects_XB* kept = CodingEffects_XB::initWithActivatedCodeButtons_deactivatedButtons_activatedLabelButtons_activatedActionButtons_immediatelyDeactivatedButtons(
        {}, actionButtons(effects->p_deactivatedButtons()), effects->p_activatedLabelButtons(),
        effects->p_activatedActionButtons(), {});
    CFAutorelease(kept);
    return kept;
}

void LabelCodingTarget_XB::prv_processActivatedLabelButtons(const CWButtonSet& buttons) const
{
    if (buttons.empty())
        return;
    Timeline_XB* timeline = Timeline_XB::f_timelineAtFront();
    if (!timeline) {
        XBLogWarning("trying to code with no timelines open");
        return;
    }
    std::vector<CFRef<KQInstanceLabel*>> labels;
    for (const CFRef<CWButton*>& button : buttons)
        labels.push_back(CFRef<KQInstanceLabel*>::adopt(
            KQInstanceLabel::initWithName_group(button->p_primaryName(), button->p_secondaryName())));
    const bool remove = (m_modifierFlags & kRemoveLabelModifiers) == kRemoveLabelModifiers;
    NSArray* instances = timeline->p_allInstances();
    for (CFIndex i = 0; instances && i < CFArrayGetCount(instances); ++i) {
        auto* instance = const_cast<TimelineInstance_XB*>(static_cast<const TimelineInstance_XB*>(CFArrayGetValueAtIndex(instances, i)));
        if (!instance->p_selected())
            continue;
        for (const CFRef<KQInstanceLabel*>& label : labels)
            remove ? removeLastCopy(instance, label.get()) : static_cast<void>(instance->f_addLabel(label.get()));
    }
}

XBReportModeCodingTarget* XBReportModeCodingTarget::init()
{
    return new XBReportModeCodingTarget;
}

CFTypeID XBReportModeCodingTarget::typeID() const
{
    return kReportTargetTypeID;
}

CodingEffects_XB* XBReportModeCodingTarget::f_processEffects_inGraph_atEventTime_afterTheFactButtons(
    const CodingEffects_XB* effects, const CodingGraph_XB*, double, std::optional<CWButtonSet>*)
{
    const CWButtonSet none;
    const CWButtonSet deactivated = effects ? actionButtons(effects->p_deactivatedButtons()) : none;
    const CWButtonSet& activated = effects ? effects->p_activatedActionButtons() : none;
    if (!deactivated.empty() || !activated.empty())
        runScriptsUnlessManual();
    CodingEffects_XB* kept = CodingEffects_XB::initWithActivatedCodeButtons_deactivatedButtons_activatedLabelButtons_activatedActionButtons_immediatelyDeactivatedButtons(
        {}, deactivated, {}, activated, {});
    CFAutorelease(kept);
    return kept;
}
