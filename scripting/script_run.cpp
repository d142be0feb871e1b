#include "script_run.h"

#include "script_interpreter.h"
#include "script_manager.h"
#include "core/text/regex.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwctype>

namespace {

bool isSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v'; }

std::u16string_view trimmed(std::u16string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::ptrdiff_t placeOf(const KQScriptTimeline* timeline, const std::vector<const KQScriptTimeline*>& timelines)
{
    const auto found = std::find(timelines.begin(), timelines.end(), timeline);
    return found - timelines.begin();
}

std::ptrdiff_t rowPlace(const Instance_info& info)
{
    return info.row - info.timeline->rows.data();
}

// Positions from 1; negative ones count from the end (-1 the last). -1 when outside.
std::ptrdiff_t indexOfPosition(std::int32_t position, std::size_t count)
{
    const long long p = position < 0 ? static_cast<long long>(position) + static_cast<long long>(count) + 1 : position;
    return p >= 1 && p <= static_cast<long long>(count) ? static_cast<std::ptrdiff_t>(p - 1) : -1;
}

}  // namespace

std::optional<double> scriptNumberOfText(std::u16string_view text)
{
    text = trimmed(text);
    if (text.empty())
        return 0.0;
    std::string ascii;
    for (char16_t c : text) {
        if (c > 0x7F)
            return std::nullopt;
        ascii += static_cast<char>(c);
    }
    char* end = nullptr;
    const double value = std::strtod(ascii.c_str(), &end);
    if (end != ascii.c_str() + ascii.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

int compareInstanceInfos(const Instance_info& a, const Instance_info& b,
                         const std::vector<const KQScriptTimeline*>* timelines)
{
    if (a.instance == b.instance)
        return 0;
    if (a.instance->start_time != b.instance->start_time)
        return a.instance->start_time < b.instance->start_time ? -1 : 1;
    if (a.instance->end_time != b.instance->end_time)
        return a.instance->end_time < b.instance->end_time ? -1 : 1;
    if (timelines && a.timeline != b.timeline) {
        const auto pa = placeOf(a.timeline, *timelines);
        const auto pb = placeOf(b.timeline, *timelines);
        if (pa != pb)
            return pa < pb ? -1 : 1;
    }
    if (a.timeline == b.timeline && a.row != b.row)
        return rowPlace(a) < rowPlace(b) ? -1 : 1;
    return 0;
}

void add_instance_row_timeline_for_label(std::vector<Label_list>& lists, const Instance_info& info,
                                         std::vector<std::u16string> label)
{
    const auto byPath = [](const Label_list& entry, const std::vector<std::u16string>& path) {
        return compare_label_list(entry.label, path) < 0;
    };
    auto place = std::lower_bound(lists.begin(), lists.end(), label, byPath);
    if (place == lists.end() || compare_label_list(place->label, label) != 0)
        place = lists.insert(place, Label_list{std::move(label), {}});
    place->instance_infos.push_back(info);
}

std::vector<Label_list> get_labels_from_timeline(const KQScriptTimeline& timeline)
{
    std::vector<Label_list> lists;
    lists.reserve(100);
    for (const KQScriptRow& row : timeline.rows)
        for (const KQScriptInstance& instance : row.instances)
            for (const std::vector<std::u16string>& labelPath : instance.labels)
                add_instance_row_timeline_for_label(lists, Instance_info{&instance, &row, &timeline},
                                                    get_label_or_special_tag(labelPath));
    return lists;
}

std::shared_ptr<const KQScriptTimeline> makeScriptTimeline(KQScriptTimeline timeline)
{
    auto made = std::make_shared<KQScriptTimeline>(std::move(timeline));
    made->labels = get_labels_from_timeline(*made);
    made->allInstances.clear();
    made->allWithinTimeline = true;
    for (const KQScriptRow& row : made->rows)
        for (const KQScriptInstance& instance : row.instances) {
            made->allInstances.push_back(Instance_info{&instance, &row, made.get()});
            made->allWithinTimeline =
                made->allWithinTimeline && instance.start_time >= 0 && instance.end_time <= made->end_time;
        }
    std::stable_sort(made->allInstances.begin(), made->allInstances.end(),
                     [](const Instance_info& a, const Instance_info& b) { return compareInstanceInfos(a, b, nullptr) < 0; });
    return made;
}

// ---------------------------------------------------------------- run

script_data_threads_WX* script_data_threads_WX::init() { return new script_data_threads_WX; }

script_data_threads_WX::script_data_threads_WX() { script_controller_WX::sharedManager().add_script_data(this); }

script_data_threads_WX::~script_data_threads_WX() { script_controller_WX::sharedManager().remove_script_data(this); }

void script_data_threads_WX::set_values_and_copy()
{
    {
        std::lock_guard lock(guard_);
        script_doneFlag_ = false;
    }
    // A record that runs keeps the errors of its last run until its execution replaces them, so
    // that what shows them changes once a run.
    if (script_code().empty())
        setScript_errors({});
    script_error_thread_.reset();
    script_result_thread_.reset();
    result_number_thread_.reset();
    result_instance_thread_.reset();
    button_type_thread_ = button_type();
    flag_data_list_.clear();
    patterns_.clear();
    timeline_data_list_.clear();
    all_timelines_data_collected_ = false;
    nextFlag_ = 2;
    codeWindowData_ = nullptr;
    codeWindowDataLooked_ = false;
    script_code_thread_ = script_code();
    setCheckSimpleErrors(true);
}

void script_data_threads_WX::script_edited()
{
    treeStale_ = true;
}

void script_data_threads_WX::execute(const STATS__Parse_Text& language)
{
    if (script_code_thread_.empty())
        return;
    std::lock_guard lock(treeLock_);
    if (treeStale_.exchange(false))
        parser_tree_.reset();
    if (!parser_tree_)
        parser_tree_ = language.calculate_DATA_Script(*this, script_code_thread_, checkSimpleErrors());
    if (!parser_tree_)
        return;
    evaluations = 0;
    STATS__Variables variables = languageKind() == 2 ? STATS__Variables::forCell(cell_row(), cell_column())
                                                     : STATS__Variables::forButton({}, {});
    KQScriptParserWrapper(*parser_tree_, variables, *this).parseScript();
}

void script_data_threads_WX::executeScript()
{
    std::lock_guard running(executeLock_);
    if (script_doneFlag())
        return;
    execute(language());
    script_code_thread_.clear();
    std::vector<KQScriptError> errors;
    if (script_error_thread_)
        errors.push_back(*script_error_thread_);
    {
        std::lock_guard lock(guard_);
        if (script_result_thread_) {
            script_result_ = script_result_thread_;
            result_number_ = result_number_thread_;
            result_instance_list_.clear();
        }
        if (result_instance_thread_) {
            result_instance_ = result_instance_thread_;
            result_instance_list_.clear();
            if (const std::vector<Instance_info>* set = instances_for_flag(*result_instance_thread_)) {
                for (const Instance_info& info : *set)
                    if (info.timeline && info.instance)
                        result_instance_list_.push_back({info.timeline->unique_id, info.instance->start_time, info.instance->end_time});
            } else {
                script_result_ = std::u16string();
                result_number_.reset();
            }
        }
        script_doneFlag_ = true;
    }
    setScript_errors(std::move(errors));
}

void script_data_threads_WX::add_error_description_usage_description_line_number_char_start_char_end(
    const std::u16string& description, const std::u16string& usage, std::int32_t line, std::int32_t start,
    std::int32_t end)
{
    script_error_thread_ = KQScriptError::fromReport(description, usage, line, start, end);
}

void script_data_threads_WX::store_number(double number)
{
    script_result_thread_ = scriptDisplayNumber(number);
    result_number_thread_ = number;
}

void script_data_threads_WX::store_string(std::u16string_view text)
{
    const std::u16string_view name = original(text);
    script_result_thread_ = std::u16string(name);
    result_number_thread_ = scriptNumberOfText(name);
}

void script_data_threads_WX::store_instance(std::int32_t set) { result_instance_thread_ = set; }

void script_data_threads_WX::setTimelines(std::vector<std::shared_ptr<const KQScriptTimeline>> timelines)
{
    timelineData_ = std::move(timelines);
    timelineOrder_.clear();
    for (const auto& timeline : timelineData_)
        timelineOrder_.push_back(timeline.get());
}

// ---------------------------------------------------------------- working set

bool script_data_threads_WX::add_timeline(const std::u16string* title)
{
    if (!title) {
        if (timelineOrder_.empty())
            return false;
        timeline_data_list_.push_back(timelineOrder_.front());
        return true;
    }
    const std::u16string_view name = original(*title);
    for (const KQScriptTimeline* timeline : timelineOrder_)
        if (timeline->title == name) {
            timeline_data_list_.push_back(timeline);
            return true;
        }
    return false;
}

void script_data_threads_WX::add_all_timelines()
{
    if (!all_timelines_data_collected_)
        timeline_data_list_.clear();
    timeline_data_list_.insert(timeline_data_list_.end(), timelineOrder_.begin(), timelineOrder_.end());
    all_timelines_data_collected_ = true;
}

bool script_data_threads_WX::timeline_exists(const std::u16string& title) const
{
    const std::u16string_view name = original(title);
    return std::any_of(timelineOrder_.begin(), timelineOrder_.end(),
                       [name](const KQScriptTimeline* timeline) { return timeline->title == name; });
}

void script_data_threads_WX::remove_timelines() { timeline_data_list_.clear(); }

// ---------------------------------------------------------------- flags

std::int32_t script_data_threads_WX::new_flag() { return nextFlag_++; }

KQScriptFlag& script_data_threads_WX::flag_data(std::int32_t flag)
{
    KQScriptFlag& data = flag_data_list_.try_emplace(flag, KQScriptFlag{flag, {}}).first->second;
    if (data.shared) {
        data.instances = *data.shared;
        data.shared = nullptr;
    }
    return data;
}

const std::vector<Instance_info>* script_data_threads_WX::instances_for_flag(std::int32_t flag) const
{
    const auto found = flag_data_list_.find(flag);
    if (found == flag_data_list_.end())
        return nullptr;
    return found->second.shared ? found->second.shared : &found->second.instances;
}

void script_data_threads_WX::add_instance(const Instance_info& info, std::int32_t flag, bool allow_duplicate)
{
    add_instance(info, flag_data(flag).instances, allow_duplicate);
}

void script_data_threads_WX::add_instance(const Instance_info& info, std::vector<Instance_info>& set, bool allow_duplicate) const
{
    if (!use_timeline_below_zero &&
        (info.instance->start_time < 0 || info.instance->end_time > info.timeline->end_time))
        return;
    const auto less = [this](const Instance_info& a, const Instance_info& b) {
        return compareInstanceInfos(a, b, &timelineOrder_) < 0;
    };
    // Sets are mostly filled in order: an entry after the last one is appended without a search.
    if (set.empty() || less(set.back(), info)) {
        set.push_back(info);
        return;
    }
    const auto place = std::lower_bound(set.begin(), set.end(), info, less);
    if (place != set.end() && !allow_duplicate && place->instance == info.instance)
        return;
    set.insert(place, info);
}

std::int32_t script_data_threads_WX::count_flag(std::int32_t flag, const Instance_info& info) const
{
    const std::vector<Instance_info>* set = instances_for_flag(flag);
    if (!set)
        return 0;
    const auto less = [this](const Instance_info& a, const Instance_info& b) {
        return compareInstanceInfos(a, b, &timelineOrder_) < 0;
    };
    const auto [first, last] = std::equal_range(set->begin(), set->end(), info, less);
    return static_cast<std::int32_t>(std::count_if(first, last, [&](const Instance_info& entry) {
        return entry.instance == info.instance;
    }));
}

std::vector<double> script_data_threads_WX::numbersOf(std::int32_t flag, const std::u16string* group) const
{
    std::vector<double> numbers;
    const std::vector<Instance_info>* set = instances_for_flag(flag);
    if (!set)
        return numbers;
    for (const Instance_info& info : *set)
        for (const std::vector<std::u16string>& path : info.instance->labels) {
            if (path.empty())
                continue;
            const std::optional<double> value = scriptNumberOfText(path.front());
            if (!value)
                continue;
            if (group && std::find(path.begin() + 1, path.end(), *group) == path.end())
                continue;
            numbers.push_back(*value);
        }
    return numbers;
}

std::int32_t script_data_threads_WX::countNumbersFrom(std::int32_t flag, const std::u16string* group) const
{
    return static_cast<std::int32_t>(numbersOf(flag, group).size());
}

double script_data_threads_WX::getNumberFrom(std::int32_t flag, const std::u16string* group, std::int32_t position) const
{
    const std::vector<double> numbers = numbersOf(flag, group);
    const std::ptrdiff_t index = indexOfPosition(position, numbers.size());
    return index < 0 ? 0 : numbers[static_cast<std::size_t>(index)];
}

std::vector<std::u16string> script_data_threads_WX::lablesByInfoNumber(std::int32_t flag, const std::u16string* group) const
{
    std::vector<std::u16string> texts;
    const std::vector<Instance_info>* set = instances_for_flag(flag);
    if (!set)
        return texts;
    const bool anyGroup = !group || group->empty();
    for (const Instance_info& info : *set)
        for (const std::vector<std::u16string>& path : info.instance->labels)
            if (!path.empty() && (anyGroup || (path.size() == 2 && path[1] == *group)))
                texts.push_back(path.front());
    return texts;
}

std::u16string script_data_threads_WX::getLabelFrom(std::int32_t flag, const std::u16string* group, std::int32_t position) const
{
    const std::vector<std::u16string> texts = lablesByInfoNumber(flag, group);
    const std::ptrdiff_t index = indexOfPosition(position, texts.size());
    return index < 0 ? std::u16string() : texts[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------- cell record

script_data_cell_WX* script_data_cell_WX::init() { return new script_data_cell_WX; }

void script_data_cell_WX::set_cell_row_column_spreadsheet_wPtr(std::int32_t row, std::int32_t column, WindowRef window)
{
    setCell(row, column);
    spreadsheet_window_ = window;
}

const NSKeyValueKeys& script_data_cell_WX::keyValueKeys() const
{
    static const NSKeyValueKeys keys = NSKeyValueKeys(script_data_threads_WX::keyValueKeys())
                                           .property("row", &script_data_WX::cell_row)
                                           .property("column", &script_data_WX::cell_column);
    return keys;
}
