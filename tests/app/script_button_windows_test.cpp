// Scripts of buttons in open code windows: what they send to other buttons, even in another
// window, reaches the live buttons when the run has finished.
#include "scripting/script_manager.h"
#include "app/script_button_windows.h"
#include "codewindow/two_code_windows.h"
#include "platform/appkit/color.h"
#include "platform/appkit/event_queue.h"
#include "scripting/script_button_message.h"
#include "ui/dialogs/dialog_helpers.h"

#include <string>
#include <utility>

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

// A button message event sent to the application becomes the output of the button of that name,
// in the code window of its title or else in the front one; a name no button has changes nothing.
TEST_F(ScriptButtonWindows, AButtonMessageEventSetsTheOutputOfTheNamedButton)
{
    CWButton* inMatch = addButton(match_, CFSTR("Goals"), CGRectMake(0, 0, 80, 40));
    CWButton* inCopy = addButton(copy_, CFSTR("Goals"), CGRectMake(0, 0, 80, 40));
    copy_.window->orderFront();
    const struct {
        const char* name;
        const char* button;
        const char* window;   // null: none
        const char* match;
        const char* copy;
    } cases[] = {
        {"titled window", "Goals", "Match", "2", "(none)"},
        {"front window", "Goals", nullptr, "2", "3"},
        {"no such button", "Shots", "Match", "2", "3"},
    };
    int sent = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventRef event = nullptr;
        ASSERT_EQ(CreateEvent(nullptr, kEventClassQmCh, kQmChScript_update_button, 0, kEventAttributeUserEvent, &event), noErr);
        const auto message = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::to_string(++sent)));
        const auto button = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.button));
        for (const auto& [name, text] : {std::pair{kEventParamQmChMessage, message.get()}, std::pair{kEventParamQmChButton, button.get()}})
            std::ignore = SetEventParameter(event, name, typeCFStringRef, sizeof text, &text);
        const auto window = CFRef<CFStringRef>::adopt(c.window ? CFStringCreateWithUTF8(c.window) : nullptr);
        if (CFStringRef title = window.get())
            std::ignore = SetEventParameter(event, kEventParamQmChWindow, typeCFStringRef, sizeof title, &title);
        EXPECT_EQ(SendEventToApplication(event), noErr);
        ReleaseEvent(event);
        EXPECT_EQ(output(inMatch), c.match);
        EXPECT_EQ(output(inCopy), c.copy);
    }
}
