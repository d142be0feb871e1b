// Chapter titles and custom text records of the clips of a chapter. A clip is described by the
// fields that the records use; a null clip stands for an item that does not exist.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"

#include <string>
#include <vector>

struct ChapterClip {
    std::string rowName;            // the length-prefixed row name (UTF-8)
    std::string cfRowName;          // the CF row name; empty when none
    bool addTitle = false;          // c_add_title
    SInt32 instanceNumber = 0;      // c_instance_number
    std::vector<std::string> labels;
    std::vector<std::string> freeTexts;
};

// Appends ".   " (unless text is empty), the chapter number, ". " and the row name. 0, -1 for a
// null clip (number and ". " appended); 0 and nothing for a null text.
SInt32 PREP_ITEM__Append_Codes_and_Labels_to_Chapter_info(SInt32 chapter, const ChapterClip* clip,
                                                          CFMutableStringRef text);
// Appends the "<ITEM>" record of the clip. 0, -1 for a null clip (short record); 0 and nothing for a
// null text.
SInt32 PREP_ITEM__Append___Codes_and_Labels_and_Free_Text___for_CUSTOM_TEXT_DATA(SInt32 chapter,
                                                                                 const ChapterClip* clip,
                                                                                 CFMutableStringRef text);
