// The rule-driven importer's file, walk and timelines.
#include "importers/rules/import_subclass.h"

#include "importers/shared/import_failures.h"

#include "core/text/translation.h"
#include "core/window_types.h"
#include "importers/shared/import_timeline.h"
#include "importers/shared/imported_items.h"
#include "model/timeline/labels.h"
#include "model/timeline/time_line.h"
#include "platform/appkit/color.h"
#include "platform/appkit/services/file_data.h"
#include "platform/appkit/controls/prompt.h"
#include "ui/translation.h"
#include "ui/windows/window_order.h"
#include "ui/dialogs/file_dialog_utilities.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr char kLabelGroupMark = '\x03';

CFRef<CFStringRef> ruleText(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

std::optional<std::string> attributeOf(const RuleNode& node, const std::string& name)
{
    const auto value = node.kind == platform::xml::NodeKind::element && !name.empty() ? node.attribute(name) : std::nullopt;
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

// The position (from 1) of the window among the timeline windows, front to back; 0 when gone.
SInt32 placeInWindowOrder(WindowRef window)
{
    for (SInt32 n = 1;; ++n) {
        const WindowRef each = Get_Nth_Window_of_Type(n, TIMELINE_WINDOW);
        if (!each || each == window)
            return each ? n : 0;
    }
}

// A label path whose entries "U+0003 group U+0003 label" become the label followed by its group.
CFRef<CFMutableArrayRef> separatedPath(CFArrayRef path, bool& changed)
{
    auto separated = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    changed = false;
    for (CFIndex i = 0; i < CFArrayGetCount(path); ++i) {
        const auto entry = static_cast<CFStringRef>(CFArrayGetValueAtIndex(path, i));
        const std::string text = CFStringToUTF8(entry);
        const std::size_t second = text.size() >= 2 && text[0] == kLabelGroupMark ? text.find(kLabelGroupMark, 1)
                                                                                 : std::string::npos;
        if (second == std::string::npos) {
            CFArrayAppendValue(separated.get(), entry);
            continue;
        }
        changed = true;
        CFArrayAppendValue(separated.get(), ruleText(text.substr(second + 1)).get());
        CFArrayAppendValue(separated.get(), ruleText(text.substr(1, second - 1)).get());
    }
    return separated;
}

}  // namespace

Import_Subclass::Import_Subclass() = default;

Import_Subclass::~Import_Subclass() = default;

void Import_Subclass::setRules(RuleList list)
{
    rules = std::move(list);
    c_default_colors_dictionary = rules.valueColours;
    c_rename_dictionary = rules.renameDefaults;
}

int Import_Subclass::get_info_from_plist()
{
    setRules(RuleList::load(plist_file_name));
    return 0;
}

int Import_Subclass::Get_File_Location()
{
    platform::OpenPanelRequest request;
    request.title = CFStringToUTF8(KQTranslate(CFSTR("Open"), nullptr));
    const platform::OpenPanelAnswer answer = FILE_DIALOG__Run_Older_Open_Dialog(request);
    if (!answer.confirmed)
        return 1;
    c_import_file_location_URL = answer.path;
    return 0;
}

int Import_Subclass::read_file_into_xml_tree(const std::string& path)
{
    if (path.empty())
        return 0;
    const platform::xml::TreeLimits limits;
    std::string bytes;
    std::string error;
    c_current_XML_Tree.reset();
    if (platform::readRegularFile(path, limits.maxBytes, bytes) == platform::FileReadFailure::none)
        c_current_XML_Tree = platform::xml::Tree::parse(bytes, error, limits);
    if (c_current_XML_Tree)
        return 0;
    IMPORT__Tell_Failure(CFSTR("incompatible file - does not contain XML"));
    return 1;
}

long Import_Subclass::convert_string_time_to_long(const std::string& text)
{
    const auto digits = [&](std::size_t at) {
        const auto one = [&](std::size_t i) { return text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : 0; };
        return one(at) * 10 + one(at + 1);
    };
    std::size_t hours = std::string::npos;
    if (text.size() == 11 && text[2] == ':' && text[5] == ':' && text[8] == ':')
        hours = 0;
    else if (text.size() == 8)
        hours = 0;
    else if (text.size() >= 19 && text.size() <= 23)
        hours = 11;
    if (hours == std::string::npos) {
        // Told once per import, not once per element that carries the time.
        if (!toldOfBadTime)
            Msg__(static_cast<SInt32>(text.size()));
        toldOfBadTime = true;
        return -1;
    }
    return digits(hours) * 3600L + digits(hours + 3) * 60L + digits(hours + 6);
}

void Import_Subclass::setTimeFrom(const std::string& text, long& absolute)
{
    absolute = convert_string_time_to_long(text);
    if (c_reset_first_event_time) {
        c_first_event_time = absolute;
        c_reset_first_event_time = false;
    }
    c_last_event_time = absolute - c_first_event_time;
}

void Import_Subclass::changePeriod(long period, long absolute, long previousTime)
{
    if (period == c_last_period)
        return;
    c_last_event_time = previousTime;
    set_all_events_with_negative_end_time_to_last_event_time();
    c_last_period = period;
    c_first_event_time = absolute;
    c_last_event_time = 0;
}

int Import_Subclass::recurse_XML_Tree(const RuleNode* node)
{
    if (!node)
        return 1;
    const std::size_t count = node->children.size();
    for (std::size_t i = 0; i < count; ++i) {
        const RuleNode& child = *node->children[i];
        const long previousTime = c_last_event_time;
        const std::optional<std::string> period = attributeOf(*node, c_period_identifier);
        const std::optional<std::string> time = attributeOf(*node, c_event_time_tag);
        long absolute = -1;
        if (time)
            setTimeFrom(*time, absolute);
        if (period) {
            changePeriod(std::atol(period->c_str()), absolute, previousTime);
        } else {
            bool timeFound = time.has_value();
            for (const auto& grandchild : child.children) {
                const std::string_view* text = grandchild->firstChildText();
                if (!timeFound && grandchild->name == c_event_time_tag && text) {
                    setTimeFrom(std::string(*text), absolute);
                    timeFound = true;
                } else if (grandchild->name == c_period_identifier && text) {
                    changePeriod(std::atol(std::string(*text).c_str()), absolute, previousTime);
                }
            }
        }
        is_xml_tree_a_rename_tree_type(child);
        is_xml_tree_a_code_row_type(child, node, count);
        recurse_XML_Tree(&child);
    }
    return 0;
}

void Import_Subclass::set_all_events_with_negative_end_time_to_last_event_time()
{
    for (ImportItem& item : import_items_array)
        if (item.lagTime == -1)
            item.lagTime = c_last_event_time;
}

int Import_Subclass::Create_Timeline()
{
    for (long i = 0; i < c_number_of_timelines; ++i) {
        std::unique_ptr<ImportTimeline> timeline(ImportTimeline::make());
        if (!timeline)
            break;
        std::string title;
        if (window_name)
            title = *window_name;
        else if (c_number_of_timelines == 4)
            title = "Q" + std::to_string(4 - i);
        else if (c_number_of_timelines == 2)
            title = "HALF " + std::to_string(2 - i);
        if (!title.empty())
            timeline->setTitle(ruleText(title).get());
        timeline->show();
        timeline_windows.push_back(std::move(timeline));
    }
    return 0;
}

std::vector<WindowRef> Import_Subclass::timelineWindows() const
{
    std::vector<WindowRef> windows;
    for (const auto& timeline : timeline_windows)
        windows.push_back(timeline->timeline() ? timeline->window() : nullptr);
    return windows;
}

int Import_Subclass::build_timeline_according_to_imported_data()
{
    check_all_labels_for_group_conversions();
    Create_Timeline();
    // Period p is the window made p-th from the last, titled with p: its place in the window order
    // is looked up now, so that no item reaches a window this import did not make.
    const std::vector<WindowRef> windows = timelineWindows();
    std::vector<const ImportItem*> kept;
    std::vector<SInt32> places;
    for (const ImportItem& item : import_items_array) {
        const long made = static_cast<long>(windows.size());
        if (item.deleteRow || item.period < 1 || item.period > made)
            continue;
        if (const SInt32 place = placeInWindowOrder(windows[static_cast<std::size_t>(made - item.period)])) {
            kept.push_back(&item);
            places.push_back(place);
        }
    }
    generic_IMPORT_class list(static_cast<SInt32>(kept.size()));
    std::vector<NSColor*> colours;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        generic_import_item_class* entry = list.Item(static_cast<SInt32>(i));
        const ImportItem& item = *kept[i];
        if (item.code)
            entry->Set_Row_Name(ruleText(*item.code).get());
        entry->timeline_number = places[i];
        entry->start_time = static_cast<double>(item.leadTime);
        entry->end_time = static_cast<double>(item.lagTime);
        for (const std::string& label : item.labels.value_or(std::vector<std::string>{}))
            entry->Add_Label(ruleText(label).get());
        if (item.colour) {
            colours.push_back(NSColor::colorWithDeviceRed_green_blue_alpha(item.colour->red, item.colour->green,
                                                                           item.colour->blue, 1.0));
            CFRetain(colours.back());
            entry->row_colour = colours.back();
        }
    }
    list.Add_Instances_to_Timelines();
    for (NSColor* colour : colours)
        CFRelease(colour);
    if (std::ranges::none_of(timeline_windows, [](const auto& timeline) { return timeline->instanceCount() > 0; })) {
        for (const auto& timeline : timeline_windows)
            timeline->destroy();
        timeline_windows.clear();
        if (c_import_file_location_URL.empty())
            IMPORT__Tell_No_Data_On_Clipboard(CFSTR("event"));
        else
            IMPORT__Tell_No_Data_In_File(c_import_file_location_URL, CFSTR("event"));
        return 0;
    }
    create_Groups_directly_in_timeline_class();
    for (const auto& timeline : timeline_windows) {
        if (Time_Line__* model = timeline->timeline()) {
            generic_IMPORT_class::Tidy_up_Timeline_after_import(timeline->window());
            model->Sort_TiLi_Rows_by_Name();
            model->Sort_TiLi_Rows_by_Color();
            timeline->fitToScreen();
        }
    }
    // The window made first ends in front.
    for (auto made = timeline_windows.rbegin(); made != timeline_windows.rend(); ++made)
        (*made)->show();
    return 0;
}

void Import_Subclass::finishImport()
{
    merge_instances_that_overlap_and_are_listed_in_row_names_to_merge_array();
    rename_all_rows_as_required();
    build_timeline_according_to_imported_data();
}

int Import_Subclass::create_Groups_directly_in_timeline_class()
{
    for (const auto& timeline : timeline_windows) {
        Time_Line__* model = timeline->timeline();
        if (!model)
            continue;
        for (SInt32 row = 1; row <= model->Number_Code_Rows(); ++row) {
            for (SInt32 instance = 1; instance <= model->Get_Number_Of_Instances_In_row_Abs(row); ++instance) {
                model->Set_Instance_Unique_ID_if_0(row, instance);
                for (SInt32 n = 1; xLabels_class__* label = model->Get_XLabel_class_Ptr_AbsPos(row, instance, n); ++n) {
                    if (!label->visible || !label->c_LABELS_mut_array)
                        continue;
                    bool changed = false;
                    CFRef<CFMutableArrayRef> path = separatedPath(label->c_LABELS_mut_array.get(), changed);
                    if (!changed)
                        continue;
                    const auto name = static_cast<CFStringRef>(CFArrayGetValueAtIndex(path.get(), 0));
                    label->c_label_cfMut = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, name));
                    label->Copy_Label_CF_to_cStr();
                    label->c_LABELS_mut_array = std::move(path);
                }
            }
        }
    }
    return 0;
}
