#include "codewindow/legacy/code_button_editor.h"

#include "codewindow/legacy/code_input_button_drawing.h"
#include "codewindow/legacy/code_input_links.h"
#include "codewindow/legacy/reserved_keys.h"
#include "core/console.h"
#include "core/text/translation.h"
#include "platform/toolbox/events.h"
#include "ui/dialogs/messages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

SInt32 g_Draw_Front_Code_Input_Window_Contents_on_null = 0;

namespace {

constexpr SInt32 kActiveLabelGroups = 1;
constexpr UInt16 kEscapeKeyCode = 53;
constexpr UInt16 kDeleteKeyCode = 51;
constexpr UInt8 kReturn = 13;
constexpr UInt8 kEnter = 3;
constexpr UInt8 kBackspace = 8;
constexpr std::size_t kSecondsLength = 4;   // more than this many characters take no more keys
constexpr std::size_t kNameLength = 200;

std::string translated(const char* english)
{
    return CFStringToUTF8(KQTranslate(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(english)).get(), nullptr));
}

void tell(const std::string& text) { Msg(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get()); }

std::string replaced(std::string text, const char* mark, const std::string& by)
{
    if (const auto at = text.find(mark); at != std::string::npos)
        text.replace(at, std::char_traits<char>::length(mark), by);
    return text;
}

double secondsFrom(CFStringRef text)
{
    std::string s = CFStringToUTF8(text);
    std::ranges::replace(s, ',', '.');
    return std::strtod(s.c_str(), nullptr);
}

}  // namespace

// What Cancel restores of one button.
struct Floating_CLICK_OBJECT_Editor_Window_Class__::Memo {
    const Click_Object_class__* button = nullptr;
    CFRef<CFStringRef> name;
    SInt32 type = 0;
    Rect rect{};
    SInt32 nameVisible = 0, framed = 0, locked = 0, wrap = 0, showKeys = 0, showIdentifier = 0, displayOutput = 0;
    SInt32 lagOn = 0, reactivate = 0, ownLead = 0, populate = 0, live = 0, blockUnless = 0, blockAll = 0;
    double lead = 0, lag = 0;
    UInt8 command = 0, shift = 0, option = 0, control = 0;
    SInt32 keyChar = 0, keyCode = -1;
    RGBColor overlay{}, nameColour{}, keysColour{};
    SInt32 fontSize = 0;
    Connected_Button_List exclusive, activation;
};

const std::vector<SInt32>& CODE_BUTTON_EDITOR__Font_Sizes()
{
    static const std::vector<SInt32> sizes{5,  6,  7,  8,  9,  10, 11, 12, 14, 16,  18,  20,  22,  24,  28,
                                           32, 36, 40, 48, 56, 64, 72, 80, 88, 96, 112, 150, 200, 240, 300};
    return sizes;
}

Floating_CLICK_OBJECT_Editor_Window_Class__::Floating_CLICK_OBJECT_Editor_Window_Class__(WindowRef codeWindow,
                                                                                         SInt32 number)
    : c_linked_Code_Input_Window(codeWindow), cl_linked_Click_Object(Get_Ptr_to_Code_Input_object(codeWindow, number))
{
    variation = FLOATING_DIALOG_CODE_BUTTON_EDITOR;
    colour = {60000, 60000, 60000};
    Code_Input_class__* window = codeWindow ? Code_Input_Object(codeWindow) : nullptr;
    if (!window)
        return;
    window->Delete_Hidden_Objects();
    cl_linked_Click_Object = Get_Ptr_to_Code_Input_object(codeWindow, number);
    if (cl_linked_Click_Object)
        cl_linked_Click_Object->c_focus_hilite = 1;
    BackUP_or_Undo_with_CANCEL___Button_Info(1);
    window->announceChange();
}

Floating_CLICK_OBJECT_Editor_Window_Class__::~Floating_CLICK_OBJECT_Editor_Window_Class__()
{
    if (Code_Input_class__* window = codeWindow()) {
        window->Clear_all_FOCUS_hilight_flags_from_objects();
        window->announceChange();
    }
}

Code_Input_class__* Floating_CLICK_OBJECT_Editor_Window_Class__::codeWindow() const
{
    for (Code_Input_class__* window : CODE_INPUT__All_Windows())
        if (window->c_window == c_linked_Code_Input_Window)
            return window;
    return nullptr;
}

Click_Object_class__* Floating_CLICK_OBJECT_Editor_Window_Class__::button() const
{
    return codeWindow() && Valid_Object_Ptr(c_linked_Code_Input_Window, cl_linked_Click_Object) ? cl_linked_Click_Object
                                                                                                 : nullptr;
}

SInt32 Floating_CLICK_OBJECT_Editor_Window_Class__::buttonNumber() const
{
    const Code_Input_class__* window = codeWindow();
    return window && button() ? window->Get_Button_number_from_Click_Object(cl_linked_Click_Object) : 0;
}

SInt32 Floating_CLICK_OBJECT_Editor_Window_Class__::Switch_Object_Focus_in_CLICK_OBJECT_EDITOR(SInt32 leaving, SInt32 to)
{
    Code_Input_class__* window = codeWindow();
    Click_Object_class__* left = window ? window->button(leaving) : nullptr;
    Click_Object_class__* next = window ? window->button(to) : nullptr;
    if (!left || !next) {
        Show_cStr("Button editor: no such button to switch to", 1);
        return -1;
    }
    left->c_focus_hilite = 0;
    next->c_focus_hilite = 1;
    cl_linked_Click_Object = next;
    BackUP_or_Undo_with_CANCEL___Button_Info(1);
    window->Draw_SINGLE_Code_Object_(leaving);
    window->Draw_SINGLE_Code_Object_(to);
    return 0;
}

SInt32 Floating_CLICK_OBJECT_Editor_Window_Class__::BackUP_or_Undo_with_CANCEL___Button_Info(SInt32 what)
{
    Code_Input_class__* window = codeWindow();
    if (!window)
        return 0;
    if ((what != 1 && what != 2) || !button()) {
        Show_cStr("Button editor: nothing to memorise or restore", 1);
        return -1;
    }
    if (what == 1) {
        memos_.clear();
        for (SInt32 i = 1; i <= window->Nu_Objects(); ++i) {
            const Click_Object_class__& b = *window->button(i);
            memos_.push_back({&b, CFStringCopyOrEmpty(b.primaryName()), b.c_object_type, b.c_rect, b.c_name_visible,
                              b.c_framed, b.c_locked, b.c_wrap_text, b.c_show_keys, b.c_show_type_identifier,
                              b.c_display_output_ON, b.c_lag_time_ON, b.c_reactive_lag_time_flag, b.c_own_lead_time_ON,
                              b.c_auto_populate_ON, b.c_live_transcription_ON, b.c_BLOCK_LABELS_UNLESS_LAST_DOWN__is_ON,
                              b.c_BLOCK_ALL_LABELS_ON, b.c_lead_time_secs, b.c_lag_time_secs, b.c_key_command,
                              b.c_key_shift, b.c_key_option, b.c_key_control, b.c_key_char, b.c_key_code,
                              b.c_overlay_colour, b.c_name_colour, b.c_keys_colour, b.c_font_size,
                              b.c_EXCLUSIVE_LINK__Buttons_List, b.c_ACTIVATE__Buttons_List});
        }
        return 0;
    }
    for (const Memo& m : memos_) {
        const SInt32 number = window->Get_Button_number_from_Click_Object(m.button);
        Click_Object_class__* b = window->button(number);
        if (!b)
            continue;
        b->setPrimaryName(m.name.get());
        b->c_object_type = m.type;
        b->c_rect = m.rect;
        b->c_name_visible = m.nameVisible;
        b->c_framed = m.framed;
        b->c_locked = m.locked;
        b->c_wrap_text = m.wrap;
        b->c_show_keys = m.showKeys;
        b->c_show_type_identifier = m.showIdentifier;
        b->c_display_output_ON = m.displayOutput;
        b->c_lag_time_ON = m.lagOn;
        b->c_reactive_lag_time_flag = m.reactivate;
        b->c_own_lead_time_ON = m.ownLead;
        b->c_auto_populate_ON = m.populate;
        b->c_live_transcription_ON = m.live;
        b->c_BLOCK_LABELS_UNLESS_LAST_DOWN__is_ON = m.blockUnless;
        b->c_BLOCK_ALL_LABELS_ON = m.blockAll;
        b->c_lead_time_secs = m.lead;
        b->c_lag_time_secs = m.lag;
        window->Assign_Key_Strokes_to_Click_Object(number, m.command, m.shift, m.option, m.control, m.keyChar, m.keyCode);
        b->c_overlay_colour = m.overlay;
        b->c_name_colour = m.nameColour;
        b->c_keys_colour = m.keysColour;
        b->c_font_size = m.fontSize;
        b->c_EXCLUSIVE_LINK__Buttons_List = m.exclusive;
        b->c_ACTIVATE__Buttons_List = m.activation;
    }
    window->announceChange();
    return 0;
}

void Floating_CLICK_OBJECT_Editor_Window_Class__::setSetting(SInt32 setting, SInt32 value)
{
    Click_Object_class__* b = button();
    if (!b)
        return;
    bool marksChanged = true;
    switch (setting) {
    case kSettingShowName: b->c_name_visible = value; break;
    case kSettingFrame: b->c_framed = value; break;
    case kSettingShowKeys: b->c_show_keys = value; break;
    case kSettingLock: b->c_locked = value, marksChanged = false; break;
    case kSettingWrapText: b->c_wrap_text = value, marksChanged = false; break;
    case kSettingReactivateLag: b->c_reactive_lag_time_flag = value; break;
    case kSettingShowIdentifier: b->c_show_type_identifier = value, marksChanged = false; break;
    case kSettingDisplayOutput: b->c_display_output_ON = value, marksChanged = false; break;
    case kSettingNameSize: b->c_font_size = value; break;
    case kSettingOutputSize: b->c_display_output_font_size = value; break;
    case kSettingLagTime: b->c_lag_time_ON = value; break;
    case kSettingLeadTime: b->c_own_lead_time_ON = value; break;
    case kSettingPopulate: b->c_auto_populate_ON = value; break;
    case kSettingLiveTranscription: b->c_live_transcription_ON = value; break;
    case kSettingBlockUnlessLastDown:
        b->c_BLOCK_LABELS_UNLESS_LAST_DOWN__is_ON = value;
        if (value)
            b->c_BLOCK_ALL_LABELS_ON = 0;
        marksChanged = false;
        break;
    case kSettingBlockAll:
        b->c_BLOCK_ALL_LABELS_ON = value;
        if (value)
            b->c_BLOCK_LABELS_UNLESS_LAST_DOWN__is_ON = 0;
        marksChanged = false;
        break;
    default: return;
    }
    if (marksChanged)
        codeWindow()->c_window_modified = 1;
    codeWindow()->announceChange();
}

bool Floating_CLICK_OBJECT_Editor_Window_Class__::changeType(SInt32 type)
{
    Click_Object_class__* b = button();
    Code_Input_class__* window = codeWindow();
    if (!b)
        return false;
    if (type == kInactiveButtonType) {
        const SInt32 number = buttonNumber();
        if (Get_Number_of_DIRECT_and_INDIRECT_ACTIVATE_LINKS_for_Object(*window, number) > 0) {
            tell(translated("Please remove all activation links."));
            return false;
        }
        if (Get_Number_of_DIRECT_and_INDIRECT_EXCLUSIVE_LINKS_for_Object(*window, number) > 0) {
            tell(translated("Please remove all exclusive links."));
            return false;
        }
        if (const SInt32 other = Is_a_another_Button_Actively_linked_to_this_button(*window, number)) {
            tell(replaced(translated("Button '**1**' is actively linked to this button.  Please remove this link."),
                          "**1**", CFStringToUTF8(window->button(other)->primaryName())));
            return false;
        }
    }
    b->c_object_type = type;
    window->c_window_modified = 1;
    // The switch to the same button memorises every button again: Cancel keeps the type.
    Switch_Object_Focus_in_CLICK_OBJECT_EDITOR(buttonNumber(), buttonNumber());
    return true;
}

void Floating_CLICK_OBJECT_Editor_Window_Class__::moreNames()
{
    if (Click_Object_class__* b = button()) {
        b->c_nu_names_in_use = std::min(std::min(b->c_nu_names_in_use + 1, SInt32(2)), kActiveLabelGroups + 1);
        codeWindow()->c_window_modified = 1;
        codeWindow()->announceChange();
    }
}

void Floating_CLICK_OBJECT_Editor_Window_Class__::fewerNames()
{
    if (Click_Object_class__* b = button()) {
        b->c_nu_names_in_use = std::max(b->c_nu_names_in_use - 1, SInt32(1));
        codeWindow()->c_window_modified = 1;
        codeWindow()->announceChange();
    }
}

void Floating_CLICK_OBJECT_Editor_Window_Class__::stepName(SInt32 pictureButton, bool option)
{
    Click_Object_class__* b = button();
    if (!b || ((pictureButton == 1 || pictureButton == 2) && b->c_wrap_text))
        return;
    const SInt32 step = option ? 3 : 1;
    switch (pictureButton) {
    case 1: b->c_name_X_offset -= step; break;
    case 2: b->c_name_X_offset += step; break;
    case 3: b->c_name_Y_offset -= step; break;
    case 4: b->c_name_Y_offset += step; break;
    case 5: b->c_name_X_offset = b->c_name_Y_offset = 0; break;
    default: return;
    }
    codeWindow()->c_window_modified = 1;
    codeWindow()->announceChange();
}

void Floating_CLICK_OBJECT_Editor_Window_Class__::setName(SInt32 index, CFStringRef text)
{
    Click_Object_class__* b = button();
    if (!b || index < 0 || index >= kAlternateNamesCount || !text)
        return;
    b->c_alternate_names[static_cast<size_t>(index)].setName(text);
    codeWindow()->c_window_modified = 1;
    g_Draw_Front_Code_Input_Window_Contents_on_null = 1;
}

void Floating_CLICK_OBJECT_Editor_Window_Class__::setLeadText(CFStringRef text)
{
    if (Click_Object_class__* b = button()) {
        b->c_lead_time_secs = secondsFrom(text);
        codeWindow()->c_window_modified = 1;
        g_Draw_Front_Code_Input_Window_Contents_on_null = 1;
    }
}

void Floating_CLICK_OBJECT_Editor_Window_Class__::setLagText(CFStringRef text)
{
    if (Click_Object_class__* b = button()) {
        b->c_lag_time_secs = secondsFrom(text);
        codeWindow()->c_window_modified = 1;
        g_Draw_Front_Code_Input_Window_Contents_on_null = 1;
    }
}

void Floating_CLICK_OBJECT_Editor_Window_Class__::setColour(SInt32 which, RGBColor colour)
{
    Click_Object_class__* b = button();
    if (!b)
        return;
    (which == 0 ? b->c_overlay_colour : which == 1 ? b->c_name_colour : b->c_keys_colour) = colour;
    codeWindow()->c_window_modified = 1;
    codeWindow()->announceChange();
}

bool Floating_CLICK_OBJECT_Editor_Window_Class__::Change_All_Selected_Objects_To(SInt32 setting, bool quiet)
{
    const Click_Object_class__* from = button();
    Code_Input_class__* window = codeWindow();
    if (!from || !window)
        return false;
    SInt32 changed = 0;
    for (SInt32 i = 1; i <= window->Nu_Objects(); ++i) {
        Click_Object_class__& to = *window->button(i);
        if (&to == from || to.c_selection_State != 1)
            continue;
        ++changed;
        switch (setting) {
        case kSettingShowKeys: to.c_show_keys = from->c_show_keys; break;
        case kSettingShowName: to.c_name_visible = from->c_name_visible; break;
        case kSettingType: to.c_object_type = from->c_object_type; break;
        case kSettingShowIdentifier: to.c_show_type_identifier = from->c_show_type_identifier; break;
        case kSettingLeadTime:
            to.c_own_lead_time_ON = from->c_own_lead_time_ON;
            to.c_lead_time_secs = from->c_lead_time_secs;
            break;
        case kSettingLagTime:
            to.c_lag_time_ON = from->c_lag_time_ON;
            to.c_lag_time_secs = from->c_lag_time_secs;
            break;
        case kSettingFrame: to.c_framed = from->c_framed; break;
        case kSettingLock: to.c_locked = from->c_locked; break;
        case kSettingNameSize: to.c_font_size = from->c_font_size; break;
        case kSettingButtonColour: to.c_overlay_colour = from->c_overlay_colour; break;
        case kSettingBlockUnlessLastDown:
            to.c_BLOCK_LABELS_UNLESS_LAST_DOWN__is_ON = from->c_BLOCK_LABELS_UNLESS_LAST_DOWN__is_ON;
            break;
        case kSettingBlockAll: to.c_BLOCK_ALL_LABELS_ON = from->c_BLOCK_ALL_LABELS_ON; break;
        case kSettingPopulate: to.c_auto_populate_ON = from->c_auto_populate_ON; break;
        case kSettingNameColour: to.c_name_colour = from->c_name_colour; break;
        case kSettingKeysColour: to.c_keys_colour = from->c_keys_colour; break;
        case kSettingDisplayOutput: to.c_display_output_ON = from->c_display_output_ON; break;
        case kSettingOutputSize: to.c_display_output_font_size = from->c_display_output_font_size; break;
        case kSettingWrapText: to.c_wrap_text = from->c_wrap_text; break;
        case kSettingReactivateLag: to.c_reactive_lag_time_flag = from->c_reactive_lag_time_flag; break;
        case kSettingLiveTranscription: to.c_live_transcription_ON = from->c_live_transcription_ON; break;
        default: --changed; break;
        }
    }
    if (changed == 0) {
        if (!quiet)
            tell(translated("No other buttons were selected."));
        return false;
    }
    window->announceChange();
    return true;
}

std::vector<Menu_Sort_class> Floating_CLICK_OBJECT_Editor_Window_Class__::linkMenu(bool exclusive) const
{
    std::vector<Menu_Sort_class> items;
    const Code_Input_class__* window = codeWindow();
    const Click_Object_class__* edited = button();
    if (!window || !edited)
        return items;
    const Connected_Button_List& links = exclusive ? edited->c_EXCLUSIVE_LINK__Buttons_List : edited->c_ACTIVATE__Buttons_List;
    for (SInt32 i = 1; i <= window->Nu_Objects(); ++i) {
        const Click_Object_class__& b = *window->button(i);
        Menu_Sort_class item;
        item.name = CFStringToUTF8(b.primaryName());
        item.number = i;
        item.linked = std::ranges::any_of(links, [i](const CONNECTED_button_class& c) { return c.c_button_number == i; }) ? i : 0;
        item.enabled = b.c_visible && &b != edited && b.c_object_type != kInactiveButtonType;
        item.marked = item.linked && (item.enabled || !exclusive);
        items.push_back(std::move(item));
    }
    // A selection sort that takes a later entry only when it is strictly smaller, as the menus
    // have always listed equal names.
    for (size_t p = 0; p + 1 < items.size(); ++p) {
        size_t smallest = p;
        for (size_t q = p + 1; q < items.size(); ++q) {
            const auto a = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(items[smallest].name));
            const auto c = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(items[q].name));
            if (CFStringCompare(a.get(), c.get(), kCFCompareCaseInsensitive) == kCFCompareGreaterThan)
                smallest = q;
        }
        std::swap(items[p], items[smallest]);
    }
    return items;
}

SInt32 Floating_CLICK_OBJECT_Editor_Window_Class__::Handle_Menu_Selection(bool exclusive, SInt32 item)
{
    Code_Input_class__* window = codeWindow();
    if (item <= 1 || !window || !button())
        return 0;
    const std::vector<Menu_Sort_class> items = linkMenu(exclusive);
    if (item - 2 >= static_cast<SInt32>(items.size()))
        return 0;
    std::vector<bool> marked(static_cast<size_t>(window->Nu_Objects()), false);
    for (const Menu_Sort_class& entry : items)
        marked[static_cast<size_t>(entry.number - 1)] = entry.linked != 0;
    Store_Link_Choice_in_Button(*window, exclusive ? LinkKind::exclusive : LinkKind::activation, buttonNumber(), marked,
                                items[static_cast<size_t>(item - 2)].number);
    window->c_window_modified = 1;
    window->announceChange();
    return 0;
}

HotkeyOutcome Floating_CLICK_OBJECT_Editor_Window_Class__::assignHotkey(UInt8 character, UInt16 keyCode,
                                                                        UInt32 modifiers, bool (*askReassign)(SInt32))
{
    Code_Input_class__* window = codeWindow();
    const SInt32 f = buttonNumber();
    if (keyCode == kEscapeKeyCode || !window || !f)
        return HotkeyOutcome::unchanged;
    if (keyCode == kDeleteKeyCode || character == kReturn || character == kEnter) {
        window->Clear_Key_Strokes_for_Click_Object(f);
        window->c_window_modified = 1;
        window->announceChange();
        return HotkeyOutcome::cleared;
    }
    const bool command = modifiers & cmdKey, shift = modifiers & shiftKey, option = modifiers & optionKey,
               control = modifiers & controlKey;
    CFStringRef message = nullptr;
    if (Check_for_RESERVED_keyboard_combinations(command, shift, option, control, keyCode, &message)) {
        tell(message && CFStringGetLength(message) > 0
                 ? CFStringToUTF8(message)
                 : translated("That keyboard combination is reserved.  Please use another combination."));
        return HotkeyOutcome::reserved;
    }
    const SInt32 g = window->Get_Object_with_key_Assignment(command, shift, option, control, keyCode);
    if (g && g != f) {
        if (askReassign && !askReassign(g))
            return HotkeyOutcome::declined;
        window->Clear_Key_Strokes_for_Click_Object(g);
    }
    window->Assign_Key_Strokes_to_Click_Object(f, command, shift, option, control, character, keyCode);
    window->c_window_modified = 1;
    window->announceChange();
    return HotkeyOutcome::assigned;
}

bool CODE_BUTTON_EDITOR__Takes_Key(EditorFieldKind field, const std::string& text, UInt8 character)
{
    if (character == kBackspace)
        return true;
    switch (field) {
    case EditorFieldKind::seconds:
        if (text.size() > kSecondsLength)
            return false;
        return (character >= '0' && character <= '9') || (character == '.' && text.find('.') == std::string::npos);
    case EditorFieldKind::name: return text.size() <= kNameLength;
    case EditorFieldKind::other: return false;
    }
    return false;
}

std::string CODE_BUTTON_EDITOR__Seconds_Text(double seconds)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", seconds);
    std::string text = buffer;
    while (text.find('.') != std::string::npos && (text.back() == '0' || text.back() == '.')) {
        const bool point = text.back() == '.';
        text.pop_back();
        if (point)
            break;
    }
    return text;
}

namespace {

constexpr SInt32 kNameRowsTop = 10, kNameRowHeight = 13, kNameRowGap = 10, kNameRowsBottomMargin = 10;
constexpr SInt16 kRadioLeft = 45;

SInt16 px(CGFloat v)
{
    return static_cast<SInt16>(std::lround(v));
}

struct Placer {
    EditorLayout& out;
    const EditorLayoutInput& in;

    Rect& at(EditorControl c) { return out.frames[static_cast<std::size_t>(c)]; }
    SInt16 width(EditorControl c) const
    {
        const Rect& r = in.sizes[static_cast<std::size_t>(c)];
        return static_cast<SInt16>(r.right - r.left);
    }
    SInt16 height(EditorControl c) const
    {
        const Rect& r = in.sizes[static_cast<std::size_t>(c)];
        return static_cast<SInt16>(r.bottom - r.top);
    }
    // The control with its top-left corner there.
    Rect& place(EditorControl c, SInt16 left, SInt16 top)
    {
        return at(c) = Rect{top, left, static_cast<SInt16>(top + height(c)), static_cast<SInt16>(left + width(c))};
    }
    // The control with its top-right corner there.
    Rect& placeRight(EditorControl c, SInt16 right, SInt16 top) { return place(c, static_cast<SInt16>(right - width(c)), top); }
};

}  // namespace

EditorLayout CODE_BUTTON_EDITOR__Layout(const EditorLayoutInput& in)
{
    using C = EditorControl;
    EditorLayout out;
    Placer p{out, in};
    // Room for the names in use (only label groups give a button more than one), then the count
    // limited to the active label groups + 1.
    SInt32 names = std::clamp<SInt32>(in.namesInUse, 1, kAlternateNamesCount);
    const SInt32 rows = in.activeLabelGroups > 0 ? names : 1;
    const SInt16 y = static_cast<SInt16>(kNameRowsBottomMargin + kNameRowsTop + rows * (kNameRowGap + kNameRowHeight));
    names = std::min(names, in.activeLabelGroups + 1);
    out.namesInUse = names;
    out.visibleNames = in.type == kLabelButtonType && in.activeLabelGroups > 0 ? names : 1;
    out.plusMinusShown = in.type == kLabelButtonType;

    const Rect& name = in.nameField;
    SInt16 below = y;
    for (C c : {C::showName, C::showIdentifier, C::frameButton, C::lockPosition, C::wrapText})
        below = static_cast<SInt16>(p.place(c, name.left, below).bottom + 3);
    const Rect& plus = p.place(C::plus, static_cast<SInt16>(name.right + 60), static_cast<SInt16>(name.top - 2));
    p.place(C::minus, static_cast<SInt16>(plus.right + 5), plus.top);
    const Rect& size = p.place(C::nameSize, 320, static_cast<SInt16>(y - 6));
    const Rect& exclusive = p.place(C::exclusiveMenu, static_cast<SInt16>(size.left - 10), static_cast<SInt16>(size.bottom - 3));
    p.place(C::activationMenu, exclusive.left, static_cast<SInt16>(exclusive.bottom - 3));

    // The lead field right of the widest of the type radios, "Show identifier" and the lead and lag titles.
    const Rect& showName = p.at(C::showName);
    SInt16 widestRight = p.at(C::showIdentifier).right;
    for (C c : {C::titleInactive, C::textLabel, C::code})
        widestRight = std::max<SInt16>(widestRight, static_cast<SInt16>(kRadioLeft + p.width(c)));
    SInt16 widestTitle = 0;
    for (C c : {C::lagTime, C::customLead, C::reactivateLag})
        widestTitle = std::max(widestTitle, p.width(c));
    for (C c : {C::blockUnlessLastDown, C::blockAll})
        widestTitle = std::max<SInt16>(widestTitle, static_cast<SInt16>(p.width(c) - p.width(C::lead)));
    // 140 below "Show name", and low enough that "Display output" (51 above the lead field) clears
    // the column under the names however tall its checkboxes are.
    const SInt16 leadTop = std::max<SInt16>(static_cast<SInt16>(showName.bottom + 140),
                                            static_cast<SInt16>(p.at(C::wrapText).bottom + 8 + 46 - 5));
    const Rect& lead = p.place(C::lead, static_cast<SInt16>(showName.left + widestRight + widestTitle - 100), leadTop);
    const Rect& lag = p.place(C::lag, lead.left, static_cast<SInt16>(lead.bottom + 10));

    const Rect& code = p.place(C::code, kRadioLeft, static_cast<SInt16>(lead.top + 5));
    p.place(C::textLabel, code.left, static_cast<SInt16>(code.bottom + 50));
    p.place(C::populate, static_cast<SInt16>(code.left + 15), static_cast<SInt16>(code.bottom + 4));
    p.place(C::liveTranscription, static_cast<SInt16>(code.left + 15), static_cast<SInt16>(code.bottom + 24));
    const Rect& title = p.place(C::titleInactive, code.left, static_cast<SInt16>(code.top - 23));
    const Rect& output = p.place(C::displayOutput, code.left, static_cast<SInt16>(title.top - 23));
    p.place(C::outputSize, static_cast<SInt16>(output.right + 10), static_cast<SInt16>(output.top - 2));

    const Rect& lagTime = p.placeRight(C::lagTime, static_cast<SInt16>(lag.left - 5), lag.top);
    const Rect& reactivate = p.place(C::reactivateLag, lagTime.left, static_cast<SInt16>(lagTime.bottom + 8));
    const Rect& customLead = p.placeRight(C::customLead, lead.left, lead.top);
    const Rect& unlessLast = p.place(C::blockUnlessLastDown, customLead.left, static_cast<SInt16>(reactivate.bottom + 8));
    const Rect& blockAll = p.place(C::blockAll, customLead.left, static_cast<SInt16>(reactivate.bottom + 28));

    const Rect& cancel = p.place(C::cancel, blockAll.left, static_cast<SInt16>(blockAll.bottom + 60));
    p.place(C::ok, static_cast<SInt16>(cancel.right + 25), cancel.top);

    out.height = static_cast<SInt16>(cancel.bottom + 15);
    out.width = std::max<SInt16>({590, static_cast<SInt16>(unlessLast.right + 50),
                                  static_cast<SInt16>(lead.right + px(in.secsWidth) + 50)});
    // The hot-key box hangs off "Cancel"; "Show keys" follows it with room for its swatch.
    const SInt16 boxRight = static_cast<SInt16>(out.width - 20 - p.width(C::showKeys) - 2 * in.colourBoxSize);
    const Rect& box = p.at(C::hotkeyBox) = Rect{static_cast<SInt16>(cancel.top - 30), std::max<SInt16>(100, px(in.hotKeysTitleWidth)),
                                                static_cast<SInt16>(cancel.top - 10), boxRight};
    p.place(C::showKeys, static_cast<SInt16>(box.right + 10 + 2 * in.colourBoxSize), box.top);
    return out;
}
