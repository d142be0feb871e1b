// Mounted volumes and their space, for the checks made before a movie is written.
//
// - The volumes are the mount points of /proc/self/mountinfo that hold files (the kernel's own
//   file systems such as proc, sysfs and cgroup are left out), each volume root once: the root of
//   the file system is volume 1 (the start-up disk), the others follow in mount order. A bind
//   mount inside the same device is part of the volume that holds it.
// - Figures come from statvfs of the volume or of the item asked about: free bytes are those
//   available to the user, a volume is locked when it is mounted read-only.
// - FAT volumes (vfat, msdos) hold no file of 4 GiB or more; the other file systems set no limit
//   of their own.
// Any thread.
#pragma once

#include "platform/toolbox/files.h"

#include <string>
#include <string_view>
#include <vector>

struct VolumeParameters {
    std::string name;             // the mount point's last component; "/" for the root
    std::string mountPoint;       // absolute path
    std::string fileSystem;       // the kernel's type: "ext4", "vfat", "nfs4", "fuse.sshfs"
    FSVolumeRefNum vRefNum = 0;   // as FSSpecs and catalog information give it
    bool locked = false;          // mounted read-only
    UInt64 freeBytes = 0;         // available to the user
    UInt64 totalBytes = 0;
    UInt64 totalBlocks = 0;
    UInt64 largestFileBytes = 0;  // the largest file the file system holds; 0: no limit of its own
    bool shared = false;          // served over the network
    bool external = false;        // served by a program (FUSE)
};

// The volume at the 1-based drive number: noErr, nsvErr past the last volume (or below 1), or
// the error of statvfs.
[[nodiscard]] OSErr GetIndVolumeParameters(long driveNumber, VolumeParameters* volume);
// The volume given out as vRefNum: noErr or nsvErr.
[[nodiscard]] OSErr GetVolumeParameters(FSVolumeRefNum vRefNum, VolumeParameters* volume);
// The volume that holds the item at path, or, when there is none yet, the nearest folder above
// it that exists; figures from that item's own volume.
[[nodiscard]] OSErr GetVolumeParametersForPath(const std::string& path, VolumeParameters* volume);
// The 1-based drive number of the volume given out as vRefNum; 0 when no mounted volume has it.
long GetVolumeDriveNumber(FSVolumeRefNum vRefNum);

// One line of mountinfo as the volume list reads it.
struct MountEntry {
    std::string mountPoint;       // escapes (\040 for a space) decoded
    std::string fileSystem;
};
// The mounts of a mountinfo text that hold files, in order: the kernel's own file systems and
// mounts under /proc, /sys and /dev are left out, and so are lines that cannot be read.
std::vector<MountEntry> ParseMountInfo(std::string_view text);
// The largest file a file system of the type holds; 0 when it sets no limit of its own.
UInt64 LargestFileBytesOfFileSystem(std::string_view type);

// Writes the volume's cached data to its disk (syncfs of its mount point): noErr, nsvErr or the
// error of opening or flushing it.
[[nodiscard]] OSErr FlushVolume(FSVolumeRefNum vRefNum);
