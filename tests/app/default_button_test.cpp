// Return or Enter typed while a view that is not a button has the focus presses the default button
// of the program's plain windows once.
#include "app/about_window.h"
#include "app/agreement.h"
#include "app/agreement_window.h"
#include "app/event_sending.h"
#include "app/start_window.h"
#include "platform/appkit/application.h"
#include "support/default_button_press.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr UInt16 kReturnKeyCode = 36;
constexpr UInt16 kEnterKeyCode = 76;

struct WindowCase {
    const char* name;
    std::function<NSWindow*()> open;
    std::function<void(NSWindow*)> close;
};

NSWindow* openAgreement()
{
    End_User_Agreement_Dialog__v2_1005(1);
    testsupport::runUntil([] { return CL__End_User_Agreement_Controller_Y_::currentManager() != nullptr; });
    CL__End_User_Agreement_Controller_Y_* agreement = CL__End_User_Agreement_Controller_Y_::currentManager();
    return agreement ? agreement->window() : nullptr;
}

const WindowCase kWindows[] = {
    {"about", [] { return KQAboutWindowController::showAboutWindow()->window(); }, [](NSWindow* w) { w->close(); }},
    {"agreement", openAgreement,
     [](NSWindow*) { CL__End_User_Agreement_Controller_Y_::currentManager()->finish_Up(); }},
};

}  // namespace

class DefaultButton : public testing::Test {
protected:
    void SetUp() override
    {
        KQIntroWindow::setShowsAutomatically(false);
        NSApplication__::install();
    }
};

TEST_F(DefaultButton, ReturnAndEnterPressItOnceInEachWindow)
{
    for (const WindowCase& row : kWindows)
        for (const UInt16 key : {kReturnKeyCode, kEnterKeyCode}) {
            SCOPED_TRACE(testing::Message() << row.name << ", key " << key);
            NSWindow* window = row.open();
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(testsupport::actionsSentByReturn(window, key), 1);
            row.close(window);
        }
}
