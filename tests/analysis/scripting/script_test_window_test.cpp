// The script test window: its own script, checked while typed, run by Execute with its result shown.
#include "scripting/script_manager.h"
#include "scripting/script_record.h"
#include "scripting/script_test_window.h"
#include "platform/appkit/text_view.h"
#include "platform/appkit/window.h"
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

}  // namespace

TEST(ScriptTestWindow, ItsScriptIsCheckedAndExecuteShowsTheResult)
{
    scripttest::showNewTestWindow();
    NSWindow* window = scripttest::frontTestWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());

    typeScript("SHOW (");
    EXPECT_FALSE(scripttest::frontTestWindowError().empty()) << "checked as it is typed";
    typeScript("SHOW 40 + 2");
    EXPECT_EQ(scripttest::frontTestWindowError(), "");
    ASSERT_TRUE(scripttest::executeInFrontTestWindow());
    EXPECT_TRUE(testsupport::runUntil([] { return scripttest::frontTestWindowOutput() == "42"; }))
        << scripttest::frontTestWindowOutput();

    window->close();
    EXPECT_EQ(scripttest::frontTestWindow(), nullptr);
    EXPECT_FALSE(scripttest::executeInFrontTestWindow());
}
