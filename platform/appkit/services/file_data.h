// Whole files as data: reading a file no larger than a bound, and replacing a file's contents
// through a fresh file in the same folder renamed over it, so that a failure leaves the old file as
// it was. A new file honours the user's umask; a replaced one keeps its permissions. Any thread.
//
// Every reader of a document or settings file opens it here: the file is opened without waiting
// (a named pipe or device never blocks the caller) and refused unless it is a regular file outside
// the kernel's own file systems (/proc, /sys), so no read can hang or run without end.
#pragma once

#include "platform/cf/data.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

// Why a file could not be read; none when it was.
enum class FileReadFailure {
    none,
    missing,        // nothing at the path
    accessDenied,   // no permission to read it
    folder,         // a folder, not a file
    notAFile,       // a named pipe, socket or device
    systemFile,     // a file of the kernel's (/proc, /sys)
    tooLarge,       // larger than the reader takes
    readError,      // the system reported an error while reading
};

// The system error number that stands for the failure (EIO for a read error, 0 for none).
int errorNumberOf(FileReadFailure failure);

// A descriptor of the regular file at the path, open for reading with blocking reads and closed
// on exec (the caller closes it); -1 with the reason otherwise. Never waits on the file.
int openRegularFileForReading(const std::string& path, FileReadFailure* failure = nullptr);
// The regular file at the path as a stream open for reading ("rb"), opened as above (the caller
// closes it); null with the reason otherwise, readError when no stream could be made over it.
std::FILE* openRegularFileStream(const std::string& path, FileReadFailure* failure = nullptr);
// Why the item at the path cannot be read as a document (none when it can), opening it as above.
FileReadFailure regularFileReadFailure(const std::string& path);
// The file's bytes, at most maxBytes of them (tooLarge when it holds more, whatever its size says).
FileReadFailure readRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes);

// Whether a file that starts with these bytes may be one the reader takes; true when they are too
// few to tell.
using FileHeaderTest = bool (*)(const UInt8* bytes, std::size_t count);

// New data of the file's bytes (the caller releases it); null when it cannot be read or holds
// more than maxBytes, failure then saying why. When the bytes of the first read (up to 64 KiB)
// fail mayBeOurs, the data holds only those, for the reader to refuse: a file that is not the
// reader's is never read whole.
CFDataRef createDataWithContentsOfFile(const std::string& path, CFIndex maxBytes, FileReadFailure* failure = nullptr,
                                       FileHeaderTest mayBeOurs = nullptr);
// False (the old file untouched) on any failure; null data is a failure. On failure, failure (when
// given) receives the error number of the step that failed (EIO when the system gave none).
bool writeDataToFileAtomically(CFDataRef data, const std::string& path, int* failure = nullptr);
// The same for bytes.
bool writeBytesToFileAtomically(std::string_view bytes, const std::string& path, int* failure = nullptr);

}  // namespace platform
