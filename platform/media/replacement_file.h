// Writing a file whole: the new content goes to a fresh file beside the target, created with the
// user's umask, and only a complete, synchronised file is renamed over the target, so the old file
// stays intact until its successor is safely written. An uncommitted file is removed. Any thread.
#pragma once

#include <string>

namespace platform::media {

class ReplacementFile {
public:
    // Creates the fresh file in the target's folder; valid() tells whether that worked.
    explicit ReplacementFile(std::string target);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    bool valid() const { return descriptor_ >= 0; }
    const std::string& path() const { return path_; }

    // Writes all bytes at the current position; false on any failure.
    bool write(const std::string& bytes);
    // Synchronises the file and renames it over the target; false (target untouched) on failure.
    bool commit();

private:
    std::string target_;
    std::string path_;
    int descriptor_ = -1;
};

}  // namespace platform::media
