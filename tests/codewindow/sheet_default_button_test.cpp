// Return or Enter typed into the code window's sheets while a view that is not a button has the
// focus presses the sheet's default button once.
#include "codewindow/code_window_settings_sheet.h"
#include "codewindow/mass_rename.h"
#include "codewindow/shown_code_window.h"
#include "platform/appkit/controls/toolbar.h"
#include "platform/appkit/event_pump.h"
#include "support/default_button_press.h"

#include <functional>

namespace {

constexpr UInt16 kReturnKeyCode = 36;
constexpr UInt16 kEnterKeyCode = 76;

}  // namespace

class SheetDefaultButton : public ShownCodeWindow {
protected:
    NSWindow* openSettings()
    {
        NSToolbarItem* item = window_->toolbar()->itemWithIdentifier(CFSTR("CodeWindowController_XB.toolbar.settings"));
        EXPECT_TRUE(item && item->performClick());
        XBCodeWindowSettingsSheetController* sheet = controller_->p_settingsSheet();
        return sheet ? sheet->window() : nullptr;
    }
    NSWindow* openRename()
    {
        addButton(CFSTR("Pass"), CWButtonType_Code, CGRectMake(0, 0, 80, 30));
        rename_ = CFRef<XBCodeWindowButtonRenameSheetController*>::adopt(
            XBCodeWindowButtonRenameSheetController::initWithCodeButtons(document_->p_codeButtons()));
        if (!rename_)
            return nullptr;
        rename_->runModalForWindow(window_);
        return rename_->window();
    }

    CFRef<XBCodeWindowButtonRenameSheetController*> rename_;
};

TEST_F(SheetDefaultButton, ReturnAndEnterPressItOnceInEachSheet)
{
    const struct {
        const char* name;
        std::function<NSWindow*()> open;
        std::function<void()> close;
    } sheets[] = {
        {"settings", [this] { return openSettings(); },
         [this] { controller_->p_settingsSheet()->closeSheet(nullptr); }},
        {"mass rename", [this] { return openRename(); }, [this] { rename_->cancel(nullptr); }},
    };
    for (const auto& row : sheets)
        for (const UInt16 key : {kReturnKeyCode, kEnterKeyCode}) {
            SCOPED_TRACE(testing::Message() << row.name << ", key " << key);
            NSWindow* sheet = row.open();
            ASSERT_NE(sheet, nullptr);
            EXPECT_EQ(testsupport::actionsSentByReturn(sheet, key), 1);
            row.close();
            // A sheet hidden before it was mapped is hidden at the run loop's next turn: this
            // test's, not the next test's, where it would close an open menu.
            platform::eventPump().processPendingEvents();
        }
}
