// The instance text (a byte text of at most kMaximumInstanceTextBytes bytes, in the instance's
// note_text handle) and copies of free text between instances.
#include "core/error_log.h"
#include "time_line.h"

#include <algorithm>
#include <cstring>

namespace {

// Appends the bytes, then cuts the text to its longest length.
void appendToText(Handle text, const unsigned char* bytes, Size count)
{
    const Size old = GetHandleSize(text);
    const Size kept = std::min(old + count, static_cast<Size>(kMaximumInstanceTextBytes));
    if (kept > old) {
        SetHandleSize(text, kept);
        if (MemError() != noErr)
            return;
        std::memcpy(*text + old, bytes, static_cast<std::size_t>(kept - old));
    } else if (kept < old) {
        SetHandleSize(text, kept);
    }
}

}  // namespace

SInt32 Time_Line__::Get_Handle_To_Instance_Text(SInt32 row, SInt32 instance, Handle& text) const
{
    instance_STRUCT* record = Get_instance_struct_Handle(row, instance);
    text = record ? record->noteText() : nullptr;
    if (!text) {
        Bug(PSTR("No instance text - Get_Handle_To_Instance_Text"));
        return 0;
    }
    return 1;
}

SInt32 Time_Line__::Set_Instance_Text(SInt32 row, SInt32 instance, ConstStr255Param text)
{
    Handle handle = nullptr;
    if (!Get_Handle_To_Instance_Text(row, instance, handle))
        return 1;
    SetHandleSize(handle, 0);
    appendToText(handle, text + 1, text[0]);
    return 0;
}

SInt32 Time_Line__::Add_Str255_To_Code_W_Instance_Note(SInt32 row, SInt32 instance, ConstStr255Param text)
{
    Handle handle = nullptr;
    if (!Get_Handle_To_Instance_Text(row, instance, handle))
        return 1;
    appendToText(handle, text + 1, text[0]);
    return 0;
}

