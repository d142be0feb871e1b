// Extensions of names (the text after the last "."), packages recognised by the extension of a
// folder's name, and the Finder information that the program sets on its files. Operations on
// references and URLs look at the last path component only (decoded); the string operations look
// at the whole string. Tests answer 0 whenever a step fails. Any thread.
#pragma once

#include "platform/cf/url.h"
#include "platform/toolbox/files.h"

// Extension of new movie packages ("GZpkg") and of the database export's reference packages
// ("Refpg"); creator code of the program's files ('QDRN'). Process-wide, read here.
extern CFStringRef g_DOT_X__GZ_PACKAGE_cfStr;
extern CFStringRef g_DOT_X__DB_REFERENCE_PACKAGE_cfStr;
extern OSType g_APP_CREATOR;

// Extensions of strings and names.
// Delete from the last "." to the end, in place (a null string or one without "." is unchanged). 0.
SInt32 FILE__Extension_Remove__cfMut(CFMutableStringRef name);
SInt32 FILE__extension_remove_NSString(NSMutableString* name);
// Removes the name's extension through the URL rules; -1 (logged for an empty name) when it cannot.
SInt32 FILE__Extension_Remove(HFSUniStr255& name);
// New string of the characters after the last "."; null for null or a string without ".".
CFStringRef FILE__Extension_Copy(CFStringRef name);
// *name (released, replaced by a new string) = name up to its last "." (or whole) + "." + extension.
// -1 (logged) when *name is null, -1 for a null extension, else 0.
SInt32 FILE__Extension_replace_existing_extension_with__809(CFStringRef* name, CFStringRef extension);

// Extensions of items.
// New string with the extension of the item's name ("" when it ends in "."); null when the name
// has no "." or no URL can be made.
CFStringRef FILE__Extension_Copy(const FSRef* ref);
SInt32 FILE__Extension_Get_Length(const FSRef* ref);
// 1 when the item's extension equals extension under the compare options (1 ignores case).
SInt32 FILE__Extension_is(const FSRef* ref, CFStringRef extension, CFOptionFlags options);
// New strings: the item's name without its extension; the name of its parent folder without its
// extension. Null when no URL (or no parent) can be had.
CFStringRef FILE__Create_CFString_File_Name_form_FSRef_without_Extension(const FSRef* ref);
CFStringRef FILE__Get_Parent_directory_without_extension(const FSRef* ref);

// Packages. Movie package extensions, compared exactly: "GZpkg", "WQpkg", "ZBpkg", "GZrf",
// "WQrf", "ZBrf", "Refpg" and the two process-wide strings above; packages are those and "MStxt",
// "MCtxt".
SInt32 MOVIE_PACKAGE__Is_Path_extension_from_a_Movie_Package__710(CFStringRef extension);
SInt32 FILE__Is_a_MOVIE_Package__1003(CFURLRef url);
SInt32 FILE__Is_a_MOVIE_Package__1003(const FSRef* ref);
SInt32 FILE__Is_a_Package__712(CFURLRef url);
SInt32 FILE__Is_a_Package__712(const FSRef* ref);
SInt32 FILE__Is_Parent_path_a_Movie_Package(const FSRef* ref);
// 1 when a folder at most levels up (clamped to 1..100; 1 = the item's own folder) is a package.
SInt32 FILE__Is_Parent_a_GZ_PACKAGE__903(const FSRef* ref, SInt32 levels);

// Enters the item in the recent documents (a file directly inside a movie package as the package).
// 0, or -43 when no URL can be made for it. Main thread.
SInt32 OPEN_RECENT__Add_File_Details_To_Open_File_Classes_for_menu(const FSRef* ref);

// Finder information. 0, or -1 when no URL can be made (the store's own result is not reported).
SInt32 FILE__Set_Creator(const FSRef* ref);
SInt32 FILE__Set_Type(const FSRef* ref, OSType type);
// The extension-hidden flag of the item: -1 for a nil URL, else 0.
SInt32 FILE__Extension__Hide(CFURLRef url, SInt32 hide);
SInt32 FILE__Extension__Hide(const FSRef* ref, SInt32 hide);
