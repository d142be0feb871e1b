// Flushing volumes and telling the file browser that items changed. One switch, decided on its
// first use, turns both off on systems newer than the classic ones (every system this program runs
// on): the changed item's modification date is touched instead, which file browsers watch. Main
// thread (the switch is first read at start-up).
#pragma once

#include "platform/toolbox/files.h"

// Messages of FNNotify_: a folder's contents changed.
inline constexpr UInt32 kFNDirectoryModifiedMessage = 1;

// 1 when flushing and notifications are turned off, else 0; decided once per run.
SInt32 KQTurnOffFileFlushing();
// When turned off: 1 and nothing done. Otherwise starts "sync" in the background: 0.
SInt32 FILE__Flush_Disk_Cache();
// When turned off: 1. Otherwise flushes every mounted volume and the disk cache: the disk cache's
// result.
SInt32 Flush_All_Volumes__806();
// Tells that the item changed: turned off, its modification date becomes now (0 also when the item
// does not exist). The result.
[[nodiscard]] OSStatus FNNotify_(const FSRef* ref, UInt32 message, UInt32 flags);
// The notification for every folder: 0 when turned off (nothing else is done here either).
[[nodiscard]] OSStatus FNNotifyAll_(UInt32 message, UInt32 flags);
// Notifies the item, then its parent folder: 0, or -1 (with a developer log line) when the parent
// cannot be had or not notified; the FSSpec form -1 also for an empty or unresolvable FSSpec.
SInt32 FNNotify_Update_Directory_and_Parent(const FSRef* ref);
SInt32 FNNotify_Update_Directory_and_Parent(const FSSpec* spec);
// Sets the item's content modification date to now, one second later when it already is now, and
// notifies the folder (the item itself when it is a folder, else its parent). 0 (also when the date
// cannot be written) or the error of reading the item or the clock.
[[nodiscard]] OSErr FSBumpDate(const FSRef* ref);
// Sets the invisible Finder flag of the item and bumps its parent folder's date: the result of
// writing the flag.
[[nodiscard]] OSErr FSSetInvisible(const FSRef* ref);
