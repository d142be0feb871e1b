// The instance text (a byte text of at most kMaximumInstanceTextBytes bytes, in the instance's
// note_text handle) and copies of free text between instances.
#include "core/error_log.h"
#include "time_line.h"
#include "window_timeline.h"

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

SInt32 FREE_TEXT__Copy_Free_Text_between_instances(WindowRef from_window, WindowRef to_window, SInt32 from_row,
                                                   SInt32 to_row, SInt32 from_instance, SInt32 to_instance)
{
    Time_Line__* from = timelineOfWindow(from_window);
    Time_Line__* to = timelineOfWindow(to_window);
    if (!from || !to)
        return 0;
    const instance_STRUCT* source = from->Get_instance_struct_Handle(from_row, from_instance);
    instance_STRUCT* target = to->Get_instance_struct_Handle(to_row, to_instance);
    if (!source || !target || !source->free_text)
        return 0;
    target->free_text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, source->free_text.get()));
    if (!target->free_text)
        Bug(PSTR("Free text not copied - FREE_TEXT__Copy_Free_Text_between_instances"));
    return 0;
}

SInt32 FREE_TEXT__Add_To_Instance(WindowRef window, SInt32 row, SInt32 instance, CFStringRef text)
{
    Time_Line__* timeline = timelineOfWindow(window);
    instance_STRUCT* target = timeline ? timeline->Get_instance_struct_Handle(row, instance) : nullptr;
    if (!target)
        return 0;
    target->free_text = text ? CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, text))
                             : CFRef<CFMutableStringRef>();
    return 0;
}
