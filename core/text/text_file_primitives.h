// Field texts: the older documents are byte texts of fields, a field ended by TAB (9) inside a line
// and by CR (13) at the end of a line. The FS_ family reads and writes fields at the current
// position of an open file; the Mem_ family works in a memory handle with a read index.
//
// Open files are named by a 16-bit reference number and are either a file on disk or a byte
// buffer held in memory (for readers of bytes already loaded, and for tests). Results are the
// file system's codes: 0 for success, eofErr for a read past the end, others passed through.
// Handle readers give -1 for a negative index, -2 for a null handle, -3 at the end of the data and
// -4 for a field over 255 characters. Nothing throws; every field read is bounded by its limit.
// Main thread.
#pragma once

#include "platform/cf/string.h"
#include "platform/toolbox/memory.h"
#include "platform/cf/types.h"

#include <optional>
#include <string>
#include <string_view>

using FSIORefNum = SInt16;

constexpr OSErr eofErr = -39;
constexpr OSErr posErr = -40;
constexpr OSErr tmfoErr = -42;
constexpr OSErr opWrErr = -49;
constexpr OSErr rfNumErr = -51;

// The longest field the general file reader takes whole; the rest is read as a further field.
inline constexpr SInt32 kFieldReaderLimit = 2004;

// Set by every Mem_ field reader to the last byte it examined (sign-extended), 0 when none.
extern SInt32 g_Mem_read_TERMINATOR;

// ---- Open files ----

// Opens the file at the path: for reading, or for writing (starting empty). What is written is
// held until FS_Close_File, which replaces the file whole by it through a fresh file beside it
// (replacement_file.h: permissions kept, a new file with the user's umask), so that a failure or
// a kill leaves the old file as it was. fnfErr, afpAccessDenied, ioErr, tmfoErr when too many
// files are open; for reading, notAFileErr at once for anything but a regular file (folder,
// named pipe, device, /proc file).
[[nodiscard]] OSErr FS_Open_File(const char* path, bool for_writing, FSIORefNum& file);
// Opens a readable and writable file held in memory, starting with a copy of the bytes.
[[nodiscard]] OSErr FS_Open_Memory_File(std::string_view bytes, FSIORefNum& file);
// The bytes of a memory file; empty for any other reference.
std::string FS_Memory_File_Contents(FSIORefNum file);
// The same bytes in place, valid until the file is written to or closed; none for any other
// reference.
std::optional<std::string_view> FS_Memory_File_Bytes(FSIORefNum file);
// The code of the first write that failed, if any (a file opened for writing then stays as it
// was); else, for a file opened for writing, the code of replacing the file on disk (dskFulErr).
[[nodiscard]] OSErr FS_Close_File(FSIORefNum file);
[[nodiscard]] OSErr FS_Get_Position(FSIORefNum file, SInt64& position);
// posErr for a negative position; a position beyond the end is allowed (reads then fail).
[[nodiscard]] OSErr FS_Set_Position(FSIORefNum file, SInt64 position);
[[nodiscard]] OSErr FS_Get_Size(FSIORefNum file, SInt64& size);
// Reads up to count bytes; count becomes the number read (eofErr when fewer than asked).
[[nodiscard]] OSErr FSRead_(FSIORefNum file, long& count, void* buffer);

// ---- File writers: the code of the last write ----
// A failed write is kept: every later write to the file does nothing and returns it again, and
// FS_Close_File returns it.

[[nodiscard]] OSErr FSWrite_(FSIORefNum file, long& count, const void* bytes);
[[nodiscard]] OSErr FS_Write_Str(const char* text, FSIORefNum file, SInt32 terminator);
[[nodiscard]] OSErr FS_Write_pStr(ConstStr255Param text, FSIORefNum file, SInt32 terminator);
// The value with that many decimals (none and no point for 0), "-" kept for a negative zero text.
[[nodiscard]] OSErr FS_Write_Num(double value, SInt32 decimals, FSIORefNum file, SInt32 terminator);
[[nodiscard]] OSErr FS_Write_Char(FSIORefNum file, unsigned char byte);
// The low byte of each UTF-16 unit; a unit whose low byte equals the terminator becomes a space;
// then the terminator byte whatever its value. A null string writes nothing.
[[nodiscard]] OSErr FS_Write_cfStr(CFStringRef text, FSIORefNum file, SInt32 terminator);
[[nodiscard]] OSErr FS_Write_cfStr(CFStringRef text, FSIORefNum file);
// A CR anywhere but last is written as LF.
[[nodiscard]] OSErr FS_Write_cfStr_NO_CR_in_middle(CFStringRef text, FSIORefNum file, SInt32 terminator);
[[nodiscard]] OSErr FS_Write_cfStr_NO_CR_in_middle(CFStringRef text, FSIORefNum file);

// ---- File readers ----

// One field (ended by TAB, CR or LF, consumed) into a byte string of its first 255 characters;
// empty on a read failure.
[[nodiscard]] OSErr FS_Read_pStr(StringPtr text, FSIORefNum file);
// One field as bytes, at most limit of them (the general reader's limit by default).
[[nodiscard]] OSErr FS_Read_Field(std::string& field, FSIORefNum file, SInt32 limit = kFieldReaderLimit);
// One field into a zero-terminated text of at most capacity - 1 characters.
[[nodiscard]] OSErr FS_Read_Str(char* text, SInt32 capacity, FSIORefNum file);
// One field parsed as a number, truncated toward zero for the long form.
[[nodiscard]] OSErr FS_Read_Num(long& value, FSIORefNum file);
[[nodiscard]] OSErr FS_Read_Num(double& value, FSIORefNum file);
[[nodiscard]] OSErr FS_Read_char(unsigned char& byte, FSIORefNum file);
// Skips up to and including the next CR or LF, at most 999,999 bytes.
[[nodiscard]] OSErr FS_Read_to_next_LINE_END(FSIORefNum file);
// Skips NUL bytes up to the end the file has when called; the first other byte stays unread.
// Always 0.
[[nodiscard]] OSErr FS_Read_chars_until_first_non_NULL_char(FSIORefNum file);
// Reads fields until one equals the target exactly (an empty target is found at once). 0 when
// found, the read failure at the end, -1 after 100,000 fields.
[[nodiscard]] OSErr FS_Read_Until_pStr_found(ConstStr255Param target, FSIORefNum file);
[[nodiscard]] OSErr FS_Read_Until_pStr_found(ConstStr255Param target1, ConstStr255Param target2, FSIORefNum file, StringPtr found);
[[nodiscard]] OSErr FS_Read_Until_Number_Found(long number, FSIORefNum file);
// Appends bytes as characters 0 to 255 until the terminator (consumed). -1 when the position is
// at or beyond the end before a byte is read; 0 otherwise; a null string or terminator -100 reads
// nothing.
[[nodiscard]] OSErr FS_Read_cfStr_until(CFMutableStringRef text, FSIORefNum file, SInt32 terminator);
// 1 at or beyond the end, 0 before it, or the code when the position or size cannot be had.
[[nodiscard]] OSErr FS_EOF(FSIORefNum file);

// ---- Memory handles ----

SInt32 Mem_Write_pStr(Handle h, ConstStr255Param text, SInt32 terminator);
SInt32 Mem_Write_Double(Handle h, double value, SInt32 decimals, SInt32 terminator);
SInt32 Mem_Write_cfStr(Handle h, CFStringRef text, SInt32 terminator);
SInt32 Mem_Write_Handle(Handle to, Handle from);
// One field ended by NUL, ETX, TAB, LF or CR.
SInt32 Mem_Read_pStr(Handle h, SInt32& index, StringPtr text);
// By position: end receives the position of the terminator.
SInt32 Mem_Read_pStr(Handle h, SInt32 start, StringPtr text, SInt32& end);
// Ended by NUL, TAB, CR or the extra byte.
SInt32 Mem_Read_pStr_with_terminator(Handle h, SInt32& index, StringPtr text, SInt32 extra);
// Ended by the extra byte only.
SInt32 Mem_Read_pStr_with_terminator_ONLY(Handle h, SInt32& index, StringPtr text, SInt32 extra);
SInt32 Mem_Read_Long(Handle h, SInt32& index, long& value);
SInt32 Mem_Read_Double(Handle h, SInt32& index, double& value);
// Appends bytes as characters until the terminator (consumed).
SInt32 Mem_Read_cfStr(Handle h, CFMutableStringRef text, SInt32& index, SInt32 terminator);
SInt32 Mem_Read_Until_pStr_found(Handle h, SInt32& index, ConstStr255Param target);
SInt32 Mem_Read_Until_pStr_found(Handle h, SInt32& index, ConstStr255Param target1, ConstStr255Param target2,
                                 StringPtr found);
SInt32 Mem_Count_Short_Items_in_Handle_Contents(Handle h);
// Writes the whole handle at the file's position. Always 0.
SInt32 Mem_Write_Handle_to_File(Handle h, FSIORefNum file);
// Resizes the handle to the file's length and reads it whole from its start: the read's code,
// -3 for file 0, -1 for a null handle.
SInt32 Mem_Read_Whole_File_into_Handle(Handle h, FSIORefNum file);
