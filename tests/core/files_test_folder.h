// A private temporary folder (under $TMPDIR, canonical path) for the file tests, removed with its
// contents afterwards, small helpers between UTF-8 and the string and name forms, and for reading
// back what was written: contents, names in a folder, permissions.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/url.h"
#include "platform/toolbox/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace files_test {

namespace fs = std::filesystem;

class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "quillmatch-files-XXXXXX").string();
        if (const char* made = mkdtemp(pattern.data()))
            path_ = fs::canonical(made);
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const fs::path& path() const { return path_; }

    fs::path file(const std::string& relative, const std::string& contents = "") const
    {
        fs::path p = path_ / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << contents;
        return p;
    }

    fs::path folder(const std::string& relative) const
    {
        fs::path p = path_ / relative;
        fs::create_directories(p);
        return p;
    }

private:
    fs::path path_;
};

inline CFRef<CFStringRef> cf(const std::string& utf8) { return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8)); }

inline std::string utf8(CFStringRef text) { return CFStringToUTF8(text); }

inline CFRef<CFURLRef> fileURL(const fs::path& path, bool folder = false)
{
    return CFRef<CFURLRef>::adopt(
        CFURLCreateWithFileSystemPath(nullptr, cf(path.string()), kCFURLPOSIXPathStyle, folder));
}

inline FSRef refOf(const fs::path& path)
{
    FSRef ref{};
    CFURLGetFSRef(fileURL(path), &ref);
    return ref;
}

inline HFSUniStr255 hfsName(const std::u16string& text)
{
    HFSUniStr255 name{};
    name.length = static_cast<UInt16>(text.size());
    std::copy(text.begin(), text.end(), name.unicode);
    return name;
}

inline std::u16string textOf(const HFSUniStr255& name) { return std::u16string(name.unicode, name.length); }

inline bool isZero(const FSRef& ref)
{
    return std::all_of(std::begin(ref.hidden), std::end(ref.hidden), [](UInt8 b) { return b == 0; });
}

inline std::string contentsOf(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The names of the folder's entries, sorted.
inline std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder))
        names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The id of a process that has ended.
inline pid_t endedProcessId()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

inline mode_t permissionsOf(const fs::path& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Sets the process umask for the scope of the object.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : previous_(umask(mask)) {}
    ~ScopedUmask() { umask(previous_); }

private:
    mode_t previous_;
};

}  // namespace files_test
