// The connections entered by hand, saved between runs in the application's user defaults as
// numbered entries ("Connection_URL_%d", "Connection_Port_%d", "Connection_Timeout_%d",
// "Connection_Record_%d", "Connection_Remember_%d", "Connection_Bonjour_%d" false) and
// "Communication Version" 1.0. A remembered password digest is kept in the keychain (service
// "Quillmatch connections", account "host:port"), never in the defaults: their
// "Connection_Password_%d" is written empty (a digest that an older file holds there is read when
// the keychain has none). Main thread.
#pragma once

// Adds the saved connections to the connection list; reading stops at the first entry with a
// missing or mistyped key (a console line names it), and after entry 10001.
void COMM__loadConnections();
// Replaces the saved entries by the connections of the list that were entered by hand, and writes
// the user defaults; the user is told when they could not be written.
void COMM__saveConnections();
