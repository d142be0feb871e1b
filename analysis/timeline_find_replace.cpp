#include "timeline_find_replace.h"

#include "core/text/translation.h"
#include "core/window_types.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/dialogs/alerts.h"
#include "ui/windows/window_registry.h"

#include <string>

SInt32 Do_Find_and_Replace_for_Timeline__708(WindowRef window, CFStringRef find, CFStringRef replace, SInt32 match_case,
                                            SInt32 whole_text)
{
    if (!window || windowType_F(window) != TIMELINE_WINDOW)
        return -1;
    Time_Line__* timeline = Class_TiLi(window);
    if (!timeline)
        return -1;
    if (!find || !replace)
        return 0;
    const SInt32 count = timeline->Replace_Text_in_Labels_and_Row_Names(find, replace, match_case != 0, whole_text != 0);
    if (count == 0) {
        Msg_cf(KQTranslate(CFSTR("No matches found."), nullptr));
        return 0;
    }
    const std::string text = CFStringToUTF8(KQTranslate(CFSTR("Number of replacements"), nullptr)) + ": " +
                             std::to_string(count);
    Msg_cf(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get());
    return 0;
}
