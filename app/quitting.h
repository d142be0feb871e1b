// Termination: the road from a quit request to the end of the process.
// - The delegate's terminate: refuses a second request while one runs (beep), posts
//   KQApplicationWillAttemptToQuitNotification, and refuses while a registered window has a sheet
//   (that window comes to the front), while a modal window is up, or while a capture runs
//   ("Capturing"). Otherwise it asks the application to terminate.
// - The application asks applicationShouldTerminate, which does the quit work: panels closed,
//   movies stopped, window states and the list of open windows recorded, unsaved documents
//   reviewed and the document windows closed with their save questions (any cancel clears
//   g_Done_so_QUIT and refuses the quit: nothing later is done); then the standard preferences
//   file, the window positions and the preference store are written, temporary files removed,
//   remote communication and the keypad closed, and the activity log ends.
// - SIGTERM ends the program from outside, with nobody to answer: the same quit work runs without
//   refusal checks or questions, the changed documents that save themselves automatically being
//   saved in place of the document windows' save questions; it cannot be refused.
// Steps that belong to subsystems not built yet are hooks that do nothing until registered.
// Main thread only.
#pragma once

#include "core/flags.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"

#include <functional>

extern const CFStringRef KQApplicationWillAttemptToQuitNotification;

// The quit steps of other subsystems. Each may be left empty.
struct KQTerminationSteps {
    // The document controller's review: every document with unsaved changes asks its own save
    // question; false when one was cancelled.
    std::function<bool()> reviewUnsavedDocuments;
    std::function<void()> stopAllMovies;
    // Closes the document windows one by one with their save questions; may clear g_Done_so_QUIT.
    std::function<void()> closeDocumentWindows;
    // Saves, without asking, the changed documents whose automatic save is on (the documents'
    // save at a SIGTERM).
    std::function<void()> saveDocumentsWithoutAsking;
    std::function<void()> emptyTemporaryFolders;
    std::function<void()> shutDownRemoteCommunication;
    std::function<void()> closeKeypadConnection;
    std::function<void()> terminateCompanionProcess;
    // The capture window, brought to the front when a quit is allowed; null for none.
    std::function<void()> selectCaptureWindow;
};
KQTerminationSteps& KQTermination_Steps();

// The refusal checks: true when the program may quit.
bool KQCheckIfAppCanTerminate();
// True (and that window made key and brought to the front) when a registered window has a sheet.
bool KQCheckIfWindowAlreadyHasAPanel();
// Orders out and closes every panel; how many were closed.
SInt32 NSApp_terminate_Close_All_NSPanels();
// The quit work without the refusal checks. 0.
SInt32 KQTerminateWithoutChecks();
SInt32 NSApp_terminate___Do_checks_if_should_continue_terminating();
void NSApp_terminate___Do_FINAL_TERMINATION_procedures();
// Writes the user defaults and leaves the process at once (exit status 0), with no other step.
[[noreturn]] void NSApp_EXITTOSHELL_NOW();
// Deletes the items of the home folder whose names begin with a temporary prefix ("DL_trash",
// ".DL_trash", "HW_profile", ".HW_profile", "_temp_IP_", "._temp_IP_", ".temp_IP_"), stopping at
// the first deletion that fails (a non-empty folder is not deleted). 0, or -43 without a home folder.
SInt32 Scan_Documents_Folder_for_temporary_files();
// False when "FLAGS/<DONT_CLOSE_WINDOWS_WHEN_QUITTING_APPLICATION>" exists on the Desktop;
// otherwise the opposite of the user default "NSQuitAlwaysKeepsWindows".
bool KQCloseWindowsWhenQuittingApplication();
// The quit work of a SIGTERM: asks nothing and cannot be refused.
void KQTerminateOnSignal();
// Makes the application ask applicationShouldTerminate before it ends, and run KQTerminateOnSignal
// on a SIGTERM (start-up calls it).
void KQInstall_Termination_Handler();
