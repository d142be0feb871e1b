// The labels popup menu of a clip: "Edit master list", then the labels of the organiser's labels
// menu list, ticked where the clip has them.
#include "core/string_conversions.h"
#include "core/translation.h"
#include "core/window_calls.h"
#include "core/window_types.h"
#include "diagnostics/activity_log.h"
#include "organiser_popup.h"
#include "organiser_window.h"
#include "platform/toolbox/events.h"
#include "ui/front_windows.h"
#include "ui/window_registry.h"

#include <string>
#include <vector>

namespace {

constexpr SInt32 kFixedLabelMenuItems = 2;

// The lines of the labels menu list, empty ones left out.
std::vector<std::string> menuListLabels(const std::string& list)
{
    std::vector<std::string> labels;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = list.size();
        if (end > start)
            labels.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return labels;
}

}  // namespace

SInt32 Movie_Organiser_Window__::Do_Custom_PopUpMenu_In_Instance(SInt32 row, SInt32 clip)
{
    if (row <= 0 || clip <= 0)
        return -1;
    c_previous_popup_choice = c_last_popup_choice;
    Copy_Text_From_Menu_List_Editing_Window_To_STORAGE_string_for_popup_menu();
    const std::vector<std::string> labels = menuListLabels(c_popup_menu_list_STORAGE_Hnd);
    std::vector<CFRef<CFStringRef>> titles;
    const CFRef<CFStringRef> edit = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(CFSTR("Edit master list")));
    std::vector<Organiser_Popup_Item> items;
    items.push_back({edit ? edit.get() : CFSTR("Edit master list"), windowType_F(FrontWindow_64_32()) != INSTANCE_SEQUENCER_WINDOW});
    items.push_back({CFSTR("--")});
    for (const std::string& label : labels) {
        Str255 text{};
        titles.push_back(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(label)));
        Copy_CFString_to_pStr(titles.back().get(), text);
        items.push_back({titles.back().get(), true, Count_number_of_Matching_Visible_String_Labels_in_Instance(row, clip, text) > 0});
    }
    const SInt32 choice = Organiser_Popup_Choice(items);
    if (choice == 0) {
        c_last_popup_choice = c_previous_popup_choice;
        return 0;
    }
    c_last_popup_choice = choice;
    if (choice > kFixedLabelMenuItems && choice - kFixedLabelMenuItems <= static_cast<SInt32>(titles.size())) {
        Str255 text{};
        Copy_CFString_to_pStr(titles[static_cast<size_t>(choice - kFixedLabelMenuItems - 1)].get(), text);
        Toggle_Label_of_Instance(row, clip, text, (GetCurrentKeyModifiers() & shiftKey) != 0);
        Draw_All_Instances_In_Row(row);
        synchronizeLinkedInstanceSequencer();
    }
    return 0;
}
