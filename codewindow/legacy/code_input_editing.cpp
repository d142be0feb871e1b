#include "codewindow/legacy/code_input_editing.h"
#include "codewindow/legacy/code_input_scrolling.h"

#include "core/console.h"
#include "core/rectangles.h"
#include "core/text/translation.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/array.h"
#include "platform/cf/developer_log.h"
#include "ui/dialogs/messages.h"
#include "ui/dialogs/simple_input_panel.h"
#include "ui/undo_dispatcher.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <string>

namespace {

constexpr SInt16 kEdgeSlop = 3;
constexpr SInt16 kLeastSide = 2;
constexpr CFIndex kLongestName = 255;

void offset(Rect& r, SInt32 dx, SInt32 dy)
{
    r.left = static_cast<SInt16>(r.left + dx);
    r.right = static_cast<SInt16>(r.right + dx);
    r.top = static_cast<SInt16>(r.top + dy);
    r.bottom = static_cast<SInt16>(r.bottom + dy);
}

bool meets(const Rect& a, const Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool contains(const Rect& r, SInt32 h, SInt32 v) { return h >= r.left && h < r.right && v >= r.top && v < r.bottom; }

bool movable(const Click_Object_class__& b) { return b.c_selection_State == 1 && b.c_visible && !b.c_locked; }

std::vector<SInt32> identityOrder(SInt32 count)
{
    std::vector<SInt32> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 1);
    return order;
}

void copyButton(const Click_Object_class__& from, Click_Object_class__& to)
{
    to.c_rect = from.c_rect;
    to.c_pic_H = from.c_pic_H;
    to.c_pic_CGImage = from.c_pic_CGImage;
    to.c_name_X_offset = from.c_name_X_offset;
    to.c_name_Y_offset = from.c_name_Y_offset;
    to.c_name_visible = from.c_name_visible;
    to.c_font_size = from.c_font_size;
    to.c_display_output_font_size = from.c_display_output_font_size;
    to.c_object_type = from.c_object_type;
    to.c_lag_time_ON = from.c_lag_time_ON;
    to.c_reactive_lag_time_flag = from.c_reactive_lag_time_flag;
    to.c_lead_time_secs = from.c_lead_time_secs;
    to.c_lag_time_secs = from.c_lag_time_secs;
    to.c_nu_names_in_use = from.c_nu_names_in_use;
    for (size_t i = 0; i < from.c_alternate_names.size(); ++i)
        to.c_alternate_names[i].setName(from.c_alternate_names[i].c_BuGr_Name_cf.get());
    to.c_old_button_flags = from.c_old_button_flags;
    to.c_key_command = from.c_key_command;
    to.c_key_shift = from.c_key_shift;
    to.c_key_option = from.c_key_option;
    to.c_key_control = from.c_key_control;
    to.c_key_char = from.c_key_char;
    to.c_key_code = from.c_key_code;
    to.c_overlay_colour = from.c_overlay_colour;
    to.c_name_colour = from.c_name_colour;
    to.c_keys_colour = from.c_keys_colour;
    to.c_framed = from.c_framed;
    to.c_show_type_identifier = from.c_show_type_identifier;
    to.c_display_output_ON = from.c_display_output_ON;
    to.c_show_keys = from.c_show_keys;
    to.c_show_key_state = from.c_show_key_state;
    to.c_own_lead_time_ON = from.c_own_lead_time_ON;
    to.c_BLOCK_LABELS_UNLESS_LAST_DOWN__is_ON = from.c_BLOCK_LABELS_UNLESS_LAST_DOWN__is_ON;
    to.c_BLOCK_ALL_LABELS_ON = from.c_BLOCK_ALL_LABELS_ON;
    to.c_auto_populate_ON = from.c_auto_populate_ON;
    to.c_live_transcription_ON = from.c_live_transcription_ON;
    to.c_wrap_text = from.c_wrap_text;
    if (from.c_display_output_cfMut)
        to.c_display_output_cfMut =
            CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, from.c_display_output_cfMut.get()));
}

SInt32 undoEdit(WindowRef windowRef)
{
    Code_Input_class__* window = Code_Input_Object(windowRef);
    if (!window)
        return -1;
    switch (g_last_undo_action) {
    case kUndoLegacyDelete:
        for (SInt32 i = 1; i <= window->Nu_Objects(); ++i)
            window->button(i)->c_visible = 1;
        break;
    case kUndoLegacyMove: Restore_All_Button_Positions(*window); break;
    case kUndoLegacyResize:
        if (Click_Object_class__* b = window->button(window->c_undo_button))
            CODE_INPUT__Set_Window_Rect(*window, window->c_undo_button, b->c_memo_rect);
        break;
    default: return 0;
    }
    Move_Objects_POSITION_back_from_origin(*window, true);
    window->announceChange();
    return 0;
}

// A name with the first occurrence of the find text replaced; null when it holds none.
CFRef<CFStringRef> firstReplaced(CFStringRef name, CFStringRef find, CFStringRef replacement, bool caseSensitive)
{
    const CFRange found = CFStringFind(name, find, caseSensitive ? CFOptionFlags{0} : CFOptionFlags{kCFCompareCaseInsensitive});
    if (found.location == kCFNotFound || found.length == 0)
        return {};
    auto changed = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, name));
    CFStringReplace(changed.get(), found, replacement);
    if (CFStringGetLength(changed.get()) > kLongestName)
        CFStringDelete(changed.get(), CFRangeMake(kLongestName, CFStringGetLength(changed.get()) - kLongestName));
    return CFRef<CFStringRef>::retain(changed.get());
}

bool sameName(CFStringRef a, CFStringRef b, bool caseSensitive)
{
    const CFOptionFlags options = caseSensitive ? 0 : kCFCompareCaseInsensitive | kCFCompareDiacriticInsensitive;
    return a && b && CFStringCompare(a, b, options) == kCFCompareEqualTo;
}

}  // namespace

Rect CODE_INPUT__Window_Rect(const Code_Input_class__& window, const Click_Object_class__& button)
{
    Rect r = button.c_rect;
    offset(r, window.c_horizontal_offset, window.c_vertical_offset + window.c_ribbon_height);
    return r;
}

SInt32 Set_Object_Selection(Code_Input_class__& window, SInt32 number, SInt32 value)
{
    if (number < 1)
        return -1;
    if (number > window.Nu_Objects())
        return -2;
    window.button(number)->c_selection_State = value;
    return 0;
}

SInt32 Get_Object_Selection(const Code_Input_class__& window, SInt32 number)
{
    if (number < 1)
        return -1;
    if (number > window.Nu_Objects())
        return -2;
    return window.button(number)->c_selection_State;
}

SInt32 Select_All(Code_Input_class__& window)
{
    if (window.c_coding_mode != kCodingModeEdit)
        return 0;
    window.Set_Object_Selection_for_ALL_Objects(1);
    window.announceChange();
    return 0;
}

void Select_and_Deselect_Objects_Inside_Outside_Drag_Select_Rect(Code_Input_class__& window, bool adding)
{
    if (!adding)
        window.Set_Object_Selection_for_ALL_Objects(0);
    const Rect& band = window.c_drag_select_Rect;
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i) {
        Click_Object_class__& b = *window.button(i);
        if (!b.c_visible)
            continue;
        const Rect r = CODE_INPUT__Window_Rect(window, b);
        const bool empty = r.right <= r.left || r.bottom <= r.top;
        if (empty ? contains(band, (r.left + r.right) / 2, (r.top + r.bottom) / 2) : meets(r, band))
            b.c_selection_State = 1;
    }
}

void Move_Selected_Objects_POSITION(Code_Input_class__& window, SInt32 dh, SInt32 dv)
{
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i)
        if (movable(*window.button(i)))
            offset(window.button(i)->c_rect, dh, dv);
}

SInt32 Move_Objects_POSITION_back_from_origin(Code_Input_class__& window, bool selectedOnly)
{
    const auto concerned = [&](const Click_Object_class__& b) { return !selectedOnly || movable(b); };
    SInt32 left = 0, top = 0;
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i)
        if (concerned(*window.button(i))) {
            left = std::min<SInt32>(left, window.button(i)->c_rect.left);
            top = std::min<SInt32>(top, window.button(i)->c_rect.top);
        }
    if (left == 0 && top == 0)
        return 0;
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i)
        if (concerned(*window.button(i)))
            offset(window.button(i)->c_rect, -left, -top);
    return 0;
}

void Memorize_All_Button_Positions(Code_Input_class__& window)
{
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i)
        window.button(i)->c_memo_rect = window.button(i)->c_rect;
}

void Restore_All_Button_Positions(Code_Input_class__& window)
{
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i)
        window.button(i)->c_rect = window.button(i)->c_memo_rect;
}

SInt32 CODE_INPUT__Edge_Under_Point(const Code_Input_class__& window, Point point, SInt32 only, SInt32* number)
{
    for (SInt32 i = window.Nu_Objects(); i >= 1; --i) {
        if (only && i != only)
            continue;
        const Click_Object_class__& b = *window.button(i);
        if (!b.c_visible || !b.c_old_button_flags || b.c_locked)
            continue;
        if (const SInt32 part = Point_Near_Rect_Part(point, CODE_INPUT__Window_Rect(window, b), kEdgeSlop)) {
            if (number)
                *number = i;
            return part;
        }
    }
    return kEdgeNone;
}

Rect CODE_INPUT__Resized_Rect(Rect r, SInt32 part, Point pointer)
{
    const bool top = part == kEdgeTop || part == kCornerTopLeft || part == kCornerTopRight;
    const bool bottom = part == kEdgeBottom || part == kCornerBottomLeft || part == kCornerBottomRight;
    const bool left = part == kEdgeLeft || part == kCornerTopLeft || part == kCornerBottomLeft;
    const bool right = part == kEdgeRight || part == kCornerTopRight || part == kCornerBottomRight;
    if (top)
        r.top = std::min<SInt16>(pointer.v, SInt16(r.bottom - kLeastSide));
    if (bottom)
        r.bottom = std::max<SInt16>(pointer.v, SInt16(r.top + kLeastSide));
    if (left)
        r.left = std::min<SInt16>(pointer.h, SInt16(r.right - kLeastSide));
    if (right)
        r.right = std::max<SInt16>(pointer.h, SInt16(r.left + kLeastSide));
    return r;
}

void CODE_INPUT__Set_Window_Rect(Code_Input_class__& window, SInt32 number, const Rect& rect)
{
    if (Click_Object_class__* b = window.button(number)) {
        b->c_rect = rect;
        offset(b->c_rect, -window.c_horizontal_offset, -(window.c_vertical_offset + window.c_ribbon_height));
    }
}

SInt32 Move_Object_to_LAYER(Code_Input_class__& window, SInt32 number, SInt32 code)
{
    const SInt32 count = window.Nu_Objects();
    if (number < 1 || number > count)
        return -1;
    SInt32 target = number;
    switch (code) {
    case kLayerToBack: target = 1; break;
    case kLayerToFront: target = count; break;
    case kLayerBackward: target = number - 1; break;
    case kLayerForward: target = number + 1; break;
    default: break;
    }
    target = std::clamp(target, SInt32(1), count);
    std::vector<SInt32> order = identityOrder(count);
    order.erase(order.begin() + (number - 1));
    order.insert(order.begin() + (target - 1), number);
    window.Reorder_Objects(order);
    return 0;
}

void Move_Selected_Objects_LAYER(Code_Input_class__& window, SInt32 code)
{
    const SInt32 count = window.Nu_Objects();
    for (SInt32 i = 1; i <= count; ++i) {
        Click_Object_class__& b = *window.button(i);
        b.c_layer_move_flag = b.c_visible && b.c_selection_State == 1 ? 1 : 0;
    }
    std::vector<SInt32> order = identityOrder(count);
    const auto flagged = [&](SInt32 number) { return window.button(number)->c_layer_move_flag == 1; };
    switch (code) {
    case kLayerToBack: std::ranges::stable_partition(order, flagged); break;
    case kLayerToFront: std::ranges::stable_partition(order, [&](SInt32 n) { return !flagged(n); }); break;
    case kLayerForward:
        for (size_t i = order.size(); i-- > 1;)
            if (flagged(order[i - 1]) && !flagged(order[i]))
                std::swap(order[i - 1], order[i]);
        break;
    case kLayerBackward:
        for (size_t i = 1; i < order.size(); ++i)
            if (flagged(order[i]) && !flagged(order[i - 1]))
                std::swap(order[i - 1], order[i]);
        break;
    default: break;
    }
    for (SInt32 i = 1; i <= count; ++i)
        window.button(i)->c_layer_move_flag = 0;
    window.Reorder_Objects(order);
    window.announceChange();
}

SInt32 Get_Seen_Object_Layer(WindowRef windowRef, const Click_Object_class__* button)
{
    const Code_Input_class__* window = Code_Input_Object(windowRef);
    if (!window || window->c_closing || !button)
        return 0;
    SInt32 rank = 0;
    for (SInt32 i = window->Nu_Objects(); i >= 1; --i) {
        const Click_Object_class__* b = window->button(i);
        if (b->c_visible)
            ++rank;
        if (b == button)
            return b->c_visible ? rank : 0;
    }
    return 0;
}

SInt32 Copy_Code_Input_Object_between_Windows_v2(WindowRef fromRef, WindowRef toRef, SInt32 number)
{
    Code_Input_class__* from = Code_Input_Object(fromRef);
    Code_Input_class__* to = Code_Input_Object(toRef);
    if (!from || !to) {
        Show_cStr("Copy of code buttons: not a legacy code window", 1);
        return 0;
    }
    const Click_Object_class__* source = from->button(number);
    if (!source)
        return 0;
    const SInt32 made = to->Add_New_Code_Object();
    Click_Object_class__& copy = *to->button(made);
    copyButton(*source, copy);
    if (from == to) {
        copy.c_key_command = copy.c_key_shift = copy.c_key_option = copy.c_key_control = 0;
        copy.c_key_char = 0;
        copy.c_key_code = -1;
    }
    return made;
}

SInt32 Copy_All_Seclected_Code_Input_Objects_Between_Windows(WindowRef fromRef, WindowRef toRef, SInt32 dh, SInt32 dv)
{
    Code_Input_class__* from = Code_Input_Object(fromRef);
    Code_Input_class__* to = Code_Input_Object(toRef);
    if (!from || !to) {
        Show_cStr("Copy of code buttons: not a legacy code window", 1);
        return 0;
    }
    to->Delete_Hidden_Objects();
    std::vector<SInt32> chosen;
    for (SInt32 i = 1; i <= from->Nu_Objects(); ++i)
        if (from->button(i)->c_visible && from->button(i)->c_selection_State == 1)
            chosen.push_back(i);
    for (SInt32 number : chosen)
        if (const SInt32 made = Copy_Code_Input_Object_between_Windows_v2(fromRef, toRef, number)) {
            offset(to->button(made)->c_rect, dh, dv);
            to->button(made)->c_selection_State = 0;
        }
    Move_Objects_POSITION_back_from_origin(*to, false);
    to->c_window_modified = 1;
    to->announceChange();
    return static_cast<SInt32>(chosen.size());
}

SInt32 Add_Simple_Code_Input_Button(Code_Input_class__& window, CFStringRef name, const Rect& windowRect,
                                    RGBColor colour, SInt32 type, SInt32 framed)
{
    const SInt32 number = window.Add_New_Code_Object();
    Click_Object_class__& b = *window.button(number);
    b.setPrimaryName(name ? name : CFSTR(""));
    b.c_old_button_flags = 1;
    b.c_overlay_colour = colour;
    b.c_object_type = type;
    b.c_framed = framed;
    CODE_INPUT__Set_Window_Rect(window, number, windowRect);
    window.announceChange();
    return number;
}

void CODE_INPUT__Remove_all_lock_drawing_flags_and_redraw(WindowRef windowRef)
{
    Code_Input_class__* window = Code_Input_Object(windowRef);
    if (!window)
        return;
    for (SInt32 i = 1; i <= window->Nu_Objects(); ++i)
        window->Set_Object_display_LOCK_pict(i, 0);
    window->announceChange();
}

SInt32 Do_Key_Down_DELETE(Code_Input_class__& window)
{
    const SInt32 mode = window.c_coding_mode;
    if (mode == kCodingModeCode || mode == kCodingModeLabel || mode == kCodingModeCapture)
        return 0;
    bool hidden = false;
    bool locked = false;
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i) {
        Click_Object_class__& b = *window.button(i);
        if (b.c_selection_State != 1 || !b.c_visible)
            continue;
        if (b.c_locked) {
            window.Set_Object_display_LOCK_pict(i, 1);
            locked = true;
            continue;
        }
        b.c_visible = 0;
        hidden = true;
    }
    if (hidden) {
        window.c_window_modified = 1;
        Prepare_Undo(kUndoLegacyDelete, window.c_window);
    }
    if (const NSWindow* shown = locked ? NSWindow::fromWindowRef(window.c_window) : nullptr) {
        const NSInteger number = shown->windowNumber();
        NSTimer::scheduledTimerWithTimeInterval(kLockPictureSeconds, false, [number](NSTimer*) {
            if (NSWindow* still = NSWindow::windowWithWindowNumber(number))
                CODE_INPUT__Remove_all_lock_drawing_flags_and_redraw(still->windowRef_());
        });
    }
    window.announceChange();
    return hidden ? 1 : 0;
}

SInt32 Delete_All_Objects_with_zero_Dimensions(Code_Input_class__& window)
{
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i) {
        Click_Object_class__& b = *window.button(i);
        if (b.c_visible && b.c_rect.left == b.c_rect.right) {
            Show_cStr("Removed a code button without width", 1);
            b.c_visible = 0;
        }
    }
    window.Delete_Hidden_Objects();
    return 0;
}

Undo_Kinds CODE_INPUT__Edit_Undo_Kinds()
{
    return {{kUndoLegacyDelete, {nullptr, undoEdit}}, {kUndoLegacyMove, {nullptr, undoEdit}}, {kUndoLegacyResize, {nullptr, undoEdit}}};
}

SInt32 CODE_INPUT__Rename_Button(Code_Input_class__& window, SInt32 number, CFStringRef name)
{
    Click_Object_class__* b = window.button(number);
    if (!b)
        return -1;
    b->setPrimaryName(name);
    window.c_window_modified = 1;
    window.announceChange();
    return 0;
}

namespace {

Code_Input_class__* frontLegacyWindow()
{
    const std::vector<Code_Input_class__*> windows = CODE_INPUT__All_Windows();
    return windows.empty() ? nullptr : windows.front();
}

CFStringRef typeWord(SInt32 type)
{
    switch (type) {
    case kCodeButtonType: return CFSTR("Code");
    case kLabelButtonType: return CFSTR("Label");
    case kGroupLabelButtonType: return CFSTR("Group");
    default: return nullptr;
    }
}

}  // namespace

SInt32 Code_Input__Rename_objects_according_to_layer()
{
    Code_Input_class__* window = frontLegacyWindow();
    if (!window)
        return 0;
    for (SInt32 i = 1; i <= window->Nu_Objects(); ++i)
        if (const CFStringRef word = typeWord(window->button(i)->c_object_type)) {
            const std::string name = CFStringToUTF8(KQTranslate(word, nullptr)) + " " + std::to_string(i);
            CODE_INPUT__Rename_Button(*window, i, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(name)).get());
        }
    window->announceChange();
    return 0;
}

SInt32 Add_dummy_outputs_to_code_buttons()
{
    Code_Input_class__* window = frontLegacyWindow();
    if (!window)
        return 0;
    for (SInt32 i = 1; i <= window->Nu_Objects(); ++i)
        window->button(i)->c_display_output_cfMut =
            CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("testings a long one")));
    window->c_pending_redraws = window->Nu_Objects();
    window->announceChange();
    return 0;
}

namespace {

std::string profileTypeWord(SInt32 type)
{
    switch (type) {
    case kCodeButtonType: return "code";
    case kLabelButtonType: return "label";
    case kGroupLabelButtonType: return "group";
    case kInactiveButtonType: return "inactive";
    default: return "type " + std::to_string(type);
    }
}

std::string profileLinks(const Connected_Button_List& links)
{
    std::string text;
    for (const CONNECTED_button_class& link : links)
        text += (text.empty() ? "" : ",") + std::to_string(link.c_button_number);
    return "[" + text + "]";
}

}  // namespace

std::vector<std::string> CODE_INPUT__Profile_Lines(const Code_Input_class__& window)
{
    std::map<std::string, SInt32> byType;
    SInt32 hidden = 0;
    std::size_t activations = 0, exclusives = 0;
    std::vector<std::string> lines(1);
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i) {
        const Click_Object_class__& b = *window.button(i);
        const std::string type = profileTypeWord(b.c_object_type);
        ++byType[type];
        hidden += b.c_visible ? 0 : 1;
        activations += b.c_ACTIVATE__Buttons_List.size();
        exclusives += b.c_EXCLUSIVE_LINK__Buttons_List.size();
        const Rect& r = b.c_rect;
        lines.push_back(std::to_string(i) + " " + type + " \"" + (b.primaryName() ? CFStringToUTF8(b.primaryName()) : "") +
                        "\" (" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
                        std::to_string(r.bottom) + ")" + (b.c_visible ? "" : " hidden") + " activates " +
                        profileLinks(b.c_ACTIVATE__Buttons_List) + " excludes " +
                        profileLinks(b.c_EXCLUSIVE_LINK__Buttons_List));
    }
    std::string summary = std::to_string(window.Nu_Objects()) + " buttons";
    for (const auto& [type, count] : byType)
        summary += ", " + std::to_string(count) + " " + type;
    lines.front() = summary + "; " + std::to_string(hidden) + " hidden; " + std::to_string(activations) +
                    " activation links, " + std::to_string(exclusives) + " exclusive links";
    return lines;
}

SInt32 Toggle_front_code_input_ribbon()
{
    if (Code_Input_class__* window = frontLegacyWindow())
        Handle_Click_in_Apple_TOOLBAR_BUTTON(*window);
    return 0;
}

SInt32 Profile_code_input_objects()
{
    if (const Code_Input_class__* window = frontLegacyWindow())
        for (const std::string& line : CODE_INPUT__Profile_Lines(*window))
            platform::developerLog(platform::LogLevel::Note, "codewindow/profile", "%s", line.c_str());
    return 0;
}

SInt32 Do_Simple_Change_Name_Dialog(Code_Input_class__& window, SInt32 number)
{
    Click_Object_class__* b = window.button(number);
    if (!b)
        return 0;
    Str255 prompt{}, value{};
    CFStringGetPascalString(KQTranslate(CFSTR("Change button name"), nullptr), prompt, sizeof prompt,
                            kCFStringEncodingMacRoman);
    if (b->primaryName())
        CFStringGetPascalString(b->primaryName(), value, sizeof value, kCFStringEncodingMacRoman);
    if (Get_Simple_Dialog_Input_CC__v2_1010(prompt, 300, value) != kSimpleInputOK)
        return 0;
    const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithPascalString(nullptr, value, kCFStringEncodingMacRoman));
    CODE_INPUT__Rename_Button(window, number, name.get());
    return 0;
}

SInt32 Do_Find_and_Replace_for_Code_Input(WindowRef windowRef, CFStringRef find, CFStringRef replacement,
                                          bool caseSensitive, bool wholeWords, bool quiet)
{
    Code_Input_class__* window = Code_Input_Object(windowRef);
    if (!window)
        return -1;
    if (!find || CFStringGetLength(find) == 0)
        return 0;
    SInt32 changed = 0;
    for (SInt32 i = 1; i <= window->Nu_Objects(); ++i) {
        Click_Object_class__& b = *window->button(i);
        const SInt32 names = std::clamp<SInt32>(b.c_nu_names_in_use, 1, kAlternateNamesCount);
        for (SInt32 n = 0; n < names; ++n) {
            Alternate_Object_name_class& name = b.c_alternate_names[static_cast<size_t>(n)];
            CFStringRef text = name.c_BuGr_Name_cf.get();
            if (!text)
                continue;
            CFRef<CFStringRef> replaced;
            if (wholeWords) {
                if (sameName(text, find, caseSensitive))
                    replaced = CFRef<CFStringRef>::retain(replacement ? replacement : CFSTR(""));
            } else {
                replaced = firstReplaced(text, find, replacement ? replacement : CFSTR(""), caseSensitive);
            }
            if (replaced) {
                name.setName(replaced.get());
                ++changed;
            }
        }
    }
    window->announceChange();
    if (changed == 0) {
        if (!quiet)
            Msg(PSTR("No matches found."));
        return 0;
    }
    window->c_window_modified = 1;
    if (!quiet) {
        const std::string text = CFStringToUTF8(KQTranslate(CFSTR("Number of replacements"), nullptr)) + ": " +
                                 std::to_string(changed);
        Msg(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get());
    }
    return changed;
}

void Flag_Duplicates_in_order(Code_Input_class__& window, SInt32 type)
{
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i) {
        Click_Object_class__& b = *window.button(i);
        if (b.c_object_type != type)
            continue;
        b.c_duplicate = 0;
        if (!b.c_visible)
            continue;
        for (SInt32 j = 1; j < i; ++j) {
            const Click_Object_class__& earlier = *window.button(j);
            if (earlier.c_visible && earlier.c_object_type == type && earlier.primaryName() && b.primaryName() &&
                CFStringCompare(earlier.primaryName(), b.primaryName(), 0) == kCFCompareEqualTo)
                ++b.c_duplicate;
        }
    }
}

SInt32 Count_Visible_Non_DUPLICATES_Object_Types(const Code_Input_class__& window, SInt32 type)
{
    SInt32 count = 0;
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i) {
        const Click_Object_class__& b = *window.button(i);
        count += b.c_visible && b.c_object_type == type && b.c_duplicate == 0;
    }
    return count;
}

SInt32 Does_a_Non_DUPLICATE_button_TYPE_have_this_name_and_FAKE_flag_as_duplicated(Code_Input_class__& window,
                                                                                   CFStringRef name, SInt32 type)
{
    if (!name)
        return 0;
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i) {
        Click_Object_class__& b = *window.button(i);
        if (b.c_visible && b.c_object_type == type && b.c_duplicate == 0 && b.primaryName() &&
            CFStringCompare(b.primaryName(), name, 0) == kCFCompareEqualTo) {
            b.c_duplicate = 1;
            return i;
        }
    }
    return 0;
}

SInt32 Count_Number_of_Visible_objects_of_Type(const Code_Input_class__& window, SInt32 type)
{
    SInt32 count = 0;
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i)
        count += window.button(i)->c_visible && window.button(i)->c_object_type == type;
    return count;
}

SInt32 Count_Number_Selected_Visible_objects_of_Type(const Code_Input_class__& window, SInt32 type)
{
    SInt32 count = 0;
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i) {
        const Click_Object_class__& b = *window.button(i);
        count += b.c_visible && b.c_selection_State == 1 && b.c_object_type == type;
    }
    return count;
}

SInt32 Count_Number_Selected_Visible_objects(const Code_Input_class__& window)
{
    SInt32 count = 0;
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i)
        count += window.button(i)->c_visible && window.button(i)->c_selection_State == 1;
    return count;
}

SInt32 XLABEL_GROUPS__Get_Label_and_Groups_Array_from_CIW_Button(const Code_Input_class__& window, SInt32 number,
                                                                  CFMutableArrayRef array)
{
    const Click_Object_class__* b = window.button(number);
    if (!b || !array)
        return 0;
    const SInt32 names = std::clamp<SInt32>(b->c_nu_names_in_use, 1, kAlternateNamesCount);
    for (SInt32 n = 0; n < names; ++n) {
        CFStringRef text = b->c_alternate_names[static_cast<size_t>(n)].c_BuGr_Name_cf.get();
        if (text && CFStringGetLength(text) > 0)
            CFArrayAppendValue(array, text);
    }
    return 0;
}
