#include "codewindow/code_window_file.h"

#include "platform/cf/compression.h"
#include "platform/appkit/services/file_data.h"

#include <cstring>

namespace {

constexpr char kMagic[8] = {'Q', 'M', 'C', 'W', 'D', 'O', 'C', '\n'};

void appendBigEndian(std::vector<UInt8>& bytes, UInt32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<UInt8>(value >> shift));
}

UInt32 readBigEndian(const UInt8* bytes)
{
    return UInt32(bytes[0]) << 24 | UInt32(bytes[1]) << 16 | UInt32(bytes[2]) << 8 | UInt32(bytes[3]);
}

// The largest file that can hold an archive of the largest length: zlib's stored blocks add at
// most 5 bytes a 16 KiB block, plus its header and checksum.
constexpr std::size_t kMaxFileBytes =
    kCodeWindowFileHeaderBytes + std::size_t(kCodeWindowArchiveMaxBytes) + std::size_t(kCodeWindowArchiveMaxBytes) / 1000 + 64;

}  // namespace

CFDataRef CWCodeWindowFileCreateData(CFDataRef archive)
{
    if (!archive || CFDataGetLength(archive) > kCodeWindowArchiveMaxBytes)
        return nullptr;
    CFRef<CFDataRef> stream = CFRef<CFDataRef>::adopt(platform::newZlibCompressedData(archive));
    if (!stream)
        return nullptr;
    std::vector<UInt8> bytes(kMagic, kMagic + sizeof kMagic);
    appendBigEndian(bytes, kCodeWindowFileVersion);
    appendBigEndian(bytes, static_cast<UInt32>(CFDataGetLength(archive)));
    bytes.insert(bytes.end(), CFDataGetBytePtr(stream), CFDataGetBytePtr(stream) + CFDataGetLength(stream));
    return CFDataCreate(nullptr, bytes.data(), static_cast<CFIndex>(bytes.size()));
}

bool CWCodeWindowFileMayStartWith(const UInt8* bytes, std::size_t count)
{
    return count < sizeof kMagic || std::memcmp(bytes, kMagic, sizeof kMagic) == 0;
}

CFDataRef CWCodeWindowFileCopyArchive(CFDataRef file)
{
    if (!file || static_cast<std::size_t>(CFDataGetLength(file)) <= kCodeWindowFileHeaderBytes)
        return nullptr;
    const UInt8* bytes = CFDataGetBytePtr(file);
    if (std::memcmp(bytes, kMagic, sizeof kMagic) != 0 || readBigEndian(bytes + 8) != kCodeWindowFileVersion)
        return nullptr;
    const UInt32 length = readBigEndian(bytes + 12);
    if (length == 0 || length > kCodeWindowArchiveMaxBytes)
        return nullptr;
    CFRef<CFDataRef> stream = CFRef<CFDataRef>::adopt(CFDataCreate(
        nullptr, bytes + kCodeWindowFileHeaderBytes, CFDataGetLength(file) - CFIndex(kCodeWindowFileHeaderBytes)));
    CFDataRef archive = platform::newZlibDecompressedData(stream, length);
    if (archive && CFDataGetLength(archive) != CFIndex(length)) {
        CFRelease(archive);
        return nullptr;
    }
    return archive;
}

CFDataRef CWCodeWindowFileCopyContents(const std::string& path)
{
    return platform::createDataWithContentsOfFile(path, static_cast<CFIndex>(kMaxFileBytes));
}

bool CWCodeWindowFileWriteContents(CFDataRef bytes, const std::string& path)
{
    return platform::writeDataToFileAtomically(bytes, path);
}
