// Label mode labels the selected instances of the front timeline (Shift and Option take the last
// copy off again) and lets Code buttons not light; report mode lets only Action buttons act.
#include "../objects/timeline_fixture.h"

#include "codewindow/label_coding_targets.h"
#include "platform/toolbox/events.h"

namespace label_coding_targets_test {

CFRef<CWButton*> button(CFStringRef name, CFStringRef group, CWButtonType type)
{
    auto made = CFRef<CWButton*>::adopt(CWButton::init());
    made->setP_primaryName(name);
    made->setP_secondaryName(group);
    made->setP_codeButtonType(type);
    return made;
}

class LabelMode : public WrappedTimeline {
protected:
    LabelMode()
    {
        for (double start : {10.0, 20.0, 30.0})
            timeline_->Add_Instance(1, start, start + 5, 0, 0);
        timeline_->Set_Instance_Selection(1, 1, 1);
        timeline_->Set_Instance_Selection(1, 3, 1);
    }
    CFRef<CodingEffects_XB*> press(CodeAreaControlCodingTarget_XB& target, const CWButtonSet& codes, const CWButtonSet& labels)
    {
        const auto proposed = CFRef<CodingEffects_XB*>::adopt(
            CodingEffects_XB::initWithActivatedCodeButtons_deactivatedButtons_activatedLabelButtons_activatedActionButtons_immediatelyDeactivatedButtons(
                codes, codes, labels, {}, {}));
        return CFRef<CodingEffects_XB*>::retain(target.f_processEffects_inGraph_atEventTime_afterTheFactButtons(proposed.get(), nullptr, 0, nullptr));
    }
    SInt32 labels(SInt32 instance) { return timeline_->Get_Total_Number_of_Xlabels_In_Instance(1, instance); }
};

TEST_F(LabelMode, LabelButtonsLabelTheSelectedInstancesAndCodeButtonsDoNotLight)
{
    const auto target = CFRef<LabelCodingTarget_XB*>::adopt(LabelCodingTarget_XB::init());
    const auto left = button(CFSTR("Left"), CFSTR("Side"), CWButtonType_Label);
    const auto shot = button(CFSTR("Shot"), nullptr, CWButtonType_Code);
    const CFRef<CodingEffects_XB*> shown = press(*target, {shot}, {left});
    EXPECT_TRUE(shown->p_activatedCodeButtons().empty());
    EXPECT_TRUE(shown->p_deactivatedButtons().empty());
    EXPECT_EQ(1u, shown->p_activatedLabelButtons().size()) << "the label button flashes";
    EXPECT_EQ((std::vector<SInt32>{1, 0, 1}), (std::vector<SInt32>{labels(1), labels(2), labels(3)}));

    press(*target, {}, {left});   // a second copy
    target->setModifierFlags(NSEventModifierFlagShift | NSEventModifierFlagOption);
    press(*target, {}, {left});
    EXPECT_EQ((std::vector<SInt32>{1, 0, 1}), (std::vector<SInt32>{labels(1), labels(2), labels(3)})) << "only the last copy went";
    press(*target, {}, {left});
    press(*target, {}, {left});
    EXPECT_EQ((std::vector<SInt32>{0, 0, 0}), (std::vector<SInt32>{labels(1), labels(2), labels(3)})) << "nothing left to take";
}

TEST_F(LabelMode, WithoutATimelineNothingIsLabelledAndActionButtonsStillAct)
{
    closeWindow();
    const auto target = CFRef<LabelCodingTarget_XB*>::adopt(LabelCodingTarget_XB::init());
    const auto left = button(CFSTR("Left"), nullptr, CWButtonType_Label);
    const auto action = button(CFSTR("Run"), nullptr, CWButtonType_Action);
    const auto proposed = CFRef<CodingEffects_XB*>::adopt(
        CodingEffects_XB::initWithActivatedCodeButtons_deactivatedButtons_activatedLabelButtons_activatedActionButtons_immediatelyDeactivatedButtons(
            {}, {}, {left}, {action}, {}));
    testing::internal::CaptureStderr();
    CodingEffects_XB* shown = target->f_processEffects_inGraph_atEventTime_afterTheFactButtons(proposed.get(), nullptr, 0, nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("trying to code with no timelines open"), std::string::npos);
    EXPECT_EQ(1u, shown->p_activatedActionButtons().size());
}

TEST(ReportMode, OnlyActionButtonsAct)
{
    const auto target = CFRef<XBReportModeCodingTarget*>::adopt(XBReportModeCodingTarget::init());
    const auto shot = button(CFSTR("Shot"), nullptr, CWButtonType_Code);
    const auto left = button(CFSTR("Left"), nullptr, CWButtonType_Label);
    const auto proposed = CFRef<CodingEffects_XB*>::adopt(
        CodingEffects_XB::initWithActivatedCodeButtons_deactivatedButtons_activatedLabelButtons_activatedActionButtons_immediatelyDeactivatedButtons(
            {shot}, {shot}, {left}, {}, {}));
    EXPECT_TRUE(target->f_processEffects_inGraph_atEventTime_afterTheFactButtons(proposed.get(), nullptr, 0, nullptr)->f_hasNoEffect());
}

}  // namespace label_coding_targets_test
