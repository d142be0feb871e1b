// Multi-byte strings in field files. A string is written as its external representation in an
// encoding (for the Unicode encoding: a byte-order mark, then UTF-16 in this machine's order),
// every byte equal to the terminator T preceded by EOT (4), four NUL bytes after a final EOT, then
// T (nothing for T = 0). The reader undoes exactly that. Both work at the current position of an
// open file (core/text/text_file_primitives.h), report failures on the developer log only and
// return 0; a string whose terminator never comes is read to the end of the file, so a reader
// never takes more bytes than the file holds.
#pragma once

#include "platform/cf/encoding.h"
#include "platform/cf/string.h"
#include "core/text/text_file_primitives.h"

#include <string_view>

inline constexpr unsigned char kEscapedStringTerminator = 3;   // ETX
inline constexpr unsigned char kEscapeByte = 4;                // EOT

// Writers. A null string writes nothing; a string with no representation writes only T.
SInt32 FS_Write_cfStr_MultiByte__MASTER__1007(CFStringRef text, FSIORefNum file, SInt32 terminator,
                                              CFStringEncoding encoding);
SInt32 FS_Write_cfStr_MultiByte__y601(CFStringRef text, FSIORefNum file, SInt32 terminator);
SInt32 FS_Write_cfStr_MultiByte__DEP(CFStringRef text, FSIORefNum file, SInt32 terminator);
SInt32 FS_Write_cfStr_MultiByte__y808(CFStringRef text, FSIORefNum file, CFStringEncoding encoding, SInt32 terminator);
SInt32 FS_Write_cfStr_MultiByte_with_encoding__807(CFStringRef text, FSIORefNum file, SInt32 terminator,
                                                   CFStringEncoding encoding);
// The Unicode representation alone: no escaping, padding or terminator.
SInt32 FS_Write_cfStr_MultiByte__DEP(CFStringRef text, FSIORefNum file);

// Readers: one escaped string up to T (consumed), its text appended to the string; nothing is
// appended when the bytes do not convert.
SInt32 FS_Read_Multibyte_cfStr_until__MASTER__1007(CFMutableStringRef text, FSIORefNum file, SInt32 terminator,
                                                   CFStringEncoding encoding);
SInt32 FS_Read_Multibyte_cfStr_until(CFMutableStringRef text, FSIORefNum file, SInt32 terminator);
SInt32 FS_Read_Multibyte_cfStr_until(CFMutableStringRef text, FSIORefNum file, SInt32 terminator,
                                     CFStringEncoding encoding);
// The same reader over bytes held in memory, from position (moved past what was read).
SInt32 Read_Multibyte_cfStr_until_in_Bytes(CFMutableStringRef text, std::string_view bytes, size_t& position,
                                           SInt32 terminator, CFStringEncoding encoding);
// Every byte from the current position to the end, converted and appended. -2 for a null string.
SInt32 FS_Read_Multibyte_cfStr_whole_file__y703(CFMutableStringRef text, FSIORefNum file, CFStringEncoding encoding);
// Tries the standard encodings in order on the first byte_count bytes of the file at the UTF-8
// path; the first whose text contains the key is stored in encoding (left unchanged when none
// fits). -1 for a null key, -2 for an empty key, the open's code, else 0.
SInt32 FS_Read_File_Start_to_establish_encoding_method(const char* path, CFStringRef key, SInt32 byte_count,
                                                       CFStringEncoding& encoding);
