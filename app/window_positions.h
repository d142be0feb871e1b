// Saved window positions: a table of 20 entries (positions 1 to 20) of the document windows last
// closed or open at quit, with their type, file, time, screen rectangle and the path of their
// document. The table exists from Saved_Window_Position___Initialise to
// Saved_Window_Position___FinishUp; every operation does nothing without it. The file "Window
// positions" of the preferences folder holds the entries that have a file; it is written at quit
// and read at start only while "General" / "auto_load_files" is on (with it off, quitting deletes
// it). The file is written whole; reading is bounded (names of at most 63 bytes, paths read up to
// their end byte within the file) and stops quietly at the first field it cannot read, dropping
// that record. Which file
// a window shows comes from the subsystem that owns windows of its type, through a source it
// registers; a window whose document is not known still takes an entry without a file.
// Main thread only.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/cf/string.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"

struct Saved_Window_Position {
    SInt32 window_type = 0;      // 0: a free entry
    FSSpec file{};               // parent folder 0: no file
    double date_time = 0;        // seconds of the unique-time clock
    Rect rect{};                 // global port bounds
    Rect rect2{};                // a timeline's source movie window
    SInt32 open_at_quit = 0;
    CFRef<CFMutableStringRef> path;   // URL text of the document, or none
};

// What the owner of a window type tells about one of its windows: its file and the URL text of
// its document (either may stay empty), and for a timeline the source movie window's rectangle.
struct Saved_Window_Document {
    FSSpec file{};
    CFRef<CFStringRef> path;
    Rect rect2{};
};
// Fills the document of the window; false when the window's document cannot be identified.
using Saved_Window_Document_Source = bool (*)(NSWindow* window, Saved_Window_Document& document);
// Registered by the subsystem that owns windows of the type (6, 112, 119, 130, 142, 163).
void Saved_Window_Position___Set_Document_Source(SInt32 windowType, Saved_Window_Document_Source source);

// Create and destroy the table; 0. While the table exists, every closing window of a remembered
// type stores its entry.
SInt32 Saved_Window_Position___Initialise();
SInt32 Saved_Window_Position___FinishUp();
// The lowest free position; with all used, the oldest entry (lowest position on a tie); 0 without
// a table.
long Saved_Window_Position___Get_First_Free_Position();
// The entry at a position 1 to 20, or null.
const Saved_Window_Position* Saved_Window_Position___Entry(long position);
// Stores one window (either form; the reference is used when both are given). Only windows of the
// remembered types (6, 112, 119, 130, 131, 142, 163) take an entry.
void Saved_Window_Position___Store_Info_for_A_window_in_class(NSWindow* window, WindowRef windowRef);
// Clears every open-at-quit flag, stores every window from the back to the front, removes
// duplicates.
void Saved_Window_Position___Store_Info_for_all_open_windows_in_class();
void Saved_Window_Position___Clear_All_OPEN_AT_QUIT_flags();
// Type, file and time at the position (0: the first free one); positions outside 1 to 20 store
// nothing. 0.
SInt32 Saved_Window_Position___Store_an_Item_in_position(const FSSpec& file, double time, long position, long type);
// Of two entries of one type and file (parent and name; the volume is not compared) the one open
// at quit wins, then the newer, then the lower position.
void Saved_Window_Position___Remove_Duplicates();
// The position (1 to 20) of the entry of that type and file and its rectangle (type 7: a
// timeline's entry and its second rectangle); 0 and an empty rectangle when none matches. Files
// match by parent, volume and name, else by parent and name; the URL form matches the stored path.
long Saved_Window_Position___Get_Rect_from_matching_specs(long type, const FSSpec& file, Rect& rect);
long Saved_Window_Position___Get_Rect_from_matching_specs(long type, CFStringRef url, Rect& rect);
// Writes the file (or deletes it when auto load files is off). 0, or -1 when it could not be written.
SInt32 Saved_Window_Position___Save_class_info_in_File();
// Reads "Window positions" into the table, each record into the first free position (with a full
// table, the oldest entry): -1 when the file is missing, else 0.
SInt32 Saved_Window_Position___Load_into_class_from_File();
// At quit: stores all open windows and writes the file.
void Save_List_of_Open_Windows();
// At start: when auto load files is on and neither Escape nor Shift is held, reads the file.
void Saved_Window_Position___Open_Window_List_at_start();
// Writes "Window states": the date and time, then "<window states>". 0 when it cannot be written.
SInt32 DRAWING__Save_Preferences_WINDOW_STATES();
