// The five forms that name files: file system references (FSRef, existing items only), classic
// file FSSpecs (FSSpec), file URL strings, POSIX paths and file URLs, and the conversions
// between them; parents, the last components of a path, classic colon-separated full paths.
// Conversions clear their output first, so a failed one leaves a zero reference or an empty
// FSSpec. 0/-1 results mean success/failure; others return the platform's result code.
// Create and Copy results belong to the caller; Cocoa results marked autoreleased to the pool.
// No state: any thread.
#pragma once

#include "platform/cf/url.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/memory.h"

SInt32 Zero_FSRef(FSRef* ref);
// Volume, parent folder id and name become zero and empty; nothing for null.
void Zero_FSSpec(FSSpec* fss);
// Copies volume, parent folder id and name; nothing when either is null.
void Copy_FSSpec(FSSpec* target, const FSSpec* source);
// Creates the folder the FSSpec names in its parent folder and widens its permissions as far as the
// umask allows. 0, or the platform's error (dupFNErr when the item exists, -1 for null).
SInt32 Create_Folder_(const FSSpec* fss);
// Copies the 80 bytes (the two may overlap). Returns 0.
SInt32 FILE__Copy_FSRef(const FSRef* source, FSRef* destination);

// To references. 0/-1: -1 for a nil or null argument, a string that is not a URL, or no item.
SInt32 FILE__Copy_NSString_to_FSRef(CFStringRef posixPath, FSRef* out);
SInt32 FILE__Copy_NSURL_to_FSRef(CFURLRef url, FSRef* out);
SInt32 FILE__Get_FSRef_from_CFURLString(CFStringRef urlString, FSRef* out);
// The platform's conversions: fnfErr (-43) when the item does not exist.
SInt32 FSSpec_to_FSRef(const FSSpec* fss, FSRef* out);
SInt32 FSRef_to_FFSpec(const FSRef* ref, FSSpec* out);

// From references: nil/null when no URL can be made.
NSString* FILE__Copy_FSRef_to_NSString(const FSRef* ref);            // autoreleased POSIX path
NSURL* FILE__Copy_FSRef_to_NSURL(const FSRef* ref);                  // autoreleased file URL
CFMutableStringRef FILE__CFURLCreateString_mutable_from_fsRef(const FSRef* ref);
// With decode non-zero every percent escape is decoded (a readable path after "file://").
CFStringRef FILE__CFURLCreateString_from_fsRef(const FSRef* ref, SInt32 decode);

// New file URL made from the URL's POSIX path (a folder's ends in "/"); nil for nil.
NSURL* FILE__Copy_NSURL(CFURLRef url);
// Autoreleased POSIX path of a file URL string; nil for null or a string that is not a URL.
NSString* FILE__copy_CFURLString_to_NSString(CFStringRef urlString);

// Parents and children.
// The folder that holds the item: 0, -1 (zero parent) at the root folder of a volume, or the
// platform's error (logged).
SInt32 FSGetParentRef(const FSRef* ref, FSRef* parent);
SInt32 Get_Parent_FSSpec(const FSSpec* fss, FSSpec* out);
// The FSSpec standing for the inside of a folder: its volume, its own id as parent, no name.
SInt32 Get_FSSpec_inside_Parent_FSSpec(const FSSpec* folder, FSSpec* out);
// -1 for a null name; otherwise the platform's result (-43 when there is no such item).
SInt32 FILE__Get_FSRef_using_Parent_and_file_Name(const FSRef* folder, CFStringRef name, FSRef* out);

// Paths.
// *out (released first) = new mutable string with the last count components of path; a path
// ending in "/" keeps it. -1 (out null) for a null or empty path, else 0.
SInt32 FILE__Get_last_X_PATH_components(SInt32 count, CFMutableStringRef* out, CFStringRef path);
// The classic full path "Volume:Folder:name" (a folder's ends in ":"), bytes in the system
// encoding, in a new handle without terminator. 0; -43 when only the last name is missing (the
// path is still made); another error with a null handle and length 0.
SInt32 FSpGetFullPath(const FSSpec* fss, SInt16* fullPathLength, Handle* fullPath);
// The FSSpec of a classic full path; -35 and an empty FSSpec when no mounted
// volume has the path's volume name.
SInt32 FSpLocationFromFullPath(SInt16 fullPathLength, const void* fullPath, FSSpec* fss);
