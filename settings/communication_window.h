// The communication window: the outbound connections of this copy ("Clients") and the contacts
// its server received ("Servers"), one list shown at a time, with suspend and resume, removal,
// capture commands to the allowed connected computers, the log and error windows, and the way to
// the Communication preferences. While it is open the connections are checked every 4 seconds and
// the lists refresh every second. Also the log window "Communication Log" and the error window
// "Communication Error", made on first use and kept. Main thread.
#pragma once

#include "platform/cf/types.h"

#include <string>

class NSWindow;

// Opens the window, or brings it to front; 0, 1 when it cannot be made.
SInt32 COMM__Communication_window();
// The open window; null when closed.
NSWindow* COMM__communication_window_if_open();
// Redraws the lists and the buttons of the open window.
void COMM__refresh_window();
// Appends the text to the log window (made on first use); an empty text only shows it.
void COMM__show_log(const std::string& text);
// Appends the text to the error window, shown unless "do_not_show_errors" is set (then the Errors
// button marks a new error); an empty text shows the window and clears the mark.
void COMM__show_errors(const std::string& text);
// The text of a cell of the shown list by its column id ("IP  ", "INFO", ...), for tests.
std::string COMM__communication_cell(int row, const char* column);
int COMM__communication_rows();
// The image number of the open window's error light (-1 when closed), for tests.
SInt32 COMM__error_light_image();
// Shows the sending list (0) or the receiving list (1).
void COMM__choose_list(int choice);
