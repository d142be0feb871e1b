// The bases of the newer Cocoa windows, which make them members of the window registry without
// further code.
//
// - KQWindow keeps its window type in the registry (as base and full type, with no object),
//   leaves the registry when it closes, and hands itself to the focus handling when it becomes
//   main. Its description names its class, so that subclasses are recognised by name.
// - KQWindowController gives its window (which must be a KQWindow) its default type, ends the
//   responder chain with the shared beep-silencing responder, translates the window once it is
//   loaded and, unless a subclass says otherwise, releases itself once its window begins to close.
//   Made in two steps: construct, then initWithWindow.
//
// Main thread only.
#pragma once

#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/views/window_controller.h"
#include "platform/cf/types.h"

class KQWindow : public NSWindow {
public:
    using NSWindow::NSWindow;

    // The registered type (windowType_F); 0 when not registered.
    long windowType();
    // Registers the window anew, at the end of the registry, with the type as base and full type.
    void setWindowType(long type);
    void close() override;
    void becomeMainWindow() override;
    // "<class name: address>", with the name of the window's own class.
    NSString* copyDescription() const override;
};

class KQWindowController : public NSWindowController {
public:
    ~KQWindowController() override;

    // Sets the window (as setWindow does) and watches the closing of that window (of every
    // window while it is null).
    NSWindowController* initWithWindow(NSWindow* window) override;
    // The window must be a KQWindow: it gets defaultWindowType(), then becomes the window.
    // Another window (null included) is an assertion failure and the previous window stays.
    void setWindow(NSWindow* window) override;
    void windowDidLoad() override;

    virtual bool releasesSelfWhenWindowCloses() const { return true; }
    virtual long defaultWindowType() const;
    // Translates the window and everything in it.
    virtual void translate();

private:
    void beforeAnyWindowCloses(const NSNotification& notification);

    NSNotificationCenter::Token closingToken_ = 0;
};

// The controller of a palette window (the drawing tool palette of drawing/), as far as the window
// framework tells it apart from other window controllers: the front-window rules skip its window.
class KQPaletteWindowController : public KQWindowController {};

// Creates a plain Carbon document window (class 6, close box, full zoom, collapse box, resizable)
// with the bounds and the length-prefixed title, hidden; null when it cannot be made. The other
// arguments of the platform call are ignored.
WindowRef NewCWindow_D(void* storage, const Rect* bounds, ConstStr255Param title, Boolean visible, SInt16 procID,
                       WindowRef behind, Boolean goAwayFlag, long refCon);
