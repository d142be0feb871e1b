// Edit > Paste with a legacy code window in front: a copied button picture becomes a new button.
#include "app/edit_commands.h"
#include "codewindow/legacy/code_input.h"
#include "codewindow/legacy/code_input_button_menu.h"
#include "codewindow/legacy/code_input_window.h"
#include "platform/appkit/window.h"
#include "platform/cf/cf.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <string>

TEST(EditCommands, PasteIntoTheFrontLegacyCodeWindowAddsThePictureAsAButton)
{
    NSAutoreleasePool pool;
    Code_Input_class__* window = Create_New_Code_Input_Window(true);
    const SInt32 source = window->Add_New_Code_Object();
    window->button(source)->c_rect = {0, 0, 30, 40};
    window->button(source)->c_pic_H = std::string("PICT\0bytes", 10);
    NSWindow::fromWindowRef(window->c_window)->makeKeyAndOrderFront();
    ASSERT_EQ(Do_Copy_Image(*window, source), 0);
    DoMenu_Paste();
    ASSERT_EQ(window->Nu_Objects(), 2);
    EXPECT_EQ(window->button(2)->c_pic_H, window->button(source)->c_pic_H);
    EXPECT_EQ(window->button(2)->c_old_button_flags, 0);
    window->c_window_modified = 0;
    NSWindow::fromWindowRef(window->c_window)->close();
}
