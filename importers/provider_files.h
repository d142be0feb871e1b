// What the file importers of providers share: the file chosen in the open panel and the texts of
// the bytes they read. Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/toolbox/windows/window.h"

#include <string>
#include <string_view>

// The path chosen in the open panel titled with the translated prompt; empty when cancelled.
std::string IMPORT__Choose_File(CFStringRef prompt);
// The bytes as UTF-8, or as Mac Roman when they are no UTF-8.
CFRef<CFStringRef> IMPORT__Text_of_Bytes(std::string_view bytes);
// The message "Cannot open file '**1**'.  Error: **2**." with the file's name and the error number.
void IMPORT__Show_Cannot_Open(const std::string& path, long error);
// The file's name (without its extension when asked), cut to 30 characters: a new timeline's title.
CFRef<CFStringRef> IMPORT__File_Title(const std::string& path, bool without_extension = false);
// A new timeline window with that title, shown and selected; null when none could be made.
WindowRef IMPORT__New_Titled_Timeline(CFStringRef title);
// A player-rows timeline finished: instances sorted and merged, view and labels menu brought up to
// date, rows sorted by name and then by colour.
void IMPORT__Finish_Player_Timeline(WindowRef window);
