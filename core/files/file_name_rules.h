// Rules for the names of files that the program creates: a name that is free in its folder (an
// index in square brackets counts copies), a count in parentheses, percent escapes as in file URL
// strings, the illegal characters of file names, time-stamped movie names, the check for names too
// long, the save-as name of a window, and the extension of new movie packages.
// Names are mutable strings owned by the caller, changed in place or replaced (the old string is
// released) as each function says. Results: 0, or -1; nothing throws. Functions that tell the user
// something show a message window and so run on the main thread.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/url.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/windows/window.h"

#include <string>

// With an extension (without its dot): *name takes that extension (in place); when the folder
// holds an item of that name, *name is replaced by the first free "base[k].extension", k = 2 to
// 10000 (a trailing "[digits]" of the base is dropped first). -1 when the name or the extension is
// null or no name is free (the name keeps the new extension).
SInt32 FILE__Unique_file_name_for_directory(const FSRef* folder, CFMutableStringRef* name, CFStringRef extension);
// Without an extension: the name unchanged when free, else the first free "name[k]", k = 1 to 10000.
SInt32 FILE__Unique_file_name_for_directory(const FSRef* folder, CFMutableStringRef* name);
// Sets the count in the last parentheses of the name (their content: digits, spaces and "." only),
// or inserts " (count)" before the extension when the name has none; a percent-escaped name stays
// escaped. -1 for null or for parentheses holding other characters; ")" before "(" changes nothing.
SInt32 FILE__file_name__replace_index_inside_brackets_with_count(CFMutableStringRef name, SInt32 count);
// Decodes every percent escape (UTF-8), in place. -1 for null or a malformed escape.
SInt32 FILE__Percents_Remove(CFMutableStringRef text);
// Escapes as file URL strings are escaped (UTF-8; "/" and ":" stay), in place. -1 for null.
SInt32 FILE__Percents_Add(CFMutableStringRef text);
// The characters illegal in file names, in this order: & : ; ! ~ / CR LF tab " ' \.
extern const CFStringRef g_ILLEGAL_CHARACTERS_for_file_names_cfStr;
// Replaces each illegal character (& : ; ! ~ / CR LF tab " ' \) in place. -1 for null or character 0.
SInt32 FILE__file_name__Replace_Illegal_characters_with(CFMutableStringRef name, UniChar replacement);
// 1 when the name holds an illegal character, after telling the user which (the first in the
// fixed order above; no character is shown for CR, LF and tab) unless quiet; else 0.
SInt32 FILE__file_name_contains_illegal_character(CFStringRef name, SInt32 quiet);
// A new string: prefix (the translation of "Movie" for null), " ", the local date and time as
// "yyyy-MM-dd HH-mm-ss.SS" and ".mov" (":" in the prefix becomes "-", "/" "|"); never the name it gave
// last time (when the clock does not move on, the time of that name plus a hundredth is used).
CFStringRef Unique_Movie_file_Name_Date(CFStringRef prefix);
// 1 when the name has 25 characters or more and long names are not allowed (the user has been
// told), else 0.
SInt32 FILE__LONG_FILE_NAMES___Test_for_too_long_file_name(ConstStr255Param name);
SInt32 FILE__LONG_FILE_NAMES___Test_for_too_long_file_name(CFStringRef name);
// The name of the item of the file location as it is on disk, however long: noErr, or the error.
[[nodiscard]] OSErr FILE__LONG_FILE_NAMES___Get_long_file_Name_from_FFSpec(const FSSpec* file, HFSUniStr255* name);
// Renames the item of the file location to the name, which may be longer than a file location can
// hold: noErr, or the error (logged); an item of that name already there is never replaced.
[[nodiscard]] OSErr FILE__LONG_FILE_NAMES___Rename_FSSpec_with_long_file_name(const FSSpec* file, const HFSUniStr255& name);
// Titles the window (through its host) with the long name of the file location's item: 0, or the
// error of finding it (logged) or reading its name.
[[nodiscard]] OSErr FILE__LONG_FILE_NAMES___Set_Window_Title_to_LONG_file_name_from_FSSpec(WindowRef window, const FSSpec* file);
// Titles the Carbon window with the long name: 0; -1 for an empty name.
SInt32 FILE__LONG_FILE_NAMES___Set_Window_Title_to_LONG_file_name(WindowRef window, const HFSUniStr255& name);
// *name = a new string: the window's title with its extension replaced by extension. -1 without a
// window or title. A *name that is already set is logged and overwritten, not released.
SInt32 FILE__Navigation_Services__Get_save_as_name_from_WindowRef_and_add_extension_if_required(WindowRef window,
                                                                                                CFStringRef* name,
                                                                                                CFStringRef extension);
// The movie package extension "WQpkg": a constant, and a new copy that the caller releases.
CFStringRef FILE__Get_NSString_Extension__MOVIE_PACKAGE__1009();
CFStringRef FILE__Create_Extension__MOVIE_PACKAGE__801();

// A name not taken in the folder by a file or folder: the name itself, else "stem (i).extension"
// for i = 2 to 20000 (a name without an extension ends in "."); the last candidate when all are taken.
std::string get_unique_filename(const std::string& folder, const std::string& name);
// The file URL in the same folder whose last component is the unique name of the URL's own
// (autoreleased); null for a URL that is not a file URL.
NSURL* uniqueURLForFile(CFURLRef url);
