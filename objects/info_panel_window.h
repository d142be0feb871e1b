// The inspector: one floating panel shared by every window that can be inspected. It shows the
// view of one inspector mode at a time and follows the user's focus: whenever a window becomes
// main or key, or the application becomes active, it asks the responder chain for the focus owner
// (the first responder that is a KQInspectorFocusResponder answers inspectorFocusOwner) and asks
// that owner for its mode. When nobody answers, it shows the empty mode naming the main window.
// Main thread only.
#pragma once

#include "platform/appkit/services/key_value_coding.h"
#include "platform/appkit/services/key_value_observing.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/view_controller.h"
#include "platform/appkit/views/window.h"
#include "ui/windows/info_panel_modes.h"

class NSTextView;

// The mode shown when nobody offers an inspector: "Inspector not available for window:" and the
// title of the window, refreshed every 2 seconds while shown.
class KQEmptyInspectorMode : public KQInspectorMode {
public:
    // The window may be null (the title then reads "?"); it is retained.
    explicit KQEmptyInspectorMode(NSWindow* window);
    ~KQEmptyInspectorMode() override;

    NSSize minSize() const override { return NSMakeSize(50, 50); }
    void modeWillShow() override;
    void modeWasHidden() override;
    void loadView() override;
    // Rebuilds the text when the window's title changed since it was last shown.
    void update(NSTimer* timer);

    NSWindow* focusedWindow() const { return _window.get(); }

private:
    void stopTimer();

    CFRef<NSWindow*> _window;
    CFRef<NSTimer*> _timer;
    NSTextView* _textView = nullptr;
    CFRef<CFStringRef> _lastWindowTitle;
};

class KQInspectorWindow : public NSWindow, private NSKeyValueObserver {
public:
    // The panel, made on the first call (its frame then restored from the user defaults and kept
    // there under "GZ.sharedInspectorWindow.frame"; without one, its first showing places it clear
    // of the code buttons) and kept until the process ends.
    static KQInspectorWindow* sharedInspectorWindow();
    // The floating-window level.
    static NSInteger defaultWindowLevel();

    // A hidden panel with a content of 300 by 300 points, centred, registered as window type 164.
    KQInspectorWindow();
    ~KQInspectorWindow() override;

    KQInspectorMode* mode() const { return m_mode.get(); }
    void setMode(KQInspectorMode* mode);
    // The current owner (a KQInspectorFocusOwner), null when nothing offers an inspector.
    NSObject* focusOwner() const { return _focusOwner.get(); }
    void setFocusOwner(NSObject* owner);

    // Looks for the focus owner again (null notification: whether or not the panel is visible).
    void updateFocusOwner();
    void updateFocusOwner(const NSNotification* notification);
    void appWillResignActive(const NSNotification& notification);
    void appDidBecomeActive(const NSNotification& notification);
    void startTrackingResponderChain();

    // The panel's frame kept below the top of the screen's visible area.
    NSRect constrainFrameRect_toScreen(NSRect frame, const platform::ScreenFrames* screen) const;

    bool canBecomeMainWindow() const override { return false; }
    void orderWindow_relativeTo(NSWindowOrderingMode place, NSInteger otherWindowNumber) override;
    void orderFront() override;
    void orderOut() override;
    void orderBack();
    // Orders the panel out and takes it from the window registry; it stays usable.
    void close() override;

private:
    void setUpCurrentMode();
    void tearDownCurrentMode();
    NSRect resizeWindowForNewMode(KQInspectorMode* mode);
    void observeValueForKeyPath_ofObject_change_context(CFStringRef keyPath, NSObject* object, CFDictionaryRef change,
                                                        void* context) override;
    void followResizable();
    NSRect frameForContentSize(NSSize size) const;

    CFRef<KQInspectorMode*> m_mode;
    CFRef<NSObject*> _focusOwner;
    bool _appIsActive = true;
    bool placeClearOfCodeButtons_ = false;   // no remembered frame: the first showing places it
    std::vector<NSNotificationCenter::Token> observers_;
};
