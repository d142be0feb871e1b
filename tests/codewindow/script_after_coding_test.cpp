// Coding an instance runs the scripts of the open code windows: a button's script result shows on
// the button once the run has finished; while scripts run only by hand, the Execute item runs them.
#include "scripting/script_manager.h"
#include "ui/preferences/preference_store.h"
#include "codewindow/code_coding_target.h"
#include "codewindow/coding_graph.h"
#include "objects/older_timeline.h"
#include "objects/timeline_fixture.h"
#include "platform/appkit/services/document_controller.h"
#include "platform/cf/cf.h"
#include "platform/toolbox/events.h"
#include "shown_code_window.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TimelineDelegate : public CodeCodingModeDelegate_XB {
public:
    Timeline_XB* f_timelineBeingCoded() override { return timeline.get(); }
    double f_defaultLeadTimeForCoding() const override { return 0; }
    void f_codeEndedWithoutInstance(const CWButton*, CFStringRef) override {}

    CFRef<Timeline_XB*> timeline;
};

class CodingRunsScripts : public ShownCodeWindow {
protected:
    static script_controller_WX& manager() { return script_controller_WX::sharedManager(); }
    // Waits for the end of the run in progress and for the button's shown result.
    static bool finishedWithOutput(const CWButton* button)
    {
        return testsupport::runUntil([&] { return !manager().is_executing() && button->p_output(); });
    }

    CodingRunsScripts()
    {
        NSDocumentController::sharedDocumentController()->addDocument(document_);
        delegate_.timeline = CFRef<Timeline_XB*>::adopt(Timeline_XB::initWithUnderlyingTimeline(timeline_.timeline_));
        target_->setP_delegate(&delegate_);
        // Runs that earlier codings started end first, so that coding here starts a run at once.
        EXPECT_TRUE(testsupport::runUntil([] { return !manager().is_executing(); }));
    }
    ~CodingRunsScripts() override
    {
        NSDocumentController::sharedDocumentController()->removeDocument(document_);
    }

    // Presses the button at the timeline's play-head and releases it two seconds later.
    void code(CWButton* button)
    {
        const void* one = button;
        auto buttons = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, &one, 1, &kCFTypeArrayCallBacks));
        auto links = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, nullptr, 0, &kCFTypeArrayCallBacks));
        auto graph = CFRef<CodingGraph_XB*>::adopt(CodingGraph_XB::initWithCodeButtons_f_andLinks(buttons, links));
        for (bool press : {true, false}) {
            timeline_.timeline_->set_view_start(press ? 30 : 32);
            auto effects = CFRef<MutableCodingEffects_XB*>::adopt(MutableCodingEffects_XB::init());
            CWButtonSetAdd(press ? effects->p_mutableActivatedCodeButtons() : effects->p_mutableDeactivatedButtons(), button);
            target_->f_processEffects_inGraph_atEventTime_afterTheFactButtons(effects.get(), graph.get(),
                                                                              GetCurrentEventTime(), nullptr);
        }
    }

    struct Timeline : WrappedTimeline {
        void TestBody() override {}
        using WrappedTimeline::timeline_;
    } timeline_;
    TimelineDelegate delegate_;
    CFRef<CodeCodingTarget_XB*> target_ = CFRef<CodeCodingTarget_XB*>::adopt(CodeCodingTarget_XB::init());
};

}  // namespace

TEST_F(CodingRunsScripts, AButtonShowsItsScriptResultAfterAnInstanceIsCoded)
{
    CWButton* pass = addButton(CFSTR("Pass"), CWButtonType_Code, CGRectMake(10, 10, 100, 32));
    CWButton* count = addButton(CFSTR("Count"), CWButtonType_Code, CGRectMake(10, 60, 100, 32));
    count->p_scriptData()->setScript_code(CFSTR("SHOW(6 * 7)"));

    code(pass);
    EXPECT_TRUE(manager().is_executing());
    ASSERT_TRUE(finishedWithOutput(count));
    EXPECT_EQ(CFStringToUTF8(count->p_output()), "42");
    EXPECT_FALSE(pass->p_output());
}

TEST_F(CodingRunsScripts, WhileScriptsRunOnlyByHandCodingRunsNothingButTheExecuteItemDoes)
{
    Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFSTR("Scripts"), CFSTR("manuallyExecute"), true);
    CWButton* pass = addButton(CFSTR("Pass"), CWButtonType_Code, CGRectMake(10, 10, 100, 32));
    pass->p_scriptData()->setScript_code(CFSTR("SHOW(\"done\")"));

    code(pass);
    EXPECT_FALSE(manager().is_executing());

    EXPECT_TRUE(controller_->tryToPerform_with(CFSTR("prv_executeScripts:"), nullptr));
    EXPECT_TRUE(manager().is_executing());
    Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFSTR("Scripts"), CFSTR("manuallyExecute"), false);
    ASSERT_TRUE(finishedWithOutput(pass));
    EXPECT_EQ(CFStringToUTF8(pass->p_output()), "done");
}

// Every script of the chain sets its record's errors on a worker while the window is shown; the
// buttons redraw on the main thread.
TEST_F(CodingRunsScripts, AChainOfButtonScriptsEndsWithTheLastResultOnItsButton)
{
    CWButton* pass = addButton(CFSTR("Pass"), CWButtonType_Code, CGRectMake(10, 10, 100, 32));
    constexpr int kChain = 60;
    std::vector<CWButton*> chain;
    for (int k = 0; k < kChain; ++k) {
        const std::string name = "B" + std::to_string(k);
        chain.push_back(addButton(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(name)).get(), CWButtonType_Code,
                                  CGRectMake(120 + 40 * (k % 10), 10 + 40 * (k / 10), 36, 32)));
        const std::string script = k == 0 ? "SHOW 1" : "SHOW ((CODE \"B" + std::to_string(k - 1) + "\") + 1)";
        chain.back()->p_scriptData()->setScript_code(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(script)).get());
    }

    code(pass);
    ASSERT_TRUE(finishedWithOutput(chain.back()));
    EXPECT_EQ(CFStringToUTF8(chain.back()->p_output()), std::to_string(kChain));
    EXPECT_EQ(CFStringToUTF8(chain.front()->p_output()), "1");
}

// A run orders the scripts by what they read in the run before; when every script is edited to
// read the other way round, the next runs still end with the results of the new scripts.
TEST_F(CodingRunsScripts, AChainReadTheOtherWayAfterAnEditEndsWithTheNewResults)
{
    CWButton* pass = addButton(CFSTR("Pass"), CWButtonType_Code, CGRectMake(10, 10, 100, 32));
    constexpr int kChain = 40;
    std::vector<CWButton*> chain;
    for (int k = 0; k < kChain; ++k)
        chain.push_back(addButton(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("B" + std::to_string(k))).get(),
                                  CWButtonType_Code, CGRectMake(120 + 40 * (k % 10), 10 + 40 * (k / 10), 36, 32)));
    const auto setScripts = [&](bool forwards) {
        for (int k = 0; k < kChain; ++k) {
            const int read = forwards ? k - 1 : k + 1;
            const std::string script = read < 0 || read == kChain
                                           ? "SHOW 1"
                                           : "SHOW ((CODE \"B" + std::to_string(read) + "\") + 1)";
            chain[static_cast<std::size_t>(k)]->p_scriptData()->setScript_code(
                CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(script)).get());
        }
    };
    const auto outputOf = [&](int k) { return CFStringToUTF8(chain[static_cast<std::size_t>(k)]->p_output()); };

    setScripts(true);
    code(pass);
    ASSERT_TRUE(finishedWithOutput(chain.back()));
    EXPECT_EQ(outputOf(kChain - 1), std::to_string(kChain));

    setScripts(false);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        code(pass);
        ASSERT_TRUE(manager().is_executing());
        ASSERT_TRUE(finishedWithOutput(chain.front()));
        EXPECT_EQ(outputOf(0), std::to_string(kChain));
        EXPECT_EQ(outputOf(kChain - 1), "1");
    }
}
