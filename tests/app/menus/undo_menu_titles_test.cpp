// The Edit menu's Undo and Redo titles follow the key window's undo manager, and the titles shown
// still lead the dispatcher to "Undo" and "Redo".
#include "app/menus/undo_menu_titles.h"

#include "app/menus/menu_titles.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/services/undo_manager.h"
#include "platform/appkit/views/window.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string utf8(CFStringRef text) { return text ? CFStringToUTF8(text) : "(null)"; }

class UndoMenuTitles : public ::testing::Test {
protected:
    UndoMenuTitles()
    {
        saved_ = CFRef<NSMenu*>::retain(NSMenu::mainMenu());
        const auto main = CFRef<NSMenu*>::adopt(new NSMenu(CFSTR("Main")));
        const auto edit = CFRef<NSMenu*>::adopt(new NSMenu(CFSTR("Edit")));
        undoItem_ = edit->addItemWithTitle_action_keyEquivalent(CFSTR("Undo"), CFSTR("kqUndo:"), CFSTR("z"));
        redoItem_ = edit->addItemWithTitle_action_keyEquivalent(CFSTR("Redo"), CFSTR("kqRedo:"), CFSTR("Z"));
        main->addItemWithTitle_action_keyEquivalent(CFSTR("Edit"), nullptr, nullptr)->setSubmenu(edit);
        NSMenu::setMainMenu(main);
        window_ = new NSWindow(200, 100);
        window_->makeKeyAndOrderFront();
    }
    ~UndoMenuTitles() override
    {
        window_->close();
        NSMenu::setMainMenu(saved_);
    }
    void endEvent(NSUndoManager* manager)
    {
        testsupport::runUntil([manager] { return manager->groupingLevel() == 0; });
    }

    CFRef<NSMenu*> saved_;
    NSMenuItem* undoItem_;
    NSMenuItem* redoItem_;
    NSWindow* window_;
};

}  // namespace

TEST_F(UndoMenuTitles, NameTheKeyWindowsNextUndoAndRedo)
{
    MENU_EDIT__Follow_Undo_Managers();
    EXPECT_EQ(utf8(undoItem_->title()), "Undo");
    NSUndoManager* manager = NSWindow_undoManager(window_);
    int value = 0;
    manager->registerUndoWithTarget_handler(&value, [&value] { value = 0; });
    manager->setActionName(CFSTR("Move Instance"));
    value = 1;
    endEvent(manager);
    EXPECT_EQ(utf8(undoItem_->title()), "Undo Move Instance");
    EXPECT_EQ(utf8(redoItem_->title()), "Redo");
    EXPECT_EQ(utf8(TRANSLATE__get_English(undoItem_->title())), "Undo");

    manager->undo();
    EXPECT_EQ(value, 0);
    EXPECT_EQ(utf8(undoItem_->title()), "Undo");
    EXPECT_EQ(utf8(redoItem_->title()), "Redo");   // the undo registered no redo
}
