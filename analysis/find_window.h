// The find window (window type 158): a search text, a search kind ("Text": spreadsheet cells;
// "Replace": the names and texts of timelines and code windows), the windows to search (the front
// one or all), a start/stop button, and the results list. A search runs on a worker thread through
// AsynchSearch_XB on a copy; its results are handed to the list when it ends. One find window at
// most. Main thread only.
#pragma once

class SearchResultsViewController_XB;

// Brings the find window to the front, making one when there is none.
void Create_new_ns_FIND_Window();

// The open find window's results list, or null (for tests and the window's own commands).
SearchResultsViewController_XB* Find_Window_Results();
// Sets the search text, kind (0 text, 1 replace) and source (1 front, 2 all) and starts a search
// in the open find window, as the user does with its controls. False when none is open.
bool Find_Window_Start_Search(const char* text, int kind, int source);
// Whether the open find window has a search running.
bool Find_Window_Is_Searching();
