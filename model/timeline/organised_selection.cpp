// Selecting the instances of a row that an organised row describes.
#include "organised_selection.h"

#include "core/error_log.h"
#include "labels.h"
#include "time_line.h"

#include <algorithm>
#include <sstream>

namespace timeline {

namespace {

enum class Mode { either, both, without };

bool isOperator(const std::string& folded) { return folded == "OR" || folded == "AND" || folded == "NOT"; }

// The folded texts of the instance's visible labels, in order.
std::vector<std::string> visibleLabelTexts(const instance_STRUCT& instance)
{
    std::vector<std::string> texts;
    for (const auto& label : instance.labels)
        if (label && label->visible)
            texts.push_back(foldCaseAndMarks(labelByteText(*label)));
    return texts;
}

}  // namespace

OrganisedRow qualifiersFromWords(const std::string& line)
{
    OrganisedRow row;
    std::istringstream words(line);
    for (std::string word; words >> word;)
        row.push_back({word, isOperator(foldCaseAndMarks(word)) ? 1 : 0});
    return row;
}

}  // namespace timeline

namespace timeline {

namespace {

// Marks (by slot, from 1) the visible instances of the row that the qualifiers describe.
std::vector<SInt32> organisedRowMarks(const row_struct& record, const OrganisedRow& qualifiers)
{
    const SInt32 slots = record.c_nu_instances();
    std::vector<SInt32> marks(static_cast<std::size_t>(slots) + 1, 0);
    Mode mode = Mode::either;
    SInt32 and_count = 0;
    for (const Qualifier& qualifier : qualifiers) {
        const std::string name = foldCaseAndMarks(qualifier.name);
        if (qualifier.type != 0) {
            if (name == "OR")
                mode = Mode::either;
            else if (name == "AND")
                mode = Mode::both, ++and_count;
            else if (name == "NOT")
                mode = Mode::without;
            continue;
        }
        for (SInt32 n = 1; n <= slots; ++n) {
            const instance_STRUCT& instance = *record.instance(n);
            if (!instance.is_visible())
                continue;
            const std::vector<std::string> texts = visibleLabelTexts(instance);
            SInt32& mark = marks[static_cast<std::size_t>(n)];
            const bool carries = std::find(texts.begin(), texts.end(), name) != texts.end();
            if (carries && mode == Mode::either)
                mark = 1, and_count = 0;
            else if (carries && mode == Mode::without)
                mark = 0, and_count = 0;
            else if (carries)
                ++mark;   // once per instance, however often it carries the label
            if (mode == Mode::both && and_count >= mark)
                mark = 0;
        }
    }
    for (SInt32 n = 1; n <= slots; ++n)
        if (!record.instance(n)->is_visible())
            marks[static_cast<std::size_t>(n)] = 0;
    return marks;
}

}  // namespace

}  // namespace timeline

SInt32 Time_Line__::Select_Instances_by_Organised_Row(SInt32 row, const timeline::OrganisedRow& qualifiers,
                                                      SInt32& count)
{
    const row_struct* record = Get_Handle_to_row_struct(row);
    count = 0;
    if (!record)
        return -1;
    Deselect_all_instances_in_Row(row, 0);
    const std::vector<SInt32> marks = timeline::organisedRowMarks(*record, qualifiers);
    for (std::size_t n = 1; n < marks.size(); ++n)
        if (marks[n] != 0)
            Set_Instance_Selection(row, static_cast<SInt32>(n), 1);
    count = Get_Number_Of_Selected_Instances_in_row(row);
    return 0;
}

SInt32 Time_Line__::Count_Instances_by_Organised_Row(SInt32 row, const timeline::OrganisedRow& qualifiers) const
{
    const row_struct* record = Get_Handle_to_row_struct(row);
    if (!record)
        return 0;
    const std::vector<SInt32> marks = timeline::organisedRowMarks(*record, qualifiers);
    return static_cast<SInt32>(std::count_if(marks.begin() + 1, marks.end(), [](SInt32 mark) { return mark != 0; }));
}

SInt32 Time_Line__::Select_and_Get_Number_Of_Instances_for_TiLi_ROW_and_Organized_Data_ROW_V3(SInt32 row,
                                                                                          SInt32 organised_row,
                                                                                          SInt32& count)
{
    count = 0;
    if (!linked_organiser_rows_) {
        Bug(PSTR("No linked organized class class v3."));
        return -1;
    }
    const timeline::OrganisedRows& rows = *linked_organiser_rows_;
    if (organised_row < 1 || organised_row > static_cast<SInt32>(rows.size())) {
        Deselect_all_instances_in_Row(row, 0);
        return -1;
    }
    return Select_Instances_by_Organised_Row(row, rows[static_cast<std::size_t>(organised_row - 1)], count);
}
