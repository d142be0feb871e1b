// Space and file-size limits of a mounted volume, by its reference number. Main thread.
#pragma once

#include "platform/toolbox/files.h"

// Free and total kilobytes (bytes / 1024) of the volume: 0, or the file system's error with both 0.
OSErr Get_Volume_Info_from_VRefNum(FSVolumeRefNum vRefNum, double& freeKilobytes, double& totalKilobytes);
// 1 when the volume holds files larger than 2 gigabytes (every file system but FAT, which stops
// short of 4 gigabytes), else 0; 0 for a volume that cannot be read.
SInt32 Can_2GB_Plus_Files_Be_save_on_this_vRefNum(FSVolumeRefNum vRefNum);
// The largest file in bytes the volume holds: 0 when its file system sets no limit of its own or
// the volume cannot be read.
UInt64 Largest_File_Bytes_on_vRefNum(FSVolumeRefNum vRefNum);
