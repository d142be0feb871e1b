// Mounted volumes from mountinfo and statvfs.
#include "platform/toolbox/volumes.h"

#include "platform/toolbox/files_internal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

constexpr std::size_t kMaxMountInfoBytes = 4 << 20;

constexpr std::array<std::string_view, 22> kKernelFileSystems = {
    "proc",     "sysfs",       "devtmpfs",  "devpts",  "cgroup",    "cgroup2",    "securityfs", "pstore",
    "bpf",      "debugfs",     "tracefs",   "mqueue",  "hugetlbfs", "configfs",   "fusectl",    "binfmt_misc",
    "autofs",   "rpc_pipefs",  "nsfs",      "efivarfs", "selinuxfs", "ramfs"};

constexpr std::array<std::string_view, 9> kNetworkFileSystems = {"nfs", "nfs4", "cifs", "smb3", "smbfs",
                                                                 "afs", "9p",   "ncpfs", "fuse.sshfs"};

bool isFileSystemOf(std::string_view type, const auto& list)
{
    return std::find(list.begin(), list.end(), type) != list.end();
}

// Octal escapes of mountinfo ("\040") decoded.
std::string mountFieldUnescaped(std::string_view field)
{
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() &&
            std::all_of(field.begin() + long(i) + 1, field.begin() + long(i) + 4, [](char c) { return c >= '0' && c <= '7'; })) {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

std::string mountInfoText()
{
    std::ifstream in("/proc/self/mountinfo", std::ios::binary);
    std::string text;
    char buffer[65536];
    while (in && text.size() < kMaxMountInfoBytes) {
        in.read(buffer, sizeof buffer);
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    return text;
}

std::string volumeRootOfPath(const std::string& path)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return {};
    return platform::files::volumeRootOf(path, st);
}

// The volume roots in drive order, each with the file system of its mount.
std::vector<MountEntry> volumeRootsInDriveOrder()
{
    std::vector<MountEntry> roots{{"/", ""}};
    for (const MountEntry& mount : ParseMountInfo(mountInfoText())) {
        struct stat st {};
        if (stat(mount.mountPoint.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            continue;   // gone, or a file bound over another
        const std::string root = platform::files::volumeRootOf(mount.mountPoint, st);
        auto known = std::find_if(roots.begin(), roots.end(), [&](const MountEntry& r) { return r.mountPoint == root; });
        if (known == roots.end())
            roots.push_back({root, mount.fileSystem});
        else if (root == mount.mountPoint)
            *known = {root, mount.fileSystem};
    }
    return roots;
}

// The file system mounted at the volume root, from the mount list ("" when not listed).
std::string fileSystemOfVolumeRoot(const std::string& root)
{
    for (const MountEntry& entry : volumeRootsInDriveOrder())
        if (entry.mountPoint == root)
            return entry.fileSystem;
    return {};
}

// The nearest item at or above path that exists.
std::string nearestExistingItem(std::string path)
{
    struct stat st {};
    while (!path.empty() && stat(path.c_str(), &st) != 0) {
        const std::size_t slash = path.rfind('/');
        path = slash == std::string::npos ? std::string() : slash == 0 ? std::string("/") : path.substr(0, slash);
    }
    return path;
}

OSErr fillVolumeParameters(const std::string& item, const std::string& root, const std::string& fileSystem, VolumeParameters* volume)
{
    struct statvfs figures {};
    if (statvfs(item.c_str(), &figures) != 0)
        return platform::files::fromErrno(errno);
    VolumeParameters result;
    result.mountPoint = root;
    result.name = root == "/" ? root : root.substr(root.rfind('/') + 1);
    result.fileSystem = fileSystem;
    result.vRefNum = platform::files::volumeRefNumOf(root);
    result.locked = (figures.f_flag & ST_RDONLY) != 0;
    result.freeBytes = static_cast<UInt64>(figures.f_bavail) * figures.f_frsize;
    result.totalBytes = static_cast<UInt64>(figures.f_blocks) * figures.f_frsize;
    result.totalBlocks = figures.f_blocks;
    result.largestFileBytes = LargestFileBytesOfFileSystem(fileSystem);
    result.shared = isFileSystemOf(fileSystem, kNetworkFileSystems);
    result.external = fileSystem.starts_with("fuse");
    if (volume)
        *volume = result;
    return noErr;
}

}  // namespace

std::vector<MountEntry> ParseMountInfo(std::string_view text)
{
    std::vector<MountEntry> mounts;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<std::string> parts;
        for (std::string part; fields >> part;)
            parts.push_back(part);
        const auto separator = std::find(parts.begin(), parts.end(), "-");
        if (parts.size() < 6 || separator == parts.end() || separator + 1 == parts.end())
            continue;
        MountEntry entry;
        entry.mountPoint = mountFieldUnescaped(parts[4]);
        entry.fileSystem = *(separator + 1);
        const bool system = entry.mountPoint.starts_with("/proc/") || entry.mountPoint.starts_with("/sys/") ||
                            entry.mountPoint.starts_with("/dev/") || entry.mountPoint == "/proc" ||
                            entry.mountPoint == "/sys" || entry.mountPoint == "/dev";
        if (!entry.mountPoint.starts_with("/") || system || isFileSystemOf(entry.fileSystem, kKernelFileSystems))
            continue;
        mounts.push_back(entry);
    }
    return mounts;
}

UInt64 LargestFileBytesOfFileSystem(std::string_view type)
{
    return type == "vfat" || type == "msdos" || type == "fat" || type == "umsdos" ? (UInt64(4) << 30) - 1 : 0;
}

OSErr GetIndVolumeParameters(long driveNumber, VolumeParameters* volume)
{
    const std::vector<MountEntry> roots = volumeRootsInDriveOrder();
    if (driveNumber < 1 || driveNumber > static_cast<long>(roots.size()))
        return nsvErr;
    const MountEntry& root = roots[static_cast<std::size_t>(driveNumber - 1)];
    return fillVolumeParameters(root.mountPoint, root.mountPoint, root.fileSystem, volume);
}

OSErr GetVolumeParameters(FSVolumeRefNum vRefNum, VolumeParameters* volume)
{
    const std::optional<std::string> root = platform::files::volumeRoot(vRefNum);
    if (!root)
        return nsvErr;
    return fillVolumeParameters(*root, *root, fileSystemOfVolumeRoot(*root), volume);
}

OSErr GetVolumeParametersForPath(const std::string& path, VolumeParameters* volume)
{
    const std::string item = nearestExistingItem(path);
    const std::string root = item.empty() ? std::string() : volumeRootOfPath(item);
    if (root.empty())
        return fnfErr;
    return fillVolumeParameters(item, root, fileSystemOfVolumeRoot(root), volume);
}

long GetVolumeDriveNumber(FSVolumeRefNum vRefNum)
{
    const std::optional<std::string> wanted = platform::files::volumeRoot(vRefNum);
    if (!wanted || vRefNum == 0)
        return 0;
    const std::vector<MountEntry> roots = volumeRootsInDriveOrder();
    for (std::size_t n = 0; n < roots.size(); ++n)
        if (roots[n].mountPoint == *wanted)
            return static_cast<long>(n + 1);
    return 0;
}

OSErr FlushVolume(FSVolumeRefNum vRefNum)
{
    VolumeParameters volume;
    if (const OSErr error = GetVolumeParameters(vRefNum, &volume); error != noErr)
        return error;
    const int folder = ::open(volume.mountPoint.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return platform::files::fromErrno(errno);
    const OSErr error = ::syncfs(folder) == 0 ? noErr : platform::files::fromErrno(errno);
    ::close(folder);
    return error;
}
