// A playlist copied as tab-separated text from a video system: one clip a line (field 2 its length
// "HH:MM:SS:FF" plus one character, field 3 its category, fields 4 on its labels, one of them
// possibly the coach's comment). The clips are laid end to end from 0 on the front timeline, a row
// per category's first three characters; each label column becomes a label group, the comment the
// instance's free text. The text is read once into its clip lines, which stay views into it; a
// clip's fields are cut from its line where they are used. Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"

#include <string_view>
#include <vector>

class generic_IMPORT_class;

// The field number of the comment column, -1 for none; set by the conversion of a paste.
extern SInt32 g_XOS__Coach_Comments_Position;

// Handler of "Paste Playlist data...": 0, or the error of the writing step.
SInt32 XOS_Tab_Del__Import();
// The same from a text instead of the clipboard.
SInt32 XOS_Tab_Del__Import_Text(CFStringRef text);
// The clip lines of the text (lines of five fields or more whose field 2 has 12 characters), as
// views into it; the text must outlive them. Sets the comment column from the last title line.
std::vector<std::u16string_view> XOS_Tab_Del__Clip_Lines(std::u16string_view text);
// The fields of a clip line from field 2 on.
std::vector<std::u16string_view> XOS_Tab_Del__Clip_Fields(std::u16string_view clip);
// New items (the caller destroys them), one per clip, laid end to end. 0.
SInt32 XOS_Tab_Del__Convert_to_Import_Class(const std::vector<std::u16string_view>& clips, generic_IMPORT_class*& items);
// The labels and comments of the clips into the instances of the front timeline. 0.
SInt32 XOS_Tab_Del__add_groups_and_labels(const std::vector<std::u16string_view>& clips);
// Seconds of a 12-character length at 30 frames a second (never below 0); -999 for null. 0.
SInt32 XOS__Convert_time_string_to_long(CFStringRef text, double& seconds);
// 1 for a non-empty text without a character of code 58 (":") or more, else 0.
SInt32 isStringNumber(CFStringRef text);
