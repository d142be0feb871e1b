// Program start-up: the creation of the application and its delegate, the ordered start-up
// sequence that the delegate runs while launching finishes, the documents that arrive while the
// program is launching (remembered, then opened once start-up has reached them) and the small
// user-defaults helpers. Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/appkit/event_queue.h"
#include "platform/cf/types.h"

#include <vector>

// 1 until the start-up sequence has reached the point where documents open at once.
extern UInt8 g_application_is_still_launching;
extern SInt32 g_MSG_use_NSAlert;
extern SInt32 g_postpone_event_processing;
extern SInt32 g_OPEN_FILES_Array_in_use_now;

// The hooks (app/hooks.h) and the application object with the program's event sending.
void LoadApplication();
// The delegate (after the document controller).
void KQCreate_NSApp_Delegate_CUSTOM();
// The ordered sequence; 0.
SInt32 startup_application();

void Initialise_common_early();
void Initialise_common_Late();
SInt32 Initialise__Event_handlers__Palisade_();
SInt32 Initialise_Procedures_1();
// The application's handler of the 'QmCh' events of kinds 12 to 23: noErr when Handle_QmCh_Event2
// took the event, else eventNotHandledErr.
[[nodiscard]] OSStatus mg_App_EventHandler(EventHandlerCallRef handlerCall, EventRef event, void* userData);
// Installs mg_App_EventHandler on the application, once; "Unable to install app qmch handler" on
// standard error when that fails. Initialise_Procedures_1 calls it.
void installAppQmChHandler();
SInt32 Do_LATE_STARTUP_procedures();
// Tells the user that a system before 10.0 is too old; the program goes on.
void Check_Current_System_Version();
// With a media layer before 5.0.0: tells the user the version installed and ends the program.
void Do_application_start_Up_checks();
// The delayed events and the shared movie-distribution link.
void Do_application_start_Up_Procedures();
void Set_System_Font_for_Language();
// Start-up steps kept for their place in the sequence; they do nothing here.
void Initialise_Menu_Bar_Extras_2();
void Check_Minotors_is_MILLIONSs_of_Colours_or_more();
void Check_Pixel_Depth_to_Play_Movie__unused();
// Traces the command that would raise the program's priority, with the process id, on the
// diagnostic console; runs nothing, so the priority stays as it is.
void Renice_Application_To_MAX();

void KQSetApplicationIsStillLaunching(UInt8 flag);
// A file the platform asks to open: remembered while launching, else opened now.
void KQOpenFileWhenLaunched(CFStringRef path);
// The file URLs of an open-documents request: remembered while launching, else opened now. A
// request that arrives while a previous list is being opened is ignored.
void KQRememberFilesFromApplicationEvent(const std::vector<CFStringRef>& urls);
void KQOpenFilesRememberedFromApplicationCarbonEvent();
void KQOpenFilesRememberedAtStartup();
// How many files are waiting in each list (for the callers that report them).
CFIndex KQFilesRememberedAtStartupCount();
CFIndex KQFilesRememberedFromApplicationEventCount();
// Whether the documents of the previous run reopen ("General", "auto_load_files").
bool KQLoadFilesWhenOpening();

bool USER_DEFAULTS__DoesKeyExist(CFStringRef key);
long USER_DEFAULTS__Get_Integer_for_Key(CFStringRef key);
SInt32 USER_DEFAULTS__Set_Integer_for_Key(CFStringRef key, long value);
