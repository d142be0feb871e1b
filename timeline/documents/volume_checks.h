// Volumes by drive number, and the checks made on the destination disk before a movie is written:
// missing, locked (mounted read-only), too full, or unable to hold a file that large (FAT). Space
// is counted in megabytes of 1024 x 1024 bytes. Each check tells the user in a message and
// returns; none changes anything on disk. Main thread.
#pragma once

#include "platform/media/movie.h"
#include "platform/toolbox/files.h"
#include "platform/cf/types.h"

#include <string>

// The volume at the 1-based drive number (1: the start-up disk). Every output but the name is
// zeroed first; on an error they stay zero, the name as passed, and the error (nsvErr past the
// last volume) is returned.
[[nodiscard]] OSErr Get_Info_About_Volume(long driveNumber, StringPtr name, FSVolumeRefNum& vRefNum, SInt32& locked,
                            double& freeMB, double& totalMB, UInt32& totalBlocks);
// The drive number of the volume; 0 when no mounted volume has that (nonzero) number.
long VOLUME_INFO__Get_Drive_Number(FSVolumeRefNum vRefNum);
// The reference number of the volume at the drive number; 0 on error.
FSVolumeRefNum VOLUME_INFO__Get_vRefNum_from_DRIVE_Number(long driveNumber);
[[nodiscard]] OSErr VOLUME_INFO__Get_FSVolumeRefNum_FSRef(const FSRef* ref, FSVolumeRefNum& vRefNum);
// 0 or the error; the name is empty on error.
[[nodiscard]] OSErr VOLUME_INFO__Get_Volume_Name(FSVolumeRefNum vRefNum, StringPtr name);
// The reference number of the first mounted volume (drive numbers 1 to 199) whose name equals
// the given one exactly, its drive number in driveNumber; 0 and -1 when none has it.
FSVolumeRefNum Get_Volume_Info_from_Volume_Name(ConstStr255Param name, long& driveNumber);
// Nonzero for a volume served over the network.
SInt32 Is_Volume_Shared(FSVolumeRefNum vRefNum);
// Nonzero when the volume holds files larger than 2 gigabytes; external set to 1 when a program
// (FUSE) serves the volume, left alone otherwise.
SInt32 Get_Volume_HFS_type(FSVolumeRefNum vRefNum, SInt32& external);

// The capture check for the volume that holds path: 0 to go on, 1 to stop (missing, locked,
// under 70 MB free, or under 2001 MB free and the user answers No).
SInt32 Check_Volume_Size_and_show_volumeInfo(const std::string& path);
// The same decision for a volume of that name with the free megabytes.
SInt32 Check_Capture_Space(const std::string& volumeName, double freeMB);
// 0 when the volume holding path has room for the megabytes, 1 after a message.
SInt32 Check_Volume_Has_Enough_Space_For_Export(const std::string& path, double requiredMB);
SInt32 Check_Volume_Has_Enough_Space_For_Export(const FSRef* ref, double requiredMB);
// 0 when there is room, -1 after a message.
SInt32 Check_free_MB_on_Volume_for_Save(double requiredMB, FSVolumeRefNum vRefNum);
// 0 when the movie may be saved on the volume as one file, -1 after a message (a movie larger
// than the largest file the volume's file system holds).
SInt32 Check_Movie_Size_is_OK_on_disk_for_2GB_limit(Movie movie, FSVolumeRefNum vRefNum);
// Whether one file of the megabytes fits the file size limit of the volume.
bool Volume_Holds_File_of_MB(FSVolumeRefNum vRefNum, double megabytes);
