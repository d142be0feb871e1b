// Extensions of file names and the recognition of movie files by name or type code. Names are
// byte strings (in the interface language's encoding), HFS names or strings; extensions given as
// arguments carry their dot (".mov"). The movie extensions are one fixed list, each an exact,
// case-sensitive ending (".MOV" and ".mov" are movies, ".Mov" is not). Tests answer 1 or 0.
// Any thread, except Add_DOT_extension_if_required_and_trim_to_31 (main thread).
#pragma once

#include "platform/cf/string.h"
#include "platform/toolbox/files.h"

// 1 when the name ends with a movie extension (a bare ".mov" counts); 0 for null or otherwise.
SInt32 FILE__Extension__Does_String_Contain_Movie_DOT_EXTENSION(CFStringRef name);
// The same for a byte string; 0 when it does not convert.
SInt32 FILE__Extension__Does_String_Contain_Movie_DOT_EXTENSION(ConstStr255Param name);
// 1 when the file's type code is a movie type ('MooV', 'MooP', 'mpg4', 'dvc!') or its name ends
// with a movie extension.
SInt32 Is_File_Probably_a_Movie(const FSSpec* file);

// 1 when text ends with ending (exact characters); 0 when either is null or empty or the ending
// is longer.
SInt32 NSString__ends_with(CFStringRef text, CFStringRef ending);
// 1 when the name ends with the extension (exact case), 0 when not or when the extension is not
// shorter than the name; -1 when the extension has fewer than 2 characters, and -1 with the
// developer log line "not a dot extension" when it does not begin with ".".
SInt32 FILE__Extension_Is_pStr(ConstStr255Param name, ConstStr255Param extension);
// 1 when the HFS name ends with the ending (converted from the interface language's encoding);
// with ignore_case both are upper-cased first.
SInt32 Equal_End_String(const HFSUniStr255& name, ConstStr255Param ending, SInt32 ignore_case);

// Cuts the name before its last "." at position 2 or later (a leading dot is no extension). 0.
SInt32 FILE__Extension__Remove_Dot_Extension(StringPtr name);
// base and extension start empty; for a name holding ".", base = the characters before the last
// one, extension = those after it (without the dot). 0.
SInt32 FILE__Extension__Get_File_DOT_Extension(ConstStr255Param name, StringPtr base, StringPtr extension);
// Appends the extension unless the name already ends with it; unless long names are allowed
// (g_LONG_FILE_NAMES___allow), a name of 31 characters or more is then cut to keep at most 31
// with the extension, the kept part an even number of bytes. "not a dot extension" is logged for
// an extension of 2 or more characters without a leading dot (nothing is appended then). 0.
SInt32 Add_DOT_extension_if_required_and_trim_to_31(StringPtr name, ConstStr255Param extension);
