// Commands of the timeline window's toolbar: the copy of the selected instances, the movie organiser button's
// popup, the database export, and the tools not built yet, each telling the user so.
#include "timeline/window/toolbar_commands.h"

#include "model/timeline/time_line.h"
#include "timeline/window/timeline_toolbar.h"

#include "analysis/organiser_labels_tree.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "moviemaking/organiser/organiser_popup.h"
#include "ui/dialogs/command_not_available.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/messages.h"

#include <vector>

void Timeline_Command_Not_Available_Yet(CFStringRef item)
{
    Command_Not_Available_Yet(KQTranslate(CFSTR("Timeline"), nullptr), KQTranslate(item, nullptr));
}

void Handle_Popup_Menu_in_Movie_Organizer_Button(Time_Line__& timeline)
{
    const std::vector<Organiser_Popup_Item> items{
        {KQTranslate(CFSTR("Update Movie Organizer labels tree with all labels"), nullptr)}};
    if (Organiser_Popup_Choice(items) != 1)
        return;
    if (const WindowRef organiser = Front_Window_Of_Type(MOVIE_ORGANISER_WINDOW))
        MOVIE_ORGANIZER__Update_MO_after_instances_copied_from_Timeline_to_MO__906(organiser, timeline.window_ref());
    else
        Msg(PSTR("Could not find a Movie Organizer."));
}
