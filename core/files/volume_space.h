// Questions about a mounted volume (name, space, blocks, file-size limit, lock, how it is mounted),
// by its reference number or, where said, its 1-based index among the mounted volumes; and the test
// file written on a capture volume. A volume that cannot be read answers with zero values. Main
// thread.
#pragma once

#include "platform/toolbox/files.h"
#include "platform/cf/string.h"

#include <string>

// The volume's name; empty when it cannot be read. 0.
SInt32 Get_Volume_Name_from_vRefNum(FSVolumeRefNum vRefNum, Str255 name);
// Free and total kilobytes (bytes / 1024) of the volume, and its total allocation blocks: 0, or the
// file system's error with every output 0.
[[nodiscard]] OSErr Get_Volume_Info_from_VRefNum(FSVolumeRefNum vRefNum, double& freeKilobytes, double& totalKilobytes);
[[nodiscard]] OSErr Get_Volume_Info_from_VRefNum(FSVolumeRefNum vRefNum, double& freeKilobytes, double& totalKilobytes, UInt32& blocks);
// The same in megabytes (bytes / 1024 / 1024). 0; both 0 when unreadable.
SInt32 Get_Volume_Free_and_Total_MB_from_VRefNum(FSVolumeRefNum vRefNum, double& freeMB, double& totalMB);
// The total allocation blocks (0 first): the file system's result.
[[nodiscard]] OSErr Get_Number_of_Blocks_from_VRefNum(FSVolumeRefNum vRefNum, UInt32& blocks);
// 1 when the volume is mounted read-only, else 0 (also when unreadable).
SInt32 Is_Volume_Locked(FSVolumeRefNum vRefNum);
// How the volume is mounted, from its mount point: 30 under "/Volumes/", 27 under "/private/"
// (tested second), else 25; 0 when the volume cannot be read.
SInt32 Get_Volume_MOUNTED_type(FSVolumeRefNum vRefNum);
// The mount code of a disk identifier by the rule above (0 for an empty one).
SInt32 Volume_Mount_Type_of_Identifier(const std::string& identifier);
// Writes the small text file ".RNDx03lhafsdlg" at the top of the volume with the index (its name,
// free and total megabytes, blocks and lock in tab and return separated fields), flushes the volume
// and deletes the file again. Nothing when the volume cannot be read or written.
void Create_Random_File(long volumeIndex);
// 1 when the volume holds files larger than 2 gigabytes (every file system but FAT, which stops
// short of 4 gigabytes), else 0; 0 for a volume that cannot be read.
SInt32 Can_2GB_Plus_Files_Be_save_on_this_vRefNum(FSVolumeRefNum vRefNum);
// The same for the volume with the 1-based index; 1 when there is no such volume.
SInt32 Can_2GB_Plus_Files_Be_save_on_this_Drive(long volumeIndex);
// The largest file in bytes the volume holds: 0 when its file system sets no limit of its own or
// the volume cannot be read.
UInt64 Largest_File_Bytes_on_vRefNum(FSVolumeRefNum vRefNum);
