// File names of the classic file manager over Linux paths.
//
// - FSRef names an existing item by (device, inode); the layer remembers the item's last known
//   path and checks on every use that the item at that path is still the same, so a reference
//   outlives neither a deletion nor a move made behind the layer's back. All-zero names nothing.
//   References are compared byte for byte: two references of one item are equal.
// - Volumes are mount points: the root folder of a volume is "/" or a folder whose parent lies on
//   another device. Its id is fsRtDirID (2), its parent id fsRtParID (1), its name the mount
//   point's last component ("/" for the root of the file system).
// - FSSpec: volume reference number (negative, given out per mount point as the process meets
//   it), parent folder id (the folder's inode when it lies in 3..2^31-1, else an id given out by
//   the process) and a name of at most 63 bytes in the system encoding (Mac Roman). Items whose
//   names do not fit have no FSSpec (bdNamErr).
// - Names (HFSUniStr255) are the UTF-16 form of the names on disk, whose bytes that are not UTF-8
//   are kept as U+DC80..U+DCFF (platform::text::decodeUTF8KeepingBytes); "", ".", "..", names
//   with "/" or 0, and names longer than 255 bytes are refused (bdNamErr).
// - Files and folders are created with the process's umask (0666 and 0777 before it).
// - Finder information (type and creator codes, Finder flags) and the hidden-extension flag live
//   in "user.quillmatch.*" extended attributes; where the file system has none they read as 0.
// Results are the platform's codes (errno mapped); nothing throws; calls may come from any thread.
#pragma once

#include "platform/cf/url.h"
#include "platform/toolbox/memory.h"
#include "platform/cf/types.h"

constexpr OSErr dskFulErr = -34;
constexpr OSErr nsvErr = -35;
constexpr OSErr ioErr = -36;
constexpr OSErr bdNamErr = -37;
constexpr OSErr fnfErr = -43;
constexpr OSErr wPrErr = -44;
constexpr OSErr dupFNErr = -48;
constexpr OSErr dirNFErr = -120;
constexpr OSErr notAFileErr = -1302;
constexpr OSErr errFSNotAFolder = -1407;
constexpr OSErr errFSNoMoreItems = -1417;
constexpr OSErr errFSAttributeNotSupported = -1426;
constexpr OSErr afpAccessDenied = -5000;

using FSVolumeRefNum = SInt16;
using TextEncoding = UInt32;
constexpr TextEncoding kTextEncodingUnicodeDefault = 0x0100;

constexpr SInt32 fsRtParID = 1;
constexpr SInt32 fsRtDirID = 2;

struct FSRef {
    UInt8 hidden[80];
};

struct FSSpec {
    FSVolumeRefNum vRefNum;
    SInt32 parID;
    Str63 name;
};

// Seconds since 1 January 1904 UTC: highSeconds * 2^32 + lowSeconds, fraction in 1/65536 s.
struct UTCDateTime {
    UInt16 highSeconds;
    UInt32 lowSeconds;
    UInt16 fraction;
};

struct FileInfo {
    OSType fileType;
    OSType fileCreator;
    UInt16 finderFlags;
};

// Finder flags.
enum : UInt16 {
    kHasBeenInited = 0x0100,
    kHasCustomIcon = 0x0400,
    kIsInvisible = 0x4000,
};

// Node flags: the item is locked (immutable), the item is a folder.
enum : UInt16 {
    kFSNodeLockedMask = 0x0001,
    kFSNodeIsDirectoryMask = 0x0010,
};

using FSCatalogInfoBitmap = UInt32;
enum : FSCatalogInfoBitmap {
    kFSCatInfoNone = 0,
    kFSCatInfoNodeFlags = 1u << 0,
    kFSCatInfoVolume = 1u << 1,
    kFSCatInfoNodeID = 1u << 2,
    kFSCatInfoContentMod = 1u << 3,
    kFSCatInfoFinderInfo = 1u << 4,
    kFSCatInfoDataSizes = 1u << 5,
    kFSCatInfoRsrcSizes = 1u << 6,
};

// The fields that the bitmap asks for; the others are left as they were.
struct FSCatalogInfo {
    UInt16 nodeFlags;
    FSVolumeRefNum volume;
    UInt32 nodeID;
    UTCDateTime contentModDate;
    FileInfo finderInfo;
    UInt64 dataLogicalSize;   // 0 for folders
    UInt64 rsrcLogicalSize;   // always 0: no resource forks
};

// Catalog information of the item. Each output may be null. fsSpec fails with bdNamErr when the
// name does not fit; parentRef is zero for a volume's root folder. A zero reference gives nsvErr,
// a reference whose item is gone fnfErr.
[[nodiscard]] OSErr FSGetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap whichInfo, FSCatalogInfo* catalogInfo,
                       HFSUniStr255* outName, FSSpec* fsSpec, FSRef* parentRef);
// Writes kFSCatInfoFinderInfo (extended attributes; errFSAttributeNotSupported where the file
// system has none) and kFSCatInfoContentMod; other bits are ignored.
[[nodiscard]] OSErr FSSetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap whichInfo, const FSCatalogInfo* catalogInfo);

// The item of that name in the folder (a symbolic link names itself); fnfErr when there is none.
[[nodiscard]] OSErr FSMakeFSRefUnicode(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name,
                         TextEncoding textEncodingHint, FSRef* newRef);
// New empty file or folder; dupFNErr when an item of that name exists. newRef, newSpec and
// newDirID may be null; newSpec is cleared when the name does not fit an FSSpec. The
// catalog information (whichInfo) is written as FSSetCatalogInfo writes it.
[[nodiscard]] OSErr FSCreateFileUnicode(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name,
                          FSCatalogInfoBitmap whichInfo, const FSCatalogInfo* catalogInfo, FSRef* newRef,
                          FSSpec* newSpec);
// Renames the item in its folder; dupFNErr when an item of the new name exists, bdNamErr for a
// name no item can have. newRef (may be null) names the renamed item.
[[nodiscard]] OSErr FSRenameUnicode(const FSRef* ref, UniCharCount nameLength, const UniChar* name, TextEncoding textEncodingHint,
                      FSRef* newRef);
[[nodiscard]] OSErr FSCreateDirectoryUnicode(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name,
                               FSCatalogInfoBitmap whichInfo, const FSCatalogInfo* catalogInfo, FSRef* newRef,
                               FSSpec* newSpec, UInt32* newDirID);

// FSSpecs. FSMakeFSSpec: the item named in the folder (an empty name: the folder itself;
// parent fsRtParID: the volume's root). noErr when it exists, fnfErr when only the last name is
// missing (fss filled), dirNFErr, nsvErr or bdNamErr otherwise (fss cleared).
[[nodiscard]] OSErr FSMakeFSSpec(FSVolumeRefNum vRefNum, SInt32 dirID, ConstStr255Param fileName, FSSpec* fss);
[[nodiscard]] OSErr FSpMakeFSRef(const FSSpec* source, FSRef* newRef);

// Flat iteration over the items of a folder, in byte order of their names; names without an
// HFSUniStr255 form (over 255 UTF-16 units) are skipped. FSGetCatalogInfoBulk fills up to maximumObjects entries of each non-null
// array and returns errFSNoMoreItems (actualObjects 0) once the folder is exhausted.
struct OpaqueFSIterator;
using FSIterator = OpaqueFSIterator*;
using FSIteratorFlags = UInt32;
constexpr FSIteratorFlags kFSIterateFlat = 0;
[[nodiscard]] OSErr FSOpenIterator(const FSRef* container, FSIteratorFlags iteratorFlags, FSIterator* iterator);
[[nodiscard]] OSErr FSCloseIterator(FSIterator iterator);
[[nodiscard]] OSErr FSGetCatalogInfoBulk(FSIterator iterator, UInt32 maximumObjects, UInt32* actualObjects, Boolean* containerChanged,
                           FSCatalogInfoBitmap whichInfo, FSCatalogInfo* catalogInfos, FSRef* refs, FSSpec* fsSpecs,
                           HFSUniStr255* names);

// Folders of the user: the home folder ($HOME), the desktop and the documents folder (the XDG
// folders). With
// createFolder a missing folder is made; otherwise fnfErr.
constexpr FSVolumeRefNum kOnAppropriateDisk = -32767;
constexpr Boolean kCreateFolder = true;
constexpr Boolean kDontCreateFolder = false;
constexpr OSType kCurrentUserFolderType = 0x63757372;   // 'cusr'
constexpr OSType kDesktopFolderType = 0x6465736B;       // 'desk'
constexpr OSType kDocumentsFolderType = 0x646F6373;     // 'docs'
[[nodiscard]] OSErr FSFindFolder(FSVolumeRefNum vRefNum, OSType folderType, Boolean createFolder, FSRef* foundRef);
[[nodiscard]] OSErr FindFolder(FSVolumeRefNum vRefNum, OSType folderType, Boolean createFolder, FSVolumeRefNum* foundVRefNum,
                 SInt32* foundDirID);

// File URLs and references. CFURLGetFSRef follows symbolic links; false (zero reference) when
// the URL is not a local file URL or nothing exists there.
Boolean CFURLGetFSRef(CFURLRef url, FSRef* fsRef);
CFURLRef CFURLCreateFromFSRef(CFAllocatorRef, const FSRef* fsRef);

// Minimal aliases of classic full paths ("Volume:Folder:name", bytes in the system encoding; the
// volume is the mounted volume whose root folder has that name). ResolveAlias gives the item's
// FSSpec as FSMakeFSSpec does (fnfErr with the FSSpec of a missing last item);
// nsvErr with a cleared FSSpec when no mounted volume has the name. The alias is a
// handle that the caller disposes of with DisposeHandle.
using AliasHandle = Handle;
[[nodiscard]] OSErr NewAliasMinimalFromFullPath(SInt16 fullPathLength, const void* fullPath, ConstStr31Param zoneName,
                                  ConstStr31Param serverName, AliasHandle* alias);
[[nodiscard]] OSErr ResolveAlias(const FSSpec* fromFile, AliasHandle alias, FSSpec* target, Boolean* wasChanged);

// The Finder's hidden-extension flag of the item.
[[nodiscard]] OSStatus LSSetExtensionHiddenForRef(const FSRef* inRef, Boolean inHide);

// The type code of the item at the path (0 when it has none or cannot be read).
OSType FileTypeCodeAtPath(const std::string& path);
