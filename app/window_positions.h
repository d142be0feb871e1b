// Saved window positions: a table of 20 entries (positions 1 to 20) of the document windows last
// closed or open at quit, with their file and screen rectangle, kept in the file "Window positions"
// of the preferences folder while the preference "General" / "auto_load_files" is on. The table
// exists from Saved_Window_Position___Initialise to Saved_Window_Position___FinishUp; every
// operation does nothing without it. Storing windows and the contents of an existing file are not
// handled in this build: the table starts empty. Main thread only.
#pragma once

#include "platform/toolbox/files.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/types.h"

struct Saved_Window_Position {
    SInt32 window_type = 0;      // 0: a free entry
    FSSpec file{};               // parent folder 0: no file
    double date_time = 0;        // seconds of the unique-time clock
    Rect rect{};                 // global port bounds
    Rect rect2{};                // a timeline's source movie window
    SInt32 open_at_quit = 0;
};

// Create and destroy the table; 0.
SInt32 Saved_Window_Position___Initialise();
SInt32 Saved_Window_Position___FinishUp();
// The lowest free position; with all used, the oldest entry (lowest position on a tie); 0 without
// a table.
long Saved_Window_Position___Get_First_Free_Position();
// The entry at a position 1 to 20, or null.
const Saved_Window_Position* Saved_Window_Position___Entry(long position);
// Reads "Window positions" into the table: -1 when the file is missing.
SInt32 Saved_Window_Position___Load_into_class_from_File();
// At start: when auto load files is on and neither Escape nor Shift is held, reads the file.
void Saved_Window_Position___Open_Window_List_at_start();
