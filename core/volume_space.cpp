// Space and file-size limits of a mounted volume.
#include "core/volume_space.h"

#include "platform/toolbox/volumes.h"

OSErr Get_Volume_Info_from_VRefNum(FSVolumeRefNum vRefNum, double& freeKilobytes, double& totalKilobytes)
{
    freeKilobytes = totalKilobytes = 0;
    VolumeParameters volume;
    const OSErr error = GetVolumeParameters(vRefNum, &volume);
    if (error != noErr)
        return error;
    freeKilobytes = static_cast<double>(volume.freeBytes) / 1024.0;
    totalKilobytes = static_cast<double>(volume.totalBytes) / 1024.0;
    return noErr;
}

SInt32 Can_2GB_Plus_Files_Be_save_on_this_vRefNum(FSVolumeRefNum vRefNum)
{
    VolumeParameters volume;
    if (GetVolumeParameters(vRefNum, &volume) != noErr)
        return 0;
    return volume.largestFileBytes == 0 || volume.largestFileBytes > (UInt64(2) << 30) ? 1 : 0;
}

UInt64 Largest_File_Bytes_on_vRefNum(FSVolumeRefNum vRefNum)
{
    VolumeParameters volume;
    return GetVolumeParameters(vRefNum, &volume) == noErr ? volume.largestFileBytes : 0;
}
