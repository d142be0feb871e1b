// Where the free-text files of a timeline's instances go: the folder "FREE TEXT files  ƒ   " beside
// the timeline file, made when missing as a support folder with its marker files, and in it the
// file of an instance, "FrTx" followed by the instance's unique ID. Free text itself is kept in the
// instances; these only name the places. Main thread.
#pragma once

#include "platform/toolbox/files.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

class Time_Line__;

// The folder's name in the system encoding, as FSSpec names are: "FREE TEXT files", two spaces, the
// florin sign, three spaces.
inline constexpr unsigned char kFreeTextFolderName[] = "\x15" "FREE TEXT files  \xC4   ";

// 0 with *folder the folder of the timeline window's document (made when missing); -1 when the
// window does not exist or the folder is not there after making it; -2 for a window that is not a
// timeline; -3 when the timeline has no file. 0 with an empty folder when the window has no
// timeline. *folder is cleared first.
SInt32 FREE_TEXT__Get_or_Create_Free_Text_Folder(WindowRef window, FSSpec* folder);

// D > "Free text file of selected instance": the path of the free-text file of the front
// timeline's first selected instance, in a message.
void DoMenu_Show_Free_Text_File_of_Selected_Instance();

// The file for the instance's free text: "FrTx" and its
// unique ID (given one first when it has none) in the free-text folder beside the timeline
// file, which is made when missing; the file need not exist. An empty file when the timeline
// has no file or the folder cannot be made. 0.
SInt32 Get_Free_Text_File_FFSpec_for_Instance(Time_Line__& timeline, SInt32 row, SInt32 instance, FSSpec& file);
