// The operations of a script run that build instance sets from the working set's snapshots and
// from other sets, and that measure sets. They run on the worker that executes the record and read
// only the run's snapshots.
#include "script_run.h"

#include "core/text/regex.h"
#include "platform/cf/string.h"
#include "core/logging.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

const std::vector<Instance_info> kNoInstances;

bool overlaps(const Instance_info& a, const Instance_info& b)
{
    return a.timeline == b.timeline && b.instance->start_time < a.instance->end_time &&
           a.instance->start_time < b.instance->end_time;
}

// The leading decimal number of a text; 0 when it does not begin with one.
double leadingNumber(const std::u16string& text)
{
    std::string ascii;
    for (char16_t c : text) {
        if (c > 0x7F)
            break;
        ascii += static_cast<char>(c);
    }
    const double value = std::strtod(ascii.c_str(), nullptr);
    return std::isfinite(value) ? value : 0;
}

std::string utf8Of(std::u16string_view text)
{
    const auto string = CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(
        nullptr, reinterpret_cast<const UniChar*>(text.data()), static_cast<CFIndex>(text.size())));
    return CFStringToUTF8(string.get());
}

// A backslash before a digit: a back-reference.
bool hasBackReference(const std::string& pattern)
{
    for (std::size_t k = 0; k + 1 < pattern.size(); ++k) {
        if (pattern[k] != '\\')
            continue;
        if (pattern[k + 1] >= '0' && pattern[k + 1] <= '9')
            return true;
        ++k;
    }
    return false;
}

}  // namespace

void script_data_threads_WX::collecting()
{
    if (timeline_data_list_.empty())
        add_timeline(nullptr);
}

const std::vector<Instance_info>& script_data_threads_WX::entries(std::int32_t flag) const
{
    const std::vector<Instance_info>* set = instances_for_flag(flag);
    return set ? *set : kNoInstances;
}

bool script_data_threads_WX::compare_isEqual(std::u16string_view subject, std::u16string_view pattern) const
{
    const std::u16string_view name = original(pattern);
    if (!script_regular_expression())
        return subject == name;
    auto found = patterns_.find(std::u16string(name));
    if (found == patterns_.end()) {
        const std::string text = utf8Of(name);
        std::shared_ptr<const Regex_XB> expression;
        if (!hasBackReference(text))
            expression = std::make_shared<const Regex_XB>("^(" + text + ")$", 0);
        else
            XBLogWarning("A script pattern with a back-reference matches nothing: %s", text.c_str());
        found = patterns_.emplace(std::u16string(name), std::move(expression)).first;
    }
    const Regex_XB* expression = found->second.get();
    return expression && expression->compiled() && !expression->firstMatch(utf8Of(subject)).empty();
}

bool script_data_threads_WX::do_operation_LHS_RHS(std::int32_t logic, double lhs, double rhs)
{
    switch (logic) {
    case 1: return lhs < rhs;
    case 2: return lhs <= rhs;
    case 3: return lhs > rhs;
    case 4: return lhs >= rhs;
    case 5: return lhs == rhs;
    case 6: return !(lhs == rhs);
    default:
        XBLogWarning("flag_start_time: Unkown logic %d", static_cast<int>(logic));
        return false;
    }
}

// ---------------------------------------------------------------- labels

// Walks the label lists of the working set's snapshots from where the label (with its group)
// would stand; take(entry, n) is called for each entry that holds the label and passes the group
// test. With no label, every entry is taken. The script's names are always the patterns, never a
// timeline's texts.
template <typename Take>
std::int32_t script_data_threads_WX::selectLabels(const std::u16string* label, const std::u16string* group, Take take)
{
    collecting();
    const std::int32_t n = new_flag();
    flag_data(n);
    const std::u16string labelName = label ? std::u16string(original(*label)) : std::u16string();
    const std::u16string groupName = group ? std::u16string(original(*group)) : std::u16string();
    const bool groupOnly = group && label && labelName.empty();
    const bool patterns = script_regular_expression();
    for (const KQScriptTimeline* timeline : timeline_data_list_) {
        const std::vector<Label_list>& lists = timeline->labels;
        if (!label) {
            for (const Label_list& entry : lists)
                take(entry, n);
            continue;
        }
        auto from = lists.begin();
        if (!groupOnly && !patterns) {
            std::vector<std::u16string> probe{labelName};
            if (group)
                probe.push_back(groupName);
            from = std::lower_bound(lists.begin(), lists.end(), probe, [](const Label_list& entry, const auto& path) {
                return compare_label_list(entry.label, path) < 0;
            });
        }
        for (auto entry = from; entry != lists.end(); ++entry) {
            if (entry->label.empty() || (!groupOnly && !compare_isEqual(entry->label.front(), labelName))) {
                if (patterns)
                    continue;
                break;
            }
            if (!group || (entry->label.size() > 1 && compare_isEqual(entry->label[1], groupName)))
                take(*entry, n);
        }
    }
    return n;
}

std::int32_t script_data_threads_WX::flag_label_group_only_if_flag_add_multiple_flags_for_each_instance(
    const std::u16string* label, const std::u16string* group, std::int32_t only_if_flag, bool allow_duplicates)
{
    const bool duplicates = label ? allow_duplicates : true;
    if (only_if_flag > 0)
        flag_data(only_if_flag);
    return selectLabels(label, group, [&](const Label_list& entry, std::int32_t n) {
        for (const Instance_info& info : entry.instance_infos)
            if (only_if_flag <= 0 || holds(only_if_flag, info))
                add_instance(info, n, duplicates);
    });
}

std::int32_t script_data_threads_WX::flag_label_only_if_flag_add_multiple_flags_for_each_instance(
    const std::u16string* label, std::int32_t only_if_flag, bool allow_duplicates)
{
    return flag_label_group_only_if_flag_add_multiple_flags_for_each_instance(label, nullptr, only_if_flag,
                                                                               allow_duplicates);
}

std::int32_t script_data_threads_WX::flag_instances_with_group_label_add_multiple_flags_for_each_instance(
    const std::u16string& group, const std::u16string& label, bool allow_duplicates)
{
    return flag_label_group_only_if_flag_add_multiple_flags_for_each_instance(&label, &group, -1, allow_duplicates);
}

std::int32_t script_data_threads_WX::flagLabel_group_usingNumber_withLogicOperation(const std::u16string* label,
                                                                                    const std::u16string* group,
                                                                                    double number, std::int32_t logic)
{
    return selectLabels(label, group, [&](const Label_list& entry, std::int32_t n) {
        const std::vector<Instance_info>& infos = entry.instance_infos;
        if (!label) {
            for (std::size_t k = 0; k < infos.size(); ++k)
                if (do_operation_LHS_RHS(logic, static_cast<double>(k + 1), number))
                    add_instance(infos[k], n, true);
            return;
        }
        for (std::size_t first = 0; first < infos.size();) {
            std::size_t last = first + 1;
            while (last < infos.size() && infos[last].instance == infos[first].instance)
                ++last;
            if (do_operation_LHS_RHS(logic, static_cast<double>(last - first), number))
                add_instance(infos[first], n, false);
            first = last;
        }
    });
}

std::int32_t script_data_threads_WX::flagFromInstanceFlag_group_groupCount_withLogicOperation(
    std::int32_t flag, const std::u16string* group, double number, std::int32_t logic)
{
    collecting();
    const std::int32_t n = new_flag();
    flag_data(n);
    flag_data(flag);
    const std::u16string groupName = group ? std::u16string(original(*group)) : std::u16string();
    for (const KQScriptTimeline* timeline : timeline_data_list_)
        for (const Label_list& entry : timeline->labels) {
            if (entry.label.empty()) {
                if (script_regular_expression())
                    continue;
                break;
            }
            if (group && !(entry.label.size() > 1 && compare_isEqual(entry.label[1], groupName)))
                continue;
            if (!do_operation_LHS_RHS(logic, leadingNumber(entry.label.front()), number))
                continue;
            for (const Instance_info& info : entry.instance_infos)
                if (holds(flag, info))
                    add_instance(info, n, false);
        }
    return n;
}

// ---------------------------------------------------------------- set algebra

std::int32_t script_data_threads_WX::flag_or_flag(std::int32_t a, std::int32_t b)
{
    const std::int32_t n = new_flag();
    flag_data(n);
    for (const Instance_info& info : entries(a)) {
        if (holds(n, info))
            continue;
        const std::int32_t times = std::max(count_flag(a, info), count_flag(b, info));
        for (std::int32_t k = 0; k < times; ++k)
            add_instance(info, n, true);
    }
    for (const Instance_info& info : entries(b)) {
        if (holds(n, info))
            continue;
        const std::int32_t times = count_flag(b, info);
        for (std::int32_t k = 0; k < times; ++k)
            add_instance(info, n, true);
    }
    return n;
}

std::int32_t script_data_threads_WX::flag_and_flag(std::int32_t a, std::int32_t b)
{
    const std::int32_t n = new_flag();
    flag_data(n);
    for (const Instance_info& info : entries(a)) {
        if (holds(n, info) || !holds(b, info))
            continue;
        const std::int32_t times = std::max(count_flag(a, info), count_flag(b, info));
        for (std::int32_t k = 0; k < times; ++k)
            add_instance(info, n, true);
    }
    return n;
}

std::int32_t script_data_threads_WX::flag_not(std::int32_t a)
{
    collecting();
    const std::int32_t n = new_flag();
    flag_data(n);
    for (const KQScriptTimeline* timeline : timeline_data_list_)
        for (const KQScriptRow& row : timeline->rows)
            for (const KQScriptInstance& instance : row.instances) {
                const Instance_info info{&instance, &row, timeline};
                if (!holds(a, info))
                    add_instance(info, n, false);
            }
    return n;
}

// Each entry of A is kept when keep(it overlaps some entry of B); then the entries of B that were
// (or were not) overlapped follow, as keep says.
template <typename Keep>
std::int32_t script_data_threads_WX::pairedOverlaps(std::int32_t a, std::int32_t b, Keep keep)
{
    const std::int32_t n = new_flag();
    flag_data(n);
    const std::vector<Instance_info>& second = entries(b);
    std::vector<char> marked(second.size(), 0);
    for (const Instance_info& info : entries(a)) {
        bool any = false;
        for (std::size_t j = 0; j < second.size(); ++j)
            if (overlaps(info, second[j]))
                marked[j] = any = true;
        if (keep(any))
            add_instance(info, n, false);
    }
    for (std::size_t j = 0; j < second.size(); ++j)
        if (keep(marked[j] != 0))
            add_instance(second[j], n, false);
    return n;
}

std::int32_t script_data_threads_WX::flag_overlap_flag(std::int32_t a, std::int32_t b)
{
    return pairedOverlaps(a, b, [](bool overlapped) { return overlapped; });
}

std::int32_t script_data_threads_WX::flag_unique_flag(std::int32_t a, std::int32_t b)
{
    return pairedOverlaps(a, b, [](bool overlapped) { return !overlapped; });
}

// ---------------------------------------------------------------- filters

template <typename Passes>
std::int32_t script_data_threads_WX::filtered(std::int32_t flag, Passes passes)
{
    const std::int32_t n = new_flag();
    std::vector<Instance_info>& set = flag_data(n).instances;
    const std::vector<Instance_info>& from = entries(flag);
    set.reserve(from.size());
    for (const Instance_info& info : from)
        if (passes(info))
            add_instance(info, set, true);
    return n;
}

std::int32_t script_data_threads_WX::flag_range_time_using_number_logic_operation(std::int32_t flag, double t,
                                                                                  std::int32_t logic)
{
    return filtered(flag, [t, logic](const Instance_info& info) {
        const double start = info.instance->start_time, end = info.instance->end_time;
        switch (logic) {
        case 1: return end <= t;
        case 2: return start <= t;
        case 3: return start >= t;
        case 4: return end >= t;
        case 5: return start <= t && t <= end;
        case 6: return t < start || t > end;
        default: XBLogWarning("Unknown range logic %d", static_cast<int>(logic)); return false;
        }
    });
}

std::int32_t script_data_threads_WX::flag_start_time_using_number_logic_operation(std::int32_t flag, double number,
                                                                                  std::int32_t logic)
{
    return filtered(flag, [=](const Instance_info& info) {
        return do_operation_LHS_RHS(logic, info.instance->start_time, number);
    });
}

std::int32_t script_data_threads_WX::flag_end_time_using_number_logic_operation(std::int32_t flag, double number,
                                                                                std::int32_t logic)
{
    return filtered(flag, [=](const Instance_info& info) {
        return do_operation_LHS_RHS(logic, info.instance->end_time, number);
    });
}

std::int32_t script_data_threads_WX::flag_time_using_number_logic_operation(std::int32_t flag, double number,
                                                                            std::int32_t logic)
{
    return filtered(flag, [=](const Instance_info& info) {
        return do_operation_LHS_RHS(logic, info.instance->end_time - info.instance->start_time, number);
    });
}

std::int32_t script_data_threads_WX::flag_group_group_name_logic_operation(std::int32_t flag,
                                                                           const std::u16string* name,
                                                                           std::int32_t logic)
{
    if (!name)
        return filtered(flag, [](const Instance_info&) { return false; });
    return filtered(flag, [&](const Instance_info& info) {
        bool has = false;
        for (const std::vector<std::u16string>& path : info.instance->labels)
            for (std::size_t k = 1; k < path.size() && !has; ++k)
                has = compare_isEqual(path[k], *name);
        if (logic == 5 || logic == 6)
            return logic == 5 ? has : !has;
        XBLogWarning("flag_group: Unkown logic %d", static_cast<int>(logic));
        return false;
    });
}

std::int32_t script_data_threads_WX::flag_row_row_name_logic_operation(std::int32_t flag, const std::u16string* name,
                                                                       std::int32_t logic)
{
    if (!name)
        return filtered(flag, [](const Instance_info&) { return false; });
    return filtered(flag, [&](const Instance_info& info) {
        const bool same = compare_isEqual(info.row->name, *name);
        if (logic == 5 || logic == 6)
            return logic == 5 ? same : !same;
        XBLogWarning("flag_row: Unkown logic %d", static_cast<int>(logic));
        return false;
    });
}

std::int32_t script_data_threads_WX::flag_row_row_index_logic_operation(std::int32_t flag, std::int32_t row,
                                                                        std::int32_t logic)
{
    if (row < 0)
        return filtered(flag, [](const Instance_info&) { return false; });
    return filtered(flag, [=](const Instance_info& info) {
        const std::vector<KQScriptRow>& rows = info.timeline->rows;
        if (info.row < rows.data() || info.row >= rows.data() + rows.size()) {
            XBLogWarning("flag_row:row not in timeline");
            return false;
        }
        if (logic < 1 || logic > 6) {
            XBLogWarning("flag_row: Unkown logic %d", static_cast<int>(logic));
            return false;
        }
        return do_operation_LHS_RHS(logic, static_cast<double>(info.row - rows.data() + 1), row);
    });
}

// ---------------------------------------------------------------- positions

std::int32_t script_data_threads_WX::flag_limit_offset_size(std::int32_t flag, std::int32_t offset, std::int32_t size)
{
    const std::int32_t n = new_flag();
    flag_data(n);
    const std::vector<Instance_info>& set = entries(flag);
    const long long count = static_cast<long long>(set.size());
    long long first = offset < 0 ? offset + count : offset;
    first = std::max(first, 0LL);
    const long long length = size < 0 ? size + count - first + 1 : size;
    const long long end = first + length;
    long long position = -1;
    const KQScriptInstance* previous = nullptr;
    for (const Instance_info& info : set) {
        if (info.instance != previous) {
            ++position;
            previous = info.instance;
        }
        if (position >= end)
            break;
        if (position >= first)
            add_instance(info, n, true);
    }
    return n;
}

std::int32_t script_data_threads_WX::flag_instances()
{
    collecting();
    const std::int32_t n = new_flag();
    // One timeline whose instances all count: its own list is the set, in the same order.
    if (timeline_data_list_.size() == 1 &&
        (use_timeline_below_zero || timeline_data_list_.front()->allWithinTimeline)) {
        flag_data(n).shared = &timeline_data_list_.front()->allInstances;
        return n;
    }
    std::vector<Instance_info>& set = flag_data(n).instances;
    std::size_t total = 0;
    for (const KQScriptTimeline* timeline : timeline_data_list_)
        total += timeline->allInstances.size();
    set.reserve(total);
    for (const KQScriptTimeline* timeline : timeline_data_list_)
        for (const Instance_info& info : timeline->allInstances)
            if (use_timeline_below_zero || (info.instance->start_time >= 0 && info.instance->end_time <= timeline->end_time))
                set.push_back(info);
    return n;
}

std::int32_t script_data_threads_WX::flag_instances_from_index_end_index(std::int32_t first, std::int32_t last)
{
    const long long size = static_cast<long long>(last) - first + 1;
    return flag_limit_offset_size(flag_instances(), first, static_cast<std::int32_t>(std::clamp<long long>(size, INT32_MIN, INT32_MAX)));
}

std::int32_t script_data_threads_WX::flag_instances_between_markers()
{
    collecting();
    const std::int32_t n = new_flag();
    flag_data(n);
    for (const KQScriptTimeline* timeline : timeline_data_list_)
        for (const KQScriptRow& row : timeline->rows)
            for (const KQScriptInstance& instance : row.instances)
                if (instance.start_time < timeline->marker2 && instance.end_time > timeline->marker1)
                    add_instance({&instance, &row, timeline}, n, true);
    return n;
}

// ---------------------------------------------------------------- measures

std::int32_t script_data_threads_WX::flag_count(std::int32_t flag) const
{
    return static_cast<std::int32_t>(entries(flag).size());
}

double script_data_threads_WX::flag_length(std::int32_t flag) const
{
    double length = 0;
    for (const Instance_info& info : entries(flag))
        length += info.instance->end_time - info.instance->start_time;
    return length;
}

double script_data_threads_WX::flag_start(std::int32_t flag) const
{
    double start = -1;
    for (const Instance_info& info : entries(flag))
        if (start == -1 || info.instance->start_time < start)
            start = info.instance->start_time;
    return start;
}

double script_data_threads_WX::flag_end(std::int32_t flag) const
{
    double end = -1;
    for (const Instance_info& info : entries(flag))
        if (end == -1 || info.instance->end_time > end)
            end = info.instance->end_time;
    return end;
}

double script_data_threads_WX::flag_overlap_length(std::int32_t flag) const
{
    const std::vector<Instance_info>& set = entries(flag);
    std::vector<std::pair<double, double>> spans;
    for (std::size_t i = 0; i + 1 < set.size(); ++i) {
        const KQScriptInstance& d = *set[i].instance;
        for (std::size_t k = i + 1; k < set.size() && set[k].instance->start_time < d.end_time; ++k)
            spans.emplace_back(set[k].instance->start_time, std::min(d.end_time, set[k].instance->end_time));
    }
    double sum = 0;
    for (std::size_t i = 0; i < spans.size();) {
        auto [start, end] = spans[i++];
        while (i < spans.size() && spans[i].first < end)
            end = std::max(end, spans[i++].second);
        sum += end - start;
    }
    return sum;
}

double script_data_threads_WX::indexFlag_inFlag(std::int32_t a, std::int32_t b) const
{
    const std::vector<Instance_info>& first = entries(a);
    if (first.empty())
        return 0;
    const std::vector<Instance_info>& second = entries(b);
    for (std::size_t k = 0; k < second.size(); ++k)
        if (std::any_of(first.begin(), first.end(), [&](const Instance_info& info) { return info.instance == second[k].instance; }))
            return static_cast<double>(k + 1);
    return 0;
}

std::optional<std::u16string> script_data_threads_WX::rowIndex_timelineTitle(std::int32_t index,
                                                                            const std::u16string* title)
{
    if (title)
        add_timeline(title);
    else
        collecting();
    if (timeline_data_list_.empty())
        return std::nullopt;
    const std::vector<KQScriptRow>& rows = timeline_data_list_.front()->rows;
    if (index < 0 || static_cast<std::size_t>(index) >= rows.size())
        return std::nullopt;
    return rows[static_cast<std::size_t>(index)].name;
}
