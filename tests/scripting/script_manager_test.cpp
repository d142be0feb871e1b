// The script manager: a run executes every valid script off the main thread and ends once on the
// main thread, with results on the records and their buttons and one "SCRIPT_didFinish_WX"; a
// request during a run gives exactly one more run later.
#include "scripting/script_manager.h"
#include "codewindow/code_button.h"
#include "platform/appkit/services/key_value_observing.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/cf.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

using testsupport::runUntil;

namespace {

class ScriptRuns : public testing::Test {
protected:
    ScriptRuns()
    {
        // A run that an earlier test started ends, and its notice is out, before counting begins.
        EXPECT_TRUE(runUntil([] { return !manager().is_executing(); }));
        bool drained = false;
        dispatch_async_main([&] { drained = true; });
        EXPECT_TRUE(runUntil([&] { return drained; }));
        token_ = NSNotificationCenter::defaultCenter()->addObserver(scriptDidFinishNoticeName(), &manager(),
                                                                    [this](const NSNotification&) { ++finished_; });
    }
    ~ScriptRuns() override
    {
        NSNotificationCenter::defaultCenter()->removeObserver(token_);
        buttons_.clear();
        window_->close();
    }
    static script_controller_WX& manager() { return script_controller_WX::sharedManager(); }

    CWButton* button(CFStringRef script)
    {
        auto made = CFRef<CWButton*>::adopt(CWButton::init());
        made->p_scriptData()->setScript_code(script);
        made->p_scriptData()->setContaining_window(window_->windowRef_());
        buttons_.push_back(made);
        return made.get();
    }
    bool waitForRuns(int count) { return runUntil([&] { return finished_ >= count && !manager().is_executing(); }); }

    NSWindow* window_ = new NSWindow(300, 200);
    std::vector<CFRef<CWButton*>> buttons_;
    NSNotificationCenter::Token token_ = 0;
    int finished_ = 0;
};

std::string outputOf(const CWButton* button)
{
    return button->p_output() ? CFStringToUTF8(button->p_output()) : "(none)";
}

}  // namespace

TEST_F(ScriptRuns, EveryValidScriptRunsAndItsShownResultReachesItsButton)
{
    CWButton* sum = button(CFSTR("SHOW(1 + 2)"));
    CWButton* text = button(CFSTR("SHOW(\"Goal\" + \"s\")"));
    CWButton* failing = button(CFSTR("SHOW(1 +"));
    CWButton* blank = button(CFSTR(""));
    auto windowless = CFRef<CWButton*>::adopt(CWButton::init());
    windowless->p_scriptData()->setScript_code(CFSTR("SHOW(7)"));

    manager().execute_scripts();
    EXPECT_TRUE(manager().is_executing());
    ASSERT_TRUE(waitForRuns(1));

    EXPECT_EQ(finished_, 1);
    EXPECT_EQ(outputOf(sum), "3");
    EXPECT_EQ(sum->p_scriptData()->result_number(), 3.0);
    EXPECT_EQ(outputOf(text), "Goals");
    EXPECT_FALSE(failing->p_scriptData()->script_errors().empty());
    EXPECT_EQ(outputOf(failing), "(none)");
    EXPECT_EQ(outputOf(blank), "(none)");
    EXPECT_FALSE(windowless->p_scriptData()->script_result());
    EXPECT_FALSE(manager().hasPendingRequest());
}

TEST_F(ScriptRuns, ManyScriptsAllFinishBeforeTheOneNotification)
{
    std::vector<CWButton*> many;
    for (int i = 0; i < 80; ++i)
        many.push_back(button(CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("SHOW(%d * 2)"), i)).get()));
    manager().execute_scripts();
    ASSERT_TRUE(waitForRuns(1));
    EXPECT_EQ(finished_, 1);
    for (int i = 0; i < 80; ++i)
        EXPECT_EQ(outputOf(many[static_cast<std::size_t>(i)]), std::to_string(i * 2));
}

TEST_F(ScriptRuns, RequestsDuringARunGiveExactlyOneLaterRun)
{
    CWButton* sum = button(CFSTR("SHOW(2 + 2)"));
    manager().execute_scripts();
    manager().execute_scripts();
    manager().execute_scripts();
    EXPECT_TRUE(manager().execute_when_script_finished());
    ASSERT_TRUE(waitForRuns(1));
    EXPECT_EQ(finished_, 1);
    EXPECT_TRUE(manager().hasPendingRequest());
    EXPECT_EQ(outputOf(sum), "4");

    ASSERT_TRUE(waitForRuns(2));
    EXPECT_FALSE(manager().hasPendingRequest());
    runUntil([] { return false; }, 0.3);
    EXPECT_EQ(finished_, 2);
}

TEST_F(ScriptRuns, AnEditedScriptIsParsedAgainAtTheNextRun)
{
    CWButton* shown = button(CFSTR("SHOW(1 + 2)"));
    manager().execute_scripts();
    ASSERT_TRUE(waitForRuns(1));
    shown->p_scriptData()->setScript_code(CFSTR("SHOW(5)"));
    manager().execute_scripts();
    ASSERT_TRUE(waitForRuns(2));
    EXPECT_EQ(outputOf(shown), "5");
}

// Tells whether its record was ever seen without errors, from any thread.
class ErrorsWatch : public NSKeyValueObserver {
public:
    void observeValueForKeyPath_ofObject_change_context(CFStringRef, NSObject* record, CFDictionaryRef, void*) override
    {
        ++changes;
        if (static_cast<script_data_WX*>(record)->script_errors().empty())
            seenWithout = true;
    }
    std::atomic<int> changes{0};
    std::atomic<bool> seenWithout{false};
};

// A record's errors go from those of its last run to those of the new one in one change, so that
// a button drawing them changes once a run; a record left blank loses its old errors.
TEST_F(ScriptRuns, ErrorsChangeOnceARunFromTheLastRunsToTheNew)
{
    const struct {
        const char* what;
        CFStringRef after;   // the script at the second run
        int changes;
        bool seenWithout;
        bool failsAfter;
    } cases[] = {
        {"failing again", CFSTR("SHOW(2 +"), 1, false, true},
        {"mended", CFSTR("SHOW(2 + 2)"), 1, true, false},
        {"left blank", CFSTR(""), 1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        script_data_WX* record = button(CFSTR("SHOW(1 +"))->p_scriptData();
        manager().execute_scripts();
        ASSERT_TRUE(waitForRuns(finished_ + 1));
        ASSERT_FALSE(record->script_errors().empty());
        record->setScript_code(c.after);
        ErrorsWatch watch;
        addObserver_forKeyPath_options_context(record, &watch, CFSTR("script_errors"), 0, nullptr);
        manager().execute_scripts();
        ASSERT_TRUE(waitForRuns(finished_ + 1));
        removeObserver_forKeyPath(record, &watch, CFSTR("script_errors"));
        EXPECT_EQ(watch.changes, c.changes);
        EXPECT_EQ(watch.seenWithout, c.seenWithout);
        EXPECT_EQ(record->script_errors().empty(), !c.failsAfter);
        buttons_.clear();
    }
}

TEST_F(ScriptRuns, ARunOfBlankScriptsStillEndsWithItsNotification)
{
    button(CFSTR(""));
    manager().execute_scripts();
    ASSERT_TRUE(waitForRuns(1));
    EXPECT_EQ(finished_, 1);
}

TEST(ScriptManager, TheFirstInstanceSetOfARunIsNumberTwo)
{
    script_controller_WX& manager = script_controller_WX::sharedManager();
    manager.reset_flag_number();
    EXPECT_EQ(manager.new_flag_number(), 2);
    EXPECT_EQ(manager.new_flag_number(), 3);
}
