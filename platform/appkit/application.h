// The application object: one per process, over the toolkit's application. run() is the main run
// loop; every event it takes is handled inside an autorelease pool that is drained after the event.
// The application quits cleanly on terminate(), on SIGTERM and on Ctrl+Q: run() returns. Ctrl+Q
// is the quit request: it sends "terminate:" to the menus' action responder (the application's
// delegate, which may refuse) and calls terminate() when there is none. terminate() first asks the
// should-terminate handler, which may cancel.
// SIGTERM is an end asked from outside that nobody may be there to answer: it cannot be refused.
// The application becomes ending at once (prompts then show nothing), runs the signal handler (the
// program's own work for that end, which must ask nothing) instead of the should-terminate handler,
// and terminates. A second SIGTERM before run() has returned ends the process at once.
// Main thread only.
#pragma once

#include "platform/appkit/responder.h"
#include "platform/cf/string.h"

#include <functional>
#include <memory>
#include <vector>

class NSEvent;

// Posted by terminate() before the run loop ends; the object is the application.
extern const CFStringRef NSApplicationWillTerminateNotification;
// Posted as the application stops being (becomes) the active application; the object is the
// application.
extern const CFStringRef NSApplicationWillResignActiveNotification;
extern const CFStringRef NSApplicationDidBecomeActiveNotification;
// Posted when a screen is added or removed, or the frame or visible frame of one changes; the
// object is the application.
extern const CFStringRef NSApplicationDidChangeScreenParametersNotification;

class NSApplication;
// The shared application once made (sharedApplication), else null.
extern NSApplication* NSApp;

class NSApplication : public NSResponder {
public:
    // The application, created on the first call, which must come from the main thread before
    // any window, timer or main-queue work. Works headless (QT_QPA_PLATFORM=offscreen).
    // The object lives until the process ends.
    static NSApplication* sharedApplication();

    // Runs the main run loop until stop() or terminate(). Returns at once when terminate() came
    // before it, or when the run loop is already running.
    void run();
    // Ends run() once the event being handled is done; does nothing while run() is not running.
    void stop();
    // Posts NSApplicationWillTerminateNotification and ends run(); when run() is not running,
    // the next run() returns at once. A second request while the first is pending is ignored.
    void terminate();
    bool isRunning() const;
    // Asked by terminate() before anything else: false cancels that termination. Null: always end.
    void setShouldTerminateHandler(std::function<bool()> handler);
    // Run by SIGTERM before the application terminates. Null: nothing but the termination.
    void setTerminateSignalHandler(std::function<void()> handler);
    // True from a SIGTERM, or from the will-terminate notification of terminate(), until run()
    // returns: the program is ending and no one answers a question any more.
    bool isEnding() const;

    // The program's own pass over input events. Every key press and release, mouse press, release
    // and move that the toolkit delivers to a window passes the hook exactly once, after the
    // layer has recorded it (GetCurrentEvent, the input state) and before the window sees it;
    // deliveries made while the hook handles an event (the toolkit's forwarding to the widget, an
    // event sent synchronously) pass straight through, while events that a nested loop takes
    // meanwhile pass the hook in their turn. The hook continues the platform's handling by calling
    // sendToPlatform (at most once); an event it does not pass on is taken as handled. A null hook
    // restores plain delivery.
    using SendEventHook = std::function<void(NSEvent* event, const std::function<void()>& sendToPlatform)>;
    void setSendEventHook(SendEventHook hook);
    // True while a modal loop (a modal dialog or panel) runs.
    static bool isModalLoopRunning();
    // Input that a toolkit modal panel or alert keeps from the program's windows is offered here,
    // recorded as the hook's events are (each event keeps the time it happened): first the key
    // presses and releases typed while the panel has the keyboard (true takes the key from the
    // panel, which else gets it), and the presses and releases of the primary mouse button in the
    // program's windows that the panel blocks (with their window and point; the answer is
    // ignored: the toolkit drops them). Null: nothing is offered.
    using ModalPanelInputTaker = std::function<bool(const NSEvent* event)>;
    void setModalPanelInputTaker(ModalPanelInputTaker taker);

    // Whether the application is the one the user works in. It is active when made and follows
    // the desktop's activation (the offscreen platform has no other application: there it
    // changes only through these calls). Each change posts its notification; a call that changes
    // nothing posts none.
    bool isActive() const;
    void activateIgnoringOtherApps(bool flag);
    void deactivate();

    // The responders that an action without a target visits, in order: the key window's first
    // responder up its chain to the window, then the window's controller; the same for the main
    // window when it is another; the application, then the menus' action responder (the
    // application's delegate). Each appears once.
    std::vector<NSResponder*> actionResponderChain() const;
    // The first of those that answers the action: the first that is a Protocol; null when none.
    template <class Protocol>
    Protocol* targetForAction() const
    {
        for (NSResponder* responder : actionResponderChain()) {
            if (auto* target = dynamic_cast<Protocol*>(responder))
                return target;
        }
        return nullptr;
    }

    // The application ends the responder chain of windows.
    CFTypeID typeID() const override;

    NSApplication(const NSApplication&) = delete;
    NSApplication& operator=(const NSApplication&) = delete;

private:
    NSApplication();
    void terminateOnSignal();
    ~NSApplication() override;

    struct State;
    std::unique_ptr<State> state_;
};
