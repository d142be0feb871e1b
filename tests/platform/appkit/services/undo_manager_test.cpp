#include "platform/appkit/services/undo_manager.h"

#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/window.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A value whose every change registers its inverse, named by the action name given.
struct Counter {
    NSUndoManager* undo;
    int value = 0;
    const char* actionName = nullptr;

    void set(int next)
    {
        const int old = value;
        undo->registerUndoWithTarget_handler(this, [this, old] { set(old); });
        if (actionName) {
            const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(actionName));
            undo->setActionName(name);
        }
        value = next;
    }
};

std::string utf8(CFStringRef text) { return text ? CFStringToUTF8(text) : "(null)"; }
std::string owned(CFStringRef text)
{
    const auto held = CFRef<CFStringRef>::adopt(text);
    return utf8(held);
}

class UndoManager : public ::testing::Test {
protected:
    // Ends the event: the main queue's next turn closes the group it opened.
    void endEvent() { testsupport::runUntil([this] { return manager_->groupingLevel() == 0; }); }

    CFRef<NSUndoManager*> manager_ = CFRef<NSUndoManager*>::adopt(new NSUndoManager);
    Counter counter_{manager_.get()};
};

}  // namespace

TEST_F(UndoManager, GroupsTheRegistrationsOfOneEvent)
{
    counter_.set(1);
    counter_.set(2);
    EXPECT_EQ(manager_->groupingLevel(), 1);
    EXPECT_TRUE(manager_->canUndo());
    endEvent();
    counter_.set(3);
    endEvent();

    manager_->undo();
    EXPECT_EQ(counter_.value, 2);
    manager_->undo();   // both changes of the first event at once, last first
    EXPECT_EQ(counter_.value, 0);
    EXPECT_FALSE(manager_->canUndo());
    manager_->undo();   // nothing left: nothing happens
    EXPECT_EQ(counter_.value, 0);
}

TEST_F(UndoManager, UndoClosesTheOpenEventGroupFirst)
{
    counter_.set(5);
    manager_->undo();
    EXPECT_EQ(counter_.value, 0);
    EXPECT_EQ(manager_->groupingLevel(), 0);
    // A group opened by hand must be closed before undo.
    counter_.set(6);
    manager_->undo();
    manager_->beginUndoGrouping();
    counter_.set(7);
    manager_->undo();
    EXPECT_EQ(counter_.value, 7);
    manager_->endUndoGrouping();
    manager_->undo();
    EXPECT_EQ(counter_.value, 0);
    manager_->endUndoGrouping();   // reported, nothing else
}

TEST_F(UndoManager, RedoIsRecordedWhileUndoingAndClearedByNewChanges)
{
    counter_.actionName = "Typing";
    counter_.set(1);
    endEvent();
    counter_.set(2);
    endEvent();

    manager_->undo();
    EXPECT_EQ(counter_.value, 1);
    EXPECT_TRUE(manager_->canRedo());
    manager_->undo();
    manager_->redo();
    EXPECT_EQ(counter_.value, 1);
    manager_->redo();
    EXPECT_EQ(counter_.value, 2);
    EXPECT_FALSE(manager_->canRedo());
    manager_->undo();
    manager_->undo();
    manager_->redo();
    EXPECT_EQ(counter_.value, 1);
    EXPECT_TRUE(manager_->canRedo());
    counter_.set(9);   // a new change drops what could be redone
    EXPECT_FALSE(manager_->canRedo());
    endEvent();
    manager_->undo();
    EXPECT_EQ(counter_.value, 1);
}

TEST_F(UndoManager, LevelsKeepTheNewestGroups)
{
    manager_->setLevelsOfUndo(2);
    for (int i = 1; i <= 4; ++i) {
        counter_.set(i);
        endEvent();
    }
    int undone = 0;
    while (manager_->canUndo()) {
        manager_->undo();
        ++undone;
    }
    EXPECT_EQ(undone, 2);
    EXPECT_EQ(counter_.value, 2);
    manager_->setLevelsOfUndo(1);   // trims the redo stack too
    int redone = 0;
    while (manager_->canRedo()) {
        manager_->redo();
        ++redone;
    }
    EXPECT_EQ(redone, 1);
    EXPECT_EQ(counter_.value, 3);
}

TEST_F(UndoManager, ActionNamesMakeTheMenuTitles)
{
    struct Case {
        const char* name;
        const char* undoTitle;
        const char* redoTitle;
    };
    const Case cases[] = {
        {nullptr, "Undo", "Redo"},
        {"Move Instance", "Undo Move Instance", "Redo Move Instance"},
    };
    for (const Case& c : cases) {
        counter_.actionName = c.name;
        counter_.set(counter_.value + 1);
        EXPECT_EQ(owned(manager_->undoMenuItemTitle()), c.undoTitle);   // while the event's group is open
        endEvent();
        EXPECT_EQ(owned(manager_->undoMenuItemTitle()), c.undoTitle);
        EXPECT_EQ(owned(manager_->redoMenuItemTitle()), "Redo");
        manager_->undo();
        EXPECT_EQ(owned(manager_->redoMenuItemTitle()), c.redoTitle);
        EXPECT_EQ(utf8(manager_->redoActionName()), c.name ? c.name : "");
        manager_->redo();
    }
}

TEST_F(UndoManager, RemovingATargetsActionsKeepsTheOthers)
{
    Counter other{manager_.get()};
    counter_.set(1);   // a group of the counter only
    endEvent();
    counter_.set(2);   // a group of both
    other.set(20);
    endEvent();
    manager_->removeAllActionsWithTarget(&counter_);

    manager_->undo();
    EXPECT_EQ(other.value, 0);
    EXPECT_EQ(counter_.value, 2);
    EXPECT_FALSE(manager_->canUndo());   // the counter's own group went away whole

    manager_->removeAllActions();
    EXPECT_FALSE(manager_->canRedo());
}

TEST_F(UndoManager, NestedGroupsAndDisabledRegistration)
{
    manager_->beginUndoGrouping();
    counter_.set(1);
    manager_->beginUndoGrouping();
    counter_.set(2);
    EXPECT_EQ(manager_->groupingLevel(), 2);
    manager_->endUndoGrouping();
    manager_->disableUndoRegistration();
    counter_.set(3);
    EXPECT_FALSE(manager_->isUndoRegistrationEnabled());
    manager_->enableUndoRegistration();
    manager_->endUndoGrouping();
    manager_->undo();
    EXPECT_EQ(counter_.value, 0);
    manager_->redo();   // back to the value before the undo, the unregistered change included
    EXPECT_EQ(counter_.value, 3);
}

TEST_F(UndoManager, PostsItsNotifications)
{
    std::vector<std::string> seen;
    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
    const auto token = center->addObserver(nullptr, manager_.get(), [&](const NSNotification& n) {
        const std::string name = CFStringToUTF8(n.name());
        if (name != "NSUndoManagerCheckpointNotification")
            seen.push_back(name.substr(sizeof("NSUndoManager") - 1));
    });
    counter_.set(1);
    endEvent();
    manager_->undo();
    manager_->redo();
    center->removeObserver(token);
    EXPECT_EQ(seen, (std::vector<std::string>{"DidOpenUndoGroupNotification", "DidCloseUndoGroupNotification",
                                              "WillUndoChangeNotification", "DidUndoChangeNotification",
                                              "WillRedoChangeNotification", "DidRedoChangeNotification"}));
}

TEST(WindowUndoManager, OwnOrTheDelegates)
{
    NSWindow* window = new NSWindow(100, 100);
    NSUndoManager* own = NSWindow_undoManager(window);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(NSWindow_undoManager(window), own);

    struct SharingDelegate : NSWindowDelegate, NSWindowUndoManagerDelegate {
        NSUndoManager* shared = nullptr;
        NSUndoManager* windowWillReturnUndoManager(NSWindow*) override { return shared; }
    } delegate;
    const auto documentUndo = CFRef<NSUndoManager*>::adopt(new NSUndoManager);
    window->setDelegate(&delegate);
    EXPECT_EQ(NSWindow_undoManager(window), own);   // the delegate answers none
    delegate.shared = documentUndo.get();
    EXPECT_EQ(NSWindow_undoManager(window), documentUndo.get());
    window->setDelegate(nullptr);
    window->close();
    EXPECT_EQ(NSWindow_undoManager(nullptr), nullptr);
}
