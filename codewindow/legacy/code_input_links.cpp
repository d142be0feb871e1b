#include "codewindow/legacy/code_input_links.h"

#include "core/console.h"

#include <algorithm>
#include <unordered_map>

namespace {

Connected_Button_List& linksOf(Click_Object_class__& button, LinkKind kind)
{
    return kind == LinkKind::exclusive ? button.c_EXCLUSIVE_LINK__Buttons_List : button.c_ACTIVATE__Buttons_List;
}

void clearVisitedMarks(Code_Input_class__& window)
{
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i)
        window.button(i)->c_object_flag = 0;
}

void walk(Code_Input_class__& window, LinkKind kind, SInt32 number, std::vector<SInt32>& list,
          std::vector<SInt32>* depths)
{
    Click_Object_class__* button = window.button(number);
    if (!button || button->c_object_flag)
        return;
    button->c_object_flag = 1;
    ++window.c_link_walk_depth;
    list.push_back(number);
    if (depths)
        depths->push_back(window.c_link_walk_depth - 1);
    const Connected_Button_List links = linksOf(*button, kind);
    for (auto entry = links.rbegin(); entry != links.rend(); ++entry)
        walk(window, kind, entry->c_button_number, list, depths);
    --window.c_link_walk_depth;
}

std::vector<SInt32> walkFrom(Code_Input_class__& window, LinkKind kind, SInt32 number)
{
    std::vector<SInt32> list;
    clearVisitedMarks(window);
    window.c_link_walk_depth = 0;
    walk(window, kind, number, list, nullptr);
    return list;
}

SInt32 countOwnWalk(Code_Input_class__& window, LinkKind kind, SInt32 number)
{
    Click_Object_class__* button = window.button(number);
    if (!button || linksOf(*button, kind).empty())
        return 0;
    return static_cast<SInt32>(walkFrom(window, kind, number).size());
}

SInt32 removeLinksTo(Code_Input_class__& window, LinkKind kind, SInt32 number)
{
    if (number < 1)
        return -1;
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i)
        std::erase_if(linksOf(*window.button(i), kind), [number](const auto& e) { return e.c_button_number == number; });
    return 0;
}

SInt32 deleteLinksBetween(Code_Input_class__& window, LinkKind kind, SInt32 from, SInt32 to)
{
    if (Click_Object_class__* button = window.button(from))
        std::erase_if(linksOf(*button, kind), [to](const auto& e) { return e.c_button_number == to; });
    return 0;
}

}  // namespace

SInt32 Get_List_of_direct_and_Indirect_ACTIVATE_LINKED_Button_Objects(Code_Input_class__& window, SInt32 number,
                                                                      std::vector<SInt32>& list,
                                                                      std::vector<SInt32>* depths)
{
    clearVisitedMarks(window);
    window.c_link_walk_depth = 0;
    walk(window, LinkKind::activation, number, list, depths);
    return 0;
}

SInt32 Get_List_of_direct_and_Indirect_EXCLUSIVE_LINKED_Button_Objects(Code_Input_class__& window, SInt32 number,
                                                                       std::vector<SInt32>& list)
{
    clearVisitedMarks(window);
    walk(window, LinkKind::exclusive, number, list, nullptr);
    return 0;
}

SInt32 Get_Number_of_DIRECT_and_INDIRECT_ACTIVATE_LINKS_for_Object(Code_Input_class__& window, SInt32 number)
{
    return countOwnWalk(window, LinkKind::activation, number);
}

SInt32 Get_Number_of_DIRECT_and_INDIRECT_EXCLUSIVE_LINKS_for_Object(Code_Input_class__& window, SInt32 number)
{
    return countOwnWalk(window, LinkKind::exclusive, number);
}

SInt32 Is_this_Button_ACTIVELY_LINKED_to_a_CODE_button(Code_Input_class__& window, SInt32 number)
{
    for (SInt32 reached : walkFrom(window, LinkKind::activation, number))
        if (reached != number && window.button(reached)->isCode())
            return 1;
    return 0;
}

SInt32 Is_this_Button_EXCLUSIVE_LINKED_to_a_DOWN_or_RECENTLY_down_CODE_button(Code_Input_class__& window,
                                                                             SInt32 number)
{
    for (SInt32 reached : walkFrom(window, LinkKind::exclusive, number)) {
        const Click_Object_class__* button = window.button(reached);
        if (reached != number && button->isCode() && (button->c_selection_State == 1 || button->c_after_the_fact))
            return 1;
    }
    return 0;
}

SInt32 Are_Buttons_LINKED_somehow(Code_Input_class__& window, SInt32 a, SInt32 b)
{
    if (a == b) {
        Show_cStr("Same button", 1);
        return 0;
    }
    const std::vector<SInt32> reached = walkFrom(window, LinkKind::exclusive, a);
    return std::ranges::find(reached, b) != reached.end() ? 1 : 0;
}

SInt32 Is_a_another_Button_Actively_linked_to_this_button(const Code_Input_class__& window, SInt32 number)
{
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i) {
        const Click_Object_class__* button = window.button(i);
        if (button->c_visible && std::ranges::any_of(button->c_ACTIVATE__Buttons_List,
                                                     [number](const auto& e) { return e.c_button_number == number; }))
            return i;
    }
    return 0;
}

SInt32 Add_CONNECTED_button_class_to_LINKED_BUTTON_LIST(Click_Object_class__* button, SInt32 number)
{
    if (!button)
        return -1;
    button->c_EXCLUSIVE_LINK__Buttons_List.push_back({number});
    return 0;
}

SInt32 Add_CONNECTED_button_class_to_ACTIVATE_BUTTON_LIST(Click_Object_class__* button, SInt32 number)
{
    if (!button)
        return -1;
    button->c_ACTIVATE__Buttons_List.push_back({number});
    return 0;
}

SInt32 Store_Link_Choice_in_Button(Code_Input_class__& window, LinkKind kind, SInt32 edited,
                                   const std::vector<bool>& marked, SInt32 chosen)
{
    Click_Object_class__* button = window.button(edited);
    if (!button)
        return -1;
    if (chosen < 1 || chosen > window.Nu_Objects())
        return 0;
    linksOf(*button, kind).clear();
    if (kind == LinkKind::exclusive)
        removeLinksTo(window, LinkKind::exclusive, edited);
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i) {
        const bool isMarked = static_cast<size_t>(i - 1) < marked.size() && marked[static_cast<size_t>(i - 1)];
        if (isMarked == (i == chosen))
            continue;
        linksOf(*button, kind).push_back({i});
        if (kind == LinkKind::exclusive)
            window.button(i)->c_EXCLUSIVE_LINK__Buttons_List.push_back({edited});
    }
    window.c_window_modified = 1;
    return 0;
}

SInt32 Remove_all_EXCLUSIVE_LINKS_for_this_object_Number(Code_Input_class__& window, SInt32 number)
{
    return removeLinksTo(window, LinkKind::exclusive, number);
}

SInt32 Remove_all_ACTIVATE_BUTTON_links_for_this_object_Number(Code_Input_class__& window, SInt32 number)
{
    return removeLinksTo(window, LinkKind::activation, number);
}

SInt32 Delete_EXCLUSIVE_LINKS_between(Code_Input_class__& window, SInt32 from, SInt32 to)
{
    return deleteLinksBetween(window, LinkKind::exclusive, from, to);
}

SInt32 Delete_ACTIVATE_LINKS_between(Code_Input_class__& window, SInt32 from, SInt32 to)
{
    return deleteLinksBetween(window, LinkKind::activation, from, to);
}

SInt32 Adjust_LINK_and_ACTIVATE_references_after_an_object_is_moved_or_deleted(Code_Input_class__& window)
{
    // Each earlier number's present one: the first button that had it.
    std::unordered_map<SInt32, SInt32> present;
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i)
        present.try_emplace(window.button(i)->c_last_number, i);
    const auto presentNumber = [&present](SInt32 old) {
        if (const auto found = present.find(old); found != present.end())
            return found->second;
        Show_cStr("Link to a button that is gone", 1);
        return old;
    };
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i)
        for (LinkKind kind : {LinkKind::exclusive, LinkKind::activation})
            for (CONNECTED_button_class& entry : linksOf(*window.button(i), kind))
                entry.c_button_number = presentNumber(entry.c_button_number);
    return 0;
}
