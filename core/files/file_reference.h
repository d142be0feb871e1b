// A document's file reference: the item's name, the file URL string of the folder that holds it
// and of the item itself, and three flags that the save dialogs fill. It names an item that may not
// exist yet; from it the item is located or created, its extension changed and hidden, its date
// read. File URL strings are escaped as file URLs made from references are: a folder's ends in
// "/", and parent + escaped name gives the item's URL. The reference owns both strings (a string
// assigned to a field is handed over) and keeps them consistent only where an operation says so.
// Failures: -1 (or -2) for own conditions, the platform's result otherwise, with a developer log
// line where one is named. Main thread.
#pragma once

#include "platform/cf/string.h"
#include "platform/toolbox/files.h"

#include <string>

class File_Reference__ {
public:
    HFSUniStr255 file_or_folder_name_HFSUni{};      // the name, without any path
    CFMutableStringRef url_parent_PATH_cf = nullptr;   // file URL string of the holding folder
    CFMutableStringRef url_path_cf = nullptr;          // file URL string of the item
    SInt32 replacing = 0;                              // the save dialog replaces an existing item
    SInt32 extension_hidden = 1;                       // the save dialog's hide-extension choice
    UInt32 nav_user_action = 0;                        // the action that ended the last dialog (1 cancel)

    File_Reference__() = default;
    File_Reference__(const File_Reference__&) = delete;
    File_Reference__& operator=(const File_Reference__&) = delete;
    ~File_Reference__();

    // Parent URL, name and item URL of an existing item; the platform's error (-1 for the root of
    // a volume) leaves the reference as it was.
    SInt32 Fill_in_File_Reference_class_using__fsRef(const FSRef* item);
    // Locates the item named by parent URL and name, creating an empty file when there is none
    // (created = 1). Outputs are cleared first. 0 or an error.
    SInt32 Make_file_FSRef_and_FSSpec_from_Parent_Path_and_HFSUniStr255(FSRef* ref, FSSpec* fss, SInt32* created);
    // url_path_cf = parent URL (+ "/") + escaped name. 0; -1 without parent URL; -2 with no name.
    SInt32 Make_URL_File_path_from_Parent_FSRef_and_HFSUniStr255_file_name();
    // The item becomes the parent (to descend into a folder just made). 0; -1 without item URL.
    SInt32 Copy_file_path_into_Parent();
    // Low 32 bits of the content modification date (seconds since 1904 UTC); 0 when unreadable.
    UInt32 Get_Modification_Date__Low_seconds();
    // name = name without its last "." and what follows, + "." + extension; URLs untouched. 0 or -1.
    SInt32 Set_extension(CFStringRef extension);
    // 1 when the parent URL has a movie package extension.
    SInt32 FILE__Is_Parent_path_a_Movie_Package();
    // Does nothing; 0.
    SInt32 Show_File_Reference(ConstStr255Param label);
};

// Names the item at the POSIX path, which need not exist: its parent URL, name and item URL.
// 0; -1 for a path without a folder or name (the reference unchanged).
SInt32 FILE__Fill_in_File_Reference_from_Path(File_Reference__& reference, const std::string& path);
// Fills *reference from the item of an FSSpec: the conversion's error, else 0.
SInt32 FILE__Fill_in_File_Reference_class_using__fsspec(const FSSpec* fss, File_Reference__** reference);
// Sets the item's hidden-extension flag, creating the item empty when it is missing. 0 for a null
// reference; -1 without parent URL or name; the error of locating the item.
SInt32 FILE__Extension__Hide(File_Reference__* reference, UInt8 hide);
// Creates the folder named by the reference in its parent folder; with second, fills it from the
// new folder. 0 or the platform's error (-48 when the item exists).
SInt32 FILE__Create_Folder(File_Reference__* reference);
SInt32 FILE__Create_Folder(File_Reference__* reference, File_Reference__* second);
