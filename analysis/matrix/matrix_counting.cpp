#include "analysis/matrix/matrix_counting.h"

#include "analysis/matrix/matrix_qmch_events.h"
#include "analysis/matrix/plist_values.h"
#include "core/text/id_text.h"
#include "core/main_thread.h"
#include "core/text/string_utilities.h"
#include "model/timeline/time_line.h"
#include "platform/appkit/event_queue.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/cf/developer_log.h"
#include "platform/cf/number.h"
#include "platform/cf/plist.h"
#include "ui/dialogs/dialog_helpers.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <thread>
#include <unordered_map>

using namespace matrix;

namespace {

void runCount(std::unique_ptr<CountJob> job)
{
    try {
        job->output = countMatrix(job->input);
    } catch (const std::bad_alloc&) {
        matrixLog("Unable to allocate memory for values");
        job->failed = true;
        job->output = {};
    }
    CountJob* storage = job.release();
    if (MATRIX__send_event(kQmChMatrix_count_finished, storage) != noErr)
        delete storage;
}

bool isFinishedCountOf(EventRef event, void* matrix)
{
    if (GetEventClass(event) != kEventClassQmCh || GetEventKind(event) != kQmChMatrix_count_finished)
        return false;
    void* storage = nullptr;
    std::ignore = GetEventParameter(event, kEventParamQmChStorage, typeVoidPtr, nullptr, sizeof storage, nullptr, &storage);
    return storage && static_cast<const CountJob*>(storage)->matrix == *static_cast<const MatrixId*>(matrix);
}

}  // namespace

void matrix::MATRIX__background_calculation_thread_finished(std::unique_ptr<CountJob> job)
{
    if (!job)
        return;
    MATRIX__View* view = MATRIX__View::find(job->matrix);
    if (!view) {
        platform::developerLog(platform::LogLevel::Warning, "matrix",
                               "MATRIX__background_calculation_thread_finished: Matrix window has disappeard");
        return;
    }
    view->apply_count(*job);
}

namespace {

CFRef<CFStringRef> idString(ConstStr255Param id)
{
    return idText(std::string_view(reinterpret_cast<const char*>(id + 1), id[0]));
}

// Selects, in every timeline row of the same name, the instances of the marked flat instances,
// found by their unique ids.
void selectMarkedInstances(Time_Line__& timeline, const FlatTimeline& flat, const std::vector<std::uint8_t>& marked)
{
    timeline.Deselect_all_instances(0);
    std::unordered_map<std::u16string, std::vector<SInt32>> rowsByName;
    for (SInt32 t = 1; t <= timeline.Number_Code_Rows(); ++t) {
        if (CFStringRef name = timeline.Get_Row_Name_cfStr_Ptr(t))
            rowsByName[name->characters()].push_back(t);
    }
    for (const FlatRow& row : flat.rows) {
        const auto same = row.name ? rowsByName.find(*row.name) : rowsByName.end();
        if (same == rowsByName.end())
            continue;
        for (std::uint32_t k = 0; k < row.instance_count(); ++k) {
            const std::string_view id = row.content->unique_id(row.content->instances[k]);
            if (!marked[row.first_instance + k] || id.empty() || id.size() > 255)
                continue;
            Str255 bytes{static_cast<UInt8>(id.size())};
            std::copy(id.begin(), id.end(), bytes + 1);
            for (SInt32 t : same->second) {
                SInt32 instance = 0;
                timeline.Find_Instance_with_Unique_ID_in_row(bytes, t, instance);
                if (instance > 0)
                    timeline.Set_Instance_Selection(t, instance, 1);
            }
        }
    }
}

}  // namespace

void matrix::postPendingCount(MatrixId id)
{
    dispatch_async_main([id] {
        MATRIX__View* matrix = MATRIX__View::find(id);
        if (!matrix || !matrix->recount_needed)
            return;
        matrix->start_pending_count(matrix->selection_changed);
        if (!matrix->count_task)
            matrix->full_refresh();
    });
}

bool matrix::applyWaitingCount(MatrixId matrix)
{
    EventRef event = FindSpecificEventInQueue(GetMainEventQueue(), isFinishedCountOf, &matrix);
    if (!event)
        return false;
    RetainEvent(event);
    if (const OSStatus status = RemoveEventFromQueue(GetMainEventQueue(), event); status != noErr) {
        platform::developerLog(platform::LogLevel::Warning, "matrix", "calculate_values RemoveEventFromQueue err=%d",
                               static_cast<int>(status));
        ReleaseEvent(event);
        return false;
    }
    MATRIX__handle_QmCh_event(event);
    ReleaseEvent(event);
    return true;
}

bool MATRIX__View::calculate_values(bool select_instances, SInt32 nth, bool selected_cells_only)
{
    if (!core::isMainThread()) {
        matrixLog("Function is not thread safe!");
        return true;
    }
    if (!g_MATRIX_background_calculation) {
        synchronous_count(select_instances, nth, selected_cells_only);
        return true;
    }
    if (count_task) {
        recount_requested = true;
        return !applyWaitingCount(id_);
    }
    recount_requested = false;
    if (!flat_timeline()) {
        Time_Line__* timeline = get_Timeline();
        if (!timeline)
            return true;
        flat_ = snapshot_of(timeline, false);
    }
    start_worker_count(select_instances);
    return true;
}

bool MATRIX__View::main_thread_calculation(bool select_instances, SInt32 nth, bool selected_cells_only)
{
    const bool background = g_MATRIX_background_calculation;
    g_MATRIX_background_calculation = false;
    const bool result = calculate_values(select_instances, nth, selected_cells_only);
    g_MATRIX_background_calculation = background;
    return result;
}

void MATRIX__View::start_worker_count(bool select_instances)
{
    auto job = std::make_unique<CountJob>();
    job->matrix = id_;
    job->input.timeline = flat_timeline();
    compileColumns(job->input, columns.get());
    compileRows(job->input, rows.get());
    compileMarks(job->input, select.entries());
    job->input.count_instance = count_instance;
    job->input.total_labels = matrixPreference("total_labels");
    job->input.start = get_start_selected_time();
    job->input.end = get_end_selected_time();
    job->selection = select.entries();
    job->rows = CFRef<CFArrayRef>::adopt(deep_mutableCopy(rows.get()));
    job->columns = CFRef<CFArrayRef>::adopt(deep_mutableCopy(columns.get()));
    job->row_count = num_raw_rows();
    job->column_count = num_raw_columns();
    job->count_instance = count_instance;
    job->select_instances = select_instances || show_movies_after_count;
    job->show_movies = show_movies_after_count;
    show_movies_after_count = false;
    if (select_instances)
        selection_changed = false;
    try {
        std::thread([job = std::move(job)]() mutable { runCount(std::move(job)); }).detach();
        count_task = true;
    } catch (const std::system_error& error) {
        matrixLog("Unable to create server thread err=%d", error.code().value());
        g_MATRIX_background_calculation = false;
        synchronous_count(select_instances, 0, false);
    }
}

void MATRIX__View::apply_count(CountJob& job)
{
    count_task = false;
    if (job.failed) {
        recount_needed = recount_needed || recount_requested;
        return;
    }
    counted_rows = job.row_count;
    counted_columns = job.column_count;
    selection_changed = job.select_instances;
    values = std::move(job.output.values);
    row_totals = std::move(job.output.row_totals);
    // What changed while the worker counted is counted next, whether or not a drawing of the
    // cells comes to start it.
    if (!CFEqual(rows.get(), job.rows.get()) || !CFEqual(columns.get(), job.columns.get()) ||
        select.entries() != job.selection || count_instance != job.count_instance || recount_requested) {
        recount_needed = true;
        matrix::postPendingCount(id_);
    }

    Time_Line__* timeline = get_Timeline();
    if (timeline && selection_changed)
        selectMarkedInstances(*timeline, *job.input.timeline, job.output.marked);
    if (selection_changed)
        instances_selected = true;
    selection_changed = false;
    if (job.show_movies)
        show_movies_now();
    if (window)
        full_refresh();
}

void MATRIX__View::synchronous_count(bool select_instances, SInt32 nth, bool selected_cells_only)
{
    Time_Line__* timeline = get_Timeline();
    if (!timeline)
        return;
    if (select_instances)
        timeline->Deselect_all_instances(0);
    std::vector<instance_STRUCT*> records;
    CountInput input;
    input.timeline = std::make_shared<const FlatTimeline>(flattenTimeline(*timeline, &records));
    compileColumns(input, columns.get());
    compileRows(input, rows.get());
    compileMarks(input, select.matrix_entries());
    input.count_instance = count_instance;
    input.total_labels = matrixPreference("total_labels");
    input.marked_cells_only = selected_cells_only;
    input.start = get_start_selected_time();
    input.end = get_end_selected_time();
    remove_all_instance_flags(timeline);
    Deselect_all_matrix_instances();

    CountOutput out;
    try {
        out = countMatrix(input);
    } catch (const std::bad_alloc&) {
        matrixLog("Unable to allocate memory for values");
        return;
    }
    std::vector<instance_STRUCT*> marked;
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i]->matrix_counted = out.counted[i];
        if (out.marked[i]) {
            records[i]->matrix_selected = 1;
            marked.push_back(records[i]);
        }
    }
    if (!selected_cells_only) {
        values = std::move(out.values);
        row_totals = std::move(out.row_totals);
        counted_rows = static_cast<SInt32>(input.row_names.size());
        counted_columns = static_cast<SInt32>(input.columns.size());
    }
    if (select_instances)
        selection_changed = false;
    if (selected_cells_only && nth >= 1) {
        std::stable_sort(marked.begin(), marked.end(),
                         [](const instance_STRUCT* a, const instance_STRUCT* b) { return a->start_time < b->start_time; });
        for (std::size_t k = 0; k < marked.size(); ++k) {
            if (k + 1 != std::size_t(nth))
                marked[k]->matrix_selected = 0;
        }
    }
}

std::shared_ptr<const FlatTimeline> MATRIX__View::snapshot_of(Time_Line__* timeline, bool add_missing)
{
    auto flat = snapshots_.take(*timeline);
    if (!add_missing || !update_columns)
        return flat;
    for (SInt32 r = 1; r <= timeline->Number_Code_Rows(); ++r) {
        Str255 id{};
        timeline->Get_Row_Unique_ID(r, id);
        check_if_row_exists_and_add(timeline->Get_Row_Name_cfStr_Ptr(r), idString(id).get());
    }
    // Labels in the order they are first met, as the instances hold them.
    for (std::uint32_t label : flat->labels_in_order)
        check_if_label_exists_as_column_and_add(createPath(flat->labels()[label]).get());
    return flat;
}

CFDictionaryRef MATRIX__View::duplicate_timeline(Time_Line__* timeline, bool add_missing)
{
    return timeline ? createSnapshotDictionary(*snapshot_of(timeline, add_missing)) : nullptr;
}

void MATRIX__View::check_if_row_exists_and_add(CFStringRef name, CFStringRef id)
{
    if (update_columns && !row_exists(name, id))
        add_row(name, id);
}

void MATRIX__View::check_if_label_exists_as_column_and_add(CFArrayRef path)
{
    if (!update_columns || CFArrayGetCount(path) == 0)
        return;
    const bool byName = matrixPreference("Ignore_groups_for_new_matrix");
    for (CFIndex c = 0; c < CFArrayGetCount(columns.get()); ++c) {
        CFArrayRef column = arrayAt(columns.get(), c);
        if (CFArrayGetCount(column) != 3)
            continue;
        CFArrayRef term = arrayAt(column, 1);
        if (byName) {
            if (CFArrayGetCount(term) == 0)
                return;
            if (CFEqual(CFArrayGetValueAtIndex(term, 0), CFArrayGetValueAtIndex(path, 0)))
                return;
        } else if (term && CFEqual(term, path)) {
            return;
        }
    }
    add_column_with_label(path);
}

double MATRIX__View::get_end_selected_time() { return end_selected_time >= 0 ? end_selected_time : get_end_time(); }

double MATRIX__View::get_end_time()
{
    Time_Line__* timeline = dragging_time_range ? nullptr : get_Timeline();
    if (timeline)
        end_movie_time = timeline->Get_Source_Movie_or_Fake_Duration_secs();
    return end_movie_time;
}

Time_Line__* MATRIX__View::Deselect_all_matrix_instances()
{
    Time_Line__* timeline = get_Timeline();
    for (SInt32 r = 1; timeline && r <= timeline->Number_Code_Rows(); ++r) {
        const row_struct* row = timeline->Get_Handle_to_row_struct(r);
        for (SInt32 slot = 1; row && slot <= row->c_nu_instances(); ++slot) {
            if (instance_STRUCT* record = row->instance(slot); record && record->is_visible())
                record->matrix_selected = 0;
        }
    }
    return timeline;
}

void MATRIX__View::remove_all_instance_flags(Time_Line__* timeline)
{
    if (!timeline) {
        matrixLog("Error in remove_all_instance_flags");
        return;
    }
    for (SInt32 r = 1; r <= timeline->Number_Code_Rows(); ++r) {
        const row_struct* row = timeline->Get_Handle_to_row_struct(r);
        for (SInt32 slot = 1; row && slot <= row->c_nu_instances(); ++slot)
            row->instance(slot)->matrix_counted = 0;
    }
}
