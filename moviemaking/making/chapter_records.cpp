// Chapter titles and custom text records.
#include "chapter_records.h"

namespace {

constexpr CFStringEncoding kUTF8 = 0x08000100;

void append(CFMutableStringRef text, const std::string& appended)
{
    CFStringAppendCString(text, appended.c_str(), kUTF8);
}

// The row name written for the clip: its CF row name unless titled; the length-prefixed name when
// it has no CF row name; nothing for a titled clip with a CF row name.
std::string rowNameOf(const ChapterClip& clip)
{
    if (clip.cfRowName.empty())
        return clip.rowName;
    return clip.addTitle ? std::string() : clip.cfRowName;
}

std::string joined(const std::vector<std::string>& texts, const char* separator)
{
    std::string result;
    for (const std::string& text : texts)
        result += (result.empty() ? "" : separator) + text;
    return result;
}

}  // namespace

SInt32 PREP_ITEM__Append_Codes_and_Labels_to_Chapter_info(SInt32 chapter, const ChapterClip* clip,
                                                          CFMutableStringRef text)
{
    if (!text)
        return 0;
    if (CFStringGetLength(text) > 0)
        append(text, ".   ");
    append(text, std::to_string(chapter) + ". ");
    if (!clip)
        return -1;
    append(text, rowNameOf(*clip));
    return 0;
}

SInt32 PREP_ITEM__Append___Codes_and_Labels_and_Free_Text___for_CUSTOM_TEXT_DATA(SInt32 chapter,
                                                                                 const ChapterClip* clip,
                                                                                 CFMutableStringRef text)
{
    if (!text)
        return 0;
    append(text, "<ITEM><n>" + std::to_string(chapter) + "</n> ");
    if (!clip) {
        append(text, "</ITEM>");
        return -1;
    }
    std::string record = "<inst>" + std::to_string(clip->instanceNumber) + "</inst> ";
    if (const std::string row = rowNameOf(*clip); !row.empty())
        record += "<row_Name>" + row + "</row_Name> ";
    record += "<LABELS>";
    for (const std::string& label : clip->labels)
        record += "<la>" + label + "</la> ";
    record += "</LABELS>";
    if (!clip->freeTexts.empty())
        record += "<FREE_TEXT>" + joined(clip->freeTexts, " ") + "</FREE_TEXT>";
    append(text, record + "</ITEM>");
    return 0;
}
