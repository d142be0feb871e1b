// A file for measuring how fast a volume takes writes: made new under a name of its own in a
// folder (the prefix followed by six random characters, never an existing name, never through a
// symbolic link), written in chunks, each flush waiting until the data is on the disk, and
// removed when the probe ends. Any thread, one thread at a time per probe.
#pragma once

#include "platform/cf/types.h"

#include <cstddef>
#include <string>

class DiskWriteProbe {
public:
    DiskWriteProbe(const std::string& folder, const std::string& prefix);
    ~DiskWriteProbe();
    DiskWriteProbe(const DiskWriteProbe&) = delete;
    DiskWriteProbe& operator=(const DiskWriteProbe&) = delete;

    // noErr when the file was made, else the file manager's error (wrPermErr, vLckdErr, ...).
    [[nodiscard]] OSErr status() const { return status_; }
    // Appends the bytes: noErr or the error (dskFulErr when the volume is full).
    [[nodiscard]] OSErr write(const void* bytes, std::size_t size);
    // Waits until everything written is on the disk.
    [[nodiscard]] OSErr flush();
    // Empties the file and writes from its start again.
    [[nodiscard]] OSErr restart();
    // The bytes in the file, or -1.
    SInt64 size() const;

private:
    std::string path_;
    int descriptor_ = -1;
    OSErr status_ = noErr;
};
