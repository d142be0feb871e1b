// Where the messages of remote communication go: errors meant for the user to the communication
// error display, log lines to the communication log (RemoteServices::showError and showLogLine).
// Without a display, the text goes to standard error. Any thread: the text is posted as a 'QmCh'
// event (communication_events.h) and reaches the display on the main thread, in the order posted.
#pragma once

#include <string>

// Kind 14: an error for the user (already translated where it should be).
void COMM__show_communication_error(const std::string& text);
// The same for an English text, translated on the main thread.
void COMM__show_translated_communication_error(const std::string& english);
// Only the console.
void COMM__show_communication_error2(const std::string& text);
// Kind 13: a line of the communication log.
void COMM__log_line(const std::string& text);

// Main thread: hands the text to the error display or the log display now.
void COMM__display_error(const std::string& text);
void COMM__display_log_line(const std::string& text);
