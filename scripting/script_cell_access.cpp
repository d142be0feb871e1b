#include "script_cell_access.h"

#include "script_manager.h"
#include "platform/appkit/services/main_queue.h"

#include <atomic>
#include <cwctype>

namespace {

std::atomic<KQScriptSheets*> installedSheets{nullptr};

bool isBlank(std::u16string_view text)
{
    for (char16_t c : text)
        if (!std::iswspace(static_cast<wint_t>(c)))
            return false;
    return true;
}


}  // namespace

std::optional<std::u16string> originalTitle(const std::u16string* title)
{
    if (!title)
        return std::nullopt;
    return std::u16string(original(*title));
}

bool scriptSameIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i])))
            return false;
    return true;
}

KQScriptValues convertStringToValues(std::u16string_view text)
{
    return KQScriptValues{std::u16string(text), scriptNumberOfText(text), std::nullopt};
}

void setScriptSheets(KQScriptSheets* sheets) { installedSheets = sheets; }

KQScriptSheets* scriptSheets() { return installedSheets; }

std::optional<KQScriptValues> script_data_threads_WX::valuesOf(const script_data_threads_WX& record)
{
    KQScriptValues values;
    values.string = record.script_result();
    values.number = record.result_number();
    if (const std::optional<std::int32_t> set = record.result_instance()) {
        const std::int32_t copy = new_flag();
        if (const std::vector<Instance_info>* instances = record.instances_for_flag(*set))
            for (const Instance_info& info : *instances)
                add_instance(info, copy, true);
        values.instance = copy;
    }
    if (!values.string && !values.number && !values.instance)
        return std::nullopt;
    return values;
}

std::optional<KQScriptValues> script_data_threads_WX::get_cell_value_for_row_column_in_window_error(
    std::int32_t row, std::int32_t column, const std::u16string* window, std::int32_t& error)
{
    error = 1;
    if (row < 1 || column < 1)
        return std::nullopt;
    const std::optional<std::u16string> title = originalTitle(window);
    std::optional<KQScriptCell> cell;
    dispatch_sync_main([&] {
        if (KQScriptSheets* sheets = scriptSheets())
            cell = sheets->cell(*this, titleOrNull(title), row, column);
    });
    if (!cell)
        return std::nullopt;
    error = 0;
    script_data_cell_WX* record = cell->record.get();
    if (!record)
        return convertStringToValues(cell->text);
    bool ran = record->script_doneFlag();
    if (!ran && !isBlank(record->script_code()))
        ran = script_controller_WX::sharedManager().scriptData_executeScript(*this, *record);
    if (ran && record != this)
        if (std::optional<KQScriptValues> values = valuesOf(*record))
            return values;
    return convertStringToValues(cell->text);
}

std::optional<KQScriptCellPlace> script_data_threads_WX::get_cell_with_title_in_window_error(
    const std::u16string& title, const std::u16string* window, std::int32_t& error)
{
    error = 1;
    const std::u16string name(original(title));
    if (name.empty())
        return std::nullopt;
    const std::optional<std::u16string> sheet = originalTitle(window);
    std::optional<KQScriptCellPlace> place;
    dispatch_sync_main([&] {
        if (KQScriptSheets* sheets = scriptSheets())
            place = sheets->cellWithTitle(*this, titleOrNull(sheet), name);
    });
    if (place)
        error = 0;
    return place;
}

std::int32_t script_data_threads_WX::get_column_index_for_column_title_in_window_error(
    const std::u16string& title, const std::u16string* window, std::int32_t& error)
{
    error = 1;
    const std::u16string name(original(title));
    if (name.empty())
        return -1;
    const std::optional<std::u16string> sheet = originalTitle(window);
    std::int32_t column = -1;
    dispatch_sync_main([&] {
        if (KQScriptSheets* sheets = scriptSheets())
            column = sheets->columnWithTitle(*this, titleOrNull(sheet), name);
    });
    if (column >= 1)
        error = 0;
    return column >= 1 ? column : -1;
}

void script_data_threads_WX::set_cell_colour_on_row_column_in_window_error(const KQScriptColour& colour,
                                                                           std::int32_t row, std::int32_t column,
                                                                           const std::u16string* window,
                                                                           std::int32_t& error)
{
    const std::optional<std::u16string> sheet = originalTitle(window);
    bool done = false;
    dispatch_sync_main([&] {
        if (KQScriptSheets* sheets = scriptSheets())
            done = sheets->setCellColour(*this, titleOrNull(sheet), row, column, colour);
    });
    error = done ? 0 : 1;
}

void script_data_threads_WX::set_row_colour_on_row_in_window_error(const KQScriptColour& colour, std::int32_t row,
                                                                   const std::u16string* window, std::int32_t& error)
{
    const std::optional<std::u16string> sheet = originalTitle(window);
    bool done = false;
    dispatch_sync_main([&] {
        if (KQScriptSheets* sheets = scriptSheets())
            done = sheets->setRowColour(*this, titleOrNull(sheet), row, colour);
    });
    error = done ? 0 : 1;
}
