// Backups of timeline files before they are replaced: a copy of the previous version goes into
// "Backups/BACKUP folder" of the program's user data folder ($XDG_DATA_HOME/Quillmatch, by
// default ~/.local/share/Quillmatch), named "<name> <yyyy-MM-dd HH-mm-ss>.TLcodes"; only the 50
// newest backups are kept. A backup is copied under a fresh name and renamed once whole, so a
// failed or killed copy leaves no partial backup (one left by a killed process is removed at the
// next backup). Files inside movie packages are not backed up here, nor is anything while
// timelines are combined. Main thread.
#pragma once

#include "platform/cf/string.h"
#include "platform/toolbox/files.h"

// Backs up the timeline file named by the file URL string when folder is not a movie package and
// the path holds ".TLcodes". 0 (also when nothing needed copying), -1 when the backup folder
// cannot be made or the copy fails.
SInt32 PACKAGE__Backup_Timeline_and_Movie_reference(const FSRef* folder, CFStringRef fileURL);
