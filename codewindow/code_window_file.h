// The code window file: a container around the keyed archive of a code window document.
//
//   bytes 0-7   the magic "QMCWDOC\n"
//   bytes 8-11  the format version, big-endian (1)
//   bytes 12-15 the length of the archive, big-endian, at most kCodeWindowArchiveMaxBytes
//   bytes 16-   one zlib stream holding the archive (a binary property list), then nothing
//
// Reading checks the magic and the version, caps the length, inflates no more than that length and
// refuses a stream that gives another length or is followed by further bytes. Any thread.
#pragma once

#include "platform/cf/data.h"
#include "platform/cf/keyed_archive.h"

#include <string>

inline constexpr UInt32 kCodeWindowFileVersion = 1;
inline constexpr CFIndex kCodeWindowArchiveMaxBytes = kKeyedArchiveMaxBytes;
inline constexpr std::size_t kCodeWindowFileHeaderBytes = 16;

// New file bytes holding the archive (the caller releases them); null for a null or too large
// archive.
CFDataRef CWCodeWindowFileCreateData(CFDataRef archive);
// Whether file bytes starting with these may be a code window file; true when they are too few to
// tell.
bool CWCodeWindowFileMayStartWith(const UInt8* bytes, std::size_t count);
// New archive bytes taken out of file bytes (the caller releases them); null when the bytes are
// not a code window file of this version or are damaged.
CFDataRef CWCodeWindowFileCopyArchive(CFDataRef file);

// New bytes of the file at the path, when it is no larger than a code window file can be; null
// otherwise.
CFDataRef CWCodeWindowFileCopyContents(const std::string& path);
// Writes the bytes to a fresh file beside the path and renames it over the path; false (the old
// file untouched) on failure.
bool CWCodeWindowFileWriteContents(CFDataRef bytes, const std::string& path);
