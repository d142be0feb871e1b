#include "codewindow/legacy/code_input.h"

#include "codewindow/legacy/code_input_links.h"
#include "core/console.h"
#include "core/text/translation.h"
#include "core/time.h"
#include "core/window_types.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/window.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

const CFStringRef kCodeInputChangedNotification = CFSTR("CodeInputChangedNotification");
const CFStringRef kCodeInputButtonsFlaggedNotification = CFSTR("CodeInputButtonsFlaggedNotification");

namespace {

// The word that begins a new button's name, translated once per interface language.
const std::string& newButtonWord()
{
    static SInt32 language = -1;
    static std::string word;
    if (language != gLANGUAGE) {
        word = CFStringToUTF8(KQTranslate(CFSTR("Button"), nullptr));
        language = gLANGUAGE;
    }
    return word;
}

}  // namespace

// ---- Names ----

SInt32 Alternate_Object_name_class::Copy_CF_to_pStr_BuGr_Name()
{
    if (!c_BuGr_Name_cf) {
        Show_cStr("c_BuGr_Name_cf = 0", 1);
        return -1;
    }
    Str255 bytes{};
    if (!CFStringGetPascalString(c_BuGr_Name_cf.get(), bytes, sizeof bytes, kCFStringEncodingMacRoman))
        CFStringGetPascalString(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("?")).get(), bytes, sizeof bytes,
                                kCFStringEncodingMacRoman);
    name.assign(reinterpret_cast<const char*>(bytes + 1), bytes[0]);
    return 0;
}

SInt32 Alternate_Object_name_class::Copy_pStr_to_CF_BuGr_Name()
{
    if (name.empty()) {
        c_BuGr_Name_cf = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutable(nullptr, 0));
        return 0;
    }
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithBytes(
        nullptr, reinterpret_cast<const UInt8*>(name.data()), static_cast<CFIndex>(name.size()),
        kCFStringEncodingMacRoman, false));
    c_BuGr_Name_cf = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, text ? text.get() : CFSTR("")));
    return 0;
}

void Alternate_Object_name_class::setName(CFStringRef text)
{
    c_BuGr_Name_cf = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, text ? text : CFSTR("")));
    Copy_CF_to_pStr_BuGr_Name();
}

void Alternate_Object_name_class::takeName(CFRef<CFMutableStringRef> text)
{
    c_BuGr_Name_cf = std::move(text);
    if (!c_BuGr_Name_cf)
        c_BuGr_Name_cf = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutable(nullptr, 0));
    Copy_CF_to_pStr_BuGr_Name();
}

// ---- Buttons ----

Click_Object_class__::Click_Object_class__() = default;

void Click_Object_class__::Memorise_button_details__when_coding()
{
    c_memo_selection_State = c_selection_State;
    c_memo_real_secondsN_FIRST_DOWN = c_real_secondsN_FIRST_DOWN;
    c_memo_after_the_fact = c_after_the_fact;
    c_memo_real_secondsN_LAG_RESTART = c_real_secondsN_LAG_RESTART;
    c_memo_real_secondsN_UP = c_real_secondsN_UP;
    c_memo_lag_extended = c_lag_extended;
    c_memo_last_instance_end = c_last_instance_end;
    c_labels_memo_index = c_labels_index;
}

SInt32 Click_Object_class__::Bubble_Sort_Label_CIW_Type_to_top(SInt32 type)
{
    std::ranges::stable_partition(c_labels_index, [type](const auto& l) { return l.c_label_type == type; });
    std::ranges::stable_sort(c_labels_index, {}, &Object_Label_Group_class_CIW::c_label_time);
    return 0;
}

SInt32 Click_Object_class__::Set_flags___Link_with_next_label()
{
    for (size_t i = 0; i < c_labels_index.size(); ++i)
        c_labels_index[i].c_linked_to_next =
            i + 1 < c_labels_index.size() &&
            std::abs(c_labels_index[i + 1].c_label_time - c_labels_index[i].c_label_time) <
                MIN_TIME_DIFFERENCE_TO_LINK_LABELS;
    return 0;
}

void Click_Object_class__::UNDO___ALL_button_details__when_coding()
{
    c_selection_State = c_memo_selection_State;
    c_real_secondsN_FIRST_DOWN = c_memo_real_secondsN_FIRST_DOWN;
    c_after_the_fact = c_memo_after_the_fact;
    c_real_secondsN_LAG_RESTART = c_memo_real_secondsN_LAG_RESTART;
    c_real_secondsN_UP = c_memo_real_secondsN_UP;
    c_lag_extended = c_memo_lag_extended;
    c_last_instance_end = c_memo_last_instance_end;
    c_labels_index = c_labels_memo_index;
}

// ---- The window object ----

Code_Input_class__::Code_Input_class__()
{
    Initialise_Buttons();
}

Code_Input_class__::~Code_Input_class__()
{
    c_closing = 1;
}

SInt32 Code_Input_class__::Nu_Objects() const
{
    return c_closing ? 0 : static_cast<SInt32>(c_OBJECT_index.size());
}

Click_Object_class__* Code_Input_class__::button(SInt32 number) const
{
    return number >= 1 && number <= Nu_Objects() ? c_OBJECT_index[static_cast<size_t>(number - 1)].get() : nullptr;
}

SInt32 Code_Input_class__::Add_New_Code_Object()
{
    auto made = std::make_unique<Click_Object_class__>();
    made->c_code_window = c_window;
    const SInt32 number = static_cast<SInt32>(c_OBJECT_index.size()) + 1;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03i", static_cast<int>(number));
    const std::string name = newButtonWord() + " " + digits;
    made->setPrimaryName(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(name)).get());
    c_OBJECT_index.push_back(std::move(made));
    c_window_modified = 1;
    return number;
}

void Code_Input_class__::Remember_the_last_positions_of_all_Objects()
{
    for (size_t i = 0; i < c_OBJECT_index.size(); ++i)
        c_OBJECT_index[i]->c_last_number = static_cast<SInt32>(i + 1);
}

void Code_Input_class__::Delete_Hidden_Objects()
{
    Remember_the_last_positions_of_all_Objects();
    for (SInt32 i = static_cast<SInt32>(c_OBJECT_index.size()); i >= 1; --i) {
        if (c_OBJECT_index[static_cast<size_t>(i - 1)]->c_visible)
            continue;
        Remove_all_EXCLUSIVE_LINKS_for_this_object_Number(*this, i);
        Remove_all_ACTIVATE_BUTTON_links_for_this_object_Number(*this, i);
    }
    std::erase_if(c_OBJECT_index, [](const auto& b) { return !b->c_visible; });
    Adjust_LINK_and_ACTIVATE_references_after_an_object_is_moved_or_deleted(*this);
    Remember_the_last_positions_of_all_Objects();
}

void Code_Input_class__::Reorder_Objects(const std::vector<SInt32>& order)
{
    const SInt32 count = Nu_Objects();
    if (static_cast<SInt32>(order.size()) != count)
        return;
    std::vector<bool> seen(static_cast<size_t>(count) + 1, false);
    for (SInt32 number : order) {
        if (number < 1 || number > count || seen[static_cast<size_t>(number)])
            return;
        seen[static_cast<size_t>(number)] = true;
    }
    Remember_the_last_positions_of_all_Objects();
    std::vector<std::unique_ptr<Click_Object_class__>> reordered;
    reordered.reserve(order.size());
    for (SInt32 number : order)
        reordered.push_back(std::move(c_OBJECT_index[static_cast<size_t>(number - 1)]));
    c_OBJECT_index = std::move(reordered);
    Adjust_LINK_and_ACTIVATE_references_after_an_object_is_moved_or_deleted(*this);
    for (Code_Input_Button_History_class& entry : c_history)
        if (entry.c_button > 0)
            entry.c_button = static_cast<SInt32>(std::ranges::find(order, entry.c_button) - order.begin()) + 1;
    Remember_the_last_positions_of_all_Objects();
}

SInt32 Code_Input_class__::A_code_button_is_down() const
{
    for (SInt32 i = 1; i <= Nu_Objects(); ++i)
        if (button(i)->isCode() && button(i)->c_selection_State == 1)
            return 1;
    return 0;
}

SInt32 Code_Input_class__::Get_unique_ID_for_button(SInt32 number, std::string& identifier) const
{
    identifier.clear();
    Click_Object_class__* b = button(number);
    if (!b)
        return -1;
    if (b->c_unique_ID.empty()) {
        Str255 made{};
        Unique_ID_Time(made);
        b->c_unique_ID.assign(reinterpret_cast<const char*>(made + 1), made[0]);
    }
    identifier = b->c_unique_ID;
    return 0;
}

SInt32 Code_Input_class__::Get_button_with_unique_ID(const std::string& identifier) const
{
    if (identifier.size() < 10)
        return 0;
    std::string own;
    for (SInt32 i = 1; i <= Nu_Objects(); ++i)
        if (Get_unique_ID_for_button(i, own) == 0 && own == identifier)
            return i;
    return 0;
}

SInt32 Code_Input_class__::Get_Button_number_from_Click_Object(const Click_Object_class__* target) const
{
    for (SInt32 i = 1; i <= Nu_Objects(); ++i)
        if (button(i) == target)
            return i;
    return 0;
}

SInt32 Code_Input_class__::Copy_Object_Name_cf(SInt32 number, CFStringRef& name) const
{
    const Click_Object_class__* b = button(number);
    if (!b || !b->primaryName())
        return -1;
    name = CFStringCreateCopy(nullptr, b->primaryName());
    return 0;
}

SInt32 Code_Input_class__::Get_Object_Type(SInt32 number) const
{
    const Click_Object_class__* b = button(number);
    return b ? b->c_object_type : 0;
}

void Code_Input_class__::Toggle_Object(SInt32 number)
{
    Click_Object_class__* b = button(number);
    if (!b || !b->c_visible)
        return;
    b->c_selection_State = b->c_selection_State ? 0 : 1;
    announceChange();
}

SInt32 Code_Input_class__::Get_Code_Object_Selection(SInt32 number) const
{
    const Click_Object_class__* b = button(number);
    return b ? b->c_selection_State : 0;
}

void Code_Input_class__::Set_Object_Selection_for_ALL_Objects(SInt32 value)
{
    for (SInt32 i = 1; i <= Nu_Objects(); ++i)
        button(i)->c_selection_State = value;
}

void Code_Input_class__::Set_Object_Flag(SInt32 number, SInt32 value)
{
    if (Click_Object_class__* b = button(number))
        b->c_object_flag = value;
}

SInt32 Code_Input_class__::Get_Object_Flag(SInt32 number) const
{
    const Click_Object_class__* b = button(number);
    return b ? b->c_object_flag : 0;
}

SInt32 Code_Input_class__::Get_Number_of_DOWN_LAG_buttons() const
{
    SInt32 count = 0;
    for (SInt32 i = 1; i <= Nu_Objects(); ++i) {
        const Click_Object_class__* b = button(i);
        count += b->c_visible && b->isLagCode() && b->c_selection_State == 1;
    }
    return count;
}

SInt32 Code_Input_class__::Get_First_Down_Button() const
{
    for (SInt32 i = 1; i <= Nu_Objects(); ++i)
        if (button(i)->c_visible && button(i)->c_selection_State == 1)
            return i;
    return 0;
}

SInt32 Code_Input_class__::Get_Last_Down_Code_Button(double& time) const
{
    SInt32 found = 0;
    for (SInt32 i = 1; i <= Nu_Objects(); ++i) {
        const Click_Object_class__* b = button(i);
        if (b->c_visible && b->isCode() && b->c_selection_State == 1 && b->c_real_secondsN_FIRST_DOWN > time) {
            time = b->c_real_secondsN_FIRST_DOWN;
            found = i;
        }
    }
    return found;
}

double Code_Input_class__::Get_Default_lead_Time() const
{
    const char* text = c_default_lead_time_text.c_str();
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    return end == text ? 0 : value;
}

SInt32 Code_Input_class__::Get_Code_Object_POINT_is_over(Point point) const
{
    for (SInt32 i = Nu_Objects(); i >= 1; --i) {
        const Click_Object_class__* b = button(i);
        if (!b->c_visible)
            continue;
        const SInt32 dh = c_horizontal_offset, dv = c_vertical_offset + c_ribbon_height;
        // The shape of a button is its rectangle: pictures are not decoded into masks.
        if (point.h >= b->c_rect.left + dh && point.h < b->c_rect.right + dh && point.v >= b->c_rect.top + dv &&
            point.v < b->c_rect.bottom + dv)
            return i;
    }
    return 0;
}

void Code_Input_class__::Update_Button_History_Data(SInt32 number)
{
    const Click_Object_class__* b = button(number);
    if (!b)
        return;
    std::move_backward(c_history.begin(), c_history.end() - 1, c_history.end());
    c_history[0] = {number, b->c_selection_State};
}

void Code_Input_class__::Clear_Buton_Hostory()
{
    c_history.fill({});
    announceChange();
}

void Code_Input_class__::announceChange() const
{
    NSNotificationCenter::defaultCenter()->postNotificationName(kCodeInputChangedNotification, this);
}

void Code_Input_class__::Draw_All_Code_Objects_Flagged_for_Drawing()
{
    if (c_closing || std::none_of(c_OBJECT_index.begin(), c_OBJECT_index.end(),
                                  [](const auto& button) { return button->c_needs_drawing != 0; }))
        return;
    NSNotificationCenter::defaultCenter()->postNotificationName(kCodeInputButtonsFlaggedNotification, this);
    for (const auto& button : c_OBJECT_index)
        button->c_needs_drawing = 0;
}

// ---- Lookups ----

Code_Input_class__* Code_Input_Object(WindowRef window)
{
    if (!window || windowType_F(window) != CODE_INPUT_WINDOW)
        return nullptr;
    return static_cast<Code_Input_class__*>(Object_Ptr(window, CODE_INPUT_WINDOW));
}

Click_Object_class__* Get_Ptr_to_Code_Input_object(WindowRef window, SInt32 number)
{
    if (window && windowType_F(window) != CODE_INPUT_WINDOW) {
        Show_cStr("Get_Ptr_to_Code_Input_object not defined for this window type", 1);
        return nullptr;
    }
    const Code_Input_class__* object = Code_Input_Object(window);
    return object ? object->button(number) : nullptr;
}

SInt32 Valid_Object_Ptr(WindowRef window, const Click_Object_class__* button)
{
    const Code_Input_class__* object = Code_Input_Object(window);
    return object && button && object->Get_Button_number_from_Click_Object(button) ? 1 : 0;
}

std::vector<Code_Input_class__*> CODE_INPUT__All_Windows()
{
    std::vector<Code_Input_class__*> found;
    for (NSWindow* window : NSWindow::windows())
        if (Code_Input_class__* object = Code_Input_Object(window->windowRef_()))
            found.push_back(object);
    return found;
}
