#include "objects/instance_popup_menu_list.h"

#include "core/window_types.h"
#include "moviemaking/organiser/organiser_model.h"
#include "model/timeline/label_lists.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "core/logging.h"
#include "ui/windows/window_registry.h"

namespace {

// The list of the window, or null for a window without one.
std::string* menuListOf(WindowRef window)
{
    switch (windowType_F(window)) {
    case TIMELINE_WINDOW:
        if (Time_Line__* timeline = timelineOfWindow(window))
            return &timeline->menu_list_text;
        return nullptr;
    case MOVIE_ORGANISER_WINDOW:
        if (Movie_Organiser_Class__* organiser = Movie_Organiser_of_Window(window))
            return &organiser->c_popup_menu_list_STORAGE_Hnd;
        return nullptr;
    default:
        XBLogWarning("wrong window type ASTIPMLIU");
        return nullptr;
    }
}

}  // namespace

SInt32 Add_string_To_Instance_Popup_Menu_list_if_unique(WindowRef window, std::string label)
{
    std::erase(label, '\r');
    if (label.empty())
        return -1;
    if (std::string* list = menuListOf(window))
        Add_string_to_Menu_list_text_if_unique(*list, std::move(label));
    return 0;
}
