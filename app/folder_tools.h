// Developer commands over folders on disk. Main thread.
#pragma once

#include "platform/toolbox/files.h"

#include <string>

// Asks for a folder, walks it for timeline files (".TLcodes", hidden items and package insides
// left out) and lists what it found in a log window.
void DEVELOPER__Find_Timeline_Files_in_Folder();

// Asks for a source and a destination folder and mirrors the one into the other in the
// background; asked again with the same folders, copies only what changed since.
void DEVELOPER__Mirror_Folder();

// "Combine all files in directory": asks for a folder and writes the text of its files (hidden
// items and folders left out, in listing order, until Escape is held) one after another into
// "combined files <ticks>" in the folder QUILLMATCH of the user's home folder. 0 when written or
// cancelled; 1 when that folder is missing or the file cannot be written.
SInt32 Combine_all_files_in_directory();
// The same with the combined file written into resultFolder.
SInt32 Combine_all_files_in_directory(const std::string& resultFolder);
