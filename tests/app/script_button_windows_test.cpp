// Scripts of buttons in open code windows: what they send to other buttons, even in another
// window, reaches the live buttons when the run has finished.
#include "scripting/script_manager.h"
#include "app/script_button_windows.h"
#include "codewindow/two_code_windows.h"
#include "platform/appkit/color.h"

namespace {

class ScriptButtonWindows : public TwoCodeWindows {
protected:
    ScriptButtonWindows()
    {
        registerScriptButtonWindows();
        // A run that an earlier test asked for during its own run comes after it, from a timer.
        EXPECT_TRUE(testsupport::runUntil([] { return !manager().is_executing() && !manager().hasPendingRequest(); }));
    }
    static script_controller_WX& manager() { return script_controller_WX::sharedManager(); }
    static void script(const Shown& shown, CWButton* button, CFStringRef text)
    {
        button->p_scriptData()->setScript_code(text);
        button->p_scriptData()->setContaining_window(shown.window->windowRef_());
    }
    static std::string output(const CWButton* button)
    {
        return button->p_output() ? CFStringToUTF8(button->p_output()) : "(none)";
    }
};

}  // namespace

TEST_F(ScriptButtonWindows, ChangesReachTheLiveButtonsAfterTheRun)
{
    CWButton* sender = addButton(match_, CFSTR("Sender"), CGRectMake(0, 0, 80, 40));
    CWButton* target = addButton(match_, CFSTR("Target"), CGRectMake(100, 0, 80, 40), CFSTR("t1"));
    CWButton* reader = addButton(copy_, CFSTR("Reader"), CGRectMake(0, 0, 80, 40));
    script(match_, sender, CFSTR("SEND 3.5 TO BUTTON 'Target'\nBUTTON COLOR ( 100 , 50 , 0 )\nRENAME GROUP 'Attack'"));
    script(copy_, reader, CFSTR("SHOW CODE ID 'Target' IN WINDOW 'Match'"));

    manager().execute_scripts();
    ASSERT_TRUE(testsupport::runUntil([&] { return !manager().is_executing() && output(target) == "3.5"; }))
        << output(target);
    const NSColor* colour = sender->p_backgroundNSColor();
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ((std::tuple{colour->redComponent(), colour->greenComponent(), colour->blueComponent()}),
              (std::tuple{1.0, 0.5, 0.0}));
    EXPECT_EQ(CFStringToUTF8(sender->p_secondaryName()), "Attack");
    EXPECT_EQ(output(reader), "t1") << "a button of another window is read by window title";
}
