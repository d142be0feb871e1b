// Shared by the file manager's source files: paths of references, item descriptions and the
// Finder information store. Not for use outside platform/toolbox.
#pragma once

#include "platform/toolbox/files.h"

#include <sys/stat.h>

#include <optional>
#include <string>

namespace platform::files {

[[nodiscard]] OSErr fromErrno(int error);

// The path of the item a reference names and its lstat; nsvErr for a zero or null reference,
// fnfErr when the item at the remembered path is no longer that item.
[[nodiscard]] OSErr resolve(const FSRef* ref, std::string& path, struct stat& st);
// The reference of the item at an absolute path without symbolic links in its folders.
void makeRef(const std::string& path, const struct stat& st, FSRef* ref);
// Outputs of FSGetCatalogInfo for the item at path (each may be null). A name that does not fit
// an FSSpec gives bdNamErr when fssError is set, else a cleared FSSpec.
[[nodiscard]] OSErr describe(const std::string& path, const struct stat& st, FSCatalogInfoBitmap whichInfo, FSCatalogInfo* info,
               HFSUniStr255* outName, FSSpec* fss, FSRef* parentRef, bool fssError);
// The UTF-16 form of a name on disk, bytes that are not UTF-8 kept as U+DC80..U+DCFF; false when
// it is longer than 255 UTF-16 units.
bool toHFSName(const std::string& name, HFSUniStr255& out);

// The root folder of the volume holding the item at path: the highest folder above it on the
// item's device.
std::string volumeRootOf(const std::string& path, const struct stat& st);
// The reference number given out for a volume root (the same root, the same number), and back;
// nothing for a number never given out.
FSVolumeRefNum volumeRefNumOf(const std::string& root);
std::optional<std::string> volumeRoot(FSVolumeRefNum vRefNum);

// Finder information in extended attributes.
FileInfo readFinderInfo(const std::string& path);
[[nodiscard]] OSErr writeFinderInfo(const std::string& path, const FileInfo& info);
[[nodiscard]] OSErr writeExtensionHidden(const std::string& path, bool hidden);

}  // namespace platform::files
