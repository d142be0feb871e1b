#include "objects/instance_popup_menu_list.h"

#include "core/window_types.h"
#include "moviemaking/organiser/organiser_model.h"
#include "model/timeline/label_lists.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "core/logging.h"
#include "ui/windows/window_registry.h"

SInt32 Add_string_To_Instance_Popup_Menu_list_if_unique(WindowRef window, std::string label)
{
    std::erase(label, '\r');
    if (label.empty())
        return -1;
    switch (windowType_F(window)) {
    case TIMELINE_WINDOW:
        if (Time_Line__* timeline = timelineOfWindow(window))
            timeline->add_menu_list_label(std::move(label));
        break;
    case MOVIE_ORGANISER_WINDOW:
        if (Movie_Organiser_Class__* organiser = Movie_Organiser_of_Window(window))
            Add_string_to_Menu_list_text_if_unique(organiser->c_popup_menu_list_STORAGE_Hnd, std::move(label));
        break;
    default:
        XBLogWarning("wrong window type ASTIPMLIU");
        break;
    }
    return 0;
}
