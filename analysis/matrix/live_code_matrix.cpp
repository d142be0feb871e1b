#include "analysis/matrix/live_code_matrix.h"

#include "analysis/matrix/live_code_signals.h"
#include "analysis/matrix/matrix_organiser.h"
#include "analysis/matrix/matrix_organiser_window.h"
#include "analysis/matrix/plist_values.h"
#include "codewindow/legacy/code_input.h"
#include "codewindow/legacy/code_input_editing.h"
#include "core/text/bytestrings.h"
#include "core/text/string_conversions.h"
#include "core/window_types.h"
#include "model/timeline/labels.h"
#include "model/timeline/live_matrix_flags.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/pasteboard_types.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

using matrix::matrixLog;

namespace {

constexpr double kLcmAllTimeEnd = 35'999'999.0;

RGBColor lcmRowColour(const RGBColor& c, double f)
{
    auto up = [f](UInt16 v) { return static_cast<UInt16>(v + (65535 - v) * f); };
    return {up(c.red), up(c.green), up(c.blue)};
}

std::string lcmBytesOf(CFStringRef text)
{
    Str255 bytes{};
    Copy_CFString_to_pStr(text, bytes);
    return std::string(reinterpret_cast<const char*>(bytes + 1), bytes[0]);
}

// The operator of a word, ignoring case and diacritical marks: 26, 27, 28, or 0.
SInt32 lcmOperatorOf(const std::string& word)
{
    const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(word));
    const std::pair<CFStringRef, SInt32> words[] = {
        {CFSTR("AND"), kLiveMatrixAnd}, {CFSTR("OR"), kLiveMatrixOr}, {CFSTR("NOT"), kLiveMatrixNot}};
    for (const auto& [name, op] : words)
        if (text && CFStringCompare(text.get(), name, kCFCompareCaseInsensitive | kCFCompareDiacriticInsensitive) ==
                        kCFCompareEqualTo)
            return op;
    return 0;
}

LCM_column_header_cl__ lcmLabelColumn(std::string text)
{
    LCM_column_header_cl__ column;
    column.qualifiers.push_back({QUALIFIER_cl__::kLabel, 0, std::move(text)});
    return column;
}

}  // namespace

Time_Line__* Live_Code_Matrix_class__::timeline() const { return timelineOfWindow(linked_timeline); }

// ---- Rows and columns ----

SInt32 Live_Code_Matrix_class__::allocateColumnsFromTimeline(Time_Line__& timeline)
{
    timeline.Create_Structure_list_of_UNIQUE_instance_labels();
    columns.clear();
    ++columns_generation_;
    for (const timeline::UniqueLabel& label : timeline.unique_labels())
        columns.push_back(lcmLabelColumn(label.name));
    Sort_Columns_Alphabetically();
    return Reallocate_ROW_MEMORY_if_Required();
}

SInt32 Live_Code_Matrix_class__::Allocate_Memory_using_TIMELINE_window()
{
    Time_Line__* linked = timeline();
    if (!linked)
        return -1;
    rebuild_rows = 1;
    return allocateColumnsFromTimeline(*linked);
}

SInt32 Live_Code_Matrix_class__::Allocate_Memory_using_CODE_INPUT_window()
{
    if (windowType_F(source_window) != CODE_INPUT_WINDOW) {
        matrixLog("Not sourced from a CODE INPUT window ... ");
        return 0;
    }
    Code_Input_class__* code = Code_Input_Object(source_window);
    if (!code)
        return -1;
    code->Delete_Hidden_Objects();
    Flag_Duplicates_in_order(*code, kLabelButtonType);
    columns.clear();
    ++columns_generation_;
    for (SInt32 i = 1; i <= code->Nu_Objects(); ++i) {
        const Click_Object_class__& button = *code->button(i);
        if (button.c_visible && button.c_object_type == kLabelButtonType && !button.c_duplicate && button.primaryName())
            columns.push_back(lcmLabelColumn(lcmBytesOf(button.primaryName())));
    }
    Sort_Columns_Alphabetically();
    rebuild_rows = 1;
    return timeline() ? Reallocate_ROW_MEMORY_if_Required() : -1;
}

SInt32 Live_Code_Matrix_class__::Allocate_Memory_using_MATRIX_ORGANISER()
{
    if (windowType_F(source_window) != MATRIX_ORGANISER_V3_WINDOW) {
        matrixLog("Not sourced from a matrix organizer...........");
        return 0;
    }
    Code_Matrix_Organiser_V3_Window* organiser_window = Code_Matrix_Organiser_V3_Window::of(source_window);
    if (!organiser_window) {
        matrixLog("Could not find a Code Matrix organizer.");
        return -1;
    }
    const Code_Matrix_Organiser_V3_class__& organiser = organiser_window->organiser;
    if (organiser.Get_Number_of_Active_Rows() == 0)
        return -1;
    if (!organiser.linked_timeline) {
        matrixLog("Could not find a Timeline linked to code matrix organizer.");
        return -1;
    }
    if (organiser.linked_timeline->Get_Number_of_rows() == 0)
        return -1;
    columns.clear();
    ++columns_generation_;
    for (SInt32 r = 1; r <= organiser.row_count(); ++r) {
        const Organized_DATA_Class_Row_V3* row = organiser.Get_POINTER_to_Organized_DATA_Class_ROW(r);
        if (!row)
            return -1;
        if (!row->on)
            continue;
        LCM_column_header_cl__ column;
        for (SInt32 q = 1; q <= row->qualifier_count(); ++q) {
            const Organized_DATA_Class_Row_QUALIFIER* qualifier = row->Get_POINTER_to_Organized_DATA_Class_QUALIFIER(q);
            if (row->Get_Qualifier_Type(q) == 0)
                column.qualifiers.push_back({QUALIFIER_cl__::kLabel, 0, qualifier->name});
            else
                column.qualifiers.push_back({QUALIFIER_cl__::kOperator, lcmOperatorOf(qualifier->name), qualifier->name});
        }
        columns.push_back(std::move(column));
    }
    if (!timeline()) {
        matrixLog("Could not find the linked timeline.");
        return -1;
    }
    rebuild_rows = 1;
    return Reallocate_ROW_MEMORY_if_Required();
}

void Live_Code_Matrix_class__::buildRow(Time_Line__& timeline, SInt32 timeline_row)
{
    auto row = std::make_unique<LCM_ROW_header_cl__>();
    Str255 name{};
    timeline.Get_Row_Name_pStr_DEP(timeline_row, name);
    row->name.assign(reinterpret_cast<const char*>(name + 1), name[0]);
    if (CFMutableStringRef cf = timeline.Get_Row_Name_cfStr_Ptr(timeline_row))
        row->name_cf = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, cf));
    row->cells.resize(columns.size());
    RGBColor colour{};
    timeline.Get_Row_Colour(timeline_row, colour);
    row->colour = lcmRowColour(colour, 0.7);
    rows.push_back(std::move(row));
}

SInt32 Live_Code_Matrix_class__::wantedRowCount(Time_Line__& timeline)
{
    if (source_kind != kLCMSourceCodeInput)
        return timeline.Get_Number_of_rows();
    Code_Input_class__* code = Code_Input_Object(source_window);
    if (!code)
        return -1;
    Flag_Duplicates_in_order(*code, kCodeButtonType);
    return Count_Visible_Non_DUPLICATES_Object_Types(*code, kCodeButtonType);
}

void Live_Code_Matrix_class__::buildRowsFromCodeInput(Time_Line__& timeline)
{
    Code_Input_class__& code = *Code_Input_Object(source_window);
    for (SInt32 t = 1; t <= timeline.Get_Number_of_rows(); ++t)
        if (Does_a_Non_DUPLICATE_button_TYPE_have_this_name_and_FAKE_flag_as_duplicated(
                code, timeline.Get_Row_Name_cfStr_Ptr(t), kCodeButtonType))
            buildRow(timeline, t);
    for (SInt32 i = 1; i <= code.Nu_Objects(); ++i) {
        const Click_Object_class__& button = *code.button(i);
        if (!button.c_visible || button.c_object_type != kCodeButtonType || button.c_duplicate)
            continue;
        auto row = std::make_unique<LCM_ROW_header_cl__>();
        if (button.primaryName()) {
            row->name = lcmBytesOf(button.primaryName());
            row->name_cf = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, button.primaryName()));
        }
        row->cells.resize(columns.size());
        rows.push_back(std::move(row));
    }
    Flag_Duplicates_in_order(code, kCodeButtonType);
}

SInt32 Live_Code_Matrix_class__::Reallocate_ROW_MEMORY_if_Required()
{
    Time_Line__* linked = timeline();
    if (!linked)
        return -1;
    const SInt32 wanted = wantedRowCount(*linked);
    if (wanted < 0)
        return -1;
    if (wanted == row_count() && !rebuild_rows)
        return 0;
    rows.clear();
    counted_rows_.clear();
    if (source_kind == kLCMSourceCodeInput) {
        buildRowsFromCodeInput(*linked);
    } else {
        for (SInt32 t = 1; t <= linked->Get_Number_of_rows(); ++t)
            buildRow(*linked, t);
    }
    if (row_count() != wanted)
        matrixLog("BUG: The number of rows created was not correct");
    row_name_width = 0;
    rebuild_rows = 0;
    return 0;
}

SInt32 Live_Code_Matrix_class__::Reallocate_COLUMN_MEMORY_if_Required()
{
    Time_Line__* linked = timeline();
    if (source_kind != kLCMSourceTimeline || !linked)
        return 0;
    if (distinctLabelCount(*linked) == column_count())
        return 0;
    columns.clear();
    rows.clear();
    Allocate_Memory_using_TIMELINE_window();
    title_width_max = 0;
    header_height = 0;
    Prepare_matrix_for_drawing();
    return 1;
}

SInt32 Live_Code_Matrix_class__::Sort_Columns_Alphabetically()
{
    auto sortBy = [this](auto less) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            std::size_t smallest = i;
            for (std::size_t j = i + 1; j < columns.size(); ++j)
                if (!columns[j].qualifiers.empty() && !columns[smallest].qualifiers.empty() &&
                    less(columns[j].qualifiers[0].text, columns[smallest].qualifiers[0].text))
                    smallest = j;
            if (smallest != i && !columns[i].qualifiers.empty() && !columns[smallest].qualifiers.empty())
                std::swap(columns[i].qualifiers[0], columns[smallest].qualifiers[0]);
        }
    };
    auto compare = [](const std::string& a, const std::string& b, CFOptionFlags options) {
        const CFRef<CFStringRef> x = CFRef<CFStringRef>::adopt(
            CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(a.data()), CFIndex(a.size()),
                                    TRANSLATE_v2__Get_ENCODING(), false));
        const CFRef<CFStringRef> y = CFRef<CFStringRef>::adopt(
            CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(b.data()), CFIndex(b.size()),
                                    TRANSLATE_v2__Get_ENCODING(), false));
        return x && y && CFStringCompare(x.get(), y.get(), options) == kCFCompareLessThan;
    };
    ++columns_generation_;
    sortBy([&](const std::string& a, const std::string& b) { return compare(a, b, 0); });
    sortBy([&](const std::string& a, const std::string& b) { return compare(a, b, kCFCompareCaseInsensitive); });
    return 0;
}

void Live_Code_Matrix_class__::Clear_Column_Widths_After_Values_Added()
{
    for (LCM_column_header_cl__& column : columns)
        column.width = 0;
    row_total_max = 0;
}

// ---- Counting ----

const Live_Code_Matrix_class__::RowDigest& Live_Code_Matrix_class__::digest(const Time_Line__& timeline, SInt32 timeline_row)
{
    if (digests_.size() < static_cast<std::size_t>(timeline.Get_Number_of_rows()))
        digests_.resize(static_cast<std::size_t>(timeline.Get_Number_of_rows()));
    RowDigest& d = digests_[static_cast<std::size_t>(timeline_row - 1)];
    const row_struct* record = timeline.Get_Handle_to_row_struct(timeline_row);
    if (d.record == record && record && d.revision == record->revision())
        return d;
    d = RowDigest{record, record ? record->revision() : 0, {}, 0, kInstanceDeletedTime, -1};
    std::unordered_set<std::string_view> seen;   // label texts as stored, each stripped once
    for (SInt32 i = 1; record && i <= record->c_nu_instances(); ++i) {
        const instance_STRUCT* instance = record->instance(i);
        if (!instance || instance->is_deleted())
            continue;
        d.earliest_end = std::min(d.earliest_end, instance->end_time);
        d.latest_start = std::max(d.latest_start, instance->start_time);
        if (instance->is_visible())
            d.latest_end = std::max(d.latest_end, instance->end_time);
        for (const auto& label : instance->labels)
            if (label && label->visible && seen.insert(timeline::labelByteText(*label)).second) {
                std::string text(timeline::labelByteText(*label));
                Strip_Chars_from_Start_of_Label_String(text);
                d.labels.push_back(std::move(text));
            }
    }
    std::sort(d.labels.begin(), d.labels.end());
    d.labels.erase(std::unique(d.labels.begin(), d.labels.end()), d.labels.end());
    return d;
}

SInt32 Live_Code_Matrix_class__::distinctLabelCount(const Time_Line__& timeline)
{
    std::vector<std::string> all;
    for (SInt32 t = 1; t <= timeline.Get_Number_of_rows(); ++t) {
        const std::vector<std::string>& labels = digest(timeline, t).labels;
        all.insert(all.end(), labels.begin(), labels.end());
    }
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return static_cast<SInt32>(all.size());
}

double Live_Code_Matrix_class__::Timeline_Duration(const Time_Line__& timeline)
{
    if (timeline.movie_duration() > 0)
        return timeline.movie_duration();
    double latest = timeline.c_FAKE_Source_Movie_DURATION_secs();
    for (SInt32 t = 1; t <= timeline.Get_Number_of_rows(); ++t)
        latest = std::max(latest, digest(timeline, t).latest_end);
    return latest;
}

void Live_Code_Matrix_class__::Get_Time_Range(const Time_Line__& timeline, double& start, double& end)
{
    if (!sliding_bar_shown) {
        start = 0;
        end = kLcmAllTimeEnd;
        return;
    }
    const double duration = Timeline_Duration(timeline);
    start = std::min(marker_start, marker_end) * duration;
    end = std::max(marker_start, marker_end) * duration;
}

SInt32 Live_Code_Matrix_class__::Get_TL_row_Num_given_Live_CM(SInt32 row)
{
    Time_Line__* linked = timeline();
    if (!linked || row < 0 || row >= row_count())
        return 0;
    LCM_ROW_header_cl__& r = *rows[static_cast<std::size_t>(row)];
    auto matches = [&](SInt32 t) {
        if (r.name_cf) {
            CFStringRef name = linked->Get_Row_Name_cfStr_Ptr(t);
            return name && CFStringCompare(name, r.name_cf.get(), 0) == kCFCompareEqualTo;
        }
        Str255 name{};
        linked->Get_Row_Name_pStr_DEP(t, name);
        return std::string_view(reinterpret_cast<const char*>(name + 1), name[0]) == r.name;
    };
    if (r.timeline_row > 0 && r.timeline_row <= linked->Get_Number_of_rows() && matches(r.timeline_row))
        return r.timeline_row;
    for (SInt32 t = 1; t <= linked->Get_Number_of_rows(); ++t)
        if (matches(t)) {
            r.timeline_row = t;
            return t;
        }
    return 0;
}

SInt32 Live_Code_Matrix_class__::Set_Found_Flags_for_instances_in_Timeline_row_for_Live_Code_Matrix_Column(
    Time_Line__& timeline, SInt32 column, SInt32 timeline_row)
{
    if (column < 0 || column >= column_count())
        return -1;
    if (timeline.Clear_All_live_Matrix_search_flags_in_instances_for_row(timeline_row) != 0)
        return -1;
    double start = 0, end = 0;
    Get_Time_Range(timeline, start, end);
    const bool applied = forEachChainStep(column, [&](SInt32 op, std::string_view text) {
        timeline.Flag_LCM_Instances_in_row(timeline_row, text, op, start, end);
    });
    return applied ? 0 : -1;
}

bool Live_Code_Matrix_class__::forEachChainStep(SInt32 column, const std::function<void(SInt32, std::string_view)>& step) const
{
    const std::vector<QUALIFIER_cl__>& chain = columns[static_cast<std::size_t>(column)].qualifiers;
    const SInt32 n = static_cast<SInt32>(chain.size());
    for (SInt32 i = 0; i <= (n + 1) / 2 - 1; ++i)
        step(i == 0 ? kLiveMatrixOr : chain[static_cast<std::size_t>(2 * i - 1)].op, chain[static_cast<std::size_t>(2 * i)].text);
    return n >= 1;
}

SInt32 Live_Code_Matrix_class__::countFlagged(const Time_Line__& timeline, SInt32 column, SInt32 timeline_row)
{
    const row_struct* record = timeline.Get_Handle_to_row_struct(timeline_row);
    if (!record || columns[static_cast<std::size_t>(column)].qualifiers.empty())
        return 0;
    double start = 0, end = 0;
    Get_Time_Range(timeline, start, end);
    std::vector<std::pair<SInt32, std::string_view>> steps;
    forEachChainStep(column, [&](SInt32 op, std::string_view text) { steps.emplace_back(op, text); });
    if (steps.size() == 1) {   // one label: counted from the row's tally, shared by its columns
        const auto& counts = labelTally(timeline, timeline_row, start, end);
        const auto found = steps[0].second.empty() ? counts.end() : counts.find(steps[0].second);
        return found == counts.end() ? 0 : found->second;
    }
    SInt32 count = 0;
    for (SInt32 i = 1; i <= record->c_nu_instances(); ++i) {
        const instance_STRUCT* instance = record->instance(i);
        if (!instance || !timeline::inLiveMatrixRange(*instance, start, end))
            continue;
        bool flagged = false;
        for (const auto& [op, text] : steps)
            flagged = timeline::applyLiveMatrixOperator(flagged, op, *instance, text);
        count += flagged ? 1 : 0;
    }
    return count;
}

SInt32 Live_Code_Matrix_class__::cellTimelineRow(SInt32 column, SInt32 row, SInt32& timeline_row)
{
    if (!timeline() || column < 0 || column >= column_count() || row < 0 || row >= row_count())
        return -1;
    timeline_row = Get_TL_row_Num_given_Live_CM(row);
    return timeline_row ? 0 : -2;
}

const std::map<std::string, SInt32, std::less<>>& Live_Code_Matrix_class__::labelTally(const Time_Line__& timeline,
                                                                                      SInt32 timeline_row, double start, double end)
{
    const row_struct* record = timeline.Get_Handle_to_row_struct(timeline_row);
    LabelTally& t = tally_;
    if (tally_kept_ && t.timeline_row == timeline_row && t.record == record && record && t.revision == record->revision()
        && t.start == start && t.end == end)
        return t.counts;
    t = LabelTally{timeline_row, record, record ? record->revision() : 0, start, end, {}};
    // Counted by views of the labels' own texts (hashed, as a row holds few distinct ones), kept
    // as texts once the row is read.
    std::unordered_map<std::string_view, SInt32> counts;
    std::vector<std::string_view> carried;
    for (SInt32 i = 1; record && i <= record->c_nu_instances(); ++i) {
        const instance_STRUCT* instance = record->instance(i);
        if (!instance || !timeline::inLiveMatrixRange(*instance, start, end))
            continue;
        carried.clear();
        for (const auto& label : instance->labels) {
            const std::string_view text = label ? timeline::searchableText(*label) : std::string_view();
            if (text.empty() || std::ranges::find(carried, text) != carried.end())
                continue;
            carried.push_back(text);
            ++counts[text];
        }
    }
    for (const auto& [text, count] : counts)
        t.counts.emplace(std::string(text), count);
    return t.counts;
}

SInt32 Live_Code_Matrix_class__::Update_statistics_for_CELL(SInt32 column, SInt32 row)
{
    SInt32 timeline_row = 0;
    if (const SInt32 refused = cellTimelineRow(column, row, timeline_row))
        return refused;
    rows[static_cast<std::size_t>(row)]->cells[static_cast<std::size_t>(column)].count = countFlagged(*timeline(), column, timeline_row);
    return 0;
}

SInt32 Live_Code_Matrix_class__::Update_statistics_for_ROW_TOTAL(SInt32 row)
{
    Time_Line__* linked = timeline();
    if (!linked || row < 0 || row >= row_count())
        return -1;
    LCM_ROW_header_cl__& r = *rows[static_cast<std::size_t>(row)];
    r.cells_sum = 0;
    for (const CELL_cl__& cell : r.cells)
        r.cells_sum += cell.count;
    const SInt32 timeline_row = Get_TL_row_Num_given_Live_CM(row);
    if (!timeline_row)
        return -2;
    const row_struct* record = linked->Get_Handle_to_row_struct(timeline_row);
    r.row_total = 0;
    for (SInt32 i = 1; record && i <= record->c_nu_instances(); ++i)
        if (const instance_STRUCT* instance = record->instance(i); instance && !instance->is_deleted())
            ++r.row_total;
    return 0;
}

SInt32 Live_Code_Matrix_class__::Update_statistics_for_COLUMN_TOTAL(SInt32 column)
{
    if (column < 0 || column >= column_count())
        return -1;
    SInt32 total = 0;
    for (const auto& row : rows)
        total += row->cells[static_cast<std::size_t>(column)].count;
    columns[static_cast<std::size_t>(column)].column_total = total;
    return 0;
}

void Live_Code_Matrix_class__::Update_statistics_for_All_ROW_TOTALS()
{
    for (SInt32 row = 0; row < row_count(); ++row)
        Update_statistics_for_ROW_TOTAL(row);
}

void Live_Code_Matrix_class__::Update_statistics_for_All_COLUMN_TOTALS()
{
    for (SInt32 column = 0; column < column_count(); ++column)
        Update_statistics_for_COLUMN_TOTAL(column);
}

bool Live_Code_Matrix_class__::rowCountsCurrent(SInt32 row, const Time_Line__& timeline, double start, double end)
{
    counted_rows_.resize(rows.size());
    CountedRow& counted = counted_rows_[static_cast<std::size_t>(row)];
    const SInt32 timeline_row = Get_TL_row_Num_given_Live_CM(row);
    const row_struct* record = timeline.Get_Handle_to_row_struct(timeline_row);
    if (!record) {
        counted = {};
        return false;
    }
    // Deleted instances lie beyond every range; the live ones all meet a range that holds them.
    const RowDigest& d = digest(timeline, timeline_row);
    const bool whole = end <= kInstanceDeletedTime && d.earliest_end >= start && d.latest_start < end;
    const CountedRow now{timeline_row, record, record->revision(), start, end, columns_generation_, whole};
    const bool same_content = counted.timeline_row == now.timeline_row && counted.record == now.record &&
                              counted.revision == now.revision && counted.columns_generation == columns_generation_;
    const bool same_range = (counted.start == start && counted.end == end) || (counted.whole_row_in_range && whole);
    counted = now;
    return same_content && same_range;
}

SInt32 Live_Code_Matrix_class__::Update_statistics_ALL()
{
    Time_Line__* linked = timeline();
    if (!linked)
        return -1;
    double start = 0, end = 0;
    Get_Time_Range(*linked, start, end);
    std::vector<char> recounted(rows.size(), 0);
    for (SInt32 row = 0; row < row_count(); ++row) {
        if (rowCountsCurrent(row, *linked, start, end))
            continue;
        recounted[static_cast<std::size_t>(row)] = 1;
        tally_kept_ = false;   // read afresh once per row, then shared by its cells
        for (SInt32 column = 0; column < column_count(); ++column) {
            Update_statistics_for_CELL(column, row);
            tally_kept_ = true;
        }
        tally_kept_ = false;
        Update_statistics_for_ROW_TOTAL(row);
    }
    Update_statistics_for_All_COLUMN_TOTALS();
    Prepare_matrix_for_drawing();
    if (sliding_bar_shown)
        last_duration = Timeline_Duration(*linked);
    if (drag_rect.right <= drag_rect.left && drawnLayout() == drawn_layout_)
        Draw_Content_Rows(recounted);
    else
        Draw_Content_();
    return 0;
}

// ---- Selection ----

SInt32 Live_Code_Matrix_class__::Select_Timeline_Instances_for_LCM_Cell(SInt32 column, SInt32 row)
{
    SInt32 timeline_row = 0;
    if (const SInt32 refused = cellTimelineRow(column, row, timeline_row))
        return refused;
    Time_Line__& linked = *timeline();
    if (Set_Found_Flags_for_instances_in_Timeline_row_for_Live_Code_Matrix_Column(linked, column, timeline_row) == 0)
        linked.Set_Selection_On_for_all_instances_in_row_flagged_by_LCM(timeline_row);
    return 0;
}

SInt32 Live_Code_Matrix_class__::Select_All_Instances_in_TL_between_time_restriction_Markers(SInt32 redraw)
{
    Time_Line__* linked = timeline();
    if (!linked)
        return -1;
    const double duration = Timeline_Duration(*linked);
    if (duration <= 0)
        return 0;
    const double start = std::min(marker_start, marker_end) * duration;
    const double end = std::max(marker_start, marker_end) * duration;
    for (SInt32 t = 1; t <= linked->Get_Number_of_rows(); ++t) {
        const row_struct* record = linked->Get_Handle_to_row_struct(t);
        for (SInt32 i = 1; record && i <= record->c_nu_instances(); ++i) {
            const instance_STRUCT* instance = record->instance(i);
            linked->Set_Instance_Selection(t, i, instance->end_time >= start && instance->start_time < end ? 1 : 0);
        }
    }
    if (redraw)
        linked->Note_Selection_Changed();
    return 0;
}

SInt32 Live_Code_Matrix_class__::CELL_SELECTION__Set(SInt32 column, SInt32 row, SInt32 value)
{
    if (column < 0 || column >= column_count() || row < 0 || row >= row_count())
        return -1;
    rows[static_cast<std::size_t>(row)]->cells[static_cast<std::size_t>(column)].selected = value;
    return 0;
}

void Live_Code_Matrix_class__::Set_Cell_Selection_for_Whole_COLUMN(SInt32 column, SInt32 value)
{
    for (SInt32 row = 0; row < row_count(); ++row)
        CELL_SELECTION__Set(column, row, value);
}

void Live_Code_Matrix_class__::Set_Cell_Selection_for_Whole_ROW(SInt32 row, SInt32 value)
{
    for (SInt32 column = 0; column < column_count(); ++column)
        CELL_SELECTION__Set(column, row, value);
}

void Live_Code_Matrix_class__::Clear_All_Cell_Selections()
{
    for (auto& row : rows)
        for (CELL_cl__& cell : row->cells)
            cell.selected = 0;
}

SInt32 Live_Code_Matrix_class__::Get_First_Column_with_All_Cells_Selected() const
{
    if (rows.empty())
        return 0;
    for (SInt32 column = 0; column < column_count(); ++column)
        if (std::all_of(rows.begin(), rows.end(),
                        [column](const auto& row) { return row->cells[static_cast<std::size_t>(column)].selected != 0; }))
            return column;
    return -1;
}

void Live_Code_Matrix_class__::Select_Instances_in_Timeline_to_match_SELECTED_CELLS(SInt32 whole_row)
{
    Time_Line__* linked = timeline();
    if (!linked)
        return;
    linked->Deselect_all_instances(0);
    for (SInt32 row = 0; row < row_count(); ++row)
        for (SInt32 column = 0; column < column_count(); ++column)
            if (rows[static_cast<std::size_t>(row)]->cells[static_cast<std::size_t>(column)].selected)
                Select_Timeline_Instances_for_LCM_Cell(column, row);
    if (whole_row >= 0)
        if (const SInt32 t = Get_TL_row_Num_given_Live_CM(whole_row))
            linked->Set_Instance_Selection_for_all_Instances_In_Row(t, 1, 0);
    linked->Reset_selection_order_for_selected_instances();
    linked->Note_Selection_Changed();
}

// ---- Titles, text and new rows ----

SInt32 Live_Code_Matrix_class__::Get_full_column_Title_for_column__707(SInt32 column, CFStringRef* title) const
{
    if (!title || *title || column < 0 || column >= column_count()) {
        matrixLog("Get_full_column_Title_for_column__707: bad input");
        return -1;
    }
    std::string joined;
    for (const QUALIFIER_cl__& q : columns[static_cast<std::size_t>(column)].qualifiers)
        joined += (joined.empty() ? "" : " ") + q.text;
    *title = CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(joined.data()), CFIndex(joined.size()),
                                     TRANSLATE_v2__Get_ENCODING(), false);
    return 0;
}

std::string Live_Code_Matrix_class__::Matrix_Text() const
{
    std::string text = "\t";
    for (const LCM_column_header_cl__& column : columns) {
        std::string title;
        for (const QUALIFIER_cl__& q : column.qualifiers)
            title += (title.empty() ? "" : "  ") + q.text;
        text += title + "\t";
    }
    text += "\r";
    for (const auto& row : rows) {
        text += row->name + "\t";
        for (const CELL_cl__& cell : row->cells)
            text += std::to_string(cell.count) + "\t";
        text += std::to_string(row->row_total) + "\r";
    }
    text += "\t";
    for (const LCM_column_header_cl__& column : columns)
        text += std::to_string(column.column_total) + "\t";
    return text + "\r";
}

SInt32 Live_Code_Matrix_class__::Copy_Matrix_as_Text() const
{
    const std::string bytes = Matrix_Text();
    const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithBytes(
        nullptr, reinterpret_cast<const UInt8*>(bytes.data()), CFIndex(bytes.size()), TRANSLATE_v2__Get_ENCODING(), false));
    Put_Scrap_Text(text.get());
    return 0;
}

SInt32 Live_Code_Matrix_class__::Make_Timeline_row_from_selected_cells()
{
    const SInt32 column = Get_First_Column_with_All_Cells_Selected();
    if (columns.empty() || column < 0)
        return -1;
    Time_Line__* linked = timeline();
    if (!linked)
        return -1;
    linked->Deselect_all_instances(0);
    for (SInt32 row = 0; row < row_count(); ++row)
        if (rows[static_cast<std::size_t>(row)]->cells[static_cast<std::size_t>(column)].selected)
            Select_Timeline_Instances_for_LCM_Cell(column, row);
    const SInt32 earlier_rows = linked->Get_Number_of_rows();
    linked->Add_Row();
    const SInt32 new_row = linked->Get_Number_of_rows();
    if (new_row == earlier_rows)
        return -1;
    for (SInt32 t = 1; t <= earlier_rows; ++t)
        linked->Copy_Instances_Info(t, new_row, 0, 1);
    CFStringRef title = nullptr;
    Get_full_column_Title_for_column__707(column, &title);
    auto name = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, title));
    CFRelease(title);
    CFMutableStringRef unique = name.release();
    linked->Get_Unique_Row_Name(unique);
    name = CFRef<CFMutableStringRef>::adopt(unique);
    linked->Set_Row_Name_cf(new_row, name.get(), 0);
    for (int pass = 0; pass < 2; ++pass) {
        linked->Sort_Row_Instances_by_start_time(new_row);
        linked->Rationalise_Redundant_Overlapping_Instances(new_row, 0);
    }
    linked->Note_Change(kTimelineChangeRows);
    SIGNAL__Live_Code_Matricies_update__and__Spreadsheet_Execute(kLiveCodeMatrixRelink);
    return 0;
}
