// Why a file cannot be opened, in words for the user: translated texts that name the file and
// the reason. Any thread.
#pragma once

#include "platform/appkit/services/file_data.h"
#include "platform/cf/string.h"

#include <span>
#include <string>

// The reason in words, translated ("it is a folder, not a file"); autoreleased.
NSString* FILE__Read_Failure_Reason(platform::FileReadFailure failure);
// "The document "name" could not be opened: reason." translated, the name being the path's last
// component as shown to the user; a new string that the caller releases.
CFStringRef FILE__Copy_Cannot_Open_Message(const std::string& path, platform::FileReadFailure failure);
// "The document "name" could not be opened." and the document's own translated text that says why;
// a new string that the caller releases.
CFStringRef FILE__Copy_Cannot_Open_Message(const std::string& path, CFStringRef why);
// "The document "name" could be opened only in part." and the translated text that says why; a new
// string that the caller releases.
CFStringRef FILE__Copy_Opened_In_Part_Message(const std::string& path, CFStringRef why);

// A part of a document and the English sentence that says what became of it when it could not be
// read ("Its values could not be read: they start at zero.").
struct FilePartRead {
    bool notRead = false;
    CFStringRef sentence = nullptr;
};
// "The document "name" could be opened only in part." followed by the translated sentence of every
// part not read; null when every part was read. A new string that the caller releases.
CFStringRef FILE__Copy_Opened_In_Part_Message(const std::string& path, std::span<const FilePartRead> parts);
// "The document "name" could be opened only in part. Saving it over its file loses what could not
// be read. Replace the file?" translated; a new string that the caller releases.
CFStringRef FILE__Copy_Replace_Opened_In_Part_Question(const std::string& path);
