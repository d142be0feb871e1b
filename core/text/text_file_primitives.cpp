#include "core/text/text_file_primitives.h"

#include "core/error_log.h"
#include "core/text/numbers_text.h"
#include "platform/appkit/services/file_data.h"
#include "platform/saving/replacement_file.h"
#include "platform/toolbox/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

SInt32 g_Mem_read_TERMINATOR = 0;

namespace {

constexpr unsigned char kTAB = 9;
constexpr unsigned char kLF = 10;
constexpr unsigned char kCR = 13;
constexpr unsigned char kETX = 3;
constexpr size_t kMaximumOpenFiles = 256;

struct OpenFile {
    std::FILE* stream = nullptr;   // null for a memory file
    std::string bytes;             // a memory file's contents
    SInt64 position = 0;
    SInt64 streamAt = -1;          // where the stream stands after the last read; -1 when unknown
    // A file opened for writing is a memory file until it is closed, when its bytes replace the
    // file on disk whole.
    std::unique_ptr<platform::saving::ReplacementFile> replacement;
    OSErr writeFailure = noErr;    // the first write that failed; later writes do nothing
};

std::map<FSIORefNum, OpenFile>& openFiles()
{
    static std::map<FSIORefNum, OpenFile> files;
    return files;
}

OpenFile* lookUp(FSIORefNum file)
{
    auto it = openFiles().find(file);
    return it == openFiles().end() ? nullptr : &it->second;
}

OSErr registerFile(OpenFile opened, FSIORefNum& file)
{
    auto& files = openFiles();
    if (files.size() >= kMaximumOpenFiles)
        return tmfoErr;
    FSIORefNum candidate = 1;
    while (files.count(candidate))
        ++candidate;
    files.emplace(candidate, std::move(opened));
    file = candidate;
    return noErr;
}

OSErr errnoCode(int error)
{
    switch (error) {
    case ENOENT: return fnfErr;
    case EACCES:
    case EPERM: return afpAccessDenied;
    case ENOSPC: return dskFulErr;
    case EMFILE:
    case ENFILE: return tmfoErr;
    default: return ioErr;
    }
}

OSErr openForWriting(const char* path, OpenFile& opened)
{
    errno = 0;
    opened.replacement = std::make_unique<platform::saving::ReplacementFile>(path);
    return opened.replacement->valid() ? noErr : errnoCode(errno);
}

// Replaces the file on disk by the bytes written.
OSErr commitWritten(OpenFile& open)
{
    errno = 0;
    if (open.replacement->write(open.bytes) && open.replacement->commit())
        return noErr;
    return errnoCode(errno != 0 ? errno : EIO);
}

// Only a regular file is read: a named pipe or device would block or never end.
OSErr openForReading(const char* path, std::FILE*& stream)
{
    platform::FileReadFailure failure = platform::FileReadFailure::none;
    stream = platform::openRegularFileStream(path, &failure);
    if (!stream) {
        switch (failure) {
        case platform::FileReadFailure::missing: return fnfErr;
        case platform::FileReadFailure::accessDenied: return afpAccessDenied;
        case platform::FileReadFailure::folder:
        case platform::FileReadFailure::notAFile:
        case platform::FileReadFailure::systemFile: return notAFileErr;
        default: return ioErr;
        }
    }
    return noErr;
}

bool isFieldEnd(int byte) { return byte == kTAB || byte == kCR || byte == kLF; }

// Reads one byte; false (code set) when none can be read.
bool readByte(FSIORefNum file, unsigned char& byte, OSErr& code)
{
    long count = 1;
    code = FSRead_(file, count, &byte);
    return code == noErr && count == 1;
}

OSErr writeTabOrCR(FSIORefNum file, SInt32 terminator, OSErr last)
{
    if (terminator != kTAB && terminator != kCR)
        return last;
    return FS_Write_Char(file, static_cast<unsigned char>(terminator));
}

void toPascal(const std::string& field, StringPtr text)
{
    size_t n = std::min<size_t>(field.size(), 255);
    text[0] = static_cast<unsigned char>(n);
    std::memcpy(text + 1, field.data(), n);
}

// The leading decimal number of a field; 0 when it holds none or holds bytes outside ASCII.
double parseNumber(const std::string& field)
{
    for (unsigned char c : field)
        if (c >= 0x80)
            return 0;
    Str255 text;
    toPascal(field, text);
    return pString_to_Double(text);
}

long truncateToLong(double value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return -2147483648L;
    return static_cast<long>(value);
}

// A field of a memory file, read straight from its bytes.
OSErr readMemoryField(OpenFile& open, std::string& field, SInt32 limit)
{
    const std::string& bytes = open.bytes;
    while (static_cast<SInt32>(field.size()) < limit) {
        if (open.position < 0 || open.position >= static_cast<SInt64>(bytes.size()))
            return eofErr;
        const auto byte = static_cast<unsigned char>(bytes[static_cast<size_t>(open.position++)]);
        if (isFieldEnd(byte))
            return noErr;
        field.push_back(static_cast<char>(byte));
    }
    return noErr;
}

// A field of a file on disk, read through the stream's own buffer.
OSErr readStreamField(OpenFile& open, std::string& field, SInt32 limit)
{
    if (open.streamAt != open.position && std::fseek(open.stream, static_cast<long>(open.position), SEEK_SET) != 0)
        return ioErr;
    open.streamAt = open.position;
    while (static_cast<SInt32>(field.size()) < limit) {
        const int byte = std::getc(open.stream);
        if (byte == EOF) {
            const bool failed = std::ferror(open.stream) != 0;
            open.streamAt = failed ? -1 : open.position;
            return failed ? ioErr : eofErr;
        }
        open.streamAt = ++open.position;
        if (isFieldEnd(byte))
            return noErr;
        field.push_back(static_cast<char>(byte));
    }
    return noErr;
}

// The general field reader with its own limit. Bytes read before a failure are kept in field.
OSErr readField(FSIORefNum file, std::string& field, SInt32 limit)
{
    field.clear();
    if (limit <= 0)
        return noErr;
    OpenFile* open = lookUp(file);
    if (!open)
        return rfNumErr;
    return open->stream ? readStreamField(*open, field, limit) : readMemoryField(*open, field, limit);
}

bool equalsPascal(const std::string& field, ConstStr255Param target)
{
    return field.size() == target[0] && std::memcmp(field.data(), target + 1, target[0]) == 0;
}

std::u16string unitsOf(CFStringRef text)
{
    std::u16string units(static_cast<size_t>(CFStringGetLength(text)), u'\0');
    if (!units.empty())
        CFStringGetCharacters(text, CFRangeMake(0, static_cast<CFIndex>(units.size())), units.data());
    return units;
}

OSErr writeLowBytes(CFStringRef text, FSIORefNum file, bool crOnlyLast)
{
    std::u16string units = unitsOf(text);
    std::string bytes;
    bytes.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        unsigned char low = static_cast<unsigned char>(units[i] & 0xFF);
        if (crOnlyLast && low == kCR && i + 1 < units.size())
            low = kLF;
        bytes.push_back(static_cast<char>(low));
    }
    long count = static_cast<long>(bytes.size());
    return count ? FSWrite_(file, count, bytes.data()) : noErr;
}

void appendLatin1(CFMutableStringRef text, const std::string& bytes)
{
    std::u16string units(bytes.begin(), bytes.end());
    for (size_t i = 0; i < bytes.size(); ++i)
        units[i] = static_cast<unsigned char>(bytes[i]);
    if (!units.empty())
        CFStringAppendCharacters(text, units.data(), static_cast<CFIndex>(units.size()));
}

// ---- Handles ----

bool appendToHandle(Handle h, const void* bytes, Size count)
{
    if (!h)
        return false;
    Size old = GetHandleSize(h);
    SetHandleSize(h, old + count);
    if (MemError() != noErr) {
        Bug(PSTR("Cannot grow handle"), MemError());
        return false;
    }
    if (count)
        std::memcpy(*h + old, bytes, static_cast<size_t>(count));
    return true;
}

enum class Ends { standard, withExtra, extraOnly };

bool endsField(int byte, Ends ends, SInt32 extra)
{
    switch (ends) {
    case Ends::standard: return byte == 0 || byte == kETX || byte == kTAB || byte == kLF || byte == kCR;
    case Ends::withExtra: return byte == 0 || byte == kTAB || byte == kCR || byte == static_cast<unsigned char>(extra);
    case Ends::extraOnly: return byte == static_cast<unsigned char>(extra);
    }
    return false;
}

// The handle field reader: see the header's result codes. terminatorAt receives the position of
// the terminator (or of the end).
SInt32 memReadField(Handle h, SInt32& index, std::string& field, Ends ends, SInt32 extra, SInt32* terminatorAt = nullptr)
{
    g_Mem_read_TERMINATOR = 0;
    field.clear();
    if (index < 0) {
        index = 1;
        return -1;
    }
    if (!h) {
        index = 1;
        return -2;
    }
    Size size = GetHandleSize(h);
    if (index >= size) {
        index += 1;
        return -3;
    }
    for (Size i = index; i < size; ++i) {
        signed char byte = static_cast<signed char>((*h)[i]);
        g_Mem_read_TERMINATOR = byte;
        if (endsField(static_cast<unsigned char>(byte), ends, extra)) {
            if (terminatorAt)
                *terminatorAt = static_cast<SInt32>(i);
            index = static_cast<SInt32>(i + 1);
            return 0;
        }
        if (field.size() == 255) {
            index = static_cast<SInt32>(i + 1);
            return -4;
        }
        field.push_back(static_cast<char>(byte));
    }
    if (terminatorAt)
        *terminatorAt = static_cast<SInt32>(size);
    index = static_cast<SInt32>(size + 1);
    return -3;
}

SInt32 memReadText(Handle h, SInt32& index, StringPtr text, Ends ends, SInt32 extra)
{
    std::string field;
    SInt32 result = memReadField(h, index, field, ends, extra);
    toPascal(field, text);
    return result;
}

SInt32 memReadNumber(Handle h, SInt32& index, double& value)
{
    value = 0;
    std::string field;
    SInt32 result = memReadField(h, index, field, Ends::standard, 0);
    if (result == 0)
        value = parseNumber(field);
    return result;
}

}  // namespace

// ---- Open files ----

OSErr FS_Open_File(const char* path, bool for_writing, FSIORefNum& file)
{
    file = 0;
    if (!path)
        return paramErr;
    OpenFile opened;
    if (const OSErr code = for_writing ? openForWriting(path, opened) : openForReading(path, opened.stream); code != noErr)
        return code;
    std::FILE* stream = opened.stream;
    OSErr code = registerFile(std::move(opened), file);
    if (code != noErr && stream)
        std::fclose(stream);
    return code;
}

OSErr FS_Open_Memory_File(std::string_view bytes, FSIORefNum& file)
{
    file = 0;
    OpenFile opened;
    opened.bytes.assign(bytes);
    return registerFile(std::move(opened), file);
}

std::string FS_Memory_File_Contents(FSIORefNum file)
{
    const OpenFile* open = lookUp(file);
    return open && !open->stream && !open->replacement ? open->bytes : std::string();
}

std::optional<std::string_view> FS_Memory_File_Bytes(FSIORefNum file)
{
    const OpenFile* open = lookUp(file);
    if (!open || open->stream || open->replacement)
        return std::nullopt;
    return std::string_view(open->bytes);
}

OSErr FS_Close_File(FSIORefNum file)
{
    auto it = openFiles().find(file);
    if (it == openFiles().end())
        return rfNumErr;
    OSErr code = it->second.writeFailure;
    if (it->second.stream && std::fclose(it->second.stream) != 0 && code == noErr)
        code = ioErr;
    if (it->second.replacement && code == noErr)
        code = commitWritten(it->second);
    openFiles().erase(it);
    return code;
}

OSErr FS_Get_Position(FSIORefNum file, SInt64& position)
{
    const OpenFile* open = lookUp(file);
    if (!open)
        return rfNumErr;
    position = open->position;
    return noErr;
}

OSErr FS_Set_Position(FSIORefNum file, SInt64 position)
{
    OpenFile* open = lookUp(file);
    if (!open)
        return rfNumErr;
    if (position < 0)
        return posErr;
    open->position = position;
    return noErr;
}

OSErr FS_Get_Size(FSIORefNum file, SInt64& size)
{
    OpenFile* open = lookUp(file);
    if (!open)
        return rfNumErr;
    if (!open->stream) {
        size = static_cast<SInt64>(open->bytes.size());
        return noErr;
    }
    open->streamAt = -1;
    if (std::fseek(open->stream, 0, SEEK_END) != 0)
        return ioErr;
    long end = std::ftell(open->stream);
    if (end < 0)
        return ioErr;
    size = end;
    return noErr;
}

OSErr FSRead_(FSIORefNum file, long& count, void* buffer)
{
    OpenFile* open = lookUp(file);
    long wanted = count;
    count = 0;
    if (!open)
        return rfNumErr;
    if (wanted <= 0)
        return noErr;
    if (!open->stream) {
        SInt64 available = static_cast<SInt64>(open->bytes.size()) - open->position;
        if (available > 0) {
            count = static_cast<long>(std::min<SInt64>(available, wanted));
            std::memcpy(buffer, open->bytes.data() + open->position, static_cast<size_t>(count));
        }
    } else {
        if (open->streamAt != open->position && std::fseek(open->stream, static_cast<long>(open->position), SEEK_SET) != 0)
            return ioErr;
        count = static_cast<long>(std::fread(buffer, 1, static_cast<size_t>(wanted), open->stream));
        open->streamAt = std::ferror(open->stream) ? -1 : open->position + count;
        if (count < wanted && std::ferror(open->stream))
            return ioErr;
    }
    open->position += count;
    return count < wanted ? eofErr : noErr;
}

// ---- File writers ----

namespace {

OSErr writeBytes(OpenFile* open, long& count, const void* bytes)
{
    long wanted = count;
    count = 0;
    if (wanted <= 0)
        return noErr;
    if (!open->stream) {
        SInt64 end = open->position + wanted;
        if (end > kMaxHandleSize)
            return dskFulErr;
        if (static_cast<SInt64>(open->bytes.size()) < end)
            open->bytes.resize(static_cast<size_t>(end));
        std::memcpy(open->bytes.data() + open->position, bytes, static_cast<size_t>(wanted));
        count = wanted;
    } else {
        open->streamAt = -1;
        if (std::fseek(open->stream, static_cast<long>(open->position), SEEK_SET) != 0)
            return ioErr;
        count = static_cast<long>(std::fwrite(bytes, 1, static_cast<size_t>(wanted), open->stream));
        if (count < wanted)
            return errnoCode(errno);
    }
    open->position += count;
    return noErr;
}

}  // namespace

OSErr FSWrite_(FSIORefNum file, long& count, const void* bytes)
{
    OpenFile* open = lookUp(file);
    if (!open || open->writeFailure != noErr) {
        count = 0;
        return open ? open->writeFailure : rfNumErr;
    }
    const OSErr code = writeBytes(open, count, bytes);
    open->writeFailure = code;
    return code;
}

OSErr FS_Write_Char(FSIORefNum file, unsigned char byte)
{
    long count = 1;
    return FSWrite_(file, count, &byte);
}

OSErr FS_Write_Str(const char* text, FSIORefNum file, SInt32 terminator)
{
    OSErr code = noErr;
    if (text) {
        long count = static_cast<long>(std::strlen(text));
        code = FSWrite_(file, count, text);
    }
    return writeTabOrCR(file, terminator, code);
}

OSErr FS_Write_pStr(ConstStr255Param text, FSIORefNum file, SInt32 terminator)
{
    OSErr code = noErr;
    if (text) {
        const unsigned char* end = static_cast<const unsigned char*>(std::memchr(text + 1, 0, text[0]));
        long count = end ? static_cast<long>(end - (text + 1)) : text[0];
        code = FSWrite_(file, count, text + 1);
    }
    return writeTabOrCR(file, terminator, code);
}

OSErr FS_Write_Num(double value, SInt32 decimals, FSIORefNum file, SInt32 terminator)
{
    Str255 text;
    Double_to_pString_E(value, decimals, text, 0);
    return FS_Write_pStr(text, file, terminator);
}

OSErr FS_Write_cfStr(CFStringRef text, FSIORefNum file, SInt32 terminator)
{
    if (!text)
        return noErr;
    std::u16string units = unitsOf(text);
    for (char16_t unit : units) {
        signed char low = static_cast<signed char>(unit & 0xFF);
        OSErr code = FS_Write_Char(file, low == terminator ? ' ' : static_cast<unsigned char>(low));
        if (code != noErr)
            return code;
    }
    return FS_Write_Char(file, static_cast<unsigned char>(terminator));
}

OSErr FS_Write_cfStr(CFStringRef text, FSIORefNum file)
{
    return text ? writeLowBytes(text, file, false) : noErr;
}

OSErr FS_Write_cfStr_NO_CR_in_middle(CFStringRef text, FSIORefNum file, SInt32 terminator)
{
    return writeTabOrCR(file, terminator, FS_Write_cfStr_NO_CR_in_middle(text, file));
}

OSErr FS_Write_cfStr_NO_CR_in_middle(CFStringRef text, FSIORefNum file)
{
    return text ? writeLowBytes(text, file, true) : noErr;
}

// ---- File readers ----

OSErr FS_Read_Field(std::string& field, FSIORefNum file, SInt32 limit)
{
    OSErr code = readField(file, field, limit);
    if (code != noErr)
        field.clear();
    return code;
}

OSErr FS_Read_pStr(StringPtr text, FSIORefNum file)
{
    std::string field;
    OSErr code = FS_Read_Field(field, file);
    toPascal(field, text);
    return code;
}

OSErr FS_Read_Str(char* text, SInt32 capacity, FSIORefNum file)
{
    if (!text || capacity < 1)
        return paramErr;
    std::string field;
    OSErr code = readField(file, field, capacity - 1);
    std::memcpy(text, field.data(), field.size());
    text[field.size()] = 0;
    return code;
}

OSErr FS_Read_Num(long& value, FSIORefNum file)
{
    std::string field;
    OSErr code = readField(file, field, 103);
    value = truncateToLong(parseNumber(field));
    return code;
}

OSErr FS_Read_Num(double& value, FSIORefNum file)
{
    std::string field;
    OSErr code = readField(file, field, 99);
    value = parseNumber(field);
    return code;
}

OSErr FS_Read_char(unsigned char& byte, FSIORefNum file)
{
    OSErr code = noErr;
    if (!readByte(file, byte, code))
        return code == noErr ? eofErr : code;
    return noErr;
}

OSErr FS_Read_to_next_LINE_END(FSIORefNum file)
{
    for (SInt32 n = 0; n < 999'999; ++n) {
        unsigned char byte = 0;
        OSErr code = noErr;
        if (!readByte(file, byte, code))
            return code == noErr ? eofErr : code;
        if (byte == kCR || byte == kLF)
            return noErr;
    }
    return noErr;
}

OSErr FS_Read_chars_until_first_non_NULL_char(FSIORefNum file)
{
    // Read in blocks, and no further than the end the file had when the skip began.
    SInt64 position = 0;
    SInt64 size = 0;
    if (FS_Get_Position(file, position) != noErr || FS_Get_Size(file, size) != noErr)
        return noErr;
    char block[4096];
    while (position < size) {
        long count = static_cast<long>(std::min<SInt64>(size - position, sizeof block));
        std::ignore = FS_Set_Position(file, position);
        std::ignore = FSRead_(file, count, block);
        if (count <= 0)
            break;
        const char* const end = block + count;
        const char* const found = std::find_if(static_cast<const char*>(block), end, [](char byte) { return byte != 0; });
        position += found - block;
        if (found != end)
            break;
    }
    std::ignore = FS_Set_Position(file, position);
    return noErr;
}

OSErr FS_Read_Until_pStr_found(ConstStr255Param target, FSIORefNum file)
{
    if (target[0] == 0)
        return noErr;
    std::string field;
    for (SInt32 n = 0; n < 100'000; ++n) {
        OSErr code = FS_Read_Field(field, file);
        if (code != noErr) {
            Bug(target, code);
            return code;
        }
        if (equalsPascal(field, target))
            return noErr;
    }
    Bug(PSTR("Field search gave up"), -1);
    return -1;
}

OSErr FS_Read_Until_pStr_found(ConstStr255Param target1, ConstStr255Param target2, FSIORefNum file, StringPtr found)
{
    found[0] = 0;
    std::string field;
    for (SInt32 n = 0; n <= 100'000; ++n) {
        for (ConstStr255Param target : {target1, target2})
            if (equalsPascal(field, target)) {
                std::memcpy(found, target, target[0] + 1u);
                return noErr;
            }
        if (n == 100'000)
            break;
        OSErr code = FS_Read_Field(field, file);
        if (code != noErr)
            return code;
    }
    Bug(PSTR("Field search gave up"), -1);
    return -1;
}

OSErr FS_Read_Until_Number_Found(long number, FSIORefNum file)
{
    for (SInt32 n = 0; n < 100'000; ++n) {
        long value = 0;
        OSErr code = FS_Read_Num(value, file);
        if (code != noErr)
            return code;
        if (value == number)
            return noErr;
    }
    return -1;
}

OSErr FS_Read_cfStr_until(CFMutableStringRef text, FSIORefNum file, SInt32 terminator)
{
    if (!text) {
        Bug(PSTR("FS_Read_cfStr_until: no string"));
        return noErr;
    }
    SInt64 size = 0;
    if (terminator == -100 || FS_Get_Size(file, size) != noErr)
        return noErr;
    std::string bytes;
    OSErr result = noErr;
    while (true) {
        SInt64 position = 0;
        if (FS_Get_Position(file, position) != noErr || position >= size) {
            Bug(PSTR("FS_Read_cfStr_until: end of file"));
            result = -1;
            break;
        }
        unsigned char byte = 0;
        OSErr code = noErr;
        if (!readByte(file, byte, code) || byte == static_cast<unsigned char>(terminator))
            break;
        bytes.push_back(static_cast<char>(byte));
    }
    appendLatin1(text, bytes);
    return result;
}

OSErr FS_EOF(FSIORefNum file)
{
    SInt64 position = 0;
    SInt64 size = 0;
    OSErr code = FS_Get_Position(file, position);
    if (code == noErr)
        code = FS_Get_Size(file, size);
    if (code != noErr)
        return code;
    return position >= size ? 1 : 0;
}

// ---- Memory handles ----

SInt32 Mem_Write_pStr(Handle h, ConstStr255Param text, SInt32 terminator)
{
    unsigned char end = static_cast<unsigned char>(terminator);
    if (!h || !appendToHandle(h, text + 1, text[0]) || !appendToHandle(h, &end, 1)) {
        Bug(PSTR("Mem_Write_pStr: no handle"));
        return -1;
    }
    return 0;
}

SInt32 Mem_Write_Double(Handle h, double value, SInt32 decimals, SInt32 terminator)
{
    Str255 text;
    Double_to_pString_G(value, decimals, text);
    return Mem_Write_pStr(h, text, terminator);
}

SInt32 Mem_Write_cfStr(Handle h, CFStringRef text, SInt32 terminator)
{
    if (!h || !text) {
        Bug(PSTR("Mem_Write_cfStr: no handle or string"));
        return -1;
    }
    std::u16string units = unitsOf(text);
    std::string bytes;
    for (char16_t unit : units)
        bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(terminator));
    return appendToHandle(h, bytes.data(), static_cast<Size>(bytes.size())) ? 0 : -1;
}

SInt32 Mem_Write_Handle(Handle to, Handle from)
{
    if (!to || !from) {
        Bug(PSTR("Mem_Write_Handle: no handle"));
        return -1;
    }
    Size count = GetHandleSize(from);
    std::string copy(*from, static_cast<size_t>(count));
    return appendToHandle(to, copy.data(), count) ? 0 : -2;
}

SInt32 Mem_Read_pStr(Handle h, SInt32& index, StringPtr text)
{
    return memReadText(h, index, text, Ends::standard, 0);
}

SInt32 Mem_Read_pStr(Handle h, SInt32 start, StringPtr text, SInt32& end)
{
    std::string field;
    end = start;
    SInt32 result = memReadField(h, start, field, Ends::standard, 0, &end);
    toPascal(field, text);
    return result;
}

SInt32 Mem_Read_pStr_with_terminator(Handle h, SInt32& index, StringPtr text, SInt32 extra)
{
    return memReadText(h, index, text, Ends::withExtra, extra);
}

SInt32 Mem_Read_pStr_with_terminator_ONLY(Handle h, SInt32& index, StringPtr text, SInt32 extra)
{
    return memReadText(h, index, text, Ends::extraOnly, extra);
}

SInt32 Mem_Read_Long(Handle h, SInt32& index, long& value)
{
    double number = 0;
    SInt32 result = memReadNumber(h, index, number);
    value = truncateToLong(number);
    return result;
}

SInt32 Mem_Read_Double(Handle h, SInt32& index, double& value)
{
    return memReadNumber(h, index, value);
}

SInt32 Mem_Read_cfStr(Handle h, CFMutableStringRef text, SInt32& index, SInt32 terminator)
{
    if (index < 0)
        return -1;
    if (!h)
        return -2;
    if (!text)
        return 0;
    Size size = GetHandleSize(h);
    std::string bytes;
    SInt32 result = -3;
    while (index < size) {
        unsigned char byte = static_cast<unsigned char>((*h)[index++]);
        if (byte == static_cast<unsigned char>(terminator)) {
            result = 0;
            break;
        }
        bytes.push_back(static_cast<char>(byte));
    }
    appendLatin1(text, bytes);
    return result;
}

SInt32 Mem_Read_Until_pStr_found(Handle h, SInt32& index, ConstStr255Param target)
{
    if (target[0] == 0)
        return 0;
    std::string field;
    for (SInt32 n = 0; n < 20'000; ++n) {
        SInt32 result = memReadField(h, index, field, Ends::standard, 0);
        if (result == -3 || result == -1 || result == -2) {
            Bug(target, result);
            return result;
        }
        if (equalsPascal(field, target))
            return 0;
    }
    Bug(PSTR("Handle field search gave up"), -1);
    return -1;
}

SInt32 Mem_Read_Until_pStr_found(Handle h, SInt32& index, ConstStr255Param target1, ConstStr255Param target2,
                                 StringPtr found)
{
    found[0] = 0;
    std::string field;
    for (SInt32 n = 0; n <= 2'000; ++n) {
        for (ConstStr255Param target : {target1, target2})
            if (equalsPascal(field, target)) {
                std::memcpy(found, target, target[0] + 1u);
                return 0;
            }
        if (n == 2'000)
            break;
        SInt32 result = memReadField(h, index, field, Ends::standard, 0);
        if (result == -3 || result == -1 || result == -2)
            return result;
    }
    Bug(PSTR("Handle field search gave up"), -1);
    return -1;
}

SInt32 Mem_Count_Short_Items_in_Handle_Contents(Handle h)
{
    if (!h)
        return 0;
    SInt32 count = 0;
    SInt32 index = 0;
    std::string field;
    while (true) {
        SInt32 result = memReadField(h, index, field, Ends::standard, 0);
        if (result == 0) {
            ++count;
            continue;
        }
        if (result == -4 || !field.empty())
            ++count;
        return count;
    }
}

SInt32 Mem_Write_Handle_to_File(Handle h, FSIORefNum file)
{
    if (h) {
        long count = static_cast<long>(GetHandleSize(h));
        std::ignore = FSWrite_(file, count, *h);
    }
    return 0;
}

SInt32 Mem_Read_Whole_File_into_Handle(Handle h, FSIORefNum file)
{
    if (file == 0)
        return -3;
    if (!h)
        return -1;
    SInt64 size = 0;
    OSErr code = FS_Get_Size(file, size);
    if (code != noErr)
        return code;
    if (size > kMaxHandleSize)
        return memFullErr;
    SetHandleSize(h, static_cast<Size>(size));
    if (MemError() != noErr)
        return MemError();
    std::ignore = FS_Set_Position(file, 0);
    long count = static_cast<long>(size);
    return FSRead_(file, count, *h);
}
