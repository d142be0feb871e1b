#include "script_instance_commands.h"

#include "script_run.h"
#include "script_texts.h"

#include <unordered_map>

struct KQScriptInstanceCommands {
    using W = KQScriptParserWrapper;
    using Result = std::optional<KQScriptCommandError>;
    static constexpr std::int32_t kSetOrString = kTypeInstances | kTypeString;

    // The set of an argument: a set as it is, a string as the instances that carry that label
    // (each once), anything else -1.
    static std::int32_t setOf(W& w, std::int32_t index)
    {
        switch (w.resultTypeForIndex(index)) {
        case kTypeInstances: return w.instancesForIndex(index);
        case kTypeString: {
            const std::u16string label = w.stringForIndex(index);
            return w.run().flag_label_only_if_flag_add_multiple_flags_for_each_instance(&label, -1, false);
        }
        default: return -1;
        }
    }

    // ---- WHERE and its conditions

    enum class Test { range, start, end, time, group, row, rowOrName, labelInGroup, labelCount };
    struct Condition {
        Test test;
        std::int32_t logic;
        const char* usage;
    };

    static const Condition* conditionOf(std::u16string_view rule)
    {
        static const std::unordered_map<std::u16string_view, Condition> conditions = {
            {u"rangeEquals", {Test::range, 5, "USAGE: [instances or string] WHERE RANGE = [number]"}},
            {u"rangeNotEqualTo", {Test::range, 6, "USAGE: [instances or string] WHERE RANGE != [number]"}},
            {u"rangeLessThan", {Test::range, 1, "USAGE: [instances or string] WHERE RANGE < [number]"}},
            {u"rangeLessThanOrEqualTo", {Test::range, 2, "USAGE: [instances or string] WHERE RANGE <= [number]"}},
            {u"rangeGreaterThan", {Test::range, 3, "USAGE: [instances or string] WHERE RANGE > [number]"}},
            {u"rangeGreaterThanOrEqualTo", {Test::range, 4, "USAGE: [instances or string] WHERE RANGE >= [number]"}},
            {u"startTimeLessThan", {Test::start, 1, "USAGE: [instances or string] WHERE START TIME < [number]"}},
            {u"startTimeLessThanOrEqualTo", {Test::start, 2, "USAGE: [instances or string] WHERE START TIME <= [number]"}},
            {u"startTimeGreaterThan", {Test::start, 3, "USAGE: [instances or string] WHERE START TIME > [number]"}},
            {u"startTimeGreaterThanOrEqualTo", {Test::start, 4, "USAGE: [instances or string] WHERE START TIME >= [number]"}},
            {u"startTimeEquals", {Test::start, 5, "USAGE: [instances or string] WHERE START TIME = [number]"}},
            {u"endTimeLessThan", {Test::end, 1, "USAGE: [instances or string] WHERE END TIME < [number]"}},
            {u"endTimeLessThanOrEqualTo", {Test::end, 2, "USAGE: [instances or string] WHERE END TIME <= [number]"}},
            {u"endTimeGreaterThan", {Test::end, 3, "USAGE: [instances or string] WHERE END TIME > [number]"}},
            {u"endTimeGreaterThanOrEqualTo", {Test::end, 4, "USAGE: [instances or string] WHERE END TIME >= [number]"}},
            {u"endTimeEquals", {Test::end, 5, "USAGE: [instances or string] WHERE END TIME = [number]"}},
            {u"timeLessThan", {Test::time, 1, "USAGE: [instances or string] WHERE TIME < [number]"}},
            {u"timeLessThanOrEqualTo", {Test::time, 2, "USAGE: [instances or string] WHERE TIME <= [number]"}},
            {u"timeGreaterThan", {Test::time, 3, "USAGE: [instances or string] WHERE TIME > [number]"}},
            {u"timeGreaterThanOrEqualTo", {Test::time, 4, "USAGE: [instances or string] WHERE TIME >= [number]"}},
            {u"timeEquals", {Test::time, 5, "USAGE: [instances or string] WHERE TIME = [number]"}},
            {u"group_equal", {Test::group, 5, "USAGE: [instances or string] WHERE GROUP = [string]"}},
            {u"group_notEqual", {Test::group, 6, "USAGE: [instances or string] WHERE GROUP != [string]"}},
            {u"rowLessThan", {Test::row, 1, "USAGE: [instances or string] WHERE ROW < [number]"}},
            {u"rowLessThanOrEqualTo", {Test::row, 2, "USAGE: [instances or string] WHERE ROW <= [number]"}},
            {u"rowGreaterThan", {Test::row, 3, "USAGE: [instances or string] WHERE ROW > [number]"}},
            {u"rowGreaterThanOrEqualTo", {Test::row, 4, "USAGE: [instances or string] WHERE ROW >= [number]"}},
            {u"row_equals", {Test::rowOrName, 5, "USAGE: [instances or string] WHERE ROW = [string or number]"}},
            {u"row_notequal", {Test::rowOrName, 6, "USAGE: [instances or string] WHERE ROW != [string or number]"}},
            {u"label_in_group_equal", {Test::labelInGroup, 5, "USAGE: LABEL_IN_GROUP [string] = [number]"}},
            {u"label_in_group_notEqual", {Test::labelInGroup, 6, "USAGE: LABEL_IN_GROUP [string] != [number]"}},
            {u"label_in_group_lessThan", {Test::labelInGroup, 1, "USAGE: LABEL_IN_GROUP [string] < [number]"}},
            {u"label_in_group_lessThanOrEqualTo", {Test::labelInGroup, 2, "USAGE: LABEL_IN_GROUP [string] <= [number]"}},
            {u"label_in_group_greaterThan", {Test::labelInGroup, 3, "USAGE: LABEL_IN_GROUP [string] > [number]"}},
            {u"label_in_group_greaterThanOrEqualTo", {Test::labelInGroup, 4, "USAGE: LABEL_IN_GROUP [string] >= [number]"}},
            {u"label_equal", {Test::labelCount, 5, "USAGE: [string or string.string] = [number]"}},
            {u"label_notEqual", {Test::labelCount, 6, "USAGE: [string or string.string] != [number]"}},
            {u"label_lessThan", {Test::labelCount, 1, "USAGE: [string or string.string] < [number]"}},
            {u"label_lessThanOrEqualTo", {Test::labelCount, 2, "USAGE: [string or string.string] <= [number]"}},
            {u"label_greaterThan", {Test::labelCount, 3, "USAGE: [string or string.string] > [number]"}},
            {u"label_greaterThanOrEqualTo", {Test::labelCount, 4, "USAGE: [string or string.string] >= [number]"}},
        };
        const auto found = conditions.find(rule);
        return found == conditions.end() ? nullptr : &found->second;
    }

    // The set of the nearest enclosing WHERE's operand, or -1.
    static std::int32_t whereOperand(W& w)
    {
        STATS__Parser_Tree* operand = w.parser().find_function(u"where");
        if (!operand)
            return -1;
        if (operand->value_kind == STATS__Parser_Tree::instances)
            return operand->instances_value;
        if (operand->value_kind == STATS__Parser_Tree::string)
            return w.run().flag_label_only_if_flag_add_multiple_flags_for_each_instance(&operand->string_value, -1, false);
        return -1;
    }

    static Result condition(W& w)
    {
        const Condition& c = *conditionOf(w.parser().function_name());
        const std::u16string usage = scriptUsageText(c.usage);
        script_data_threads_WX& run = w.run();
        if (c.test == Test::labelCount) {
            const bool grouped = !w.validateArgumentsWithUsage(usage, {kTypeString, kTypeString, kTypeNumber});
            if (!grouped) {
                if (auto error = w.validateArgumentsWithUsage(usage, {kTypeString, kTypeNumber}))
                    return error;
            }
            const std::u16string group = grouped ? w.stringForIndex(0) : std::u16string();
            const std::u16string label = w.stringForIndex(grouped ? 1 : 0);
            const double number = scriptTruncated(w.numberForIndex(grouped ? 2 : 1));
            w.setInstances(run.flagLabel_group_usingNumber_withLogicOperation(&label, grouped ? &group : nullptr, number, c.logic));
            return std::nullopt;
        }
        const bool byName = c.test == Test::rowOrName && w.validateArgumentsWithUsage(usage, {kTypeNumber});
        Result error;
        if (c.test == Test::labelInGroup)
            error = w.validateArgumentsWithUsage(usage, {kTypeString, kTypeNumber});
        else if (c.test == Test::group || byName)
            error = w.validateArgumentsWithUsage(usage, {kTypeString});
        else
            error = w.validateArgumentsWithUsage(usage, {kTypeNumber});
        if (error)
            return error;
        const std::int32_t set = whereOperand(w);
        if (set < 0)
            return KQScriptCommandError{-1, usage, scriptMessageText("WHERE must have an instance or string preceding it")};
        const bool textual = c.test == Test::group || c.test == Test::labelInGroup || byName;
        const std::u16string text = textual ? w.stringForIndex(0) : std::u16string();
        const double number = c.test == Test::labelInGroup ? w.numberForIndex(1) : (textual ? 0 : w.numberForIndex(0));
        switch (c.test) {
        case Test::range: w.setInstances(run.flag_range_time_using_number_logic_operation(set, number, c.logic)); break;
        case Test::start: w.setInstances(run.flag_start_time_using_number_logic_operation(set, number, c.logic)); break;
        case Test::end: w.setInstances(run.flag_end_time_using_number_logic_operation(set, number, c.logic)); break;
        case Test::time: w.setInstances(run.flag_time_using_number_logic_operation(set, number, c.logic)); break;
        case Test::group: w.setInstances(run.flag_group_group_name_logic_operation(set, &text, c.logic)); break;
        case Test::labelInGroup:
            w.setInstances(run.flagFromInstanceFlag_group_groupCount_withLogicOperation(set, &text, number, c.logic));
            break;
        default:
            w.setInstances(byName ? run.flag_row_row_name_logic_operation(set, &text, c.logic)
                                  : run.flag_row_row_index_logic_operation(set, scriptTruncated(number), c.logic));
        }
        return std::nullopt;
    }

    static Result where(W& w)
    {
        const std::u16string usage = scriptUsageText("USAGE: [instances or string] WHERE [conditions of instances on left]");
        if (auto error = w.validateArgumentsWithUsage(usage, {kSetOrString, kTypeInstances}))
            return error;
        w.setInstances(w.instancesForIndex(1));
        return std::nullopt;
    }

    // ---- sets

    static Result active_instances(W& w)
    {
        if (auto error = w.validateArgumentsWithUsage(scriptUsageText("USAGE: INSTANCES"), {}))
            return error;
        w.setInstances(w.run().flag_instances());
        return std::nullopt;
    }

    static Result marker_instances(W& w)
    {
        if (auto error = w.validateArgumentsWithUsage(scriptUsageText("USAGE: INSTANCES2"), {}))
            return error;
        w.setInstances(w.run().flag_instances_between_markers());
        return std::nullopt;
    }

    static Result get_instance(W& w)
    {
        if (auto error = w.validateArgumentsWithUsage(scriptUsageText("USAGE: INSTANCE[index]"), {kTypeNumber}))
            return error;
        std::int32_t k = scriptTruncated(w.numberForIndex(0));
        if (k > 0)
            --k;
        w.setInstances(w.run().flag_instances_from_index_end_index(k, k));
        return std::nullopt;
    }

    static Result limit(W& w)
    {
        const std::u16string usage = scriptUsageText(
            "USAGE: [instances or string] LIMIT [number],[number] or [instances or string] LIMIT [number]");
        const bool withOffset = !w.validateArgumentsWithUsage(usage, {kSetOrString, kTypeNumber, kTypeNumber});
        if (!withOffset) {
            if (auto error = w.validateArgumentsWithUsage(usage, {kSetOrString, kTypeNumber}))
                return error;
        }
        const std::int32_t offset = withOffset ? scriptTruncated(w.numberForIndex(1)) : 0;
        const std::int32_t size = scriptTruncated(w.numberForIndex(withOffset ? 2 : 1));
        w.setInstances(w.run().flag_limit_offset_size(setOf(w, 0), offset, size));
        return std::nullopt;
    }

    static Result label(W& w)
    {
        if (auto error = w.validateArgumentsWithUsage(scriptUsageText("USAGE: LABEL [string]"), {kTypeString}))
            return error;
        const std::u16string name = w.stringForIndex(0);
        w.setInstances(w.run().flag_label_only_if_flag_add_multiple_flags_for_each_instance(&name, -1, true));
        return std::nullopt;
    }

    static Result labels(W& w)
    {
        if (auto error = w.validateArgumentsWithUsage(scriptUsageText("USAGE: LABELS"), {}))
            return error;
        w.setInstances(w.run().flag_label_only_if_flag_add_multiple_flags_for_each_instance(nullptr, -1, true));
        return std::nullopt;
    }

    static Result label_in(W& w)
    {
        const std::u16string usage = scriptUsageText("USAGE: LABEL [string] IN [string or instances]");
        if (auto error = w.validateArgumentsWithUsage(usage, {kTypeString, kSetOrString}))
            return error;
        const std::u16string name = w.stringForIndex(0);
        const std::int32_t set = setOf(w, 1);
        w.setInstances(w.run().flag_label_only_if_flag_add_multiple_flags_for_each_instance(&name, set, true));
        return std::nullopt;
    }

    static Result labels_in(W& w)
    {
        if (auto error = w.validateArgumentsWithUsage(scriptUsageText("USAGE: LABELS IN [string or instances]"), {kSetOrString}))
            return error;
        const std::int32_t set = setOf(w, 0);
        w.setInstances(w.run().flag_label_only_if_flag_add_multiple_flags_for_each_instance(nullptr, set, true));
        return std::nullopt;
    }

    static Result groupAndLabel(W& w, const char* usage, bool repeated)
    {
        if (auto error = w.validateArgumentsWithUsage(scriptUsageText(usage), {kTypeString, kTypeString}))
            return error;
        w.setInstances(w.run().flag_instances_with_group_label_add_multiple_flags_for_each_instance(
            w.stringForIndex(0), w.stringForIndex(1), repeated));
        return std::nullopt;
    }
    static Result group(W& w) { return groupAndLabel(w, "USAGE: [string].[string]", false); }
    static Result group2(W& w) { return groupAndLabel(w, "USAGE: [string]:[string]", true); }

    using TwoSets = std::int32_t (script_data_threads_WX::*)(std::int32_t, std::int32_t);
    static Result twoSets(W& w, const char* usage, TwoSets operation)
    {
        if (auto error = w.validateArgumentsWithUsage(scriptUsageText(usage), {kSetOrString, kSetOrString}))
            return error;
        const std::int32_t a = setOf(w, 0);
        const std::int32_t b = setOf(w, 1);
        w.setInstances((w.run().*operation)(a, b));
        return std::nullopt;
    }
    static Result label_and(W& w)
    {
        return twoSets(w, "USAGE: [string or instances] AND [string or instances]", &script_data_threads_WX::flag_and_flag);
    }
    static Result label_or(W& w)
    {
        return twoSets(w, "USAGE: [string or instances] OR [string or instances]", &script_data_threads_WX::flag_or_flag);
    }
    static Result unique(W& w)
    {
        return twoSets(w, "USAGE: UNIQUE ( [string or instances] , [string or instances] )",
                       &script_data_threads_WX::flag_unique_flag);
    }
    static Result overlap(W& w)
    {
        return twoSets(w, "USAGE: OVERLAP ( [string or instances] , [string or instances] )",
                       &script_data_threads_WX::flag_overlap_flag);
    }

    static Result label_not(W& w)
    {
        if (auto error = w.validateArgumentsWithUsage(scriptUsageText("USAGE: NOT [string or instances]"), {kSetOrString}))
            return error;
        w.setInstances(w.run().flag_not(setOf(w, 0)));
        return std::nullopt;
    }

    // ---- measures

    template <typename Measure>
    static Result measure(W& w, const char* usage, Measure of)
    {
        if (auto error = w.validateArgumentsWithUsage(scriptUsageText(usage), {kSetOrString}))
            return error;
        w.setNumber(of(w.run(), setOf(w, 0)));
        return std::nullopt;
    }
    static Result count(W& w)
    {
        return measure(w, "USAGE: COUNT [string or instances]",
                       [](script_data_threads_WX& run, std::int32_t set) { return double(run.flag_count(set)); });
    }
    static Result length(W& w)
    {
        return measure(w, "USAGE: LENGTH [string or instances]",
                       [](script_data_threads_WX& run, std::int32_t set) { return run.flag_length(set); });
    }
    static Result overlap_length(W& w)
    {
        return measure(w, "USAGE: overlap_length [instances or string]",
                       [](script_data_threads_WX& run, std::int32_t set) { return run.flag_overlap_length(set); });
    }
    static Result start(W& w)
    {
        return measure(w, "USAGE: START [string or instances]",
                       [](script_data_threads_WX& run, std::int32_t set) { return run.flag_start(set); });
    }
    static Result end(W& w)
    {
        return measure(w, "USAGE: END [string or instances]",
                       [](script_data_threads_WX& run, std::int32_t set) { return run.flag_end(set); });
    }

    static Result count_number(W& w)
    {
        const std::u16string usage = scriptUsageText("USAGE: NUMBER COUNT ( [instances] , [optional string] )");
        const bool grouped = !w.validateArgumentsWithUsage(usage, {kTypeInstances, kTypeString});
        if (!grouped) {
            if (auto error = w.validateArgumentsWithUsage(usage, {kTypeInstances}))
                return error;
        }
        const std::u16string group = grouped ? w.stringForIndex(1) : std::u16string();
        w.setNumber(w.run().countNumbersFrom(w.instancesForIndex(0), grouped ? &group : nullptr));
        return std::nullopt;
    }

    static Result index_instance(W& w)
    {
        const std::u16string usage = scriptUsageText("USAGE: INDEX OF [string or instances] IN [string or instances]");
        if (auto error = w.validateArgumentsWithUsage(usage, {kSetOrString, kSetOrString}))
            return error;
        const std::int32_t a = setOf(w, 0);
        const std::int32_t b = setOf(w, 1);
        w.setNumber(w.run().indexFlag_inFlag(a, b));
        return std::nullopt;
    }

    // ---- timelines and rows

    static Result from(W& w)
    {
        const std::u16string usage = scriptUsageText("USAGE: [instances or string] FROM [string] , [string] ...");
        if (w.argumentCount() != 2)
            return KQScriptCommandError{-1, usage, scriptMessageText("Wrong number of arguments")};
        w.parseArgumentAtIndex(1);
        if (w.resultTypeForIndex(1) != kTypeString)
            return KQScriptCommandError{1, usage, W::messageForType(kTypeString)};
        const std::u16string names = w.stringForIndex(1);
        for (std::size_t first = 0; first <= names.size();) {
            std::size_t last = names.find(u'\0', first);
            if (last == std::u16string::npos)
                last = names.size();
            const std::u16string name = names.substr(first, last - first);
            if (!w.run().add_timeline(&name))
                return KQScriptCommandError{1, usage, scriptMessageText("Unable to find timeline")};
            first = last + 1;
        }
        w.parseArgumentAtIndex(0);
        if (auto error = w.validateArgumentsWithUsage(usage, {kSetOrString, kTypeString}))
            return error;
        w.setInstances(setOf(w, 0));
        return std::nullopt;
    }

    static Result from_all_timelines(W& w)
    {
        const std::u16string usage = scriptUsageText("USAGE: [instances or string] FROM ALL TIMELINES");
        if (w.argumentCount() != 1)
            return KQScriptCommandError{-1, usage, scriptMessageText("Wrong number of arguments")};
        w.run().add_all_timelines();
        w.parseArgumentAtIndex(0);
        if (auto error = w.validateArgumentsWithUsage(usage, {kSetOrString}))
            return error;
        w.setInstances(setOf(w, 0));
        return std::nullopt;
    }

    static Result timeline_join(W& w)
    {
        const std::u16string usage = scriptUsageText("USAGE: [instances or string] FROM [string] , [string] ...");
        if (auto error = w.validateArgumentsWithUsage(usage, {kTypeString, kTypeString}))
            return error;
        w.setString(w.stringForIndex(0) + u'\0' + w.stringForIndex(1));
        return std::nullopt;
    }

    static Result openTest(W& w, const char* usage, bool open)
    {
        if (auto error = w.validateArgumentsWithUsage(scriptUsageText(usage), {kTypeString}))
            return error;
        w.setNumber(w.run().timeline_exists(w.stringForIndex(0)) == open ? 1 : 0);
        return std::nullopt;
    }
    static Result open_timeline(W& w) { return openTest(w, "USAGE: [string] open", true); }
    static Result notOpenTimeline(W& w) { return openTest(w, "USAGE: [string] not open", false); }

    static Result row_name(W& w)
    {
        const std::u16string usage = scriptUsageText("USAGE: ROW_NAME ( [number] ) or ROW_NAME ( [number] ) FROM [string]");
        const bool titled = !w.validateArgumentsWithUsage(usage, {kTypeNumber, kTypeString});
        if (!titled) {
            if (auto error = w.validateArgumentsWithUsage(usage, {kTypeNumber}))
                return error;
        }
        const std::u16string title = titled ? w.stringForIndex(1) : std::u16string();
        const std::optional<std::u16string> name =
            w.run().rowIndex_timelineTitle(scriptTruncated(w.numberForIndex(0) - 1), titled ? &title : nullptr);
        w.setString(name.value_or(std::u16string()));
        return std::nullopt;
    }

    static KQScriptCommandFunction find(std::u16string_view rule)
    {
        static const std::unordered_map<std::u16string_view, KQScriptCommandFunction> table = {
            {u"where", &where}, {u"active_instances", &active_instances}, {u"marker_instances", &marker_instances},
            {u"get_instance", &get_instance}, {u"limit", &limit}, {u"label", &label}, {u"labels", &labels},
            {u"label_in", &label_in}, {u"labels_in", &labels_in}, {u"group", &group}, {u"group2", &group2},
            {u"label_and", &label_and}, {u"label_or", &label_or}, {u"label_not", &label_not}, {u"unique", &unique},
            {u"overlap", &overlap}, {u"count", &count}, {u"count_number", &count_number}, {u"length", &length},
            {u"overlap_length", &overlap_length}, {u"start", &start}, {u"end", &end},
            {u"index_instance", &index_instance}, {u"timeline_join", &timeline_join},
            {u"open_timeline", &open_timeline}, {u"notOpenTimeline", &notOpenTimeline}, {u"row_name", &row_name},
        };
        const auto found = table.find(rule);
        if (found != table.end())
            return found->second;
        return conditionOf(rule) ? &condition : nullptr;
    }
};

KQScriptCommandFunction instanceScriptCommand(std::u16string_view rule) { return KQScriptInstanceCommands::find(rule); }

KQScriptCommandFunction lazyInstanceScriptCommand(std::u16string_view rule)
{
    if (rule == u"from")
        return &KQScriptInstanceCommands::from;
    if (rule == u"from_all_timelines")
        return &KQScriptInstanceCommands::from_all_timelines;
    return nullptr;
}
