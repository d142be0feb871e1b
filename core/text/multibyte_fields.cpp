#include "core/text/multibyte_fields.h"

#include "core/error_log.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::array<CFStringEncoding, 14> kGuessedEncodings{
    kCFStringEncodingUTF16LE,   kCFStringEncodingASCII,      kCFStringEncodingUnicode,
    kCFStringEncodingMacRoman,  kCFStringEncodingNonLossyASCII, kCFStringEncodingUTF16BE,
    kCFStringEncodingUnicode,   kCFStringEncodingUTF8,       kCFStringEncodingWindowsLatin1,
    kCFStringEncodingISOLatin1, kCFStringEncodingNextStepLatin,
    0x1c000100,   // UTF-32 little-endian
    0x18000100,   // UTF-32 big-endian
    0x0c000100,   // UTF-32
};

constexpr char kFinalEscapePadding[4] = {0, 0, 0, 0};

// The external representation, "?" for characters the encoding lacks; false when none can be made.
bool externalRepresentation(CFStringRef text, CFStringEncoding encoding, std::string& bytes)
{
    CFRange all = CFRangeMake(0, CFStringGetLength(text));
    CFIndex size = 0;
    CFIndex converted = CFStringGetBytes(text, all, encoding, '?', true, nullptr, 0, &size);
    if (converted != all.length)
        return false;
    bytes.assign(static_cast<size_t>(size), '\0');
    return size == 0 ||
           CFStringGetBytes(text, all, encoding, '?', true, reinterpret_cast<UInt8*>(bytes.data()), size, &size) ==
               all.length;
}

SInt32 writeBytes(FSIORefNum file, const void* bytes, size_t size)
{
    long count = static_cast<long>(size);
    OSErr code = count ? FSWrite_(file, count, bytes) : noErr;
    if (code != noErr)
        Bug(PSTR("Multi-byte string write failed"), code);
    return code;
}

bool appendConverted(CFMutableStringRef text, const std::string& bytes, CFStringEncoding encoding)
{
    CFRef<CFStringRef> decoded = CFRef<CFStringRef>::adopt(CFStringCreateWithBytes(
        kCFAllocatorDefault, reinterpret_cast<const UInt8*>(bytes.data()), static_cast<CFIndex>(bytes.size()),
        encoding, false));
    if (!decoded)
        return false;
    CFStringAppend(text, decoded.get());
    return true;
}

// Reads a file's bytes a block at a time from a position up to a size; on destruction the file
// stands just after the last byte taken.
class BlockReader {
public:
    BlockReader(FSIORefNum file, SInt64 position, SInt64 size) : file_(file), position_(position), size_(size) {}
    ~BlockReader() { std::ignore = FS_Set_Position(file_, position_); }
    BlockReader(const BlockReader&) = delete;
    BlockReader& operator=(const BlockReader&) = delete;

    bool more() const { return position_ < size_; }
    bool next(unsigned char& byte)
    {
        if (at_ == block_.size() && !refill())
            return false;
        byte = static_cast<unsigned char>(block_[at_++]);
        ++position_;
        return true;
    }
    // Gives back the byte just taken (once after each next).
    void putBack()
    {
        --at_;
        --position_;
    }

private:
    bool refill()
    {
        if (!more() || FS_Set_Position(file_, position_) != noErr)
            return false;
        long count = static_cast<long>(std::min<SInt64>(size_ - position_, kBlockBytes));
        block_.resize(static_cast<size_t>(count));
        if (FSRead_(file_, count, block_.data()) != noErr || count <= 0) {
            block_.clear();
            return false;
        }
        block_.resize(static_cast<size_t>(count));
        at_ = 0;
        return true;
    }

    static constexpr SInt64 kBlockBytes = 512;
    FSIORefNum file_;
    SInt64 position_;
    SInt64 size_;
    std::string block_;
    size_t at_ = 0;
};

// Reads bytes held in memory from a position.
class ByteReader {
public:
    ByteReader(std::string_view bytes, size_t position) : bytes_(bytes), position_(position) {}
    bool more() const { return position_ < bytes_.size(); }
    bool next(unsigned char& byte)
    {
        if (!more())
            return false;
        byte = static_cast<unsigned char>(bytes_[position_++]);
        return true;
    }
    void putBack() { --position_; }
    size_t position() const { return position_; }

private:
    std::string_view bytes_;
    size_t position_;
};

// The Unicode representation of an empty string: nothing to convert.
bool isByteOrderMarkAlone(const std::string& bytes, CFStringEncoding encoding)
{
    return encoding == kCFStringEncodingUnicode && bytes.size() == 2 &&
           ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
}

// Takes one escaped string up to the terminator (consumed) and appends its text.
template <typename Bytes>
void appendUnescaped(CFMutableStringRef text, Bytes& in, SInt32 terminator, CFStringEncoding encoding)
{
    std::string kept;
    unsigned char c = 0;
    while (in.next(c)) {
        if (c == kEscapeByte && in.more()) {
            unsigned char d = 0;
            if (!in.next(d)) {
                kept.push_back(static_cast<char>(c));
                break;
            }
            if (static_cast<signed char>(d) == terminator) {
                kept.push_back(static_cast<char>(d));
                continue;
            }
            kept.push_back(static_cast<char>(c));
            in.putBack();
            continue;
        }
        if (static_cast<signed char>(c) == terminator)
            break;
        kept.push_back(static_cast<char>(c));
    }
    const size_t n = kept.size();
    if (n >= 5 && kept.compare(n - 4, 4, kFinalEscapePadding, 4) == 0 &&
        static_cast<unsigned char>(kept[n - 5]) == kEscapeByte)
        kept.resize(n - 4);
    if (!kept.empty() && !isByteOrderMarkAlone(kept, encoding) && !appendConverted(text, kept, encoding))
        Bug(PSTR("Multi-byte string does not convert"));
}

}  // namespace

SInt32 FS_Write_cfStr_MultiByte__MASTER__1007(CFStringRef text, FSIORefNum file, SInt32 terminator,
                                              CFStringEncoding encoding)
{
    if (!text)
        return 0;
    std::string representation;
    if (externalRepresentation(text, encoding, representation)) {
        std::string escaped;
        escaped.reserve(representation.size() + representation.size() / 8);
        for (char byte : representation) {
            if (terminator != 0 && static_cast<signed char>(byte) == terminator)
                escaped.push_back(static_cast<char>(kEscapeByte));
            escaped.push_back(byte);
        }
        writeBytes(file, escaped.data(), escaped.size());
        if (!escaped.empty() && static_cast<unsigned char>(escaped.back()) == kEscapeByte)
            writeBytes(file, kFinalEscapePadding, sizeof kFinalEscapePadding);
    } else {
        Bug(PSTR("No external representation of a string"));
    }
    if (terminator != 0)
        std::ignore = FS_Write_Char(file, static_cast<unsigned char>(terminator));
    return 0;
}

SInt32 FS_Write_cfStr_MultiByte__y601(CFStringRef text, FSIORefNum file, SInt32 terminator)
{
    return FS_Write_cfStr_MultiByte__MASTER__1007(text, file, terminator, kCFStringEncodingUnicode);
}

SInt32 FS_Write_cfStr_MultiByte__DEP(CFStringRef text, FSIORefNum file, SInt32 terminator)
{
    return FS_Write_cfStr_MultiByte__MASTER__1007(text, file, terminator, kCFStringEncodingUnicode);
}

SInt32 FS_Write_cfStr_MultiByte__y808(CFStringRef text, FSIORefNum file, CFStringEncoding encoding, SInt32 terminator)
{
    return FS_Write_cfStr_MultiByte__MASTER__1007(text, file, terminator, encoding);
}

SInt32 FS_Write_cfStr_MultiByte_with_encoding__807(CFStringRef text, FSIORefNum file, SInt32 terminator,
                                                   CFStringEncoding encoding)
{
    return FS_Write_cfStr_MultiByte__MASTER__1007(text, file, terminator, encoding);
}

SInt32 FS_Write_cfStr_MultiByte__DEP(CFStringRef text, FSIORefNum file)
{
    std::string representation;
    if (text && externalRepresentation(text, kCFStringEncodingUnicode, representation))
        writeBytes(file, representation.data(), representation.size());
    return 0;
}

SInt32 FS_Read_Multibyte_cfStr_until__MASTER__1007(CFMutableStringRef text, FSIORefNum file, SInt32 terminator,
                                                   CFStringEncoding encoding)
{
    if (!text) {
        Bug(PSTR("FS_Read_Multibyte_cfStr_until: no string"));
        return 0;
    }
    SInt64 size = 0;
    SInt64 position = 0;
    if (FS_Get_Size(file, size) == noErr && FS_Get_Position(file, position) == noErr && position < size) {
        BlockReader in(file, position, size);
        appendUnescaped(text, in, terminator, encoding);
    }
    return 0;
}

SInt32 Read_Multibyte_cfStr_until_in_Bytes(CFMutableStringRef text, std::string_view bytes, size_t& position,
                                           SInt32 terminator, CFStringEncoding encoding)
{
    if (!text) {
        Bug(PSTR("FS_Read_Multibyte_cfStr_until: no string"));
        return 0;
    }
    ByteReader in(bytes, position);
    appendUnescaped(text, in, terminator, encoding);
    position = in.position();
    return 0;
}

SInt32 FS_Read_Multibyte_cfStr_until(CFMutableStringRef text, FSIORefNum file, SInt32 terminator)
{
    return FS_Read_Multibyte_cfStr_until__MASTER__1007(text, file, terminator, kCFStringEncodingUnicode);
}

SInt32 FS_Read_Multibyte_cfStr_until(CFMutableStringRef text, FSIORefNum file, SInt32 terminator,
                                     CFStringEncoding encoding)
{
    return FS_Read_Multibyte_cfStr_until__MASTER__1007(text, file, terminator, encoding);
}

SInt32 FS_Read_Multibyte_cfStr_whole_file__y703(CFMutableStringRef text, FSIORefNum file, CFStringEncoding encoding)
{
    if (!text)
        return -2;
    SInt64 size = 0;
    SInt64 position = 0;
    if (FS_Get_Size(file, size) != noErr || FS_Get_Position(file, position) != noErr || position >= size)
        return 0;
    if (size - position > kMaxHandleSize) {
        Bug(PSTR("File too large to read whole"));
        return 0;
    }
    std::string bytes(static_cast<size_t>(size - position), '\0');
    long count = static_cast<long>(bytes.size());
    std::ignore = FSRead_(file, count, bytes.data());
    bytes.resize(static_cast<size_t>(count));
    appendConverted(text, bytes, encoding);
    return 0;
}

SInt32 FS_Read_File_Start_to_establish_encoding_method(const char* path, CFStringRef key, SInt32 byte_count,
                                                       CFStringEncoding& encoding)
{
    if (!key)
        return -1;
    if (CFStringGetLength(key) == 0)
        return -2;
    FSIORefNum file = 0;
    OSErr code = FS_Open_File(path, false, file);
    if (code != noErr)
        return code;
    std::string bytes(static_cast<size_t>(std::max<SInt32>(byte_count, 0)), '\0');
    long count = static_cast<long>(bytes.size());
    std::ignore = FSRead_(file, count, bytes.data());
    std::ignore = FS_Close_File(file);
    bytes.resize(static_cast<size_t>(count));
    for (CFStringEncoding candidate : kGuessedEncodings) {
        CFRef<CFMutableStringRef> text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutable(kCFAllocatorDefault, 0));
        if (!appendConverted(text.get(), bytes, candidate) || CFStringGetLength(text.get()) == 0)
            continue;
        if (CFStringFind(text.get(), key, 0).location != kCFNotFound) {
            encoding = candidate;
            return 0;
        }
    }
    return 0;
}
