// The undo manager: a stack of undo groups and a stack of redo groups. A group holds the actions
// registered while it was open; undoing a group runs its actions last first.
//
// - Grouping by event (on by default): the first registration while no group is open opens a
//   group, which closes when the event being handled ends (the main queue's next turn), or at the
//   latest when undo is asked for. Groups may also be opened and closed by hand, nested.
// - Actions registered while undoing go to the redo stack as one group, under the undone group's
//   action name; actions registered while redoing go to the undo stack; any other registration
//   empties the redo stack.
// - levelsOfUndo (0: no limit) keeps only that many groups on each stack, dropping the oldest.
// - The action name of the group last closed (or open) names the Edit menu's items:
//   undoMenuItemTitle "Undo <name>" (plain "Undo" without a name), redoMenuItemTitle likewise.
// - removeAllActionsWithTarget drops the actions of a target from both stacks (a group left
//   empty goes with them), so that a target that goes away is never called.
// - Targets are compared by address and not retained; an action keeps alive what it captures.
// - Notifications on the default centre, with the manager as object: checkpoint (every
//   registration and group change), group opened and closed, will and did undo and redo.
// Main thread only.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/cf/string.h"

#include <functional>
#include <memory>

class NSWindow;

extern const CFStringRef NSUndoManagerCheckpointNotification;
extern const CFStringRef NSUndoManagerDidOpenUndoGroupNotification;
extern const CFStringRef NSUndoManagerDidCloseUndoGroupNotification;
extern const CFStringRef NSUndoManagerWillUndoChangeNotification;
extern const CFStringRef NSUndoManagerDidUndoChangeNotification;
extern const CFStringRef NSUndoManagerWillRedoChangeNotification;
extern const CFStringRef NSUndoManagerDidRedoChangeNotification;

class NSUndoManager : public NSObject {
public:
    // The creator holds one reference.
    NSUndoManager();
    ~NSUndoManager() override;
    CFTypeID typeID() const override;

    // Registers the action that undoes a change made to the target. Nothing while registration is
    // disabled; an empty action is ignored.
    void registerUndoWithTarget_handler(const void* target, std::function<void()> action);

    // Grouping.
    bool groupsByEvent() const;
    void setGroupsByEvent(bool groupsByEvent);
    NSInteger groupingLevel() const;
    void beginUndoGrouping();
    // An end without a beginning is reported with a developer log line.
    void endUndoGrouping();

    // Undo and redo close the group opened by the event first; with a group opened by hand still
    // open, they are refused with a developer log line.
    void undo();
    void redo();
    bool canUndo() const;
    bool canRedo() const;
    bool isUndoing() const;
    bool isRedoing() const;

    // Registration: disabling nests; while disabled nothing is registered.
    void disableUndoRegistration();
    void enableUndoRegistration();
    bool isUndoRegistrationEnabled() const;

    // Levels kept on each stack; 0 keeps every group.
    NSUInteger levelsOfUndo() const;
    void setLevelsOfUndo(NSUInteger levels);

    void removeAllActions();
    void removeAllActionsWithTarget(const void* target);

    // The name of the group being registered (or of the redo group while undoing). Null clears.
    void setActionName(CFStringRef name);
    // Never null; empty when none. Not owned by the caller.
    CFStringRef undoActionName() const;
    CFStringRef redoActionName() const;
    // New strings, released by the caller.
    CFStringRef undoMenuItemTitle() const;
    CFStringRef redoMenuItemTitle() const;
    virtual CFStringRef undoMenuTitleForUndoActionName(CFStringRef name) const;
    virtual CFStringRef redoMenuTitleForUndoActionName(CFStringRef name) const;

private:
    // Runs the newest group of the undo (or redo) stack, collecting the opposite stack's group.
    void replay(bool undoing);

    struct State;
    std::unique_ptr<State> state_;
};

// A window's undo manager: the one its delegate answers when the delegate is an
// NSWindowUndoManagerDelegate that answers one, else the window's own, made on first use and
// released with the window. Null for a null window. Not owned by the caller.
NSUndoManager* NSWindow_undoManager(NSWindow* window);

// Implemented by window delegates whose windows share another object's undo manager (a
// document's).
class NSWindowUndoManagerDelegate {
public:
    virtual ~NSWindowUndoManagerDelegate() = default;
    // Null: the window uses its own.
    virtual NSUndoManager* windowWillReturnUndoManager(NSWindow* window) = 0;
};
