// The application delegate: its two repeating timers that drive the idle work while the main loop
// runs (0.04 s null events, 0.01 s movies), the Carbon-style timers that start-up installs, the
// launch, open-document, activation, hide and unhide events, screen changes and waking. One instance for the whole run,
// created before the main loop starts; its timers wait while a modal loop runs. Everything the
// timers call tolerates a program that has not finished starting. Main thread only.
#pragma once

#include "app/update_information.h"
#include "platform/cf/base.h"
#include "platform/cf/string.h"
#include "platform/devices/device_watch.h"

#include <memory>

#include <vector>

class NSTimer;

class KQApplicationDelegate : public KQUpdateManagerDelegate {
public:
    // The delegate, or null before it is created.
    static KQApplicationDelegate* sharedDelegate();
    // Creates the delegate (once) and schedules its timers.
    static KQApplicationDelegate* create();

    void nullEventTimerFired(NSTimer* timer);
    void moviesTaskTimerFired(NSTimer* timer);

    void applicationWillFinishLaunching();
    void applicationDidFinishLaunching();
    // Opens the file now, or remembers it while the program is launching; YES.
    bool application_openFile(CFStringRef path);
    // Remembers the files of an open-documents request, or opens them at once after launch.
    void handleOpenDocumentEvent(const std::vector<CFStringRef>& urls);
    bool applicationShouldOpenUntitledFile() const { return false; }
    bool applicationShouldTerminateAfterLastWindowClosed() const { return false; }
    void applicationDidBecomeActive();
    // A screen came, went or changed: a running full-screen presentation ends, the movies stop, and
    // the change of the available window bounds is handled on a later turn of the event loop.
    void applicationDidChangeScreenParameters();
    // The machine woke: every Carbon-style window is drawn again.
    void workspaceDidWake();
    // The Quit command (app/quitting.h): the refusal checks, then the application's termination.
    void terminate(NSObject* sender);
    // The quit work; true when the program may end now, false when the quit was refused.
    bool applicationShouldTerminate();

    // The software updater's feed address: null until the update manager hands one over.
    CFURLRef updaterFeedURL() const { return _updaterFeedURL.get(); }
    void updateUpdaterFeedURL(CFURLRef feedURL) override;

    bool isApplicationFinishedStartup() const { return isApplicationFinishedStartup_; }
    void setIsApplicationFinishedStartup(bool finished) { isApplicationFinishedStartup_ = finished; }

    KQApplicationDelegate(const KQApplicationDelegate&) = delete;
    KQApplicationDelegate& operator=(const KQApplicationDelegate&) = delete;

private:
    KQApplicationDelegate();

    bool _isAttemptingToQuit = false;
    CFRef<NSTimer*> _nullEventTimer;
    CFRef<NSTimer*> _moviesTaskTimer;
    std::unique_ptr<platform::SleepWatch> _sleepWatch;
    bool isApplicationFinishedStartup_ = false;
    double last_secs_ = -1;
    CFRef<CFURLRef> _updaterFeedURL;
};

// The Carbon-style timers of the main loop (0.01 s and 0.005 s); the result of the last
// installation, 0 on success.
[[nodiscard]] OSStatus Install_High_Level_Events();
// The print-documents request: tells the user to print from within the application; 1.
[[nodiscard]] OSStatus MyHandle_Print_Doc();
