// What the importers say when an import makes nothing: one alert that says why, and the same
// text written to the log as a warning and to the run's log as an error of the import (as a
// successful import writes its line there). Main thread only.
#pragma once

#include "platform/appkit/services/file_data.h"
#include "platform/cf/error.h"
#include "platform/cf/string.h"

#include <string>

// The message (English, translated here) and its informative text (translated too; none when
// null), shown and logged.
void IMPORT__Tell_Failure(CFStringRef message, CFStringRef informative = nullptr);
// The message shown as it stands (translated before, or never translated), and logged.
void IMPORT__Tell_Failure_As_Is(CFStringRef message);
// The message (English, translated here) with the inserts in place of "**1**", "**2**" and "**3**".
void IMPORT__Tell_Failure_With(CFStringRef message, CFStringRef first, CFStringRef second = nullptr,
                               CFStringRef third = nullptr);
// "The document "name" could not be opened: reason."
void IMPORT__Tell_Cannot_Read(const std::string& path, platform::FileReadFailure failure);
// "Nothing was imported: the file 'name' holds no <kind> data that this import reads."
void IMPORT__Tell_No_Data_In_File(const std::string& path, CFStringRef kind);
// "Nothing was imported: the clipboard holds no <kind> data that this import reads."
void IMPORT__Tell_No_Data_On_Clipboard(CFStringRef kind);
// The error presented as documents present theirs, and logged.
void IMPORT__Present_Error(CFErrorRef error);
// Writes an import failure that was shown otherwise to the logs.
void IMPORT__Log_Failure(CFStringRef message);
