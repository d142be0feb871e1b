// The reliability index of two codings of one movie: the mean of their agreement on coded time and
// on uncoded time, worked out in rows added to the first timeline for the time of the computation.
#include "time_line.h"

#include <array>

namespace {

// Agreement of one kind: the time both cover over the time either covers. Two codings that cover
// nothing of that kind agree on it fully.
double agreement(double both, double either)
{
    return either > 0 ? both / either : 1.0;
}

// Calls visit(start, end) for each visible instance of the row, its times limited as the second
// coding's are.
template <typename Visit>
void forLimitedInstances(const Time_Line__& timeline, SInt32 row, const Time_Line__& limits, Visit visit)
{
    for (SInt32 i = 1; i <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++i) {
        const instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, i);
        if (!record->is_visible())
            continue;
        double start = record->start_time;
        double end = record->end_time;
        limits.Limit_to_valid_Instance_time(start, end);
        visit(start, end);
    }
}

double coveredTime(const Time_Line__& timeline, SInt32 row, const Time_Line__& limits)
{
    double total = 0;
    forLimitedInstances(timeline, row, limits, [&total](double start, double end) { total += end - start; });
    return total;
}

}  // namespace

double Calculate_reliability_index(Time_Line__& a, SInt32 row_a, const Time_Line__& b, SInt32 row_b)
{
    if (row_a < 1 || row_a > a.Number_Code_Rows() || row_b < 1 || row_b > b.Number_Code_Rows())
        return -1;
    const SInt32 rowsBefore = a.Number_Code_Rows();
    const SInt32 changedBefore = a.changed_since_save();
    const UInt8 quietBefore = a.suppress_change_notices();
    a.set_suppress_change_notices(1);

    enum { kImported, kAAndB, kAOrB, kNotA, kNotB, kNeitherBoth, kNeitherEither, kWorkingRows };
    std::array<SInt32, kWorkingRows> rows{};
    for (SInt32& row : rows)
        row = a.Add_Row() ? a.Number_Code_Rows() : 0;
    double index = -1;
    if (a.Number_Code_Rows() == rowsBefore + kWorkingRows) {
        forLimitedInstances(b, row_b, b, [&](double start, double end) { a.Add_Instance(rows[kImported], start, end, 0, 0); });
        a.Combine_Rows_A_AND_B(row_a, rows[kImported], rows[kAAndB]);
        a.Combine_Rows_A_OR_B(row_a, rows[kImported], rows[kAOrB]);
        a.Produce_Not_A_Row(row_a, rows[kNotA]);
        a.Produce_Not_A_Row(rows[kImported], rows[kNotB]);
        a.Combine_Rows_A_AND_B(rows[kNotA], rows[kNotB], rows[kNeitherBoth]);
        a.Combine_Rows_A_OR_B(rows[kNotA], rows[kNotB], rows[kNeitherEither]);
        const auto covered = [&](SInt32 which) { return coveredTime(a, rows[which], b); };
        index = (agreement(covered(kAAndB), covered(kAOrB)) +
                 agreement(covered(kNeitherBoth), covered(kNeitherEither))) * 0.5;
    }
    while (a.Number_Code_Rows() > rowsBefore)
        a.Dispose_Row(a.Number_Code_Rows());
    a.set_suppress_change_notices(quietBefore);
    a.set_changed_since_save(changedBefore);
    return index;
}

