#include "core/files/file_notification.h"

#include "core/error_log.h"
#include "core/files/file_existence.h"
#include "core/files/file_paths.h"
#include "core/system_versions.h"
#include "platform/appkit/services/file_system.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/volumes.h"

#include <thread>

namespace {

constexpr long kMostVolumeIndexes = 300;

SInt32 s_turn_off_file_flushing = -1;

bool sameFileDate(const UTCDateTime& a, const UTCDateTime& b)
{
    return a.highSeconds == b.highSeconds && a.lowSeconds == b.lowSeconds && a.fraction == b.fraction;
}

// The date one second later.
UTCDateTime oneSecondLater(UTCDateTime date)
{
    if (++date.lowSeconds == 0)
        ++date.highSeconds;
    return date;
}

}  // namespace

SInt32 KQTurnOffFileFlushing()
{
    if (s_turn_off_file_flushing == -1) {
        s_turn_off_file_flushing = 1;
        if (!Is_System_at_least_(10, 9, 0))
            s_turn_off_file_flushing = 0;
    }
    return s_turn_off_file_flushing;
}

SInt32 FILE__Flush_Disk_Cache()
{
    if (KQTurnOffFileFlushing())
        return 1;
    std::thread(platform::synchronizeFileSystems).detach();
    return 0;
}

SInt32 Flush_All_Volumes__806()
{
    if (KQTurnOffFileFlushing())
        return 1;
    for (long index = 1; index <= kMostVolumeIndexes; ++index) {
        VolumeParameters volume;
        if (GetIndVolumeParameters(index, &volume) != noErr)
            break;
        std::ignore = FlushVolume(volume.vRefNum);
    }
    return FILE__Flush_Disk_Cache();
}

OSStatus FNNotify_(const FSRef* ref, UInt32, UInt32)
{
    if (!KQTurnOffFileFlushing())
        return noErr;   // there is no file browser to post to: the date below is what it watches
    NSString* path = ref ? FILE__Copy_FSRef_to_NSString(ref) : nullptr;
    if (!path || !FILE__Does_File_or_Folder_Exist__NSString(path))
        return noErr;
    FSCatalogInfo info{};
    if (GetUTCDateTime(&info.contentModDate) == noErr)
        std::ignore = FSSetCatalogInfo(ref, kFSCatInfoContentMod, &info);
    return noErr;
}

OSStatus FNNotifyAll_(UInt32, UInt32)
{
    return noErr;
}

SInt32 FNNotify_Update_Directory_and_Parent(const FSRef* ref)
{
    std::ignore = FNNotify_(ref, kFNDirectoryModifiedMessage, 0);
    FSRef parent{};
    if (const SInt32 error = FSGetParentRef(ref, &parent); error != 0) {
        Bug(CFSTR("FSGetParentRef - FNNotify_Update_Directory [2]"), error);
        return -1;
    }
    if (const OSStatus error = FNNotify_(&parent, kFNDirectoryModifiedMessage, 0); error != noErr) {
        Bug(CFSTR("FNNotify - FNNotify_Update_Directory [3]"), error);
        return -1;
    }
    return 0;
}

SInt32 FNNotify_Update_Directory_and_Parent(const FSSpec* spec)
{
    if (!spec || spec->name[0] == 0)
        return -1;
    FSSpec made{};
    if (FSMakeFSSpec(spec->vRefNum, spec->parID, spec->name, &made) != noErr)
        return -1;
    FSRef ref{};
    if (const OSErr error = FSpMakeFSRef(&made, &ref); error != noErr) {
        Bug(CFSTR("FNNotify_Update_Directory [1]"), error);
        return -1;
    }
    return FNNotify_Update_Directory_and_Parent(&ref);
}

OSErr FSBumpDate(const FSRef* ref)
{
    FSCatalogInfo info{};
    FSRef parent{};
    if (const OSErr error = FSGetCatalogInfo(ref, kFSCatInfoNodeFlags | kFSCatInfoContentMod, &info, nullptr, nullptr, &parent);
        error != noErr)
        return error;
    UTCDateTime now{};
    if (const OSErr error = GetUTCDateTime(&now); error != noErr)
        return error;
    info.contentModDate = sameFileDate(now, info.contentModDate) ? oneSecondLater(now) : now;
    if (FSSetCatalogInfo(ref, kFSCatInfoContentMod, &info) != noErr)
        return noErr;
    std::ignore = FNNotify_((info.nodeFlags & kFSNodeIsDirectoryMask) ? ref : &parent, kFNDirectoryModifiedMessage, 0);
    return noErr;
}

OSErr FSSetInvisible(const FSRef* ref)
{
    FSCatalogInfo info{};
    FSRef parent{};
    if (const OSErr error = FSGetCatalogInfo(ref, kFSCatInfoFinderInfo, &info, nullptr, nullptr, &parent); error != noErr)
        return error;
    info.finderInfo.finderFlags |= kIsInvisible;
    const OSErr written = FSSetCatalogInfo(ref, kFSCatInfoFinderInfo, &info);
    std::ignore = FSBumpDate(&parent);
    return written;
}
