// The script test window: its own script, checked while typed, run by Execute with its result shown.
#include "scripting/script_manager.h"
#include "scripting/script_record.h"
#include "scripting/script_test_window.h"
#include "platform/appkit/services/key_value_observing.h"
#include "platform/appkit/text/text_view.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/window.h"
#include "support/environment.h"

#include <gtest/gtest.h>

namespace {

void typeScript(const char* text)
{
    NSTextView* view = scripttest::frontTestWindowScriptView();
    auto script = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
    view->setString(script.get());
    view->textDidChange()();
}

// Counts the checks that found an error in the record's script.
class FoundErrors : public NSKeyValueObserver {
public:
    explicit FoundErrors(script_data_threads_WX* record) : record_(record)
    {
        addObserver_forKeyPath_options_context(record_, this, CFSTR("script_errors"), 0, nullptr);
    }
    ~FoundErrors() override { removeObserver_forKeyPath(record_, this, CFSTR("script_errors")); }
    void observeValueForKeyPath_ofObject_change_context(CFStringRef, NSObject*, CFDictionaryRef, void*) override
    {
        count += record_->script_errors().empty() ? 0 : 1;
    }
    int count = 0;

private:
    script_data_threads_WX* record_;
};

// Lets the run loop take events until a one-shot timer of that delay has fired.
void runPast(double seconds)
{
    bool passed = false;
    NSTimer::scheduledTimerWithTimeInterval(seconds, false, [&](NSTimer*) { passed = true; });
    ASSERT_TRUE(testsupport::runUntil([&] { return passed; }));
}

}  // namespace

TEST(ScriptTestWindow, ItsScriptIsCheckedAndExecuteShowsTheResult)
{
    scripttest::showNewTestWindow();
    NSWindow* window = scripttest::frontTestWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());

    typeScript("SHOW (");
    EXPECT_TRUE(testsupport::runUntil([] { return !scripttest::frontTestWindowError().empty(); }))
        << "checked once typing pauses";
    typeScript("SHOW 40 + 2");
    EXPECT_TRUE(testsupport::runUntil([] { return scripttest::frontTestWindowError().empty(); }));
    ASSERT_TRUE(scripttest::executeInFrontTestWindow());
    EXPECT_TRUE(testsupport::runUntil([] { return scripttest::frontTestWindowOutput() == "42"; }))
        << scripttest::frontTestWindowOutput();

    window->close();
    EXPECT_EQ(scripttest::frontTestWindow(), nullptr);
    EXPECT_FALSE(scripttest::executeInFrontTestWindow());
}

TEST(ScriptTestWindow, TenEditsInARowAreCheckedOnceWhenTypingPauses)
{
    scripttest::showNewTestWindow();
    NSWindow* window = scripttest::frontTestWindow();
    ASSERT_NE(window, nullptr);
    FoundErrors checks(scripttest::frontTestWindowRecord());
    std::string typed = "SHOW (";
    for (int edit = 0; edit < 10; ++edit) {
        typed += "1";
        typeScript(typed.c_str());
    }
    EXPECT_EQ(checks.count, 0) << "no check while typing";
    EXPECT_EQ(scripttest::frontTestWindowError(), "");

    ASSERT_TRUE(testsupport::runUntil([] { return !scripttest::frontTestWindowError().empty(); }));
    EXPECT_EQ(scripttest::frontTestWindowError().rfind("Line 1, column ", 0), 0u) << scripttest::frontTestWindowError();
    runPast(1.0);
    EXPECT_EQ(checks.count, 1) << "one check after the pause";
    window->close();
}
