#include "app/quitting.h"
#include "app/windows_at_quit.h"

#include "analysis/search_window.h"
#include "core/files/file_paths.h"
#include "core/files/folder_write_check.h"
#include "app/application_delegate.h"
#include "app/event_pumping.h"
#include "app/preferences/standard_preferences_file.h"
#include "app/window_positions.h"
#include "model/capture/legacy_capture_state.h"
#include "diagnostics/activity_log.h"
#include "platform/appkit/application.h"
#include "platform/appkit/services/beep.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/panel.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window.h"
#include "ui/dialogs/messages.h"
#include "ui/preferences/preference_store.h"
#include "ui/windows/window_registry.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string_view>

const CFStringRef KQApplicationWillAttemptToQuitNotification = CFSTR("KQApplicationWillAttemptToQuitNotification");

namespace {

constexpr std::array<std::string_view, 7> kTemporaryPrefixes = {
    "DL_trash", ".DL_trash", "HW_profile", ".HW_profile", "_temp_IP_", "._temp_IP_", ".temp_IP_",
};
constexpr double kPanelCloseEventWait = 0.001;

void run(const std::function<void()>& step)
{
    if (step)
        step();
}

std::filesystem::path homeFolder()
{
    const char* home = std::getenv("HOME");
    return home && *home ? std::filesystem::path(home) : std::filesystem::path();
}

std::filesystem::path desktopFolder()
{
    const char* desktop = std::getenv("XDG_DESKTOP_DIR");
    if (desktop && *desktop)
        return desktop;
    const std::filesystem::path home = homeFolder();
    return home.empty() ? home : home / "Desktop";
}

}  // namespace

KQTerminationSteps& KQTermination_Steps()
{
    static KQTerminationSteps steps;
    return steps;
}

bool KQCheckIfWindowAlreadyHasAPanel()
{
    for (NSWindow* window : NSWindow::windows()) {
        if (windowType_FB(window) != 0 && window->attachedSheet()) {
            window->makeKeyAndOrderFront();
            return true;
        }
    }
    return false;
}

bool KQCheckIfAppCanTerminate()
{
    if (KQCheckIfWindowAlreadyHasAPanel())
        return false;
    if (NSApplication::isModalLoopRunning()) {
        g_Done_so_QUIT = 0;
        return false;
    }
    if (g_CAPTURING) {
        Msg(CFSTR("Capturing"));
        g_Done_so_QUIT = 0;
        return false;
    }
    run(KQTermination_Steps().selectCaptureWindow);
    return true;
}

SInt32 NSApp_terminate_Close_All_NSPanels()
{
    SInt32 closed = 0;
    for (NSWindow* window : NSWindow::windows()) {
        if (!NSWindow::isLive(window) || !dynamic_cast<NSPanel*>(window))
            continue;
        window->orderOut();
        window->close();
        Handle_Event__Get_and_Send_EVENT(kPanelCloseEventWait);   // lets the platform finish closing it
        ++closed;
    }
    return closed;
}

namespace {

// The checks and saving of the quit work, with the documents' step given: it may clear
// g_Done_so_QUIT, and then nothing later is done.
void quitWork(const std::function<void()>& documents)
{
    NSAutoreleasePool pool;
    KQTerminationSteps& steps = KQTermination_Steps();
    run(steps.stopAllMovies);
    DRAWING__Save_Preferences_WINDOW_STATES();
    Save_List_of_Open_Windows();
    USER_DEFAULTS__Save_Open_Windows_details_on_QUIT();
    run(documents);
    if (!g_Done_so_QUIT)
        return;
    Save_Standard_Preferences_File();
    Dispose_SEARCH_Window();
    Saved_Window_Position___FinishUp();
    Scan_Documents_Folder_for_temporary_files();
    run(steps.emptyTemporaryFolders);
    Quillmatch_Preferences::sharedQuillmatch_Preferences()->save_preferences_dictionaries();
    run(steps.shutDownRemoteCommunication);
}

// The quit work without the refusal checks, with the documents' step given.
void terminateWithoutChecks(const std::function<void()>& documents)
{
    NSUserDefaults::standardUserDefaults()->synchronize();
    g_Done_so_QUIT = 1;
    NSApp_terminate_Close_All_NSPanels();
    quitWork(documents);
    if (g_Done_so_QUIT) {
        NSApp_terminate___Do_FINAL_TERMINATION_procedures();
        NSApp_terminate_Close_All_NSPanels();
        g_Done_so_QUIT = 1;
    }
}

}  // namespace

SInt32 NSApp_terminate___Do_checks_if_should_continue_terminating()
{
    quitWork(KQTermination_Steps().closeDocumentWindows);
    return 0;
}

void NSApp_terminate___Do_FINAL_TERMINATION_procedures()
{
    NSUserDefaults::standardUserDefaults()->synchronize();
    run(KQTermination_Steps().closeKeypadConnection);
    KQLogActivity::KQLogToFile_prv("MO00002", CFSTR("-- application terminated correctly --"));
    KQLogActivity::delete_log_file();
}

SInt32 KQTerminateWithoutChecks()
{
    terminateWithoutChecks(KQTermination_Steps().closeDocumentWindows);
    return 0;
}

void KQTerminateOnSignal()
{
    const KQTerminationSteps& steps = KQTermination_Steps();
    run(steps.terminateCompanionProcess);
    terminateWithoutChecks(steps.saveDocumentsWithoutAsking);
}

void NSApp_EXITTOSHELL_NOW()
{
    NSUserDefaults::standardUserDefaults()->synchronize();
    std::_Exit(0);
}

SInt32 Scan_Documents_Folder_for_temporary_files()
{
    const std::filesystem::path home = homeFolder();
    const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(home.string()));
    FSRef folder{};
    if (home.empty() || FILE__Copy_NSString_to_FSRef(path.get(), &folder) != 0)
        return -43;
    for (std::string_view prefix : kTemporaryPrefixes) {
        const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::string(prefix)));
        FILE__Delete_All_files_in_directory_that_begin_with(&folder, text.get());
    }
    return 0;
}

bool KQCloseWindowsWhenQuittingApplication()
{
    std::error_code error;
    const std::filesystem::path desktop = desktopFolder();
    if (!desktop.empty() &&
        std::filesystem::exists(desktop / "FLAGS" / "<DONT_CLOSE_WINDOWS_WHEN_QUITTING_APPLICATION>", error))
        return false;
    return !NSUserDefaults::standardUserDefaults()->boolForKey(CFSTR("NSQuitAlwaysKeepsWindows"));
}

void KQInstall_Termination_Handler()
{
    NSApplication* application = NSApplication::sharedApplication();
    application->setShouldTerminateHandler([] {
        KQApplicationDelegate* delegate = KQApplicationDelegate::sharedDelegate();
        return delegate ? delegate->applicationShouldTerminate() : true;
    });
    application->setTerminateSignalHandler(KQTerminateOnSignal);
}

void KQApplicationDelegate::terminate(NSObject*)
{
    if (_isAttemptingToQuit) {
        NSBeep();
        return;
    }
    _isAttemptingToQuit = true;
    NSNotificationCenter::defaultCenter()->postNotificationName(KQApplicationWillAttemptToQuitNotification, nullptr);
    g_Done_so_QUIT = 1;
    if (KQCheckIfAppCanTerminate()) {
        run(KQTermination_Steps().terminateCompanionProcess);
        NSApplication::sharedApplication()->terminate();
    } else {
        g_Done_so_QUIT = 0;
    }
    _isAttemptingToQuit = false;
}

bool KQApplicationDelegate::applicationShouldTerminate()
{
    const std::function<bool()>& review = KQTermination_Steps().reviewUnsavedDocuments;
    if (review && !review())
        return false;
    KQTerminateWithoutChecks();
    return g_Done_so_QUIT != 0;
}
