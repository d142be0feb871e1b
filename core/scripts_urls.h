// Links to the rest of the system: scripts (this system has no script language component: every
// script reports "not supported"), opening URLs in other applications, permissions and Finder
// flags of files, sizes, items of the home folder, and developer switches of the desktop.
// Programs are started with argument lists, never through a shell. Main thread.
#pragma once

#include "platform/cf/url.h"
#include "platform/toolbox/apple_events.h"
#include "platform/toolbox/files.h"

// Scripts. No script component: AppleScript_EXECUTE gives null; LowRunAppleScript returns -50
// without touching result; SimpleRunAppleScript passes that on; Do_Single_Line_APPLESCRIPT
// returns 0.
NSString* AppleScript_EXECUTE(CFStringRef source);
[[nodiscard]] OSStatus LowRunAppleScript(const void* text, long textLength, AEDesc* result);
[[nodiscard]] OSStatus SimpleRunAppleScript(const char* script);
SInt32 Do_Single_Line_APPLESCRIPT(ConstStr255Param script);

// Opening URLs. 1 when the URL is not an absolute URL or cannot be handed to the desktop's opener,
// else 0. The FSSpec form opens the item's file URL and returns 0; the two-argument byte
// string form does nothing and returns 0.
SInt32 LaunchURL(ConstStr255Param url);
SInt32 LaunchURL(const FSSpec* fss, SInt32 unused);
SInt32 LaunchURL(ConstStr255Param url, SInt32 unused);

// Permissions: widens the item's permissions to what the user's umask allows (read and write, and
// search for folders; execute bits are kept, never added to files), never wider. 0, or -1 when the
// change fails or (for a reference) no path can be made.
SInt32 MakeWritableByAll_(CFStringRef posixPath);
SInt32 MakeWritableByAll_NSURL(CFURLRef url);
SInt32 MakeWritableByAll_(const FSRef* ref);

// Finder flags; the platform's result.
SInt32 Set_Invisible_Bit(const FSSpec* fss);
// Non-zero flag: set the invisible flag; 0: invert it.
SInt32 Set_Invisible_Bit(const FSSpec* fss, SInt32 flag);
// Sets the custom-icon flag (clearing has-been-initialised) when it is not set yet.
SInt32 Set_Custom_Icon_Bit(const FSSpec* fss);

// size = data length in megabytes (bytes / 1,048,576); 0, or -1 (size 0) when unreadable.
SInt32 Get_File_Size_MB_FSSpec(const FSSpec* fss, double* size);
// The FSSpec of the named item in the user's home folder; 0 also when the item does not
// exist yet, else the platform's error (logged when the home folder cannot be found).
SInt32 Get_CURRENT_USER_fss(ConstStr255Param name, FSSpec* out);

// Developer switches. The file browser's scripts are not supported (-50); the desktop settings
// run "defaults" and, when that worked, "killall" with argument lists: 0 when both ran and
// succeeded, else -1.
[[nodiscard]] OSStatus Quit_Finder();
[[nodiscard]] OSStatus Start_Finder();
SInt32 Dock_no_glass();
SInt32 Dock_glass();
SInt32 Invisible_files_show();
SInt32 Invisible_files_hide();
