// References, FSSpecs, catalog information and creation of files and folders.
// A process-wide registry keeps the last known path of every (device, inode) that a reference or
// a folder id has named, the folder ids given out for inodes that do not fit 3..2^31-1, and the
// mount points met so far (volume reference number -1 for the first, -2 for the next...).
#include "platform/cf/clock.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/files_internal.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace platform::files {
namespace {

constexpr UInt64 kSecondsFrom1904To1970 = 2082844800;

struct Key {
    UInt64 dev;
    UInt64 ino;
    bool operator==(const Key&) const = default;
};

struct KeyHash {
    size_t operator()(const Key& k) const { return std::hash<UInt64>()(k.dev * 1000003u ^ k.ino); }
};

Key keyOf(const struct stat& st) { return {static_cast<UInt64>(st.st_dev), static_cast<UInt64>(st.st_ino)}; }

struct Registry {
    std::mutex mutex;
    std::unordered_map<Key, std::string, KeyHash> paths;
    std::unordered_map<Key, SInt32, KeyHash> issuedIds;
    std::unordered_map<SInt32, Key> issuedKeys;
    SInt32 nextIssuedId = -1;
    std::vector<std::string> volumeRoots;
};

Registry& registry()
{
    static Registry r;
    return r;
}

void remember(const Key& key, const std::string& path)
{
    std::lock_guard lock(registry().mutex);
    registry().paths[key] = path;
}

std::optional<std::string> rememberedPath(const Key& key)
{
    std::lock_guard lock(registry().mutex);
    auto it = registry().paths.find(key);
    if (it == registry().paths.end())
        return std::nullopt;
    return it->second;
}

std::string parentPath(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

std::string lastName(const std::string& path)
{
    return path == "/" ? path : path.substr(path.rfind('/') + 1);
}

std::string childPath(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

bool isVolumeRoot(const std::string& path, const struct stat& st)
{
    if (!S_ISDIR(st.st_mode))
        return false;
    if (path == "/")
        return true;
    struct stat parent;
    return stat(parentPath(path).c_str(), &parent) != 0 || parent.st_dev != st.st_dev;
}

}  // namespace

std::string volumeRootOf(const std::string& path, const struct stat& st)
{
    std::string p = path;
    while (p != "/") {
        std::string up = parentPath(p);
        struct stat parent;
        if (stat(up.c_str(), &parent) != 0 || parent.st_dev != st.st_dev)
            return p;
        p = up;
    }
    return p;
}

FSVolumeRefNum volumeRefNumOf(const std::string& root)
{
    std::lock_guard lock(registry().mutex);
    std::vector<std::string>& roots = registry().volumeRoots;
    for (size_t i = 0; i < roots.size(); ++i)
        if (roots[i] == root)
            return static_cast<FSVolumeRefNum>(-static_cast<int>(i) - 1);
    roots.push_back(root);
    return static_cast<FSVolumeRefNum>(-static_cast<int>(roots.size()));
}

std::optional<std::string> volumeRoot(FSVolumeRefNum vRefNum)
{
    std::lock_guard lock(registry().mutex);
    const std::vector<std::string>& roots = registry().volumeRoots;
    int index = -static_cast<int>(vRefNum) - 1;
    if (index < 0 || index >= static_cast<int>(roots.size()))
        return std::nullopt;
    return roots[static_cast<size_t>(index)];
}

namespace {

// The id of a folder (or file) as FSSpecs and catalog information give it.
SInt32 itemId(const std::string& path, const struct stat& st)
{
    if (isVolumeRoot(path, st))
        return fsRtDirID;
    Key key = keyOf(st);
    remember(key, path);
    if (st.st_ino >= 3 && st.st_ino <= static_cast<ino_t>(INT32_MAX))
        return static_cast<SInt32>(st.st_ino);
    std::lock_guard lock(registry().mutex);
    Registry& r = registry();
    auto it = r.issuedIds.find(key);
    if (it != r.issuedIds.end())
        return it->second;
    SInt32 id = r.nextIssuedId--;
    r.issuedIds[key] = id;
    r.issuedKeys[id] = key;
    return id;
}

// The path of folder dirID on the volume; dirNFErr when it is unknown or gone.
OSErr folderPath(FSVolumeRefNum vRefNum, SInt32 dirID, std::string& path)
{
    std::optional<std::string> root = volumeRoot(vRefNum);
    struct stat rootStat;
    if (!root || stat(root->c_str(), &rootStat) != 0)
        return nsvErr;
    if (dirID == fsRtDirID) {
        path = *root;
        return noErr;
    }
    Key key{static_cast<UInt64>(rootStat.st_dev), static_cast<UInt64>(dirID)};
    if (dirID < 0) {
        std::lock_guard lock(registry().mutex);
        auto it = registry().issuedKeys.find(dirID);
        if (it == registry().issuedKeys.end())
            return dirNFErr;
        key = it->second;
    } else if (dirID < 3) {
        return dirNFErr;
    }
    std::optional<std::string> remembered = rememberedPath(key);
    struct stat st;
    if (!remembered || lstat(remembered->c_str(), &st) != 0 || keyOf(st) != key || !S_ISDIR(st.st_mode))
        return dirNFErr;
    path = *remembered;
    return noErr;
}

// Names.

std::optional<std::string> nameFromUnicode(const UniChar* name, UniCharCount length)
{
    if (!name || length == 0 || length > 255)
        return std::nullopt;
    const std::string bytes = platform::text::encodeUTF8KeepingBytes(std::u16string_view(name, length));
    if (bytes == "." || bytes == ".." || bytes.size() > NAME_MAX ||
        bytes.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
        return std::nullopt;
    return bytes;
}

std::optional<std::string> nameFromSpecName(ConstStr255Param name)
{
    if (!name || name[0] == 0 || name[0] > 63)
        return std::nullopt;
    std::optional<std::u16string> text = platform::text::decode(
        std::string_view(reinterpret_cast<const char*>(name + 1), name[0]), CFStringGetSystemEncoding());
    if (!text)
        return std::nullopt;
    return nameFromUnicode(text->data(), text->size());
}

bool toSpecName(const std::string& name, Str63 out)
{
    std::optional<std::u16string> text = platform::text::decode(name, kCFStringEncodingUTF8);
    if (!text)
        return false;
    std::optional<std::string> bytes = platform::text::encode(*text, CFStringGetSystemEncoding());
    if (!bytes || bytes->size() > 63)
        return false;
    out[0] = static_cast<unsigned char>(bytes->size());
    std::memcpy(out + 1, bytes->data(), bytes->size());
    return true;
}

void clearSpec(FSSpec* fss)
{
    if (fss)
        std::memset(fss, 0, sizeof *fss);
}

OSErr makeSpec(const std::string& path, const struct stat& st, FSSpec* fss)
{
    FSSpec made{};
    if (isVolumeRoot(path, st)) {
        made.vRefNum = volumeRefNumOf(path);
        made.parID = fsRtParID;
    } else {
        std::string folder = parentPath(path);
        struct stat folderStat;
        if (stat(folder.c_str(), &folderStat) != 0)
            return fromErrno(errno);
        made.vRefNum = volumeRefNumOf(volumeRootOf(path, st));
        made.parID = itemId(folder, folderStat);
    }
    if (!toSpecName(lastName(path), made.name))
        return bdNamErr;
    *fss = made;
    return noErr;
}

bool isLocked(const std::string& path, const struct stat& st)
{
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        return false;
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool immutable = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL);
    close(fd);
    return immutable;
}

UTCDateTime utcDate(const struct timespec& t)
{
    UInt64 seconds = static_cast<UInt64>(t.tv_sec) + kSecondsFrom1904To1970;
    return {static_cast<UInt16>(seconds >> 32), static_cast<UInt32>(seconds),
            static_cast<UInt16>(static_cast<UInt64>(t.tv_nsec) * 65536 / 1000000000)};
}

struct timespec unixTime(const UTCDateTime& d)
{
    SInt64 seconds = static_cast<SInt64>((static_cast<UInt64>(d.highSeconds) << 32) | d.lowSeconds) -
                     static_cast<SInt64>(kSecondsFrom1904To1970);
    return {static_cast<time_t>(seconds), static_cast<long>(static_cast<UInt64>(d.fraction) * 1000000000 / 65536)};
}

OSErr setCatalog(const std::string& path, FSCatalogInfoBitmap whichInfo, const FSCatalogInfo* info)
{
    if (!info)
        return whichInfo & (kFSCatInfoFinderInfo | kFSCatInfoContentMod) ? paramErr : noErr;
    if (whichInfo & kFSCatInfoFinderInfo) {
        if (OSErr err = writeFinderInfo(path, info->finderInfo); err != noErr)
            return err;
    }
    if (whichInfo & kFSCatInfoContentMod) {
        struct timespec times[2] = {{0, UTIME_OMIT}, unixTime(info->contentModDate)};
        if (utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
            return fromErrno(errno);
    }
    return noErr;
}

// The folder a reference names, for lookups and creation inside it.
OSErr resolveFolder(const FSRef* ref, std::string& path)
{
    struct stat st;
    if (OSErr err = resolve(ref, path, st); err != noErr)
        return err;
    return S_ISDIR(st.st_mode) ? noErr : errFSNotAFolder;
}

using Creator = int (*)(const char* path);

int createFile(const char* path)
{
    int fd = open(path, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    close(fd);
    return 0;
}

int createFolder(const char* path) { return mkdir(path, 0777); }

OSErr createItem(Creator create, const FSRef* parentRef, UniCharCount nameLength, const UniChar* name,
                 FSCatalogInfoBitmap whichInfo, const FSCatalogInfo* catalogInfo, FSRef* newRef, FSSpec* newSpec,
                 UInt32* newDirID)
{
    if (newRef)
        std::memset(newRef, 0, sizeof *newRef);
    clearSpec(newSpec);
    std::string folder;
    if (OSErr err = resolveFolder(parentRef, folder); err != noErr)
        return err;
    std::optional<std::string> utf8 = nameFromUnicode(name, nameLength);
    if (!utf8)
        return bdNamErr;
    std::string path = childPath(folder, *utf8);
    if (create(path.c_str()) != 0)
        return fromErrno(errno);
    if (OSErr err = setCatalog(path, whichInfo, catalogInfo); err != noErr)
        return err;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return fromErrno(errno);
    FSCatalogInfo info;
    OSErr err = describe(path, st, kFSCatInfoNodeID, &info, nullptr, newSpec, nullptr, false);
    if (newRef)
        makeRef(path, st, newRef);
    if (newDirID)
        *newDirID = info.nodeID;
    return err;
}

// The reference of the item at the path (not following a final link), or the error of lstat.
OSErr refAtPath(const std::string& path, FSRef* ref)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return fromErrno(errno);
    makeRef(path, st, ref);
    return noErr;
}

}  // namespace

OSErr fromErrno(int error)
{
    switch (error) {
    case ENOENT:
        return fnfErr;
    case ENOTDIR:
        return dirNFErr;
    case EEXIST:
        return dupFNErr;
    case EACCES:
    case EPERM:
        return afpAccessDenied;
    case EROFS:
        return wPrErr;
    case ENOSPC:
    case EDQUOT:
        return dskFulErr;
    case ENAMETOOLONG:
        return bdNamErr;
    default:
        return ioErr;
    }
}

OSErr resolve(const FSRef* ref, std::string& path, struct stat& st)
{
    Key key{};
    if (ref)
        std::memcpy(&key, ref->hidden, sizeof key);
    if (key == Key{})
        return nsvErr;
    std::optional<std::string> remembered = rememberedPath(key);
    if (!remembered || lstat(remembered->c_str(), &st) != 0 || keyOf(st) != key)
        return fnfErr;
    path = *remembered;
    return noErr;
}

void makeRef(const std::string& path, const struct stat& st, FSRef* ref)
{
    Key key = keyOf(st);
    remember(key, path);
    std::memset(ref, 0, sizeof *ref);
    std::memcpy(ref->hidden, &key, sizeof key);
}

bool toHFSName(const std::string& name, HFSUniStr255& out)
{
    const std::u16string text = platform::text::decodeUTF8KeepingBytes(name);
    if (text.size() > 255)
        return false;
    out.length = static_cast<UInt16>(text.size());
    std::copy(text.begin(), text.end(), out.unicode);
    return true;
}

OSErr describe(const std::string& path, const struct stat& st, FSCatalogInfoBitmap whichInfo, FSCatalogInfo* info,
               HFSUniStr255* outName, FSSpec* fss, FSRef* parentRef, bool fssError)
{
    if (info) {
        if (whichInfo & kFSCatInfoNodeFlags)
            info->nodeFlags = static_cast<UInt16>((S_ISDIR(st.st_mode) ? kFSNodeIsDirectoryMask : 0) |
                                                  (isLocked(path, st) ? kFSNodeLockedMask : 0));
        if (whichInfo & kFSCatInfoVolume)
            info->volume = volumeRefNumOf(volumeRootOf(path, st));
        if (whichInfo & kFSCatInfoNodeID)
            info->nodeID = static_cast<UInt32>(itemId(path, st));
        if (whichInfo & kFSCatInfoContentMod)
            info->contentModDate = utcDate(st.st_mtim);
        if (whichInfo & kFSCatInfoFinderInfo)
            info->finderInfo = readFinderInfo(path);
        if (whichInfo & kFSCatInfoDataSizes)
            info->dataLogicalSize = S_ISREG(st.st_mode) ? static_cast<UInt64>(st.st_size) : 0;
        if (whichInfo & kFSCatInfoRsrcSizes)
            info->rsrcLogicalSize = 0;
    }
    OSErr result = noErr;
    if (outName && !toHFSName(lastName(path), *outName))
        result = bdNamErr;
    if (fss) {
        OSErr err = makeSpec(path, st, fss);
        if (err != noErr) {
            clearSpec(fss);
            if (fssError)
                result = err;
        }
    }
    if (parentRef) {
        std::memset(parentRef, 0, sizeof *parentRef);
        struct stat parent;
        std::string folder = parentPath(path);
        if (!isVolumeRoot(path, st) && lstat(folder.c_str(), &parent) == 0)
            makeRef(folder, parent, parentRef);
    }
    return result;
}

}  // namespace platform::files

using namespace platform::files;

OSErr FSGetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap whichInfo, FSCatalogInfo* catalogInfo,
                       HFSUniStr255* outName, FSSpec* fsSpec, FSRef* parentRef)
{
    std::string path;
    struct stat st;
    if (OSErr err = resolve(ref, path, st); err != noErr)
        return err;
    return describe(path, st, whichInfo, catalogInfo, outName, fsSpec, parentRef, true);
}

OSErr GetUTCDateTime(UTCDateTime* now)
{
    if (!now)
        return paramErr;
    const double wall = platform::clock().wallSecondsSince1970();
    const double whole = std::floor(wall);
    *now = utcDate({static_cast<time_t>(whole), static_cast<long>((wall - whole) * 1e9)});
    return noErr;
}

OSErr FSSetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap whichInfo, const FSCatalogInfo* catalogInfo)
{
    std::string path;
    struct stat st;
    if (OSErr err = resolve(ref, path, st); err != noErr)
        return err;
    return setCatalog(path, whichInfo, catalogInfo);
}

OSErr FSMakeFSRefUnicode(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name, TextEncoding,
                         FSRef* newRef)
{
    if (!newRef)
        return paramErr;
    std::memset(newRef, 0, sizeof *newRef);
    std::string folder;
    if (OSErr err = resolveFolder(parentRef, folder); err != noErr)
        return err;
    std::optional<std::string> utf8 = nameFromUnicode(name, nameLength);
    if (!utf8)
        return bdNamErr;
    std::string path = childPath(folder, *utf8);
    return refAtPath(path, newRef);
}

OSErr FSRenameUnicode(const FSRef* ref, UniCharCount nameLength, const UniChar* name, TextEncoding, FSRef* newRef)
{
    std::string path;
    struct stat st;
    if (OSErr err = resolve(ref, path, st); err != noErr)
        return err;
    const std::optional<std::string> utf8 = nameFromUnicode(name, nameLength);
    if (!utf8 || path == "/")
        return bdNamErr;
    const std::string target = childPath(parentPath(path), *utf8);
    if (target != path && renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0)
        return fromErrno(errno);
    return newRef ? refAtPath(target, newRef) : noErr;
}

OSErr FSCreateFileUnicode(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name,
                          FSCatalogInfoBitmap whichInfo, const FSCatalogInfo* catalogInfo, FSRef* newRef,
                          FSSpec* newSpec)
{
    return createItem(createFile, parentRef, nameLength, name, whichInfo, catalogInfo, newRef, newSpec, nullptr);
}

OSErr FSCreateDirectoryUnicode(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name,
                               FSCatalogInfoBitmap whichInfo, const FSCatalogInfo* catalogInfo, FSRef* newRef,
                               FSSpec* newSpec, UInt32* newDirID)
{
    return createItem(createFolder, parentRef, nameLength, name, whichInfo, catalogInfo, newRef, newSpec, newDirID);
}

OSErr FSMakeFSSpec(FSVolumeRefNum vRefNum, SInt32 dirID, ConstStr255Param fileName, FSSpec* fss)
{
    if (!fss)
        return paramErr;
    clearSpec(fss);
    bool emptyName = !fileName || fileName[0] == 0;
    std::string folder;
    if (dirID == fsRtParID) {
        // The volume itself, named by its root folder's name or by nothing.
        if (OSErr err = folderPath(vRefNum, fsRtDirID, folder); err != noErr)
            return err;
        Str63 rootName;
        bool named = toSpecName(lastName(folder), rootName);
        if (!emptyName && !(named && fileName[0] == rootName[0] && !std::memcmp(fileName + 1, rootName + 1, rootName[0])))
            return fnfErr;
        dirID = fsRtDirID;
        emptyName = true;
    } else if (OSErr err = folderPath(vRefNum, dirID, folder); err != noErr) {
        return err;
    }
    struct stat st;
    if (emptyName) {
        if (lstat(folder.c_str(), &st) != 0)
            return fromErrno(errno);
        return makeSpec(folder, st, fss);
    }
    std::optional<std::string> name = nameFromSpecName(fileName);
    if (!name)
        return bdNamErr;
    std::string path = childPath(folder, *name);
    if (lstat(path.c_str(), &st) == 0)
        return makeSpec(path, st, fss);
    if (errno != ENOENT)
        return fromErrno(errno);
    fss->vRefNum = vRefNum;
    fss->parID = dirID;
    std::memcpy(fss->name, fileName, static_cast<size_t>(fileName[0]) + 1);
    return fnfErr;
}

OSErr FSpMakeFSRef(const FSSpec* source, FSRef* newRef)
{
    if (!newRef)
        return paramErr;
    std::memset(newRef, 0, sizeof *newRef);
    if (!source)
        return paramErr;
    FSSpec complete;
    if (OSErr err = FSMakeFSSpec(source->vRefNum, source->parID, source->name, &complete); err != noErr)
        return err;
    std::string folder;
    if (complete.parID == fsRtParID) {
        if (OSErr err = folderPath(complete.vRefNum, fsRtDirID, folder); err != noErr)
            return err;
        struct stat st;
        if (lstat(folder.c_str(), &st) != 0)
            return fromErrno(errno);
        makeRef(folder, st, newRef);
        return noErr;
    }
    if (OSErr err = folderPath(complete.vRefNum, complete.parID, folder); err != noErr)
        return err;
    std::optional<std::string> name = nameFromSpecName(complete.name);
    if (!name)
        return bdNamErr;
    std::string path = childPath(folder, *name);
    return refAtPath(path, newRef);
}

Boolean CFURLGetFSRef(CFURLRef url, FSRef* fsRef)
{
    if (!fsRef)
        return false;
    std::memset(fsRef, 0, sizeof *fsRef);
    CFRef<CFStringRef> scheme = CFRef<CFStringRef>::adopt(CFURLCopyScheme(url));
    if (!scheme || CFStringCompare(scheme, CFSTR("file"), kCFCompareCaseInsensitive) != kCFCompareEqualTo)
        return false;
    CFRef<CFStringRef> path = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle));
    if (!path)
        return false;
    const std::string bytes = platform::text::encodeUTF8KeepingBytes(path.get()->characters());
    char* real = realpath(bytes.c_str(), nullptr);
    if (!real)
        return false;
    std::string canonical(real);
    std::free(real);
    struct stat st;
    if (lstat(canonical.c_str(), &st) != 0)
        return false;
    makeRef(canonical, st, fsRef);
    return true;
}

CFURLRef CFURLCreateFromFSRef(CFAllocatorRef, const FSRef* fsRef)
{
    std::string path;
    struct stat st;
    if (resolve(fsRef, path, st) != noErr)
        return nullptr;
    CFRef<CFStringRef> string = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
    return CFURLCreateWithFileSystemPath(nullptr, string, kCFURLPOSIXPathStyle, S_ISDIR(st.st_mode));
}
