// The times an instance may take in its row without meeting its neighbours.
#include "time_line.h"

namespace {

// Kept between an instance and its neighbours.
constexpr double kNeighbourGap = 1e-7;
// No upper limit.
constexpr double kNoLimit = -1;

}  // namespace

SInt32 Time_Line__::SYNCHRONIZE__Get_limiting_times_that_instance_can_be_adjusted_to_without_overlapping_other_instances(
    SInt32 row, SInt32 instance, double& earliest, double& latest) const
{
    earliest = 0;
    latest = kNoLimit;
    const row_struct* record = Get_Handle_to_row_struct(row);
    if (!record || instance < 1 || instance > record->c_nu_instances())
        return 0;
    if (const instance_STRUCT* previous = record->instance(instance - 1); previous && !previous->is_deleted())
        earliest = previous->end_time + kNeighbourGap;
    if (const instance_STRUCT* next = record->instance(instance + 1); next && !next->is_deleted())
        latest = next->start_time - kNeighbourGap;
    return 0;
}

SInt32 Time_Line__::Limit_times_to_available_times_between_instances_in_row(SInt32 row, double& start,
                                                                           double& end) const
{
    SInt32 before = -1, after = -1;
    Get_Instances_with_MEANS_that_bound_time(row, (start + end) / 2, before, after);
    bool changed = false;
    if (before > 0) {
        const double earliest = Get_instance_struct_Handle(row, before)->end_time + kNeighbourGap;
        if (earliest > start) {
            start = earliest;
            changed = true;
        }
    }
    if (after > 0) {
        const double latest = Get_instance_struct_Handle(row, after)->start_time - kNeighbourGap;
        if (latest < end) {
            end = latest;
            changed = true;
        }
    }
    return changed ? 1 : 0;
}
