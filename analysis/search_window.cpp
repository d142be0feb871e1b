#include "analysis/search_window.h"

#include "analysis/search_folder.h"
#include "core/text/bytestrings.h"
#include "core/console.h"
#include "core/text/text_file_primitives.h"
#include "core/text/translated_message.h"
#include "core/window_types.h"
#include "platform/appkit/event.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/views/view.h"
#include "model/timeline/label_lists.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "objects/label_popup_menus.h"
#include "ui/controls/drawn_popup_menu.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/messages.h"
#include "ui/preferences/preferences_folder.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <array>
#include <string>

SInt32 g_CURRENT_SEARCH_TEXT_EDIT_FIELDS = 5;
SInt32 g_reset_FIND_FIELDS_to_this_number = 0;

namespace {

constexpr SInt32 kMostRows = 20;
constexpr SInt32 kRowsWhenTooMany = 5;
constexpr CGFloat kWindowWidth = 590;
constexpr CGFloat kRowLeft = 100;
constexpr CGFloat kRowRightMargin = 80;
constexpr CGFloat kRowHeight = 22;
constexpr std::size_t kMostSavedBytes = 255;
const CFStringRef kPreferencesName = CFSTR("Find window standard");
const std::array<CFStringRef, 3> kOperatorNames{CFSTR("AND"), CFSTR("OR"), CFSTR("NOT")};
constexpr NSInteger kCopyOperatorDown = 3;   // the fourth item of an operator popup

Search_Window__* sg_search_window = nullptr;

// A row of the search window: a press with Control opens the row's label popup.
class SearchRowField final : public NSTextField {
public:
    SearchRowField(NSRect frame, Search_Window__& search, SInt32 row) : NSTextField(frame), search_(search), row_(row) {}
    bool takesMouseDownBeforeEditing(const NSEvent* event) override
    {
        if (!event || !(event->modifierFlags() & NSEventModifierFlagControl))
            return false;
        search_.Handle_Click_PopupMenu_in_EditField(row_);
        return true;
    }

private:
    Search_Window__& search_;
    SInt32 row_;
};

CGFloat rowTop(SInt32 row)
{
    return 20 + 25 * static_cast<CGFloat>(row);
}

// The vertical centre of the command buttons.
CGFloat commandLine(SInt32 count)
{
    return count <= 1 ? 123 : rowTop(count - 1) + kRowHeight + 90;
}

CGFloat windowHeight(SInt32 count)
{
    return commandLine(count) + 14 + 30;
}

template <typename Control>
Control* added(NSView* parent, Control* control)
{
    parent->addSubview(control);
    control->release();
    return control;
}

CFRef<CFStringRef> fromBytes(const std::string& bytes)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(bytes.data()),
                                                             static_cast<CFIndex>(bytes.size()),
                                                             TRANSLATE_v2__Get_ENCODING(), false));
}

NSButton* addOption(NSView* parent, CGFloat height, CFStringRef english, NSRect place, NSButtonType type, bool on,
                    NSResponder* target, CFStringRef action)
{
    auto* box = added(parent, new NSButton(NSMakeRect(place.origin.x, height - place.origin.y - place.size.height,
                                                      place.size.width, place.size.height)));
    box->setButtonType(type);
    box->setTitle(translatedMessage(english).get());
    box->setState(on ? NSControlStateValueOn : NSControlStateValueOff);
    box->setTarget(target);
    box->setAction(action);
    return box;
}

NSButton* addCommand(NSView* parent, CGFloat height, CFStringRef english, CGFloat left, CGFloat width, SInt32 count,
                     NSResponder* target, CFStringRef action)
{
    const CGFloat top = commandLine(count) - 14;
    auto* button = added(parent, new NSButton(NSMakeRect(left, height - top - 28, width, 28)));
    button->setTitle(translatedMessage(english).get());
    button->setTarget(target);
    button->setAction(action);
    return button;
}

// The operator pop-up's item of an English operator name; AND for any other text.
NSInteger operatorItem(const std::string& english)
{
    for (std::size_t i = 0; i < kOperatorNames.size(); ++i)
        if (english == CFStringToUTF8(kOperatorNames[i]))
            return static_cast<NSInteger>(i);
    return 0;
}

bool isOn(const NSButton* button)
{
    return button && button->state() == NSControlStateValueOn;
}

void closeFile(FSIORefNum file)
{
    std::ignore = FS_Close_File(file);
}

}  // namespace

SearchWindowPreferences Open_Preferences__FIND_window()
{
    SearchWindowPreferences read;
    FSIORefNum file = 0;
    if (APPLICATION_PREFERENCES___Open_File(kPreferencesName, file) != noErr)
        return read;
    const auto bail = [&] {
        Show_cStr("Bailed out of reading FIND preferences.", 1);
        closeFile(file);
        return read;
    };
    long top = 0, left = 0, count = 0, operators = 0, texts = 0;
    if (FS_Read_Num(top, file) != noErr || FS_Read_Num(left, file) != noErr || FS_Read_Num(count, file) != noErr)
        return bail();
    read.top = static_cast<SInt16>(std::clamp<long>(top, -32768, 32767));
    read.left = static_cast<SInt16>(std::clamp<long>(left, -32768, 32767));
    if (count > kMostRows || count < 1) {
        read.count = count > kMostRows ? kRowsWhenTooMany : 1;
        closeFile(file);
        return read;
    }
    read.count = static_cast<SInt32>(count);
    if (FS_Read_Num(operators, file) != noErr)
        return bail();
    if (operators < 0 || operators > kMostRows) {
        closeFile(file);
        return read;
    }
    std::string first, second;
    for (long i = 0; i < operators; ++i) {
        if (FS_Read_Field(first, file) != noErr || FS_Read_Field(second, file) != noErr)
            return bail();
        read.operators.push_back(second);
    }
    if (FS_Read_Num(texts, file) != noErr)
        return bail();
    for (long i = 0; i < std::min<long>(texts, kMostRows); ++i) {
        if (FS_Read_Field(first, file) != noErr || FS_Read_Field(second, file) != noErr)
            return bail();
        read.texts.push_back(second.substr(0, kMostSavedBytes));
    }
    closeFile(file);
    return read;
}

Search_Window__* Search_Window__::open()
{
    return sg_search_window;
}

Search_Window__::Search_Window__()
{
    sg_search_window = this;
    NSWindowController::window();
}

Search_Window__::~Search_Window__()
{
    if (sg_search_window == this)
        sg_search_window = nullptr;
}

void Search_Window__::loadWindow()
{
    const SearchWindowPreferences saved = Open_Preferences__FIND_window();
    if (saved.count > 0)
        g_CURRENT_SEARCH_TEXT_EDIT_FIELDS = saved.count;
    if (g_reset_FIND_FIELDS_to_this_number > 0)
        g_CURRENT_SEARCH_TEXT_EDIT_FIELDS = g_reset_FIND_FIELDS_to_this_number;
    if (g_CURRENT_SEARCH_TEXT_EDIT_FIELDS > kMostRows) {
        Show_cStr("sg_CURRENT_SEARCH_TEXT_EDIT_FIELDS too big", 1);
        g_CURRENT_SEARCH_TEXT_EDIT_FIELDS = kMostRows;
    }
    const SInt32 count = std::max<SInt32>(1, g_CURRENT_SEARCH_TEXT_EDIT_FIELDS);
    const CGFloat height = windowHeight(count);
    auto* window = new NSWindow(NSMakeRect(50, 200, kWindowWidth, height), NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
    window->setReleasedWhenClosed(false);
    window->setTitle(translatedMessage(CFSTR("Find")).get());
    auto* content = new NSView(NSMakeRect(0, 0, kWindowWidth, height));
    NSWindow_setContentView(window, content);
    content->release();
    const auto frame = [height](CGFloat left, CGFloat top, CGFloat width, CGFloat h) {
        return NSMakeRect(left, height - top - h, width, h);
    };

    row_count = added(content, new NSPopUpButton(frame(20, 15, 60, 24), false));
    for (SInt32 n = 1; n <= kMostRows; ++n)
        row_count->addItemWithTitle(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::to_string(n))).get());
    row_count->selectItemAtIndex(count - 1);
    row_count->setTarget(this);
    row_count->setAction(CFSTR("rowCount:"));

    const CGFloat row_width = kWindowWidth - kRowRightMargin - kRowLeft;
    for (SInt32 i = 0; i < count; ++i) {
        const std::string text = static_cast<std::size_t>(i) < saved.texts.size() ? saved.texts[static_cast<std::size_t>(i)] : "";
        NSTextField* field = added(content, new SearchRowField(frame(kRowLeft, rowTop(i), row_width, kRowHeight), *this, i));
        field->setStringValue(fromBytes(text).get());
        rows.push_back(field);
        NSButton* arrow = added(content, new NSButton(frame(kRowLeft + row_width + 10, rowTop(i), 36, kRowHeight)));
        arrow->setTitle(CFSTR("\u25BE"));
        arrow->setTarget(this);
        arrow->setAction(CFSTR("labelPopup:"));
        label_arrows.push_back(arrow);
        NSPopUpButton* op = nullptr;
        NSInteger choice = 0;
        if (i > 0) {
            op = added(content, new NSPopUpButton(frame(20, rowTop(i), 72, kRowHeight), false));
            for (CFStringRef name : kOperatorNames)
                op->addItemWithTitle(translatedMessage(name).get());
            op->addItemWithTitle(CFSTR("\u2193"));
            const std::size_t saved_op = static_cast<std::size_t>(i - 1);
            choice = saved_op < saved.operators.size() ? operatorItem(saved.operators[saved_op]) : 0;
            op->selectItemAtIndex(choice);
            op->setTarget(this);
            op->setAction(CFSTR("chooseOperator:"));
        }
        operators.push_back(op);
        operator_choices_.push_back(choice);
    }
    for (SInt32 i = 0; i < count; ++i)
        rows[static_cast<std::size_t>(i)]->setNextKeyView(rows[static_cast<std::size_t>((i + 1) % count)]);

    const CGFloat options = 25 * static_cast<CGFloat>(count) + 25;
    only_selected = addOption(content, height, CFSTR("Only search selected categories"), NSMakeRect(kRowLeft, options, 240, 17),
                              NSButtonTypeSwitch, false, this, CFSTR("option:"));
    deselect_first = addOption(content, height, CFSTR("Deselect all instances first"), NSMakeRect(kRowLeft, options + 17, 240, 17),
                               NSButtonTypeSwitch, true, this, CFSTR("option:"));
    ignore_case = addOption(content, height, CFSTR("Ignore case"), NSMakeRect(kRowLeft, options + 34, 240, 17),
                            NSButtonTypeSwitch, true, this, CFSTR("option:"));
    const CGFloat modes = kRowLeft + 240 + 30;
    first_mode = addOption(content, height, CFSTR("Find first instance"), NSMakeRect(modes, options, 180, 17), NSButtonTypeRadio,
                           false, this, CFSTR("mode:"));
    next_mode = addOption(content, height, CFSTR("Find next instance"), NSMakeRect(modes, options + 17, 180, 17), NSButtonTypeRadio,
                          false, this, CFSTR("mode:"));
    all_mode = addOption(content, height, CFSTR("Find all instances"), NSMakeRect(modes, options + 34, 180, 17), NSButtonTypeRadio,
                         true, this, CFSTR("mode:"));

    clear_button = addCommand(content, height, CFSTR("Clear"), 20, 80, count, this, CFSTR("clear:"));
    find_button = addCommand(content, height, CFSTR("Find instances"), 110, 120, count, this, CFSTR("find:"));
    folder_button = addCommand(content, height, CFSTR("Search folder"), 240, 110, count, this, CFSTR("searchFolder:"));
    movie_button = addCommand(content, height, CFSTR("Make movie"), 360, 100, count, this, CFSTR("makeMovie:"));
    database_button = addCommand(content, height, CFSTR("Database"), 470, 100, count, this, CFSTR("database:"));

    setWindow(window);
    window->release();
    window->setDelegate(this);
    WINDOW_LIST_PRV__Add_Window(window, SEARCH_WINDOW, static_cast<SEARCH_Class__*>(this), SEARCH_WINDOW);
    if (saved.top != 0 && saved.left != 0)
        MoveWindow(window->windowRef_(), saved.left, saved.top, false);
    window->setInitialFirstResponder(rows.front());
}

bool Search_Window__::windowShouldClose(NSWindow* window)
{
    Save_Preferences();
    window->orderOut();
    SendBehind(window->windowRef_(), nullptr);
    return false;
}

bool Search_Window__::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    const std::string name = CFStringToUTF8(action);
    if (name == "find:") {
        Highlight_Instances_From_Search(nullptr);
    } else if (name == "makeMovie:") {
        SEARCH__Highlight_and_Make_Movies_for_ALL_Timelines(Request());
    } else if (name == "clear:") {
        Clear();
    } else if (name == "chooseOperator:") {
        chooseOperator(dynamic_cast<NSPopUpButton*>(sender));
    } else if (name == "labelPopup:") {
        const auto at = std::find(label_arrows.begin(), label_arrows.end(), sender);
        if (at != label_arrows.end())
            Handle_Click_PopupMenu_in_EditField(static_cast<SInt32>(at - label_arrows.begin()));
    } else if (name == "mode:") {
        chooseMode(dynamic_cast<NSButton*>(sender));
    } else if (name == "rowCount:") {
        const SInt32 chosen = static_cast<SInt32>(row_count->indexOfSelectedItem()) + 1;
        if (chosen != g_CURRENT_SEARCH_TEXT_EDIT_FIELDS) {
            g_reset_FIND_FIELDS_to_this_number = chosen;
            dispatch_async_main(Reset_FIND_window_To_New_Fields_Number);
        }
    } else if (name == "searchFolder:") {
        Search_and_Open_all_Timelines_in_Folder();
        if (NSWindow* window = NSWindowController::window())
            window->makeKeyAndOrderFront();
    } else if (name == "database:") {
        DATABASE__Export_All_Timelines();
    } else if (name != "option:") {
        return false;
    }
    return true;
}

LegacySearchRequest Search_Window__::Request()
{
    LegacySearchRequest request;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        CFRef<CFStringRef> text = SEARCH__Strip_Unnecessary_Chars(rows[i]->stringValue());
        rows[i]->setStringValue(text.get());
        request.rows.push_back(std::move(text));
        request.operators.push_back(operators[i] ? SEARCH__Operator_of_Label(operators[i]->titleOfSelectedItem())
                                                 : LegacySearchOperator::start);
    }
    request.ignore_case = isOn(ignore_case);
    request.only_selected_rows = isOn(only_selected);
    request.deselect_first = isOn(deselect_first);
    request.mode = isOn(all_mode) ? kLegacySearchAll : isOn(next_mode) ? kLegacySearchNext
                                                   : isOn(first_mode) ? kLegacySearchFirst
                                                                      : kLegacySearchSelectNothing;
    return request;
}

SInt32 Search_Window__::Highlight_Instances_From_Search(WindowRef timeline)
{
    const WindowRef target = timeline ? timeline : Front_Window_Of_Type(TIMELINE_WINDOW);
    const SInt32 result = SEARCH__Highlight_Instances(target, Request());
    Time_Line__* searched = result == 0 ? Class_TiLi(target) : nullptr;
    if (searched && searched->Get_Number_Of_Selected_Instances() == 0) {
        CFStringRef title = nullptr;
        std::ignore = CopyWindowTitleAsCFString(target, &title);
        const auto owned = CFRef<CFStringRef>::adopt(title);
        Set_Message_Insert(g_Msg_REPLACE_1_cfMut, owned.get());
        Msg_cf(translatedMessage(CFSTR("No matches found in '**1**'.")).get());
    }
    Save_Preferences();
    return result;
}

void Search_Window__::Clear()
{
    for (NSTextField* row : rows)
        row->setStringValue(CFSTR(""));
    if (NSWindow* window = NSWindowController::window())
        window->makeFirstResponder(rows.front());
}

void Search_Window__::chooseOperator(NSPopUpButton* popup)
{
    const auto at = std::find(operators.begin(), operators.end(), popup);
    if (!popup || at == operators.end())
        return;
    const std::size_t index = static_cast<std::size_t>(at - operators.begin());
    const NSInteger chosen = popup->indexOfSelectedItem();
    if (chosen != kCopyOperatorDown) {
        operator_choices_[index] = chosen;
        return;
    }
    popup->selectItemAtIndex(operator_choices_[index]);
    for (std::size_t later = index + 1; later < operators.size(); ++later) {
        operators[later]->selectItemAtIndex(operator_choices_[index]);
        operator_choices_[later] = operator_choices_[index];
    }
}

void Search_Window__::Handle_Click_PopupMenu_in_EditField(SInt32 row)
{
    constexpr SInt32 kLabelPopupOffset = 15;
    const WindowRef front = Front_Window_Of_Type(TIMELINE_WINDOW);
    if (!front || Window_of_type_Exists(POPUP_MENU_WINDOW) || row < 0 || static_cast<std::size_t>(row) >= rows.size())
        return;
    NSWindow* window = NSWindowController::window();
    if (window)
        window->makeFirstResponder(nullptr);
    POPUP_MENU_class__ menu;
    Create_Menu_Items_from_Master_Labels_List_Text_String(menu, front, 0);
    menu.Add_Menu_Item_Class(CFSTR("----"), 0, 0);
    Add_Timeline_Code_names_to_popUp_Menu(menu, front);
    menu.initial_item = last_label_choice >= 1 && last_label_choice <= menu.Nu_menu_Items() ? static_cast<SInt32>(last_label_choice) : 1;
    menu.horizontal_offset = kLabelPopupOffset;
    menu.Calculate_menu_Dimensions_and_Set_Up(nullptr);
    menu.Show_Menu();
    const SInt32 chosen = menu.Handle_Menu_Choice();
    const auto title = CFRef<CFStringRef>::adopt(chosen > 0 ? menu.GetMenuItemText_cfStr(chosen) : nullptr);
    if (!title)
        return;
    NSTextField* field = rows[static_cast<std::size_t>(row)];
    field->setStringValue(title.get());
    if (window)
        window->makeFirstResponder(field);
    field->selectText(nullptr);
    last_label_choice = chosen;
}

void Search_Window__::chooseMode(NSButton* mode)
{
    for (NSButton* each : {first_mode, next_mode, all_mode})
        each->setState(each == mode ? NSControlStateValueOn : NSControlStateValueOff);
}

SInt32 Search_Window__::Save_Preferences()
{
    if (rows.empty())
        return 0;
    Rect bounds{};
    std::ignore = GetWindowBounds(NSWindowController::window()->windowRef_(), kWindowContentRgn, &bounds);
    const bool written = APPLICATION_PREFERENCES___Write_File_Whole(kPreferencesName, [&](FSIORefNum file) {
        std::ignore = FS_Write_Num(bounds.top, 0, file, '\r');
        std::ignore = FS_Write_Num(bounds.left, 0, file, '\r');
        std::ignore = FS_Write_Num(static_cast<double>(rows.size()), 0, file, '\r');
        std::ignore = FS_Write_Num(static_cast<double>(rows.size() - 1), 0, file, '\r');
        for (std::size_t i = 1; i < operators.size(); ++i) {
            std::ignore = FS_Write_Str("menu", file, '\t');
            const LegacySearchOperator op = SEARCH__Operator_of_Label(operators[i]->titleOfSelectedItem());
            const char* english = op == LegacySearchOperator::andRows  ? "AND"
                                  : op == LegacySearchOperator::orRows ? "OR"
                                  : op == LegacySearchOperator::notRows ? "NOT"
                                                                        : "";
            std::ignore = FS_Write_Str(english, file, '\r');
        }
        std::ignore = FS_Write_Num(static_cast<double>(rows.size()), 0, file, '\r');
        for (std::size_t i = 0; i < rows.size(); ++i) {
            std::ignore = FS_Write_Num(static_cast<double>(i), 0, file, '\t');
            std::string text = SEARCH__Text_as_Bytes(rows[i]->stringValue()).substr(0, kMostSavedBytes);
            std::replace_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
            std::ignore = FS_Write_Str(text.c_str(), file, '\r');
        }
    });
    return written ? 0 : -1;
}

SInt32 Create_new_SEARCH_Class_Window()
{
    if (Search_Window__* open = Search_Window__::open()) {
        open->NSWindowController::window()->makeKeyAndOrderFront();
        return 1;
    }
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window))
        if (windowType_F(window) == TIMELINE_WINDOW)
            if (Time_Line__* timeline = Class_TiLi(window))
                Update_Menu_list_To_Include_All_XLabels(*timeline);
    auto* search = new Search_Window__;
    NSWindow* window = search->NSWindowController::window();
    if (!window) {
        search->release();
        return 0;
    }
    window->makeKeyAndOrderFront();
    window->makeFirstResponder(search->rows.front());
    search->rows.front()->selectText(nullptr);
    return 1;
}

void Dispose_SEARCH_Window()
{
    Search_Window__* open = Search_Window__::open();
    if (!open)
        return;
    open->Save_Preferences();
    NSWindow* window = open->NSWindowController::window();
    WINDOW_LIST_PRV__Remove_Window(window);
    window->setDelegate(nullptr);
    window->close();
    open->setWindow(nullptr);
    open->release();
}

void Reset_FIND_window_To_New_Fields_Number()
{
    const SInt32 pending = g_reset_FIND_FIELDS_to_this_number;
    if (pending > 0 && pending != g_CURRENT_SEARCH_TEXT_EDIT_FIELDS && Search_Window__::open()) {
        Dispose_SEARCH_Window();
        g_CURRENT_SEARCH_TEXT_EDIT_FIELDS = pending;
        Create_new_SEARCH_Class_Window();
    }
    g_reset_FIND_FIELDS_to_this_number = 0;
}

SInt32 Save_Preferences__FIND_window()
{
    Search_Window__* open = Search_Window__::open();
    return open ? open->Save_Preferences() : 0;
}

SInt32 Highlight_Instances_From_Search_using_Front_FIND_Window()
{
    Search_Window__* open = Search_Window__::open();
    return open ? SEARCH__Highlight_Instances(nullptr, open->Request()) : -1;
}

SInt32 DATABASE__Export_All_Timelines()
{
    const WindowRef front = Front_Window_Of_Type(TIMELINE_WINDOW);
    Time_Line__* timeline = front ? Class_TiLi(front) : nullptr;
    if (!timeline)
        return -2;
    if (timeline->Get_Number_Of_Selected_Instances() == 0) {
        Msg(PSTR("No matches found."));
        return -1;
    }
    timeline->DATABASE_Export_To();
    return 0;
}
