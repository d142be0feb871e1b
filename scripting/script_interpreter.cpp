#include "script_interpreter.h"

#include "script_button_commands.h"
#include "script_cell_commands.h"
#include "script_instance_commands.h"
#include "script_record.h"
#include "script_run.h"
#include "script_texts.h"
#include "core/cocoa_support.h"
#include "platform/cf/date.h"
#include "core/logging.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string_view>
#include <unordered_map>

namespace {

std::u16string ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Thrown by the interpreter to stop the line at a command's error; never leaves parseScript.
struct LineFailure {
    std::u16string usage;
    std::u16string message;
    std::int32_t line;
    std::int32_t left;
    std::int32_t right;
};

// Ends the whole script: the run went over its bounds.
struct RunOverBudget {
    std::u16string message;
};

}  // namespace

std::int32_t scriptTruncated(double value)
{
    if (std::isnan(value))
        return 0;
    const double whole = std::trunc(value);
    if (whole >= double(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (whole <= double(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(whole);
}

std::u16string scriptDisplayNumber(double number)
{
    if (std::isnan(number))
        return u"NaN";
    if (std::isinf(number))
        return number > 0 ? u"Infinity" : u"-Infinity";
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.7f", number);
    std::string text = buffer;
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    if (text == "-0")
        text = "0";
    return ascii(text);
}

double scriptFloor(double number, double places)
{
    const double p = std::clamp(std::trunc(std::isnan(places) ? 0 : places), -300.0, 300.0);
    const double scale = std::pow(10.0, p);
    // The small nudge keeps 2.675 * 100 from landing just under 267.5's neighbour.
    return std::floor(number * scale + 1e-10) / scale;
}

namespace {

// Rounds x with floor(x / f + nudge) at p places rounded to the nearest whole (halves up), f = 10^-p;
// the nudges absorb the representation error of binary fractions.
double roundAtPlaces(double x, double places, double (*whole)(double), double nudge)
{
    const double p = std::clamp(std::floor((std::isnan(places) ? 0 : places) + 0.5), -308.0, 308.0);
    const double f = std::pow(10.0, -p);
    const double rounded = f * whole(x / f + nudge);
    return std::isfinite(rounded) || !std::isfinite(x) ? rounded : x;
}

}  // namespace

double scriptFloorPlaces(double x, double places)
{
    return roundAtPlaces(x, places, [](double v) { return std::floor(v); }, 1e-10);
}

double scriptCeilingPlaces(double x, double places)
{
    return roundAtPlaces(x, places, [](double v) { return std::ceil(v); }, -1e-10);
}

double scriptRoundPlaces(double x, double places)
{
    return roundAtPlaces(x, places, [](double v) { return std::floor(v); }, 0.50000000001);
}

std::u16string scriptTimeWithPrecision(double seconds, double precision, bool withHours)
{
    if (!std::isfinite(seconds))
        return scriptDisplayNumber(seconds);
    const double bounded = std::clamp(seconds, -1e15, 1e15);
    const auto s = static_cast<long long>(std::trunc(bounded));
    const long long h = s / 3600;
    const long long m = (s - 3600 * h) / 60;
    const int places = std::clamp(scriptTruncated(precision), 0, kScriptMaxTimerPlaces);
    char text[128];
    if (places == 0) {
        if (withHours)
            std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", h, m, s % 60);
        else
            std::snprintf(text, sizeof text, "%lld:%02lld", 60 * h + m, s % 60);
    } else {
        const double r = bounded - 3600.0 * double(h) - 60.0 * double(m);
        if (withHours)
            std::snprintf(text, sizeof text, "%lld:%02lld:%0*.*f", h, m, places + 3, places, r);
        else
            std::snprintf(text, sizeof text, "%lld:%0*.*f", 60 * h + m, places + 3, places, r);
    }
    return ascii(text);
}

std::u16string scriptTimeWithFormat(double seconds, const std::u16string& format)
{
    const CFAbsoluteTime midnight = CFAbsoluteTimeStartOfLocalDay(CFAbsoluteTimeGetCurrent());
    return CFDateFormatLocal(midnight + seconds, format);
}

// ---------------------------------------------------------------- commands

struct KQScriptCommands {
    using W = KQScriptParserWrapper;
    using Result = std::optional<KQScriptCommandError>;
    using Command = Result (*)(W&);

    static Result newline(W& w)
    {
        w.setUnknown();
        return std::nullopt;
    }

    static Result exit(W& w)
    {
        w.variables().end_script = true;
        w.setUnknown();
        return std::nullopt;
    }

    static Result decimal(W& w)
    {
        const std::u16string usage = scriptUsageText("USAGE: DECIMAL ( [number] , [number] )");
        if (auto error = w.validateArgumentsWithUsage(usage, {kTypeNumber, kTypeNumber}))
            return error;
        w.setString(scriptDisplayNumber(scriptFloor(w.numberForIndex(0), w.numberForIndex(1))));
        return std::nullopt;
    }

    // The instance forms of STRING and NUMBER: (instances), (instances, string), (instances, number),
    // (instances, string, number); answers the group and position, or the check against the last form.
    static Result instanceForm(W& w, const std::u16string& usage, std::optional<std::u16string>& group,
                               std::int32_t& position)
    {
        using Masks = std::initializer_list<std::int32_t>;
        const Masks forms[] = {{kTypeInstances}, {kTypeInstances, kTypeString}, {kTypeInstances, kTypeNumber},
                               {kTypeInstances, kTypeString, kTypeNumber}};
        Result error;
        for (const Masks& form : forms) {
            error = w.validateArgumentsWithUsage(usage, form);
            if (error)
                continue;
            position = 1;
            if (form.size() >= 2 && w.resultTypeForIndex(1) == kTypeString)
                group = w.stringForIndex(1);
            if (w.argumentCount() >= 2 && w.resultTypeForIndex(w.argumentCount() - 1) == kTypeNumber)
                position = scriptTruncated(w.numberForIndex(w.argumentCount() - 1));
            return std::nullopt;
        }
        return error;
    }

    // Reads the set of an instance form with its group (or none) and position.
    template <typename Read>
    static Result fromInstanceForms(W& w, const std::u16string& usage, Read read)
    {
        std::optional<std::u16string> group;
        std::int32_t position = 1;
        if (auto error = instanceForm(w, usage, group, position))
            return error;
        read(w.instancesForIndex(0), group ? &*group : nullptr, position);
        return std::nullopt;
    }

    static Result convert_string(W& w)
    {
        const std::u16string usage = scriptUsageText("USAGE: STRING ( [instances or number] , [optional string], [optional number] )");
        if (w.argumentCount() == 1 && w.resultTypeForIndex(0) == kTypeNumber) {
            w.setString(scriptDisplayNumber(w.numberForIndex(0)));
            return std::nullopt;
        }
        return fromInstanceForms(w, usage, [&w](std::int32_t set, const std::u16string* group, std::int32_t position) {
            w.setString(w.run().getLabelFrom(set, group, position));
        });
    }

    static Result convert_number(W& w)
    {
        const std::u16string usage = scriptUsageText("USAGE: NUMBER ( [instances or string] , [optional string], [optional number] )");
        if (w.argumentCount() == 1 && w.resultTypeForIndex(0) == kTypeString) {
            const std::optional<double> number = scriptNumberOfText(original(w.stringForIndex(0)));
            if (!number)
                return KQScriptCommandError{0, usage, scriptMessageText("Unable to convert string to a number")};
            w.setNumber(*number);
            return std::nullopt;
        }
        return fromInstanceForms(w, usage, [&w](std::int32_t set, const std::u16string* group, std::int32_t position) {
            w.setNumber(w.run().getNumberFrom(set, group, position));
        });
    }

    static Result show(W& w)
    {
        const char* usage = "USAGE: SHOW [number or string or instances]";
        if (auto error = w.validateArgumentsWithUsage(usage, {kTypeNumber | kTypeString | kTypeInstances}))
            return error;
        switch (w.resultTypeForIndex(0)) {
        case kTypeNumber:
            w.run().store_number(w.numberForIndex(0));
            w.setNumber(w.numberForIndex(0));
            break;
        case kTypeString:
            w.run().store_string(w.stringForIndex(0));
            w.setString(w.stringForIndex(0));
            break;
        default:
            if (w.run().languageKind() == 4 && w.run().button_type_thread() != 3)
                return KQScriptCommandError{-1, scriptUsageText(usage),
                                            scriptMessageText("Button must be 'Action' type to output movies")};
            w.run().store_instance(w.instancesForIndex(0));
            w.setInstances(w.instancesForIndex(0));
        }
        return std::nullopt;
    }

    static bool numberOrEmpty(W& w, std::int32_t index)
    {
        const std::int32_t type = w.resultTypeForIndex(index);
        return type == kTypeNumber || (type == kTypeString && w.stringForIndex(index).empty());
    }

    static Result add(W& w)
    {
        if (auto error = w.validateArgumentsWithUsage("USAGE: [number or string] + [number or string]",
                                                      {kTypeNumber | kTypeString, kTypeNumber | kTypeString}))
            return error;
        if (numberOrEmpty(w, 0) && numberOrEmpty(w, 1))
            w.setNumber(w.numberForIndex(0) + w.numberForIndex(1));
        else
            w.setString(std::u16string(original(w.stringForIndex(0))) + std::u16string(original(w.stringForIndex(1))));
        return std::nullopt;
    }

    // Two numbers (or empty texts) combined.
    static Result arithmetic(W& w, const char* usage, double (*combine)(double, double))
    {
        const std::u16string text = scriptUsageText(usage);
        if (auto error = w.validateArgumentsWithUsage(text, {kTypeNumber | kTypeString, kTypeNumber | kTypeString}))
            return error;
        if (!numberOrEmpty(w, 0) || !numberOrEmpty(w, 1))
            return KQScriptCommandError{numberOrEmpty(w, 0) ? 1 : 0, text, scriptMessageText("Parameter must be a number")};
        w.setNumber(combine(w.numberForIndex(0), w.numberForIndex(1)));
        return std::nullopt;
    }

    static Result minus(W& w)
    {
        return arithmetic(w, "USAGE: [number] - [number]", [](double a, double b) { return a - b; });
    }
    static Result mult(W& w)
    {
        return arithmetic(w, "USAGE: [number] * [number]", [](double a, double b) { return a * b; });
    }
    static Result div(W& w)
    {
        return arithmetic(w, "USAGE: [number] / [number]", [](double a, double b) { return b == 0 ? 0 : a / b; });
    }
    static Result power(W& w)
    {
        return arithmetic(w, "USAGE: [number] ^ [number]", [](double a, double b) { return std::pow(a, b); });
    }

    static Result negative(W& w)
    {
        if (auto error = w.validateArgumentsWithUsage(scriptUsageText("USAGE: -[number]"), {kTypeNumber}))
            return error;
        w.setNumber(-w.numberForIndex(0));
        return std::nullopt;
    }

    static Result abs(W& w)
    {
        const std::u16string usage = scriptUsageText("USAGE: ABS ( [number] )");
        if (auto error = w.validateArgumentsWithUsage(usage, {kTypeNumber | kTypeString}))
            return error;
        if (!numberOrEmpty(w, 0))
            return KQScriptCommandError{0, usage, scriptMessageText("Parameter must be a number")};
        w.setNumber(std::fabs(w.numberForIndex(0)));
        return std::nullopt;
    }

    static Result floor(W& w) { return arithmetic(w, "USAGE: FLOOR ( [number] , [number] )", &scriptFloorPlaces); }
    static Result ceiling(W& w) { return arithmetic(w, "USAGE: CEILING ( [number] , [number] )", &scriptCeilingPlaces); }
    static Result round(W& w) { return arithmetic(w, "USAGE: ROUND ( [number] , [number] )", &scriptRoundPlaces); }

    // ---- conditionals: they evaluate their own arguments, so the branch not taken does nothing

    static Result condition(W& w, const std::u16string& usage, std::int32_t count, bool& truth)
    {
        if (w.argumentCount() != count)
            return KQScriptCommandError{-1, usage, scriptMessageText("Wrong number of arguments")};
        w.parseArgumentAtIndex(0);
        if (w.resultTypeForIndex(0) != kTypeNumber)
            return KQScriptCommandError{0, usage, scriptMessageText("Condition should be an expression. eg. 5<8")};
        truth = w.numberForIndex(0) != 0;   // NaN counts as true
        return std::nullopt;
    }

    // This node takes the value of the evaluated statement; one that leaves no value gives "".
    static void takeStatement(W& w, std::int32_t index)
    {
        w.parseArgumentAtIndex(index);
        switch (w.resultTypeForIndex(index)) {
        case kTypeNumber: w.setNumber(w.numberForIndex(index)); break;
        case kTypeString: w.setString(w.stringForIndex(index)); break;
        case kTypeInstances: w.setInstances(w.instancesForIndex(index)); break;
        default: w.setString(u"");
        }
    }

    static Result if_(W& w)
    {
        bool truth = false;
        if (auto error = condition(w, scriptUsageText("USAGE: IF ( [condition], [statement if condition true] )"), 2, truth))
            return error;
        if (truth)
            takeStatement(w, 1);
        else
            w.setNumber(0);
        return std::nullopt;
    }

    static Result if_else(W& w)
    {
        bool truth = false;
        const std::u16string usage =
            scriptUsageText("USAGE: IF ( [condition], [statement if condition true] , [statement if condition false] )");
        if (auto error = condition(w, usage, 3, truth))
            return error;
        takeStatement(w, truth ? 1 : 2);
        return std::nullopt;
    }

    // ---- comparisons and logic: 1 or 0

    // Numbers (or empty texts) compare as numbers, two texts by their base texts, case-sensitively.
    // The order is -1, 0 or 1, or kUnordered when a number is NaN (then only != holds).
    static constexpr int kUnordered = 2;
    static Result compare(W& w, const char* usage, bool (*holds)(int order))
    {
        const std::u16string text = scriptUsageText(usage);
        if (auto error = w.validateArgumentsWithUsage(text, {kTypeNumber | kTypeString, kTypeNumber | kTypeString}))
            return error;
        int order = 0;
        if (numberOrEmpty(w, 0) && numberOrEmpty(w, 1)) {
            const double a = w.numberForIndex(0), b = w.numberForIndex(1);
            order = a < b ? -1 : (a > b ? 1 : (a == b ? 0 : kUnordered));
        } else if (w.resultTypeForIndex(0) == kTypeString && w.resultTypeForIndex(1) == kTypeString) {
            const int compared = original(w.stringForIndex(0)).compare(original(w.stringForIndex(1)));
            order = compared < 0 ? -1 : (compared > 0 ? 1 : 0);
        } else {
            return KQScriptCommandError{-1, text, scriptMessageText("You cannot compare strings to numbers")};
        }
        w.setNumber(holds(order) ? 1 : 0);
        return std::nullopt;
    }

    static Result less_than(W& w)
    {
        return compare(w, "USAGE: [number or string] < [number or string]", [](int order) { return order < 0; });
    }
    static Result greater_than(W& w)
    {
        return compare(w, "USAGE: [number or string] > [number or string]", [](int order) { return order == 1; });
    }
    static Result less_than_equal(W& w)
    {
        return compare(w, "USAGE: [number or string] <= [number or string]", [](int order) { return order <= 0; });
    }
    static Result greater_than_equal(W& w)
    {
        return compare(w, "USAGE: [number or string] >= [number or string]", [](int order) { return order == 0 || order == 1; });
    }
    static Result equal(W& w)
    {
        return compare(w, "USAGE: [number or string] = [number or string]", [](int order) { return order == 0; });
    }
    static Result not_equal(W& w)
    {
        return compare(w, "USAGE: [number or string] != [number or string]", [](int order) { return order != 0; });
    }

    static Result logic(W& w, const char* usage, bool (*holds)(bool, bool))
    {
        if (auto error = w.validateArgumentsWithUsage(scriptUsageText(usage), {kTypeNumber, kTypeNumber}))
            return error;
        w.setNumber(holds(w.numberForIndex(0) != 0, w.numberForIndex(1) != 0) ? 1 : 0);
        return std::nullopt;
    }
    static Result logic_or(W& w)
    {
        return logic(w, "USAGE: [number] or [number]", [](bool a, bool b) { return a || b; });
    }
    static Result logic_and(W& w)
    {
        return logic(w, "USAGE: [number] and [number]", [](bool a, bool b) { return a && b; });
    }
    static Result logic_not(W& w)
    {
        if (auto error = w.validateArgumentsWithUsage(scriptUsageText("USAGE: not [number]"), {kTypeNumber}))
            return error;
        w.setNumber(w.numberForIndex(0) == 0 ? 1 : 0);
        return std::nullopt;
    }

    // ---- time

    static Result timer(W& w)
    {
        const std::u16string usage = scriptUsageText("USAGE: TIMER ( [number] , [number or string] )");
        if (auto error = w.validateArgumentsWithUsage(usage, {kTypeNumber, kTypeNumber | kTypeString}))
            return error;
        if (w.resultTypeForIndex(1) == kTypeString)
            w.setString(scriptTimeWithFormat(w.numberForIndex(0), w.stringForIndex(1)));
        else
            w.setString(scriptTimeWithPrecision(w.numberForIndex(0), w.numberForIndex(1), true));
        return std::nullopt;
    }

    static Result timer2(W& w)
    {
        const std::u16string usage = scriptUsageText("USAGE: TIMER2 ( [number] , [number] )");
        if (auto error = w.validateArgumentsWithUsage(usage, {kTypeNumber, kTypeNumber}))
            return error;
        w.setString(scriptTimeWithPrecision(w.numberForIndex(0), w.numberForIndex(1), false));
        return std::nullopt;
    }

    // The grammar hands the numbers over as written: hours, minutes, seconds.
    static Result clock_time(W& w)
    {
        const std::u16string usage = scriptUsageText("USAGE: [number]:[number]:[number]");
        if (auto error = w.validateArgumentsWithUsage(usage, {kTypeNumber, kTypeNumber, kTypeNumber}))
            return error;
        w.setNumber(w.numberForIndex(0) * 3600 + w.numberForIndex(1) * 60 + w.numberForIndex(2));
        return std::nullopt;
    }

    static Result seconds(W& w)
    {
        if (auto error = w.validateArgumentsWithUsage(scriptUsageText("USAGE: [number] SECONDS"), {kTypeNumber}))
            return error;
        w.setNumber(w.numberForIndex(0));
        return std::nullopt;
    }

    static Result minutes(W& w)
    {
        if (auto error = w.validateArgumentsWithUsage(scriptUsageText("USAGE: [number] MINUTES"), {kTypeNumber}))
            return error;
        w.setNumber(w.numberForIndex(0) * 60);
        return std::nullopt;
    }

    static Result getvar(W& w)
    {
        const std::u16string usage = scriptUsageText("USAGE: $[string]");
        if (auto error = w.validateArgumentsWithUsage(usage, {kTypeString}))
            return error;
        const STATS__Variable* variable = w.variables().get_variable(w.stringForIndex(0));
        if (!variable)
            return KQScriptCommandError{-1, usage, scriptMessageText("Variable is undefined")};
        switch (variable->kind) {
        case STATS__Variable::number: w.setNumber(variable->number_value); break;
        case STATS__Variable::string: w.setString(variable->string_value); break;
        case STATS__Variable::instances: w.setInstances(variable->instances_value); break;
        }
        return std::nullopt;
    }

    static Result varequal(W& w)
    {
        const std::u16string usage = scriptUsageText("USAGE: $[string] = [number or string or instances]");
        if (auto error = w.validateArgumentsWithUsage(usage, {kTypeString, kTypeNumber | kTypeString | kTypeInstances}))
            return error;
        const std::u16string name = w.stringForIndex(0);
        switch (w.resultTypeForIndex(1)) {
        case kTypeNumber: w.variables().set_variable(name, w.numberForIndex(1)); break;
        case kTypeString: w.variables().set_variable(name, w.stringForIndex(1)); break;
        default:
            w.variables().set_instances(name, w.instancesForIndex(1));
            w.setInstances(w.instancesForIndex(1));
        }
        return std::nullopt;
    }

    static Command find(std::u16string_view rule)
    {
        static const std::unordered_map<std::u16string_view, Command> table = {
            {u"newline", &newline}, {u"exit", &exit}, {u"decimal", &decimal}, {u"convert_string", &convert_string},
            {u"convert_number", &convert_number}, {u"show", &show}, {u"add", &add}, {u"minus", &minus},
            {u"mult", &mult}, {u"div", &div}, {u"power", &power}, {u"negative", &negative}, {u"getvar", &getvar},
            {u"varequal", &varequal}, {u"abs", &abs}, {u"floor", &floor}, {u"ceiling", &ceiling},
            {u"round", &round}, {u"less_than", &less_than}, {u"greater_than", &greater_than},
            {u"less_than_equal", &less_than_equal}, {u"greater_than_equal", &greater_than_equal},
            {u"equal", &equal}, {u"not_equal", &not_equal}, {u"logic_or", &logic_or}, {u"logic_and", &logic_and},
            {u"logic_not", &logic_not}, {u"timer", &timer}, {u"timer2", &timer2}, {u"clock_time", &clock_time},
            {u"seconds", &seconds}, {u"minutes", &minutes},
        };
        const auto found = table.find(rule);
        if (found != table.end())
            return found->second;
        if (const Command command = instanceScriptCommand(rule))
            return command;
        if (const Command command = cellScriptCommand(rule))
            return command;
        return buttonScriptCommand(rule);
    }

    // Commands that evaluate their arguments themselves.
    static Command findLazy(std::u16string_view rule)
    {
        if (rule == u"if")
            return &if_;
        if (rule == u"if_else")
            return &if_else;
        return lazyInstanceScriptCommand(rule);
    }
};

// ---------------------------------------------------------------- wrapper

KQScriptParserWrapper::KQScriptParserWrapper(STATS__Parser_Tree& node, STATS__Variables& variables,
                                             script_data_threads_WX& run)
    : node_(node), variables_(variables), run_(run)
{
}

KQScriptParserWrapper KQScriptParserWrapper::argumentForIndex(std::int32_t index) const
{
    return KQScriptParserWrapper(*node_.get_Link(index), variables_, run_);
}

std::int32_t KQScriptParserWrapper::resultTypeForIndex(std::int32_t index) const
{
    switch (node_.get_Link(index)->value_kind) {
    case STATS__Parser_Tree::number: return kTypeNumber;
    case STATS__Parser_Tree::string: return kTypeString;
    case STATS__Parser_Tree::function: return kTypeUnevaluated;
    case STATS__Parser_Tree::instances: return kTypeInstances;
    default: return kTypeOther;
    }
}

double KQScriptParserWrapper::numberForIndex(std::int32_t index) const
{
    const STATS__Parser_Tree* child = node_.get_Link(index);
    if (child->value_kind == STATS__Parser_Tree::string && !child->string_value.empty())
        core::cocoa::assertionFailed("number argument holds a string");
    return child->value_kind == STATS__Parser_Tree::number ? child->number_value : 0;
}

std::u16string KQScriptParserWrapper::stringForIndex(std::int32_t index) const
{
    const STATS__Parser_Tree* child = node_.get_Link(index);
    return child->value_kind == STATS__Parser_Tree::number ? scriptDisplayNumber(child->number_value) : child->string_value;
}

std::int32_t KQScriptParserWrapper::instancesForIndex(std::int32_t index) const
{
    return node_.get_Link(index)->instances_value;
}

void KQScriptParserWrapper::setNumber(double number)
{
    node_.value_kind = STATS__Parser_Tree::number;
    node_.number_value = number;
}

void KQScriptParserWrapper::setString(std::u16string text)
{
    checkText(text);
    node_.value_kind = STATS__Parser_Tree::string;
    node_.string_value = std::move(text);
}

void KQScriptParserWrapper::setInstances(std::int32_t set)
{
    node_.value_kind = STATS__Parser_Tree::instances;
    node_.instances_value = set;
}

void KQScriptParserWrapper::setUnknown() { node_.value_kind = STATS__Parser_Tree::list; }

void KQScriptParserWrapper::checkText(const std::u16string& text) const
{
    if (text.size() > kScriptMaxTextLength)
        throw RunOverBudget{scriptMessageText("The text is too long")};
}

std::u16string KQScriptParserWrapper::messageForType(std::int32_t mask)
{
    switch (mask) {
    case 2: return scriptMessageText("Parameter must be a number");
    case 4: return scriptMessageText("Parameter must be a string");
    case 6: return scriptMessageText("Parameter must be a number or a string");
    case 16: return scriptMessageText("Parameter must be an instance");
    case 18: return scriptMessageText("Parameter must be a number or an instance");
    case 20: return scriptMessageText("Parameter must be an instances or a string");
    case 22: return scriptMessageText("Unknown value");
    default:
        XBLogWarning("Unknown type:%d", static_cast<int>(mask));
        core::cocoa::assertionFailed("known type mask");
        return {};
    }
}

std::optional<KQScriptCommandError> KQScriptParserWrapper::validateArgumentsWithUsage(
    const std::u16string& usage, std::initializer_list<std::int32_t> masks) const
{
    std::int32_t index = 0;
    for (const std::int32_t mask : masks) {
        if (index >= argumentCount())
            return KQScriptCommandError{-1, usage, scriptMessageText("Wrong number of arguments")};
        if ((resultTypeForIndex(index) & mask) == 0)
            return KQScriptCommandError{index, usage, messageForType(mask)};
        ++index;
    }
    if (argumentCount() > index)
        return KQScriptCommandError{-1, usage, scriptMessageText("Wrong number of arguments")};
    return std::nullopt;
}

std::optional<KQScriptCommandError> KQScriptParserWrapper::validateArgumentsWithUsage(
    const char* english, std::initializer_list<std::int32_t> masks) const
{
    std::optional<KQScriptCommandError> error = validateArgumentsWithUsage(std::u16string(), masks);
    if (error)
        error->usage = scriptUsageText(english);
    return error;
}

void KQScriptParserWrapper::throwError(const KQScriptCommandError& error) const
{
    const STATS__Parser_Tree& at = error.code >= 0 && error.code < argumentCount() ? *node_.get_Link(error.code) : node_;
    throw LineFailure{error.usage, error.message, at.line, at.find_left_token(), at.find_right_token()};
}

void KQScriptParserWrapper::parseArgumentAtIndex(std::int32_t index) { argumentForIndex(index).parse(); }

void KQScriptParserWrapper::transferNodeFromArgumentIndex(std::int32_t index)
{
    if (index >= argumentCount())
        return;
    const STATS__Parser_Tree& child = *node_.get_Link(index);
    node_.value_kind = child.value_kind;
    node_.number_value = child.number_value;
    node_.string_value = child.string_value;
    node_.instances_value = child.instances_value;
    node_.start = child.start;
    node_.end = child.end;
}

void KQScriptParserWrapper::parse()
{
    if (++run_.evaluations > kScriptMaxEvaluations)
        throw RunOverBudget{scriptMessageText("The script does too much work")};
    if (node_.kind == STATS__Parser_Tree::function) {
        if (const KQScriptCommands::Command lazy = KQScriptCommands::findLazy(node_.function_name())) {
            if (const std::optional<KQScriptCommandError> error = lazy(*this))
                throwError(*error);
            return;
        }
    }
    for (std::int32_t i = 0; i < argumentCount(); ++i)
        parseArgumentAtIndex(i);
    if (node_.kind != STATS__Parser_Tree::function) {
        if (node_.kind == STATS__Parser_Tree::list)
            transferNodeFromArgumentIndex(0);
        return;
    }
    const std::u16string_view rule = node_.function_name();
    const KQScriptCommands::Command command = KQScriptCommands::find(rule);
    if (!command) {
        XBLogWarning("RULE missing:%s", std::string(rule.begin(), rule.end()).c_str());
        node_.value_kind = STATS__Parser_Tree::function;
        return;
    }
    if (const std::optional<KQScriptCommandError> error = command(*this))
        throwError(*error);
}

bool KQScriptParserWrapper::parseScript()
{
    for (std::int32_t i = 0; i < argumentCount(); ++i) {
        variables_.end_script = false;
        run_.remove_timelines();
        STATS__Parser_Tree& line = *node_.get_Link(i);
        try {
            KQScriptParserWrapper(line, variables_, run_).parse();
        } catch (const LineFailure& failure) {
            run_.add_error_description_usage_description_line_number_char_start_char_end(
                failure.message, failure.usage, failure.line, failure.left, failure.right);
            return false;
        } catch (const RunOverBudget& over) {
            run_.add_error_description_usage_description_line_number_char_start_char_end(
                over.message, u"", line.line, line.find_left_token(), line.find_right_token());
            return false;
        }
        if (variables_.end_script)
            return true;
    }
    return true;
}
