#include "analysis/matrix/matrix_view.h"

#include "analysis/matrix/plist_values.h"
#include "core/main_thread.h"
#include "moviemaking/making/capture_instance_movie.h"
#include "core/window_types.h"
#include "analysis/matrix/matrix_qmch_events.h"
#include "platform/cf/data.h"
#include "platform/cf/developer_log.h"
#include "platform/cf/plist.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <functional>

using namespace matrix;

namespace {

// The first registered timeline that passes the test.
Time_Line__* findTimeline(const std::function<bool(const Time_Line__&)>& passes)
{
    for (auto* entry = g_first_window_Identification_Struct; entry; entry = entry->next) {
        auto* timeline = static_cast<Time_Line__*>(entry->class_PTR);
        if (entry->type_FULL == TIMELINE_WINDOW && timeline && passes(*timeline))
            return timeline;
    }
    return nullptr;
}

bool samePascal(ConstStr255Param a, ConstStr255Param b) { return std::equal(a, a + a[0] + 1, b); }

CFRef<CFMutableStringRef> newText() { return CFRef<CFMutableStringRef>::adopt(CFStringCreateMutable(nullptr, 0)); }

void appendValue(CFMutableStringRef text, SInt32 value, bool tab)
{
    CFStringAppendFormat(text, nullptr, tab ? CFSTR("\t%ld") : CFSTR("%ld"), static_cast<long>(value));
}

CFDataRef xmlData(CFDictionaryRef dictionary)
{
    return CFPropertyListCreateData(nullptr, dictionary, kCFPropertyListXMLFormat_v1_0, 0, nullptr);
}

CFRef<CFMutableDictionaryRef> newDictionary()
{
    return CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

// Elements from `from` to the end of the path; an empty array (logged) when `from` lies outside it.
CFRef<CFTypeRef> pathTail(CFArrayRef path, CFIndex from)
{
    auto tail = newArray();
    if (from < 0 || from >= CFArrayGetCount(path)) {
        matrixLog("Invalid input parameters in CFArrayCreateCopyRange");
        return CFRef<CFTypeRef>::retain(tail.get());
    }
    for (CFIndex i = from; i < CFArrayGetCount(path); ++i)
        CFArrayAppendValue(tail.get(), deepCopy(CFArrayGetValueAtIndex(path, i)).get());
    return CFRef<CFTypeRef>::retain(tail.get());
}

}  // namespace

Time_Line__* MATRIX__View::get_Timeline()
{
    if (timeline_number > 0) {
        if (Time_Line__* t = findTimeline([this](const Time_Line__& t) { return t.window_unique_number() == timeline_number; }))
            return t;
    }
    if (timeline_id[0] == 0)
        return nullptr;
    Time_Line__* t = findTimeline([this](const Time_Line__& t) { return samePascal(t.unique_ID(), timeline_id); });
    if (t)
        timeline_number = t->window_unique_number();
    return t;
}

WindowRef MATRIX__View::get_Timeline_window()
{
    Time_Line__* timeline = get_Timeline();
    return timeline ? timeline->window_ref() : nullptr;
}

bool MATRIX__View::uses_timeline(Time_Line__* timeline)
{
    if (!timeline)
        return false;
    if (timeline_number > 0)
        return timeline_number == timeline->window_unique_number();
    if (!samePascal(timeline->unique_ID(), timeline_id))
        return false;
    timeline_number = timeline->window_unique_number();
    return true;
}

void MATRIX__View::make_timeline_row_from_selected_cells()
{
    Time_Line__* timeline = get_Timeline();
    if (!timeline || !select.is_any_instance_selected())
        return;
    CFStringRef name = nullptr;
    for (const auto& e : select.entries()) {
        if (e.is_whole_raw_column()) {
            name = get_Column_name(static_cast<CFArrayRef>(get_raw_Column(e.raw_column)));
            break;
        }
    }
    const SInt32 row = timeline->Get_or_Add_row_with_Name_cf(name ? name : CFSTR("Unknown name"));
    if (row <= 0)
        return;
    for (SInt32 r = 1; r <= timeline->Number_Code_Rows(); ++r) {
        if (r != row)
            timeline->Copy_Instances_Info(r, row, 0, 1);
    }
    for (int pass = 0; pass < 2; ++pass) {
        timeline->Sort_Row_Instances_by_start_time(row);
        timeline->Rationalise_Redundant_Overlapping_Instances(row, 0);
    }
    if (timeline->window_ref())
        timeline->Scroll_Row_into_View_as_required(row);
    timeline->Note_Change(kTimelineChangeRows | kTimelineChangeInstances);
    recount_needed = true;
    update_matrix_as_timeline_has_been_modified();
}

void MATRIX__View::update_matrix_as_timeline_has_been_modified()
{
    if (!core::isMainThread()) {
        matrixLog("Function is not thread safe!");
        return;
    }
    update_label_list_and_row_list();
    CFArrayRemoveAllValues(label_sizes.get());
    if (add_menu)
        add_menu = create_add_menu();
    if (window)
        full_refresh();
}

void MATRIX__View::show_movies()
{
    if (!g_MATRIX_background_calculation) {
        show_movies_now();
        return;
    }
    show_movies_after_count = true;
    recount_needed = true;
}

void MATRIX__View::show_movies_now()
{
    if (!get_Timeline() || !select.is_any_instance_selected())
        return;
    auto number = CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%d"), static_cast<int>(timeline_number)));
    if (MATRIX__send_event(kQmChMatrix_show_movies, const_cast<void*>(static_cast<const void*>(number.get()))) == noErr)
        number.release();   // the handler releases it
}

void matrix::showMoviesOfTimeline(SInt32 number)
{
    if (number <= 0) {
        platform::developerLog(platform::LogLevel::Warning, "matrix", "MATRIX__handle_QmCh_event: bad value");
        return;
    }
    Time_Line__* timeline = findTimeline([number](const Time_Line__& t) { return t.window_unique_number() == number; });
    if (!timeline) {
        platform::developerLog(platform::LogLevel::Warning, "matrix", "MATRIX__handle_QmCh_event: missing window");
        return;
    }
    if (timeline->is_capturing())
        Create_Movie_From__All_Selected_Instances_During_capture(*timeline);
    else
        timeline->Handle_Click_in_MAKE_MOVIE_button(CFSTR("matrix"));
}

bool MATRIX__View::is_any_instance_selected() const
{
    SInt32 column = 0;
    SInt32 row = 0;
    for (SInt32 n = 0; get_all_selected_cell(n, column, row) != 0; ++n) {
        if (get_Value(column, row) > 0)
            return true;
    }
    return false;
}

SInt32 MATRIX__View::get_all_selected_cell(SInt32 n, SInt32& column, SInt32& row) const
{
    SInt32 raw_column = 0;
    SInt32 raw_row = 0;
    const SInt32 code = select.get_all_selected_cell(n, raw_column, raw_row, num_raw_columns(), num_raw_rows());
    if (code != 0) {
        column = swap ? raw_row : raw_column;
        row = swap ? raw_column : raw_row;
    }
    return code;
}

bool MATRIX__View::drag_exists() const { return get_drag(0) >= 0; }

SInt32 MATRIX__View::get_drag(SInt32 i) const
{
    SInt32 value = -1;
    CFTypeRef element = elementAt(drag_list.get(), i);
    if (!isNumber(element) || !CFNumberGetValue(static_cast<CFNumberRef>(element), kCFNumberSInt32Type, &value))
        return -1;
    return value;
}

CFStringRef MATRIX__View::create_selections_as_cfString(bool rows_dragged) const
{
    auto text = newText();
    if (drag_exists()) {
        for (SInt32 i = 0; get_drag(i) >= 0; ++i) {
            CFStringRef name = rows_dragged ? get_Row_name(get_drag(i)) : get_Column_name(get_drag(i));
            if (!name)
                break;
            if (i > 0)
                CFStringAppend(text.get(), rows_dragged ? CFSTR("\n") : CFSTR("\t"));
            CFStringAppend(text.get(), name);
        }
        return text.release();
    }
    const SInt32 firstColumn = select.get_first_selected_column();
    const SInt32 firstRow = select.get_first_selected_row();
    std::vector<SInt32> shownColumns;
    for (SInt32 n = 0, c; (c = select.get_sorted_selected_column(n)) >= 0; ++n)
        shownColumns.push_back(c);
    if (shownColumns.empty()) {
        for (SInt32 c = 0; c < num_columns(); ++c)
            shownColumns.push_back(c);
    }
    if (firstColumn >= 0) {
        for (std::size_t i = 0; i < shownColumns.size(); ++i) {
            CFStringRef name = get_Column_name(shownColumns[i]);
            if (firstRow >= 0 || i > 0)
                CFStringAppend(text.get(), CFSTR("\t"));
            if (name)
                CFStringAppend(text.get(), name);
        }
        CFStringAppend(text.get(), CFSTR("\n"));
    }
    std::vector<SInt32> shownRows;
    if (firstRow >= 0) {
        for (SInt32 n = 0, r; (r = select.get_sorted_selected_row(n)) >= 0; ++n)
            shownRows.push_back(r);
    } else {
        for (SInt32 r = 0; r < num_rows(); ++r)
            shownRows.push_back(r);
    }
    for (std::size_t line = 0; line < shownRows.size(); ++line) {
        if (line > 0)
            CFStringAppend(text.get(), CFSTR("\n"));
        if (firstRow >= 0) {
            if (CFStringRef name = get_Row_name(shownRows[line]))
                CFStringAppend(text.get(), name);
        }
        for (std::size_t i = 0; i < shownColumns.size(); ++i)
            appendValue(text.get(), get_Value(shownColumns[i], shownRows[line]), firstRow >= 0 || i > 0);
    }
    return text.release();
}

CFDataRef MATRIX__View::create_selections_as_data() const
{
    auto shownColumns = newArray();
    auto shownRows = newArray();
    for (SInt32 n = 0, c; (c = select.get_sorted_selected_column(n)) >= 0 && c < num_columns(); ++n)
        CFArrayAppendValue(shownColumns.get(), deepCopy(get_Column(c)).get());
    for (SInt32 n = 0, r; (r = select.get_sorted_selected_row(n)) >= 0 && r < num_rows(); ++n)
        CFArrayAppendValue(shownRows.get(), deepCopy(get_Row(r)).get());
    auto data = newDictionary();
    CFDictionarySetValue(data.get(), CFSTR("columns"), swap ? shownRows.get() : shownColumns.get());
    CFDictionarySetValue(data.get(), CFSTR("rows"), swap ? shownColumns.get() : shownRows.get());
    return xmlData(data.get());
}

namespace {

// Copies of the dragged shown lines in drag order, or else of the selected ones in ascending order,
// up to the first index outside the shown count; last is the last line copied.
CFRef<CFMutableArrayRef> lineCopies(const MATRIX__View& matrix, bool columns, CFArrayRef& last)
{
    auto copies = newArray();
    last = nullptr;
    const bool dragged = matrix.drag_exists();
    for (SInt32 n = 0;; ++n) {
        const SInt32 i = dragged ? matrix.get_drag(n)
                                 : (columns ? matrix.select.get_sorted_selected_column(n)
                                            : matrix.select.get_sorted_selected_row(n));
        if (i < 0 || i >= (columns ? matrix.num_columns() : matrix.num_rows()))
            break;
        last = columns ? matrix.get_Column(i) : matrix.get_Row(i);
        CFArrayAppendValue(copies.get(), deepCopy(last).get());
    }
    return copies;
}

}  // namespace

CFDataRef MATRIX__View::create_selected_columns_as_data(SInt32 depth) const
{
    CFArrayRef last = nullptr;
    auto copies = lineCopies(*this, true, last);
    auto data = newDictionary();
    CFDictionarySetValue(data.get(), swap ? CFSTR("rows") : CFSTR("columns"), copies.get());
    if (depth > 0 && !swap && last) {
        if (CFArrayRef path = get_label(last, 0)) {
            const SInt32 op = get_operation(last, 0);
            const bool group = op >= 0 && (op & kMatrixGroup) && !(op & kMatrixLabelGroup);
            CFDictionarySetValue(data.get(), CFSTR("group"), pathTail(path, depth - (group ? 1 : 0)).get());
        }
    }
    return xmlData(data.get());
}

CFDataRef MATRIX__View::create_selected_rows_as_data(SInt32 depth) const
{
    CFArrayRef last = nullptr;
    auto copies = lineCopies(*this, false, last);
    auto data = newDictionary();
    CFDictionarySetValue(data.get(), swap ? CFSTR("columns") : CFSTR("rows"), copies.get());
    if (depth > 0 && swap && last) {
        if (CFArrayRef path = get_label(last, 0))
            CFDictionarySetValue(data.get(), CFSTR("group"), pathTail(path, depth).get());
    }
    return xmlData(data.get());
}

CFStringRef MATRIX__View::create_organisers_as_cfString() const
{
    auto text = newText();
    CFArrayRef column = get_Organiser_column();
    if (!column) {
        matrixLog("No organiser in create_organisers_as_cfString");
        return text.release();
    }
    const bool dragged = drag_exists();
    for (SInt32 n = 0;; ++n) {
        const SInt32 item = dragged ? get_drag(n) : select.get_selected_organiser(n);
        if (item < 0)
            break;
        auto term = CFRef<CFStringRef>::adopt(create_string_from_label(column, item));
        if (CFStringGetLength(term.get()) == 0) {
            matrixLog("Unable to append string in create_organisers_as_cfString");
            continue;
        }
        if (n > 0)
            CFStringAppend(text.get(), CFSTR(" "));
        CFStringAppend(text.get(), term.get());
    }
    return text.release();
}

CFDataRef MATRIX__View::create_selected_organisers_as_data() const
{
    auto labels = newArray();
    CFArrayRef column = get_Organiser_column();
    const bool dragged = drag_exists();
    for (SInt32 n = 0; column; ++n) {
        const SInt32 item = dragged ? get_drag(n) : select.get_sorted_selected_organiser(n);
        CFArrayRef path = item >= 0 && 2 * item + 1 < CFArrayGetCount(column) ? arrayAt(column, 2 * item + 1) : nullptr;
        if (!path)
            break;
        const SInt32 op = get_operation(column, item);
        CFArrayAppendValue(labels.get(), deepCopy(path).get());
        CFArrayAppendValue(labels.get(), int32Number(op == kMatrixOpNone ? kMatrixOpAnd : op).get());
    }
    auto data = newDictionary();
    CFDictionarySetValue(data.get(), CFSTR("labels"), labels.get());
    return xmlData(data.get());
}
