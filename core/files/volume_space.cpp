// Volume questions over the platform's list of mounted volumes.
#include "core/files/volume_space.h"

#include "core/files/file_notification.h"
#include "core/text/text_file_primitives.h"
#include "platform/toolbox/volumes.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {

constexpr double kBytesPerKilobyte = 1024.0;
constexpr std::string_view kTestFileName = ".RNDx03lhafsdlg";
constexpr SInt32 kTab = 9;
constexpr SInt32 kReturn = 13;

UInt32 volumeBlocks(const VolumeParameters& volume)
{
    return static_cast<UInt32>(std::min<UInt64>(volume.totalBlocks, UINT32_MAX));
}

bool identifierStartsWith(const std::string& text, std::string_view start)
{
    return text.compare(0, start.size(), start) == 0;
}

void writeVolumeTestFile(const std::string& path, const VolumeParameters& volume)
{
    FSIORefNum file = 0;
    if (FS_Open_File(path.c_str(), true, file) != noErr)
        return;
    Str255 name{};
    Get_Volume_Name_from_vRefNum(volume.vRefNum, name);
    const double freeMB = static_cast<double>(volume.freeBytes) / kBytesPerKilobyte / kBytesPerKilobyte;
    const double totalMB = static_cast<double>(volume.totalBytes) / kBytesPerKilobyte / kBytesPerKilobyte;
    std::ignore = FS_Write_Str("delete this file", file, kReturn);
    std::ignore = FS_Write_pStr(name, file, kReturn);
    std::ignore = FS_Write_Str("Free MB:", file, kTab);
    std::ignore = FS_Write_Num(freeMB, 2, file, kTab);
    std::ignore = FS_Write_Str("Total MB:", file, kTab);
    std::ignore = FS_Write_Num(totalMB, 2, file, kTab);
    std::ignore = FS_Write_Str("Blocks:", file, kTab);
    std::ignore = FS_Write_Num(volumeBlocks(volume), 0, file, kTab);
    std::ignore = FS_Write_Str("locked:", file, kTab);
    std::ignore = FS_Write_Num(volume.locked ? 1 : 0, 0, file, kReturn);
    std::ignore = FlushVolume(volume.vRefNum);
    std::ignore = FS_Close_File(file);
}

}  // namespace

SInt32 Get_Volume_Name_from_vRefNum(FSVolumeRefNum vRefNum, Str255 name)
{
    name[0] = 0;
    VolumeParameters volume;
    if (GetVolumeParameters(vRefNum, &volume) == noErr) {
        const std::size_t length = std::min<std::size_t>(volume.name.size(), 255);
        name[0] = static_cast<unsigned char>(length);
        std::copy_n(volume.name.data(), length, name + 1);
    }
    return 0;
}

OSErr Get_Volume_Info_from_VRefNum(FSVolumeRefNum vRefNum, double& freeKilobytes, double& totalKilobytes, UInt32& blocks)
{
    freeKilobytes = totalKilobytes = 0;
    blocks = 0;
    VolumeParameters volume;
    const OSErr error = GetVolumeParameters(vRefNum, &volume);
    if (error != noErr)
        return error;
    freeKilobytes = static_cast<double>(volume.freeBytes) / kBytesPerKilobyte;
    totalKilobytes = static_cast<double>(volume.totalBytes) / kBytesPerKilobyte;
    blocks = volumeBlocks(volume);
    return noErr;
}

OSErr Get_Volume_Info_from_VRefNum(FSVolumeRefNum vRefNum, double& freeKilobytes, double& totalKilobytes)
{
    UInt32 blocks = 0;
    return Get_Volume_Info_from_VRefNum(vRefNum, freeKilobytes, totalKilobytes, blocks);
}

SInt32 Get_Volume_Free_and_Total_MB_from_VRefNum(FSVolumeRefNum vRefNum, double& freeMB, double& totalMB)
{
    std::ignore = Get_Volume_Info_from_VRefNum(vRefNum, freeMB, totalMB);
    freeMB /= kBytesPerKilobyte;
    totalMB /= kBytesPerKilobyte;
    return 0;
}

OSErr Get_Number_of_Blocks_from_VRefNum(FSVolumeRefNum vRefNum, UInt32& blocks)
{
    double freeKilobytes = 0, totalKilobytes = 0;
    return Get_Volume_Info_from_VRefNum(vRefNum, freeKilobytes, totalKilobytes, blocks);
}

SInt32 Is_Volume_Locked(FSVolumeRefNum vRefNum)
{
    VolumeParameters volume;
    return GetVolumeParameters(vRefNum, &volume) == noErr && volume.locked ? 1 : 0;
}

SInt32 Volume_Mount_Type_of_Identifier(const std::string& identifier)
{
    if (identifier.empty())
        return 0;
    SInt32 type = 25;
    if (identifierStartsWith(identifier, "/Volumes/"))
        type = 30;
    if (identifierStartsWith(identifier, "/private/"))
        type = 27;
    return type;
}

SInt32 Get_Volume_MOUNTED_type(FSVolumeRefNum vRefNum)
{
    VolumeParameters volume;
    return GetVolumeParameters(vRefNum, &volume) == noErr ? Volume_Mount_Type_of_Identifier(volume.mountPoint) : 0;
}

void Create_Random_File(long volumeIndex)
{
    VolumeParameters volume;
    if (GetIndVolumeParameters(volumeIndex, &volume) != noErr)
        return;
    const std::string path = (volume.mountPoint == "/" ? std::string() : volume.mountPoint) + "/" + std::string(kTestFileName);
    writeVolumeTestFile(path, volume);
    std::remove(path.c_str());
    std::ignore = FlushVolume(volume.vRefNum);
}

SInt32 Can_2GB_Plus_Files_Be_save_on_this_vRefNum(FSVolumeRefNum vRefNum)
{
    VolumeParameters volume;
    if (GetVolumeParameters(vRefNum, &volume) != noErr)
        return 0;
    return volume.largestFileBytes == 0 || volume.largestFileBytes > (UInt64(2) << 30) ? 1 : 0;
}

SInt32 Can_2GB_Plus_Files_Be_save_on_this_Drive(long volumeIndex)
{
    VolumeParameters volume;
    if (GetIndVolumeParameters(volumeIndex, &volume) != noErr)
        return 1;
    return Can_2GB_Plus_Files_Be_save_on_this_vRefNum(volume.vRefNum);
}

UInt64 Largest_File_Bytes_on_vRefNum(FSVolumeRefNum vRefNum)
{
    VolumeParameters volume;
    return GetVolumeParameters(vRefNum, &volume) == noErr ? volume.largestFileBytes : 0;
}
