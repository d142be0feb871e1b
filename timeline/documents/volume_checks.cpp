// Volumes by drive number and the space checks.
#include "timeline/documents/volume_checks.h"

#include "core/text/numbers_text.h"
#include "core/files/volume_space.h"
#include "movie/media_info.h"
#include "platform/cf/developer_log.h"
#include "platform/cf/string.h"
#include "platform/toolbox/volumes.h"
#include "ui/dialogs/messages.h"
#include "ui/translation.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr double kBytesPerMB = 1024.0 * 1024.0;
constexpr long kMaximumDriveNumber = 199;

void setVolumeInsert(CFMutableStringRef& slot, const std::string& text)
{
    Set_Message_Insert(slot, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get());
}

std::string wholeMB(double megabytes)
{
    return std::to_string(static_cast<long long>(std::floor(megabytes)));
}

std::string significantMB(double megabytes)
{
    Str255 text{};
    Double_to_pString_F_sig_places(megabytes, 5, 2, 1, text);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

void copyName(const std::string& name, StringPtr out)
{
    const std::size_t length = std::min<std::size_t>(name.size(), 255);
    out[0] = static_cast<UInt8>(length);
    std::memcpy(out + 1, name.data(), length);
}

// The volume of the path with its drive number's information; 1 after the message for a missing
// or locked volume.
SInt32 volumeForCheck(const std::string& path, VolumeParameters& volume)
{
    if (GetVolumeParametersForPath(path, &volume) != noErr || VOLUME_INFO__Get_Drive_Number(volume.vRefNum) == 0) {
        Msg(PSTR("Disk does not exist."));
        return 1;
    }
    if (volume.locked) {
        Msg(PSTR("Sorry, this disk is locked."));
        return 1;
    }
    return 0;
}

}  // namespace

OSErr Get_Info_About_Volume(long driveNumber, StringPtr name, FSVolumeRefNum& vRefNum, SInt32& locked,
                            double& freeMB, double& totalMB, UInt32& totalBlocks)
{
    vRefNum = 0;
    locked = 0;
    freeMB = totalMB = 0;
    totalBlocks = 0;
    VolumeParameters volume;
    const OSErr error = GetIndVolumeParameters(driveNumber, &volume);
    if (error != noErr)
        return error;
    if (name)
        copyName(volume.name, name);
    vRefNum = volume.vRefNum;
    locked = volume.locked ? 1 : 0;
    freeMB = static_cast<double>(volume.freeBytes) / kBytesPerMB;
    totalMB = static_cast<double>(volume.totalBytes) / kBytesPerMB;
    totalBlocks = static_cast<UInt32>(std::min<UInt64>(volume.totalBlocks, UINT32_MAX));
    return noErr;
}

long VOLUME_INFO__Get_Drive_Number(FSVolumeRefNum vRefNum)
{
    return vRefNum == 0 ? 0 : GetVolumeDriveNumber(vRefNum);
}

FSVolumeRefNum VOLUME_INFO__Get_vRefNum_from_DRIVE_Number(long driveNumber)
{
    VolumeParameters volume;
    return GetIndVolumeParameters(driveNumber, &volume) == noErr ? volume.vRefNum : 0;
}

OSErr VOLUME_INFO__Get_FSVolumeRefNum_FSRef(const FSRef* ref, FSVolumeRefNum& vRefNum)
{
    vRefNum = 0;
    FSCatalogInfo info{};
    const OSErr error = FSGetCatalogInfo(ref, kFSCatInfoVolume, &info, nullptr, nullptr, nullptr);
    if (error == noErr)
        vRefNum = info.volume;
    return error;
}

OSErr VOLUME_INFO__Get_Volume_Name(FSVolumeRefNum vRefNum, StringPtr name)
{
    name[0] = 0;
    VolumeParameters volume;
    const OSErr error = GetVolumeParameters(vRefNum, &volume);
    if (error == noErr)
        copyName(volume.name, name);
    return error;
}

FSVolumeRefNum Get_Volume_Info_from_Volume_Name(ConstStr255Param name, long& driveNumber)
{
    const std::string wanted(reinterpret_cast<const char*>(name + 1), name[0]);
    VolumeParameters volume;
    for (long drive = 1; drive <= kMaximumDriveNumber && GetIndVolumeParameters(drive, &volume) != nsvErr; ++drive) {
        if (volume.name == wanted) {
            driveNumber = drive;
            return volume.vRefNum;
        }
    }
    driveNumber = -1;
    return 0;
}

SInt32 Is_Volume_Shared(FSVolumeRefNum vRefNum)
{
    VolumeParameters volume;
    return GetVolumeParameters(vRefNum, &volume) == noErr && volume.shared ? 1 : 0;
}

SInt32 Get_Volume_HFS_type(FSVolumeRefNum vRefNum, SInt32& external)
{
    VolumeParameters volume;
    if (GetVolumeParameters(vRefNum, &volume) != noErr)
        return 0;
    if (volume.external)
        external = 1;
    return volume.largestFileBytes == 0 ? 1 : 0;
}

SInt32 Check_Volume_Size_and_show_volumeInfo(const std::string& path)
{
    VolumeParameters volume;
    if (volumeForCheck(path, volume))
        return 1;
    return Check_Capture_Space(volume.name, static_cast<double>(volume.freeBytes) / kBytesPerMB);
}

SInt32 Check_Capture_Space(const std::string& volumeName, double freeMB)
{
    if (freeMB >= 2001)
        return 0;
    setVolumeInsert(g_Msg_REPLACE_1_cfMut, volumeName);
    setVolumeInsert(g_Msg_REPLACE_2_cfMut, wholeMB(freeMB));
    if (freeMB < 70) {
        Msg(PSTR("The disk drive '**1**' has only **2** MB free, which is not enough for capturing."));
        return 1;
    }
    const SInt32 answer = MSG_YES_NO_trans(PSTR("You have chosen to save the movie on the drive **1** which has **2** MB "
                                                "of free space.  Do you wish to save the movie to this drive?"));
    Set_Message_Insert(g_Msg_REPLACE_1_cfMut, nullptr);
    Set_Message_Insert(g_Msg_REPLACE_2_cfMut, nullptr);
    return answer == 2 ? 1 : 0;
}

SInt32 Check_Volume_Has_Enough_Space_For_Export(const std::string& path, double requiredMB)
{
    VolumeParameters volume;
    if (volumeForCheck(path, volume))
        return 1;
    const double freeMB = static_cast<double>(volume.freeBytes) / kBytesPerMB;
    if (requiredMB <= freeMB)
        return 0;
    setVolumeInsert(g_Msg_REPLACE_1_cfMut, wholeMB(requiredMB));
    setVolumeInsert(g_Msg_REPLACE_2_cfMut, wholeMB(freeMB));
    Msg(PSTR("There is not enough space on the disk containing the database movie to export to that movie.  **1** MBs "
             "required but there are only **2** MBs free."));
    return 1;
}

SInt32 Check_Volume_Has_Enough_Space_For_Export(const FSRef* ref, double requiredMB)
{
    FSVolumeRefNum vRefNum = 0;
    VolumeParameters volume;
    if (VOLUME_INFO__Get_FSVolumeRefNum_FSRef(ref, vRefNum) != noErr || GetVolumeParameters(vRefNum, &volume) != noErr) {
        Msg(PSTR("Disk does not exist."));
        return 1;
    }
    return Check_Volume_Has_Enough_Space_For_Export(volume.mountPoint, requiredMB);
}

SInt32 Check_free_MB_on_Volume_for_Save(double requiredMB, FSVolumeRefNum vRefNum)
{
    double freeKilobytes = 0, totalKilobytes = 0;
    if (Get_Volume_Info_from_VRefNum(vRefNum, freeKilobytes, totalKilobytes) != noErr) {
        Msg(PSTR("Error getting volume information."));
        return -1;
    }
    const double freeMB = freeKilobytes / 1024.0;
    if (requiredMB <= freeMB)
        return 0;
    setVolumeInsert(g_Msg_REPLACE_1_cfMut, significantMB(freeMB));
    setVolumeInsert(g_Msg_REPLACE_2_cfMut, significantMB(requiredMB));
    Msg(PSTR("There is not enough space on this disk to save this file.  There are **1** MB free on this disk, but "
             "**2** MB are required."));
    return -1;
}

bool Volume_Holds_File_of_MB(FSVolumeRefNum vRefNum, double megabytes)
{
    const UInt64 largest = Largest_File_Bytes_on_vRefNum(vRefNum);
    return largest == 0 || megabytes * kBytesPerMB <= static_cast<double>(largest);
}

SInt32 Check_Movie_Size_is_OK_on_disk_for_2GB_limit(Movie movie, FSVolumeRefNum vRefNum)
{
    if (!movie)
        return 0;
    const double megabytes = GetMovie_Size_MB(movie);
    if (Volume_Holds_File_of_MB(vRefNum, megabytes))
        return 0;
    platform::logSaveFailure("movie of " + std::to_string(std::lround(megabytes)) + " MB",
                             "the disk holds no single file larger than 2 GB");
    setVolumeInsert(g_Msg_REPLACE_1_cfMut, significantMB(megabytes));
    Msg(PSTR("Single files larger than 2GB cannot be saved to this disk.  This movie requires **1** MB.  Try saving the "
             "movie as a reference or break the movie into parts before saving or try reformatting your disk in an "
             "extended format after backing up your data."));
    return -1;
}
