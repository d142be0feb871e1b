#include "importers/import_window_parts.h"

#include "importers/nba_web_window.h"

bool Import_Seconds_Field::textView_shouldChangeTextInRange_replacementString(CFRange, CFStringRef replacement)
{
    for (CFIndex i = 0; i < CFStringGetLength(replacement); ++i)
        if (!NBA_numbersOnlyKeyFilter(nullptr, 0, static_cast<SInt16>(CFStringGetCharacterAtIndex(replacement, i)), 0))
            return false;
    return true;
}
