// The movie-making settings of a timeline.
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/number.h"
#include "time_line.h"

namespace {

const CFStringRef kInstanceNoteLinesKey = CFSTR("instance notes number of lines");
constexpr SInt32 kDefaultInstanceNoteLines = 3;

}  // namespace

void Time_Line__::Settings__set_state_INSTANCE_NOTES_or_TEXT_TRACKS(UInt8 state)
{
    show_instance_notes_ = state;
}

UInt8 Time_Line__::Settings__GET_state_INSTANCE_NOTES_or_TEXT_TRACKS() const
{
    return show_instance_notes_;
}

void Time_Line__::Settings__set_state_APPEND_SLOW(UInt8 state)
{
    append_slow_motion_ = state;
}

UInt8 Time_Line__::Settings__GET_state_APPEND_SLOW() const
{
    return append_slow_motion_;
}

void Time_Line__::Settings__set_state_STATIC_TEXT(UInt8 state)
{
    static_text_ = state;
}

UInt8 Time_Line__::Settings__GET_state_STATIC_TEXT() const
{
    return static_text_;
}

void Time_Line__::Settings__set_state_OVERLAY_TEXT(UInt8 state)
{
    overlay_text_ = state;
}

UInt8 Time_Line__::Settings__GET_state_OVERLAY_TEXT() const
{
    return overlay_text_;
}

void Time_Line__::Settings__set_NU_LINES_for_instance_notes(SInt32 count)
{
    instance_note_lines_ = count;
    const CFRef<CFNumberRef> number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &count));
    NSUserDefaults::standardUserDefaults()->setObject_forKey(number.get(), kInstanceNoteLinesKey);
}

SInt32 Time_Line__::Settings__GET_NU_LINES_for_instance_notes()
{
    SInt32 count = 0;
    const CFTypeRef stored = NSUserDefaults::standardUserDefaults()->objectForKey(kInstanceNoteLinesKey);
    if (stored && CFGetTypeID(stored) == CFNumberGetTypeID())
        CFNumberGetValue(static_cast<CFNumberRef>(stored), kCFNumberSInt32Type, &count);
    instance_note_lines_ = count > 0 ? count : kDefaultInstanceNoteLines;
    return instance_note_lines_;
}

SInt32 Time_Line__::Is_Append_Slow_Motion_Button_Checked() const
{
    return Settings__GET_state_APPEND_SLOW() ? 1 : 0;
}
