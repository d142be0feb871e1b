// Commands of the timeline window's toolbar whose tools are not built yet: each tells the user so.
#include "timeline/model/time_line.h"
#include "timeline/window/timeline_toolbar.h"

#include "core/translation.h"
#include "ui/command_not_available.h"

void Timeline_Command_Not_Available_Yet(CFStringRef item)
{
    Command_Not_Available_Yet(KQTranslate(CFSTR("Timeline"), nullptr), KQTranslate(item, nullptr));
}

void Time_Line__::createADuplicateTimelineFromSelectedInstances()
{
    Timeline_Command_Not_Available_Yet(CFSTR("New Timeline"));
}

void Time_Line__::Handle_Popup_Menu_in_Movie_Organizer_Button()
{
    Timeline_Command_Not_Available_Yet(CFSTR("Movie Organizer"));
}

void Time_Line__::Export_from_Timeline_To_DATABASE_with_Cancel()
{
    Timeline_Command_Not_Available_Yet(CFSTR("Database"));
}
