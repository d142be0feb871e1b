// File operations that change a folder: the test that the program may write, read back and delete
// a file there before it writes into it, and deleting the items whose names begin with a text.
// Failures go to the developer error log only. Main thread.
#pragma once

#include "platform/cf/string.h"
#include "platform/toolbox/files.h"

#include <string>

// 1 when a hidden test file ".auth_<id>" could be made anew in the folder, written with a fresh id
// line, read back equal (ignoring case) and deleted (20 attempts a tick apart); else 0. A file
// that cannot be read back stays.
SInt32 Can_write_read_and_delete_to_FSRef(const FSRef* folder);
// The same for the folder at the path; 0 when there is none.
SInt32 Can_write_read_and_delete_to_FSRef(const std::string& folder);
// The same for the folder of the file location; 0 when it names no folder.
SInt32 Can_write_read_and_delete_to_FSSpec(const FSSpec* folder);
// Deletes every item of the folder whose name starts with the prefix (exact case; files and empty
// folders), listing the folder from its start again after each attempt and giving up at the fifth
// failure. Returns 0.
SInt32 FILE__Delete_All_files_in_directory_that_begin_with(const FSRef* folder, CFStringRef prefix);
