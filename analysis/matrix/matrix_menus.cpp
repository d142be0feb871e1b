#include "analysis/matrix/matrix_menus.h"

#include "analysis/matrix/matrix_events.h"
#include "analysis/matrix/matrix_updates.h"
#include "analysis/matrix/matrix_view.h"
#include "analysis/matrix/matrix_window.h"
#include "analysis/matrix/plist_values.h"
#include "core/main_thread.h"
#include "core/time.h"
#include "core/text/translation.h"
#include "core/window_calls.h"
#include "core/window_types.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/developer_log.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace matrix;

namespace {

namespace fs = std::filesystem;

const CFStringRef kAddAction = CFSTR("matrixAdd:");
const CFStringRef kTimelineAction = CFSTR("matrixTimeline:");
const CFStringRef kLoadAction = CFSTR("matrixLoad:");
const CFStringRef kInfoAction = CFSTR("matrixInfo:");
const CFStringRef kCommandAction = CFSTR("matrixCommand:");

// Reaches the matrix that made the menu, by its id, when one of its items is chosen.
class MatrixMenuTarget : public NSResponder {
public:
    explicit MatrixMenuTarget(MatrixId id) : id_(id) {}
    CFTypeID typeID() const override { return 0x4D584D54; }   // 'MXMT'

    bool tryToPerform_with(CFStringRef action, NSObject* sender) override
    {
        MATRIX__View* matrix = MATRIX__View::find(id_);
        auto* item = dynamic_cast<NSMenuItem*>(sender);
        if (!matrix || !item)
            return false;
        const auto code = static_cast<UInt32>(item->tag());
        if (CFEqual(action, kAddAction))
            matrix->choose_in_add_menu(code);
        else if (CFEqual(action, kTimelineAction))
            matrix->choose_timeline(static_cast<SInt32>(code));
        else if (CFEqual(action, kLoadAction))
            matrix->choose_in_load_menu(code, static_cast<CFStringRef>(item->representedObject()),
                                        item->state() == NSOnState);
        else if (CFEqual(action, kInfoAction))
            matrix->choose_in_info_menu(code);
        else if (CFEqual(action, kCommandAction))
            MATRIX__handle_command(*matrix, code);
        else
            return false;
        return true;
    }

private:
    MatrixId id_;
};

CFStringRef translated(const char* english) { return KQTranslate(__CFStringMakeConstantString(english), nullptr); }

CFRef<NSMenu*> newMenu(const char* title) { return CFRef<NSMenu*>::adopt(new NSMenu(__CFStringMakeConstantString(title))); }

NSMenuItem* addItem(NSMenu* menu, CFStringRef title, NSInteger tag, CFStringRef action, MatrixId id)
{
    NSMenuItem* item = menu->addItemWithTitle_action_keyEquivalent(title, action, nullptr);
    item->setTag(tag);
    auto target = CFRef<MatrixMenuTarget*>::adopt(new MatrixMenuTarget(id));
    item->setTarget(target.get());
    return item;
}

NSMenuItem* addSubmenu(NSMenu* menu, CFStringRef title, CFRef<NSMenu*> submenu)
{
    NSMenuItem* item = menu->addItemWithTitle_action_keyEquivalent(title, nullptr, nullptr);
    item->setSubmenu(submenu.get());
    return item;
}

void addCommand(NSMenu* menu, const char* english, const char (&code)[5], MatrixId id)
{
    addItem(menu, translated(english), fourCharCode(code), kCommandAction, id);
}

void addSeparator(NSMenu* menu)
{
    auto separator = CFRef<NSMenuItem*>::adopt(NSMenuItem::createSeparatorItem());
    menu->addItem(separator.get());
}

void enableAll(NSMenu* menu, bool on)
{
    for (NSInteger i = 0; menu && i < menu->numberOfItems(); ++i)
        menu->itemAtIndex(i)->setEnabled(on);
}

NSMenuItem* itemWithTag(NSMenu* menu, NSInteger tag)
{
    for (NSInteger i = 0; menu && i < menu->numberOfItems(); ++i) {
        if (menu->itemAtIndex(i)->tag() == tag)
            return menu->itemAtIndex(i);
    }
    return nullptr;
}

// The label submenu, numbered depth first. A group's item opens its members; the group as a whole
// is the first item of that submenu, under the same number.
void addGroupedLabels(NSMenu* menu, CFArrayRef grouped, SInt32& number, SInt32 depth, MatrixId id)
{
    for (CFIndex i = depth == 0 ? 0 : 1; i < CFArrayGetCount(grouped); ++i) {
        CFTypeRef element = CFArrayGetValueAtIndex(grouped, i);
        if (isString(element)) {
            addItem(menu, static_cast<CFStringRef>(element), ++number, kAddAction, id);
            continue;
        }
        CFArrayRef group = arrayAt(grouped, i);
        CFStringRef name = stringAt(group, 0);
        if (!name)
            continue;
        auto members = newMenu("");
        addItem(members.get(), name, ++number, kAddAction, id);
        addSeparator(members.get());
        addGroupedLabels(members.get(), group, number, depth + 1, id);
        addSubmenu(menu, name, members);
    }
}

// Groups two label paths share, counted from the outermost inwards up to the first difference.
CFIndex sharedGroups(CFArrayRef a, CFArrayRef b)
{
    CFIndex shared = 0;
    for (CFIndex ia = CFArrayGetCount(a) - 1, ib = CFArrayGetCount(b) - 1; ia >= 1 && ib >= 1; --ia, --ib) {
        CFTypeRef x = CFArrayGetValueAtIndex(a, ia);
        CFTypeRef y = CFArrayGetValueAtIndex(b, ib);
        if (!isString(x) || !isString(y) || CFStringCompare(static_cast<CFStringRef>(x), static_cast<CFStringRef>(y), 0) != 0)
            break;
        ++shared;
    }
    return shared;
}

CFRef<CFMutableArrayRef> pathFrom(CFArrayRef path, CFIndex from)
{
    auto tail = newArray();
    for (CFIndex i = from; i < CFArrayGetCount(path); ++i)
        CFArrayAppendValue(tail.get(), CFArrayGetValueAtIndex(path, i));
    return tail;
}

}  // namespace

std::string MATRIX__load_folder()
{
    CFTypeRef value = NSUserDefaults::standardUserDefaults()->objectForKey(
        __CFStringMakeConstantString(KQMatrixLoadFolderPathKey));
    return isString(value) ? CFStringToUTF8(static_cast<CFStringRef>(value)) : std::string();
}

namespace {

// The folder's entries by name; empty when it cannot be read.
std::vector<fs::path> listing(const std::string& folder)
{
    std::vector<fs::path> entries;
    std::error_code error;
    if (folder.empty())
        return entries;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    std::sort(entries.begin(), entries.end());
    return entries;
}

}  // namespace

bool MATRIX__is_openable_matrix_file(const std::filesystem::path& path)
{
    std::error_code error;
    return path.extension() == ".GZmatx" && fs::is_regular_file(path, error);
}

namespace {

CFRef<CFStringRef> text(const std::string& utf8) { return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8)); }

}  // namespace

NSMenuItem* MATRIX__add_command_item(NSMenu* menu, MatrixId id, CFStringRef title, UInt32 command)
{
    return addItem(menu, title, command, kCommandAction, id);
}

CFRef<NSMenu*> MATRIX__View::create_add_menu()
{
    auto grouped = CFRef<CFMutableArrayRef>::adopt(create_grouped_array_from_list(label_list.get()));
    if (!grouped) {
        matrixLog("grouped_label_list is NULL in  create_add_menu");
        return {};
    }
    add_labels_to_label_group_list(label_list.get());
    auto menu = newMenu("AD");
    auto labels = newMenu("");
    SInt32 number = 0;
    addGroupedLabels(labels.get(), grouped.get(), number, 0, id());
    addSubmenu(menu.get(), translated("Label or group"), labels);

    auto names = newMenu("");
    for (CFIndex i = 0; i < CFArrayGetCount(label_group_list.get()); ++i) {
        if (CFStringRef name = stringAt(label_group_list.get(), i))
            addItem(names.get(), name, kMatrixAddLabelNames + i, kAddAction, id());
    }
    addSubmenu(menu.get(), translated("Label which ignores group"), names);

    auto row_names = newMenu("");
    SInt32 position = 0;
    for (CFIndex i = 0; i < CFArrayGetCount(row_list.get()); ++i) {
        if (CFStringRef name = stringAt(row_list.get(), i))
            addItem(row_names.get(), name, kMatrixAddRows + position++, kAddAction, id());
    }
    add_menu_row_item = static_cast<SInt32>(menu->numberOfItems());
    addSubmenu(menu.get(), translated("Row"), row_names);
    return menu;
}

CFRef<NSMenu*> MATRIX__View::create_sort_menu()
{
    auto menu = newMenu("SO");
    auto labels = newMenu("Sl");
    addCommand(labels.get(), "Ascending", "MALa", id());
    addCommand(labels.get(), "Descending", "MALd", id());
    addSubmenu(menu.get(), translated("Sort Labels"), labels);
    auto groups = newMenu("Sg");
    addCommand(groups.get(), "Ascending", "MAGa", id());
    addCommand(groups.get(), "Descending", "MAGd", id());
    addSubmenu(menu.get(), translated("Sort Groups"), groups);
    auto lines = newMenu("Sr");
    addCommand(lines.get(), "Names Ascending", "MARa", id());
    addCommand(lines.get(), "Names Descending", "MARd", id());
    addCommand(lines.get(), "Color Ascending", "MRCa", id());
    addCommand(lines.get(), "Color Descending", "MRCd", id());
    addSubmenu(menu.get(), translated(swap ? "Sort Columns" : "Sort Rows"), lines);
    return menu;
}

CFRef<NSMenu*> MATRIX__View::create_export_menu()
{
    auto menu = newMenu("EX");
    addCommand(menu.get(), "Excel", "MAXe", id());
    addCommand(menu.get(), "Text", "MAXt", id());
    return menu;
}

CFRef<NSMenu*> MATRIX__View::create_share_menu()
{
    auto menu = newMenu("SH");
    addCommand(menu.get(), "iPhone page", "MXhi", id());
    addCommand(menu.get(), "iPhone page & update if matrix changes", "MXci", id());
    addCommand(menu.get(), "Web page", "MXhm", id());
    addCommand(menu.get(), "Web page & update if matrix changes", "MXch", id());
    addCommand(menu.get(), "XML file", "MAXx", id());
    addCommand(menu.get(), "XML file & update if matrix changes", "MXcx", id());
    addCommand(menu.get(), "Stop updating web/iphone page", "MXcS", id());
    menu->itemAtIndex(menu->numberOfItems() - 1)->setEnabled(web_continuous);
    return menu;
}

CFRef<NSMenu*> MATRIX__View::create_timeline_menu()
{
    auto menu = newMenu("TI");
    bool marked = false;
    for (WindowRef w = GetWindowList(); w; w = GetNextWindow(w)) {
        if (windowType_F(w) != TIMELINE_WINDOW)
            continue;
        const auto* timeline = static_cast<const Time_Line__*>(Object_Ptr(w, TIMELINE_WINDOW));
        if (!timeline)
            continue;
        CFStringRef title = nullptr;
        WINDOW__Copy_Window_Title(nullptr, w, &title);
        auto owned = CFRef<CFStringRef>::adopt(title);
        NSMenuItem* item = addItem(menu.get(), owned.get(), timeline->window_unique_number(), kTimelineAction, id());
        if (!marked && timeline->window_unique_number() == timeline_number) {
            item->setState(NSOnState);
            marked = true;
        }
    }
    return menu;
}

CFRef<NSMenu*> MATRIX__View::create_load_menu()
{
    auto menu = newMenu("LO");
    std::string own_file;
    if (file_url) {
        auto path = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(file_url.get(), kCFURLPOSIXPathStyle));
        own_file = CFStringToUTF8(path.get());
    }
    const auto entries = listing(MATRIX__load_folder());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].extension() != ".GZmatx")
            continue;
        auto path = text(entries[i].string());
        NSMenuItem* item = addItem(menu.get(), text(entries[i].stem().string()).get(), static_cast<NSInteger>(i),
                                   kLoadAction, id());
        item->setRepresentedObject(path.get());
        if (!own_file.empty() && CFStringCompare(path.get(), text(own_file).get(), kCFCompareCaseInsensitive) == 0)
            item->setState(NSOnState);
    }
    addSeparator(menu.get());
    menu->itemAtIndex(menu->numberOfItems() - 1)->setTag(kMatrixLoadSeparator);
    addItem(menu.get(), translated("Choose folder..."), kMatrixLoadChooseFolder, kLoadAction, id());
    return menu;
}

CFRef<NSMenu*> MATRIX__View::create_info_menu()
{
    auto menu = newMenu("IN");
    addItem(menu.get(), translated("Print"), fourCharCode("PRIN"), kInfoAction, id());
    addItem(menu.get(), translated("Auto name"), fourCharCode("AUTO"), kInfoAction, id());
    addItem(menu.get(), translated("Web page"), fourCharCode("WEB "), kInfoAction, id());
    return menu;
}

void MATRIX__View::create_menus()
{
    add_menu = create_add_menu();
    sort_menu = create_sort_menu();
    export_menu = create_export_menu();
    share_menu = create_share_menu();
    timeline_menu = create_timeline_menu();
    load_menu = create_load_menu();
    info_menu = create_info_menu();
    update_info_menu();
}

void MATRIX__View::update_info_menu()
{
    NSMenuItem* print = itemWithTag(info_menu.get(), fourCharCode("PRIN"));
    NSMenuItem* auto_name = itemWithTag(info_menu.get(), fourCharCode("AUTO"));
    NSMenuItem* web = itemWithTag(info_menu.get(), fourCharCode("WEB "));
    NSMenuItem* row_item = add_menu ? add_menu->itemAtIndex(add_menu_row_item) : nullptr;
    if (!print || !auto_name || !web)
        return;
    auto mark = [](NSMenuItem* item, bool on) { item->setState(on ? NSOnState : NSOffState); };
    CFArrayRef column = get_Organiser_column();
    CFArrayRef row = column ? nullptr : get_Organiser_row();
    enableAll(add_menu.get(), row == nullptr);
    enableAll(info_menu.get(), column || row);
    if (row_item)
        row_item->setEnabled(!column && !row);
    if (column) {
        mark(print, is_organiser_printable());
        mark(web, is_organiser_web());
        const SInt32 op = get_operation(column, 0);
        const bool function = CFArrayGetCount(column) > 3 || (op >= 0 && (op & 0x7F) == kMatrixOpNot);
        auto_name->setEnabled(function);
        mark(auto_name, function && is_organiser_auto_name());
    } else if (row) {
        mark(print, is_row_printable(row));
        mark(web, is_row_web(row));
        auto_name->setEnabled(false);
        mark(auto_name, false);
    } else {
        mark(print, false);
        mark(web, false);
        mark(auto_name, false);
    }
}

void MATRIX__View::update_matrix_as_timelines_changed()
{
    if (!core::isMainThread()) {
        matrixLog("Function is not thread safe!");
        return;
    }
    timeline_menu = create_timeline_menu();
    update_timeline_alert();
}

void MATRIX__View::update_matrix_as_loadFolder_changed()
{
    if (!core::isMainThread()) {
        matrixLog("Function is not thread safe!");
        return;
    }
    load_menu = create_load_menu();
    update_timeline_alert();
}

CFArrayRef MATRIX__View::get_label_from_label_list(SInt32 n, SInt32& levels_out) const
{
    CFIndex total = 0;
    CFArrayRef previous = nullptr;
    for (CFIndex i = 0; i < CFArrayGetCount(label_list.get()); ++i) {
        CFArrayRef path = arrayAt(label_list.get(), i);
        if (!path)
            continue;
        total += CFArrayGetCount(path) - (previous ? sharedGroups(path, previous) : 0);
        previous = path;
        if (total >= n) {
            levels_out = static_cast<SInt32>(total - n);
            return path;
        }
    }
    return nullptr;
}

void MATRIX__View::choose_in_add_menu(UInt32 command)
{
    CFMutableArrayRef column = get_Organiser_column();
    if (command >= kMatrixAddRows) {
        const CFIndex i = command - kMatrixAddRows;
        if (i >= CFArrayGetCount(row_list.get())) {
            matrixLog("index is longer than row list in myAddMenuHandler");
            return;
        }
        CFStringRef name = stringAt(row_list.get(), i);
        if (!name) {
            matrixLog("row_name is not a string in myAddMenuHandler");
            return;
        }
        remember_for_undo();
        add_row(name, nullptr);
    } else if (command >= kMatrixAddLabelNames) {
        const CFIndex i = command - kMatrixAddLabelNames;
        if (i >= CFArrayGetCount(label_group_list.get())) {
            matrixLog("index is longer than label list in myAddMenuHandler");
            return;
        }
        CFStringRef name = stringAt(label_group_list.get(), i);
        if (!name) {
            matrixLog("label_name is not a string in myAddMenuHandler");
            return;
        }
        remember_for_undo();
        if (column)
            add_labels_to_organiser(name, kMatrixOpAnd, -1);
        else
            add_column_with_label_group(name);
    } else {
        SInt32 levels = 0;
        CFArrayRef path = get_label_from_label_list(static_cast<SInt32>(command), levels);
        if (!path) {
            matrixLog("myAddMenuHandler: Unable to find label");
            return;
        }
        remember_for_undo();
        if (levels == 0 && column)
            add_label_to_organiser(path, kMatrixOpAnd, -1);
        else if (levels == 0)
            add_raw_column_with_label(path, kMatrixOpNone);
        else if (column)
            add_group_to_organiser(pathFrom(path, levels).get(), -1);
        else
            add_raw_column_with_label(pathFrom(path, levels).get(), kMatrixGroup);
    }
    recount_needed = true;
    resize_all_Views();
    full_refresh();
}

void MATRIX__View::choose_timeline(SInt32 number)
{
    Time_Line__* chosen = timelineOfWindow(Get_WindowPtr_from_ID(number));
    if (!chosen)
        return;
    if (timeline_number > 0) {
        if (Time_Line__* linked = get_Timeline())
            linked->Deselect_all_instances(0);
        selection_changed = true;
        select.clear();
    }
    chosen->stamp_unique_ID_if_unset();
    std::memcpy(timeline_id, chosen->unique_ID(), sizeof timeline_id);
    timeline_number = chosen->window_unique_number();
    start_selected_time = 0;
    end_selected_time = -1;
    switch (replace_values) {
    case 1:
        break;
    case 2:
        CFArrayRemoveAllValues(rows.get());
        collect_all_rows_from_timeline();
        break;
    case 3:
        CFArrayRemoveAllValues(rows.get());
        CFArrayRemoveAllValues(columns.get());
        collect_all_labels_and_rows_from_timeline();
        break;
    default:
        platform::developerLog(platform::LogLevel::Warning, "matrix", "myTimelineSourceMenuHandler: Unknown replace type");
    }
    update_matrix_as_timeline_has_been_modified();
    recount_needed = true;
    full_refresh();
    update_timeline_alert();
    for (NSInteger i = 0; timeline_menu && i < timeline_menu->numberOfItems(); ++i) {
        NSMenuItem* item = timeline_menu->itemAtIndex(i);
        item->setState(item->tag() == number ? NSOnState : NSOffState);
    }
}

bool MATRIX__choose_load_folder()
{
    platform::OpenPanelRequest request;
    request.title = CFStringToUTF8(translated("Select Folder"));
    request.prompt = CFStringToUTF8(translated("Select"));
    request.directory = MATRIX__load_folder();
    request.chooseFolder = true;
    const auto answer = platform::prompts().runOpenPanel(request);
    if (answer.confirmed)
        NSUserDefaults::standardUserDefaults()->setObject_forKey(text(answer.path).get(),
                                                                 __CFStringMakeConstantString(KQMatrixLoadFolderPathKey));
    return answer.confirmed;
}

void MATRIX__View::choose_in_load_menu(UInt32 command, CFStringRef path, bool marked)
{
    if (command == kMatrixLoadChooseFolder) {
        MATRIX__choose_load_folder();
        update_matrix_as_loadFolder_changed();
        return;
    }
    if (marked)
        return;
    const fs::path file(path ? CFStringToUTF8(path) : std::string());
    if (!path || !MATRIX__is_openable_matrix_file(file)) {
        platform::developerLog(platform::LogLevel::Warning, "matrix", "myLoadMatrixMenuHandler invalid filePathIndex=%d",
                               static_cast<int>(command));
        return;
    }
    auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, path, kCFURLPOSIXPathStyle, false));
    const WindowRef own_window = window;
    Rect bounds{};
    if (WindowRef timeline_window = get_Timeline_window()) {
        std::ignore = GetWindowBounds(own_window, kWindowContentRgn, &bounds);
        std::ignore = MATRIX__open(url.get(), timeline_window, bounds);
    } else {
        std::ignore = MATRIX__open(url.get());
    }
    MATRIX__quit(own_window);
}

void MATRIX__View::choose_in_info_menu(UInt32 command)
{
    NSMenuItem* item = itemWithTag(info_menu.get(), command);
    if (!item) {
        matrixLog("Event not handled in myInfoMenuHandler");
        return;
    }
    const bool on = item->state() != NSOnState;
    remember_for_undo();
    using Setter = void (*)(CFArrayRef, bool);
    const Setter setter = command == fourCharCode("AUTO") ? &MATRIX__View::set_column_auto_name
                          : command == fourCharCode("PRIN") ? &MATRIX__View::set_column_printable
                                                            : &MATRIX__View::set_column_web;
    if (focus_area == 1) {
        for (SInt32 n = 0, c = select.get_selected_column(0); c >= 0; c = select.get_selected_column(++n))
            setter(get_Column(c), on);
        for (SInt32 n = 0, r = select.get_selected_row(0); r >= 0 && setter != &MATRIX__View::set_column_auto_name;
             r = select.get_selected_row(++n))
            setter(get_Row(r), on);
    } else if (command == fourCharCode("AUTO")) {
        set_organiser_auto_name(on);
    } else if (command == fourCharCode("PRIN")) {
        set_organiser_print(on);
    } else {
        set_organiser_web(on);
    }
    full_refresh();
    update_text_label();
    update_info_menu();
}

NSMenu* MATRIX__toolbar_menu(MATRIX__View& matrix, CFStringRef identifier)
{
    const std::string name = CFStringToUTF8(identifier);
    if (name == "com.ostrell.custom.addMatrix")
        return matrix.add_menu.get();
    if (name == "com.ostrell.custom.sortMatrix")
        return matrix.sort_menu.get();
    if (name == "com.ostrell.custom.exportMatrix")
        return matrix.export_menu.get();
    if (name == "com.ostrell.custom.shareMatrix")
        return matrix.share_menu.get();
    if (name == "com.ostrell.custom.timelineMatrix")
        return matrix.timeline_menu.get();
    if (name == "com.ostrell.custom.loadMatrix") {
        matrix.update_matrix_as_loadFolder_changed();
        return matrix.load_menu.get();
    }
    return nullptr;
}
