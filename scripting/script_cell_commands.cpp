#include "script_cell_commands.h"

#include "script_run.h"
#include "script_texts.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

using W = KQScriptParserWrapper;
using Result = std::optional<KQScriptCommandError>;

struct Area {
    std::int32_t startRow = -1;
    std::int32_t startColumn = -1;
    std::int32_t endRow = -1;
    std::int32_t endColumn = -1;
    std::int32_t rows() const { return endRow - startRow + 1; }
    std::int32_t columns() const { return endColumn - startColumn + 1; }
};

struct CellValue {
    std::int32_t row = 0;
    std::int32_t column = 0;
    KQScriptValues values;
};

Result failure(std::int32_t code, const std::u16string& usage, const char* message)
{
    return KQScriptCommandError{code, usage, scriptMessageText(message)};
}

Result cellStatusError(const std::u16string& usage) { return failure(-1, usage, "Attempt to access cell outside of spreadsheet"); }

bool isEmptyText(const KQScriptValues& values) { return values.string && values.string->empty(); }

// A cell title, else a column title in the running cell's row.
Result cellTitle(W& w, const std::u16string& text, std::int32_t& row, std::int32_t& column, const std::u16string& usage)
{
    std::int32_t error = 1;
    if (const auto place = w.run().get_cell_with_title_in_window_error(text, nullptr, error)) {
        row = place->row;
        column = place->column;
        return std::nullopt;
    }
    column = w.run().get_column_index_for_column_title_in_window_error(text, nullptr, error);
    if (error != 0)
        return failure(0, usage, "Unknown cell reference");
    row = w.run().cell_row_thread();
    return std::nullopt;
}

Result columnTitle(W& w, const std::u16string& text, std::int32_t& column, const std::u16string& usage)
{
    std::int32_t error = 1;
    column = w.run().get_column_index_for_column_title_in_window_error(text, nullptr, error);
    return error == 0 ? std::nullopt : failure(0, usage, "Unknown cell reference");
}

// A column given as a number or as a column title.
Result columnOf(W& w, std::int32_t index, std::int32_t& column, const std::u16string& usage)
{
    if (w.resultTypeForIndex(index) == kTypeNumber) {
        column = scriptTruncated(w.numberForIndex(index));
        return std::nullopt;
    }
    return columnTitle(w, w.stringForIndex(index), column, usage);
}

Result cellOutput(W& w, KQScriptValues& values, std::int32_t row, std::int32_t column, const std::u16string& usage)
{
    std::int32_t error = 1;
    std::optional<KQScriptValues> read = w.run().get_cell_value_for_row_column_in_window_error(row, column, nullptr, error);
    if (error != 0 || !read)
        return cellStatusError(usage);
    values = std::move(*read);
    return std::nullopt;
}

Result parseCell(W& w, std::int32_t& row, std::int32_t& column, const std::u16string& usage)
{
    if (w.argumentCount() == 1 && w.resultTypeForIndex(0) == kTypeString)
        return cellTitle(w, w.stringForIndex(0), row, column, usage);
    if (auto error = w.validateArgumentsWithUsage(usage, {kTypeNumberOrString, kTypeNumber}))
        return error;
    row = scriptTruncated(w.numberForIndex(1));
    return columnOf(w, 0, column, usage);
}

// The area of count (2 or 4) arguments from first; its corners ordered.
Result parseArea(W& w, Area& area, std::int32_t first, std::int32_t count, const std::u16string& usage)
{
    if (count == 2) {
        for (std::int32_t i = first; i < first + 2; ++i)
            if (w.resultTypeForIndex(i) != kTypeString)
                return KQScriptCommandError{i, usage, W::messageForType(kTypeString)};
        if (auto error = cellTitle(w, w.stringForIndex(first), area.startRow, area.startColumn, usage))
            return error;
        if (auto error = cellTitle(w, w.stringForIndex(first + 1), area.endRow, area.endColumn, usage))
            return error;
    } else {
        const std::int32_t masks[] = {kTypeNumberOrString, kTypeNumber, kTypeNumberOrString, kTypeNumber};
        for (std::int32_t i = 0; i < 4; ++i)
            if (!(w.resultTypeForIndex(first + i) & masks[i]))
                return KQScriptCommandError{first + i, usage, W::messageForType(masks[i])};
        if (auto error = columnOf(w, first, area.startColumn, usage))
            return error;
        if (auto error = columnOf(w, first + 2, area.endColumn, usage))
            return error;
        area.startRow = scriptTruncated(w.numberForIndex(first + 1));
        area.endRow = scriptTruncated(w.numberForIndex(first + 3));
    }
    if (area.startRow > area.endRow)
        std::swap(area.startRow, area.endRow);
    if (area.startColumn > area.endColumn)
        std::swap(area.startColumn, area.endColumn);
    return std::nullopt;
}

// Every cell of the area, row by row.
Result cellValues(W& w, const Area& area, std::vector<CellValue>& values, const std::u16string& usage)
{
    for (std::int32_t row = area.startRow; row <= area.endRow; ++row)
        for (std::int32_t column = area.startColumn; column <= area.endColumn; ++column) {
            CellValue value{row, column, {}};
            if (auto error = cellOutput(w, value.values, row, column, usage))
                return error;
            values.push_back(std::move(value));
        }
    return std::nullopt;
}

std::u16string notANumber(std::int32_t column, std::int32_t row)
{
    std::u16string text = scriptMessageText("Cell %d,%d is not a number");
    for (std::int32_t value : {column, row}) {
        const std::size_t at = text.find(u"%d");
        if (at == std::u16string::npos)
            break;
        const std::string digits = std::to_string(value);
        text.replace(at, 2, std::u16string(digits.begin(), digits.end()));
    }
    return text;
}

// The area's numbers in ascending order; empty cells are left out, other values fail.
Result sortedCellNumbers(W& w, const Area& area, std::vector<double>& numbers, const std::u16string& usage)
{
    std::vector<CellValue> values;
    if (auto error = cellValues(w, area, values, usage))
        return error;
    for (const CellValue& cell : values) {
        if (isEmptyText(cell.values))
            continue;
        if (!cell.values.number || cell.values.instance)
            return KQScriptCommandError{-1, usage, notANumber(cell.column, cell.row)};
        numbers.push_back(*cell.values.number);
    }
    std::sort(numbers.begin(), numbers.end());
    return std::nullopt;
}

Result showCell(W& w, std::int32_t row, std::int32_t column, const std::u16string& usage, bool textFirst)
{
    KQScriptValues values;
    if (auto error = cellOutput(w, values, row, column, usage))
        return error;
    setScriptValue(w, values, textFirst);
    return std::nullopt;
}

Result cellCommand(W& w, const char* english, bool textFirst)
{
    const std::u16string usage = scriptUsageText(english);
    std::int32_t row = -1;
    std::int32_t column = -1;
    if (auto error = parseCell(w, row, column, usage))
        return error;
    return showCell(w, row, column, usage, textFirst);
}

Result cell(W& w) { return cellCommand(w, "USAGE: CELL ( [number or string] , [number] ) or CELL [string]", false); }

Result cell_string(W& w)
{
    return cellCommand(w, "USAGE: CELL_STRING ( [number or string] , [number] ) or CELL_STRING [string]", true);
}

// The area of a command whose area starts at first and takes four or two arguments before extra
// ones; usage becomes the text of the form found.
Result areaForm(W& w, Area& area, std::int32_t first, std::int32_t extra, const char* fourForm, const char* twoForm,
                std::u16string& usage)
{
    usage = scriptUsageText(fourForm);
    const std::int32_t count = w.argumentCount() - first - extra;
    if (count != 4 && count != 2)
        return failure(-1, usage, "Wrong number of arguments");
    if (count == 2)
        usage = scriptUsageText(twoForm);
    return parseArea(w, area, first, count, usage);
}

Result sum_cells(W& w)
{
    Area area;
    std::u16string usage;
    if (auto error = areaForm(w, area, 0, 0, "USAGE: SUM ( [number or string] , [number] .. [number or string] , [number] )",
                              "USAGE: SUM ( [string] .. [string] )", usage))
        return error;
    std::vector<double> numbers;
    if (auto error = sortedCellNumbers(w, area, numbers, usage))
        return error;
    double sum = 0;
    for (double number : numbers)
        sum += number;
    w.setNumber(sum);
    return std::nullopt;
}

// The sorted numbers of an area of four or two arguments from first, and the number argument
// (at the start or the end) that goes with them.
Result numbersAndArgument(W& w, bool numberFirst, const char* fourForm, const char* twoForm, std::u16string& usage,
                          std::vector<double>& numbers, std::int32_t& argument)
{
    Area area;
    if (auto error = areaForm(w, area, numberFirst ? 1 : 0, numberFirst ? 0 : 1, fourForm, twoForm, usage))
        return error;
    argument = numberFirst ? 0 : w.argumentCount() - 1;
    if (w.resultTypeForIndex(argument) != kTypeNumber)
        return KQScriptCommandError{argument, usage, u"Parameter must be a number"};
    return sortedCellNumbers(w, area, numbers, usage);
}

Result ranked(W& w, bool largest, const char* fourForm, const char* twoForm)
{
    std::u16string usage;
    std::vector<double> numbers;
    std::int32_t last = 0;
    if (auto error = numbersAndArgument(w, false, fourForm, twoForm, usage, numbers, last))
        return error;
    const std::int32_t rank = scriptTruncated(w.numberForIndex(last));
    if (rank < 1 || rank > static_cast<std::int32_t>(numbers.size()))
        return failure(last, usage, "Rank is outside of number of values to search");
    w.setNumber(largest ? numbers[numbers.size() - rank] : numbers[rank - 1]);
    return std::nullopt;
}

Result large(W& w)
{
    return ranked(w, true, "USAGE: LARGE ( [number or string] , [number] .. [number or string] , [number] RANKED [number] )",
                  "USAGE: LARGE ( [string] .. [string] RANKED [number] )");
}

Result small(W& w)
{
    return ranked(w, false, "USAGE: SMALL ( [number or string] , [number] .. [number or string] , [number] RANKED [number] )",
                  "USAGE: SMALL ( [string] .. [string] RANKED [number] )");
}

// The rank of a whole number among ascending numbers: from the largest the last equal one counts,
// from the smallest the first; 0 when absent.
std::int32_t rankIn(const std::vector<double>& numbers, double value, bool largest)
{
    const auto low = std::lower_bound(numbers.begin(), numbers.end(), value);
    if (low == numbers.end() || *low != value)
        return 0;
    if (!largest)
        return static_cast<std::int32_t>(low - numbers.begin()) + 1;
    const auto high = std::upper_bound(numbers.begin(), numbers.end(), value);
    return static_cast<std::int32_t>(numbers.end() - high) + 1;
}

Result rank(W& w, bool largest, const char* fourForm, const char* twoForm)
{
    std::u16string usage;
    std::vector<double> numbers;
    std::int32_t value = 0;
    if (auto error = numbersAndArgument(w, true, fourForm, twoForm, usage, numbers, value))
        return error;
    const std::int32_t found = rankIn(numbers, scriptTruncated(w.numberForIndex(0)), largest);
    if (found == 0)
        return failure(0, usage, "Value not found in range");
    w.setNumber(found);
    return std::nullopt;
}

Result ranklargest(W& w)
{
    return rank(w, true, "USAGE: RANK ( [number] IN [number or string] , [number] .. [number or string] , [number] LARGEST)",
                "USAGE: RANK ( [number] IN [string] .. [string] LARGEST)");
}

Result ranksmallest(W& w)
{
    return rank(w, false, "USAGE: RANK ( [number] IN [number or string] , [number] .. [number or string] , [number] SMALLEST)",
                "USAGE: RANK ( [number] IN [string] .. [string] SMALLEST)");
}

// A candidate rank grows past every number that another cell of the rank area already holds.
Result uniqueRank(W& w, bool largest, const char* english)
{
    const std::u16string usage = scriptUsageText(english);
    if (auto error = w.validateArgumentsWithUsage(usage, {kTypeNumber, kTypeNumberOrString, kTypeNumber, kTypeNumberOrString,
                                                          kTypeNumber, kTypeNumberOrString, kTypeNumber, kTypeNumberOrString,
                                                          kTypeNumber}))
        return error;
    Area area;
    Area rankArea;
    if (auto error = parseArea(w, area, 1, 4, usage))
        return error;
    if (auto error = parseArea(w, rankArea, 5, 4, usage))
        return error;
    std::vector<double> numbers;
    if (auto error = sortedCellNumbers(w, area, numbers, usage))
        return error;
    std::int32_t candidate = rankIn(numbers, scriptTruncated(w.numberForIndex(0)), largest);
    if (candidate == 0)
        return failure(0, usage, "Value not found in range");
    std::vector<CellValue> taken;
    if (auto error = cellValues(w, rankArea, taken, usage))
        return error;
    const script_data_threads_WX& run = w.run();
    for (bool clash = true; clash;) {
        clash = false;
        for (const CellValue& cell : taken) {
            const bool own = cell.row == run.cell_row_thread() && cell.column == run.cell_column_thread();
            if (own || isEmptyText(cell.values) || !cell.values.number || *cell.values.number != candidate)
                continue;
            ++candidate;
            clash = true;
            break;
        }
    }
    w.setNumber(candidate);
    return std::nullopt;
}

Result rankuniquelargest(W& w)
{
    return uniqueRank(w, true, "USAGE: UNIQUE RANK ( [number] IN [number or string] , [number] .. [number or string] , [number] UNIQUE [number or string] , [number] .. [number or string] , [number] LARGEST)");
}

Result rankuniquesmallest(W& w)
{
    return uniqueRank(w, false, "USAGE: UNIQUE RANK ( [number] IN [number or string] , [number] .. [number or string] , [number] UNIQUE [number or string] , [number] .. [number or string] , [number] SMALLEST)");
}

Result index1(W& w)
{
    const std::u16string usage = scriptUsageText("USAGE: INDEX ( [number] IN [number or string] , [number] .. [number or string] , [number] )");
    if (auto error = w.validateArgumentsWithUsage(usage, {kTypeNumber, kTypeNumberOrString, kTypeNumber, kTypeNumberOrString, kTypeNumber}))
        return error;
    Area area;
    if (auto error = parseArea(w, area, 1, 4, usage))
        return error;
    const std::int32_t k = scriptTruncated(w.numberForIndex(0) - 1);
    if (k < 0 || static_cast<std::int64_t>(k) >= static_cast<std::int64_t>(area.rows()) * area.columns())
        return failure(0, usage, "Value is out of range");
    return showCell(w, area.startRow + k / area.columns(), area.startColumn + k % area.columns(), usage, false);
}

Result index2(W& w)
{
    const std::u16string usage = scriptUsageText("USAGE: INDEX ( [number] , [number] IN [number or string] , [number] .. [number or string] , [number] )");
    if (auto error = w.validateArgumentsWithUsage(
            usage, {kTypeNumber, kTypeNumber, kTypeNumberOrString, kTypeNumber, kTypeNumberOrString, kTypeNumber}))
        return error;
    Area area;
    if (auto error = parseArea(w, area, 2, 4, usage))
        return error;
    const std::int32_t c = scriptTruncated(w.numberForIndex(0) - 1);
    const std::int32_t r = scriptTruncated(w.numberForIndex(1) - 1);
    if (c < 0 || c >= area.columns())
        return failure(0, usage, "Value is out of range");
    if (r < 0 || r >= area.rows())
        return failure(1, usage, "Value is out of range");
    return showCell(w, area.startRow + r, area.startColumn + c, usage, false);
}

bool matches(W& w, const KQScriptValues& cell)
{
    switch (w.resultTypeForIndex(0)) {
    case kTypeNumber: return cell.number && !cell.instance && *cell.number == w.numberForIndex(0);
    case kTypeString: return cell.string && *cell.string == w.stringForIndex(0);
    default: return cell.instance && *cell.instance == w.instancesForIndex(0);
    }
}

Result lookup1(W& w)
{
    const std::u16string usage = scriptUsageText("USAGE: LOOKUP ( [number or string or instances] IN [number or string] , [number] .. [number or string] , [number] USING [number or string] , [number] .. [number or string] , [number] )");
    if (auto error = w.validateArgumentsWithUsage(usage, {kTypeNumberOrString | kTypeInstances, kTypeNumberOrString, kTypeNumber,
                                                          kTypeNumberOrString, kTypeNumber, kTypeNumberOrString, kTypeNumber,
                                                          kTypeNumberOrString, kTypeNumber}))
        return error;
    Area search;
    Area result;
    if (auto error = parseArea(w, search, 1, 4, usage))
        return error;
    if (auto error = parseArea(w, result, 5, 4, usage))
        return error;
    if (search.rows() != result.rows() || search.columns() != result.columns())
        return failure(-1, usage, "Searching row and column size must be the same as result row and column size");
    const bool columnsMeet = search.startColumn <= result.endColumn && result.startColumn <= search.endColumn;
    const bool rowsMeet = search.startRow <= result.endRow && result.startRow <= search.endRow;
    if (columnsMeet && rowsMeet)
        return failure(-1, usage, "Searching rows and columns must not overlap result rows and columns");
    if (w.resultTypeForIndex(0) == kTypeString && w.stringForIndex(0).empty()) {
        w.setString(u"");
        return std::nullopt;
    }
    std::vector<CellValue> values;
    if (auto error = cellValues(w, search, values, usage))
        return error;
    const CellValue* match = nullptr;
    for (const CellValue& cell : values)
        if (matches(w, cell.values))
            match = &cell;
    if (!match)
        return failure(-1, usage, "Could not find value in range");
    return showCell(w, match->row + result.startRow - search.startRow, match->column + result.startColumn - search.startColumn,
                    usage, false);
}

Result colour(W& w, const char* english, bool row)
{
    const std::u16string usage = scriptUsageText(english);
    if (auto error = w.validateArgumentsWithUsage(usage, {kTypeNumber, kTypeNumber, kTypeNumber}))
        return error;
    for (std::int32_t i = 0; i < 3; ++i)
        if (!(w.numberForIndex(i) >= 0 && w.numberForIndex(i) <= 100))
            return failure(i, usage, "Colors must be number 0 to 100");
    const KQScriptColour colour{static_cast<float>(w.numberForIndex(0) / 100), static_cast<float>(w.numberForIndex(1) / 100),
                                static_cast<float>(w.numberForIndex(2) / 100), 1.0F};
    script_data_threads_WX& run = w.run();
    std::int32_t error = 1;
    if (row)
        run.set_row_colour_on_row_in_window_error(colour, run.cell_row_thread(), nullptr, error);
    else
        run.set_cell_colour_on_row_column_in_window_error(colour, run.cell_row_thread(), run.cell_column_thread(), nullptr, error);
    if (error != 0)
        return cellStatusError(usage);
    w.setNumber(row ? 1 : 0);
    return std::nullopt;
}

Result cell_color(W& w)
{
    return colour(w, "USAGE: CELL_COLOR ( [number (red 0->100)] , [number (green 0->100)] , [number (blue 0->100)] )", false);
}

Result row_color(W& w)
{
    return colour(w, "USAGE: ROW_COLOR ( [number (red 0->100)] , [number (green 0->100)] , [number (blue 0->100)] )", true);
}

}  // namespace

void setScriptValue(KQScriptParserWrapper& w, const KQScriptValues& values, bool textFirst)
{
    if (textFirst && values.string)
        w.setString(*values.string);
    else if (values.number && !values.instance)
        w.setNumber(*values.number);
    else if (values.string)
        w.setString(*values.string);
    else if (values.instance)
        w.setInstances(*values.instance);
    else
        w.setString(u"");
}

KQScriptCommandFunction cellScriptCommand(std::u16string_view rule)
{
    static const std::unordered_map<std::u16string_view, KQScriptCommandFunction> table = {
        {u"cell", &cell}, {u"cell_string", &cell_string}, {u"sum_cells", &sum_cells}, {u"large", &large},
        {u"small", &small}, {u"ranklargest", &ranklargest}, {u"ranksmallest", &ranksmallest},
        {u"rankuniquelargest", &rankuniquelargest}, {u"rankuniquesmallest", &rankuniquesmallest},
        {u"index1", &index1}, {u"index2", &index2}, {u"lookup1", &lookup1}, {u"cell_color", &cell_color},
        {u"row_color", &row_color}};
    const auto found = table.find(rule);
    return found == table.end() ? nullptr : found->second;
}
