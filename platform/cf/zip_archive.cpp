// Zip archives written by hand (local headers, central directory, end record) with zlib's crc32.
#include "platform/cf/zip_archive.h"

#include "platform/saving/replacement_file.h"

#include <zlib.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <vector>

namespace platform {

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kZip32Limit = 0xFFFFFFFFu;
constexpr std::size_t kMaxEntries = 0xFFFF;
constexpr std::size_t kChunk = 1 << 16;

struct Entry {
    std::string name;       // archive name; folders end in "/"
    fs::path source;        // empty for folders
    std::uint32_t mode = 0;
    std::uint16_t dosTime = 0;
    std::uint16_t dosDate = 0;
    std::uint32_t crc = 0;
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
};

class Writer {
public:
    void u16(std::uint16_t v) { bytes_.push_back(v & 0xFF), bytes_.push_back(v >> 8); }
    void u32(std::uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); }
    void text(const std::string& s) { bytes_.insert(bytes_.end(), s.begin(), s.end()); }
    const std::vector<unsigned char>& bytes() const { return bytes_; }

private:
    std::vector<unsigned char> bytes_;
};

constexpr std::uint16_t kVersionNeeded = 10;            // stored entries, no extensions
constexpr std::uint16_t kVersionMadeBy = (3 << 8) | 20; // Unix attributes
constexpr std::uint16_t kUtf8Names = 1 << 11;

void setDosTime(Entry& entry, const struct stat& st)
{
    std::tm local{};
    const time_t seconds = st.st_mtime;
    localtime_r(&seconds, &local);
    const int year = std::clamp(local.tm_year + 1900, 1980, 2107);
    entry.dosDate = static_cast<std::uint16_t>(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    entry.dosTime = static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
}

Writer localHeader(const Entry& entry)
{
    Writer w;
    w.u32(0x04034b50);
    w.u16(kVersionNeeded);
    w.u16(kUtf8Names);
    w.u16(0);   // stored
    w.u16(entry.dosTime);
    w.u16(entry.dosDate);
    w.u32(entry.crc);
    w.u32(entry.size);
    w.u32(entry.size);
    w.u16(static_cast<std::uint16_t>(entry.name.size()));
    w.u16(0);
    w.text(entry.name);
    return w;
}

void centralHeader(Writer& w, const Entry& entry)
{
    w.u32(0x02014b50);
    w.u16(kVersionMadeBy);
    w.u16(kVersionNeeded);
    w.u16(kUtf8Names);
    w.u16(0);
    w.u16(entry.dosTime);
    w.u16(entry.dosDate);
    w.u32(entry.crc);
    w.u32(entry.size);
    w.u32(entry.size);
    w.u16(static_cast<std::uint16_t>(entry.name.size()));
    w.u16(0);   // extra
    w.u16(0);   // comment
    w.u16(0);   // disk
    w.u16(0);   // internal attributes
    w.u32(entry.mode << 16);
    w.u32(entry.offset);
    w.text(entry.name);
}

// The folder and everything below it, folders before their contents, names in order.
std::string collect(const fs::path& folder, const std::string& name, std::vector<Entry>& entries)
{
    struct stat st {};
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return "Not a folder: " + folder.string();
    Entry dir;
    dir.name = name + "/";
    dir.mode = st.st_mode;
    setDosTime(dir, st);
    entries.push_back(dir);
    std::error_code error;
    std::vector<fs::path> children;
    for (const auto& child : fs::directory_iterator(folder, error))
        children.push_back(child.path());
    if (error)
        return "Cannot read folder " + folder.string() + ": " + error.message();
    std::sort(children.begin(), children.end());
    for (const auto& child : children) {
        const std::string childName = name + "/" + child.filename().string();
        if (lstat(child.c_str(), &st) != 0)
            return "Cannot read " + child.string();
        if (S_ISDIR(st.st_mode)) {
            if (auto failure = collect(child, childName, entries); !failure.empty())
                return failure;
        } else if (S_ISREG(st.st_mode)) {
            if (static_cast<std::uint64_t>(st.st_size) >= kZip32Limit)
                return "File too large for the archive: " + child.string();
            Entry file;
            file.name = childName;
            file.source = child;
            file.mode = st.st_mode;
            setDosTime(file, st);
            entries.push_back(file);
        }
        if (entries.size() > kMaxEntries)
            return "Too many files for the archive in " + folder.string();
    }
    return {};
}

// The archive, written whole to a fresh file beside its path and renamed over it by commit().
class Output {
public:
    explicit Output(const std::string& path) : file_(path) {}

    bool isOpen() const { return file_.valid(); }
    std::uint64_t position() const { return position_; }
    bool write(const unsigned char* data, std::size_t length)
    {
        position_ += length;
        return file_.write(std::string_view(reinterpret_cast<const char*>(data), length));
    }
    bool write(const Writer& w) { return write(w.bytes().data(), w.bytes().size()); }
    bool patch(std::uint64_t at, const Writer& w)
    {
        return file_.writeAt(at, std::string_view(reinterpret_cast<const char*>(w.bytes().data()), w.bytes().size()));
    }
    bool commit() { return file_.commit(); }

private:
    saving::ReplacementFile file_;
    std::uint64_t position_ = 0;
};

// Copies the file's bytes after its header, then writes the header again with crc and size.
std::string writeEntry(Output& out, Entry& entry)
{
    if (out.position() > kZip32Limit)
        return "Archive too large";
    entry.offset = static_cast<std::uint32_t>(out.position());
    if (!out.write(localHeader(entry)))
        return "Cannot write the archive";
    if (entry.source.empty())
        return {};
    std::FILE* in = std::fopen(entry.source.c_str(), "rb");
    if (!in)
        return "Cannot read " + entry.source.string();
    std::array<unsigned char, kChunk> buffer;
    uLong crc = crc32(0, nullptr, 0);
    std::uint64_t size = 0;
    std::size_t got = 0;
    bool written = true;
    while (written && (got = std::fread(buffer.data(), 1, buffer.size(), in)) > 0) {
        crc = crc32(crc, buffer.data(), static_cast<uInt>(got));
        size += got;
        written = size < kZip32Limit && out.write(buffer.data(), got);
    }
    const bool readFailed = std::ferror(in) != 0;
    std::fclose(in);
    if (readFailed)
        return "Cannot read " + entry.source.string();
    if (!written)
        return size >= kZip32Limit ? "File too large for the archive: " + entry.source.string() : "Cannot write the archive";
    entry.crc = static_cast<std::uint32_t>(crc);
    entry.size = static_cast<std::uint32_t>(size);
    return out.patch(entry.offset, localHeader(entry)) ? std::string() : "Cannot write the archive";
}

std::string writeArchive(const std::string& path, std::vector<Entry>& entries)
{
    Output out(path);
    if (!out.isOpen())
        return "Cannot create " + path;
    for (auto& entry : entries)
        if (auto failure = writeEntry(out, entry); !failure.empty())
            return failure;
    const std::uint64_t start = out.position();
    Writer central;
    for (const auto& entry : entries)
        centralHeader(central, entry);
    const std::uint64_t centralSize = central.bytes().size();
    if (start + centralSize > kZip32Limit)
        return "Archive too large";
    central.u32(0x06054b50);
    central.u16(0);
    central.u16(0);
    central.u16(static_cast<std::uint16_t>(entries.size()));
    central.u16(static_cast<std::uint16_t>(entries.size()));
    central.u32(static_cast<std::uint32_t>(centralSize));
    central.u32(static_cast<std::uint32_t>(start));
    central.u16(0);
    if (!out.write(central))
        return "Cannot write " + path;
    return out.commit() ? std::string() : "Cannot create " + path;
}

}  // namespace

std::string writeStoredZipOfFolder(const std::string& parentFolder, const std::string& folderName,
                                   const std::string& archivePath)
{
    std::vector<Entry> entries;
    if (auto failure = collect(fs::path(parentFolder) / folderName, folderName, entries); !failure.empty())
        return failure;
    return writeArchive(archivePath, entries);
}

}  // namespace platform
