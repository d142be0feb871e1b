#include "capture/older/grabber_parts.h"

#include "model/capture/legacy_capture_state.h"

#include <algorithm>

double g_SecondsN_start_time_of_CURRENT_capture_movie_part = 0;


void GrabberMovieParts::reset()
{
    parts_.clear();
    count_ = 0;
    g_current_Total_capturing_movie_Parts = 0;
}

const GrabberMoviePart* GrabberMovieParts::part(SInt32 n) const
{
    if (n < 1 || n > count_ || n >= static_cast<SInt32>(parts_.size()))
        return nullptr;
    return parts_[n].get();
}

GrabberMoviePart* GrabberMovieParts::current()
{
    return const_cast<GrabberMoviePart*>(part(count_));
}

void GrabberMovieParts::Add_Movie_Parts_capturing_Struct()
{
    ++count_;
    g_current_Total_capturing_movie_Parts = count_;
    if (parts_.size() < static_cast<size_t>(count_) + 3)
        parts_.resize(count_ + 3);
    parts_[count_] = std::make_unique<GrabberMoviePart>();
}

void GrabberMovieParts::dropLast()
{
    if (count_ < 1)
        return;
    parts_[count_].reset();
    --count_;
    g_current_Total_capturing_movie_Parts = count_;
}

void GrabberMovieParts::Store_Absolute_Start_Time_Movie_Part(UInt32 tick, double seconds, double absolute)
{
    GrabberMoviePart* record = current();
    if (!record) {
        grabberConsole("Storing movie start times.");
        return;
    }
    record->start_tick = tick;
    record->start_seconds = seconds;
    record->absolute_start = absolute;
    g_SecondsN_start_time_of_CURRENT_capture_movie_part = seconds;
    if (count_ == 1) {
        g_SecondsN_start_time_of_first_movie_part = seconds;
        g_SecondsN_total_gap_between_captured_Movie_parts = 0;
    } else {
        g_SecondsN_total_gap_between_captured_Movie_parts = Calculate_SecondsN_total_gap_between_captured_Movie_parts();
    }
}

SInt32 GrabberMovieParts::Store_FFSpec_for_Movie_Part(const std::string& file)
{
    GrabberMoviePart* record = current();
    if (!record)
        return -1;
    record->file = file;
    return 0;
}

void GrabberMovieParts::Store_Movie_Part_End_Time_Abs(UInt32 tick, double seconds)
{
    if (GrabberMoviePart* record = current()) {
        record->end_tick = tick;
        record->end_seconds = seconds;
    }
}

SInt32 GrabberMovieParts::Store_Movie_Part_Real_Movie_File_duration(double seconds)
{
    GrabberMoviePart* record = current();
    if (!record)
        return -1;
    record->real_duration = seconds;
    return 0;
}

void GrabberMovieParts::Store_Real_Movie_Duration_In_Movie_Parts_Struct(double seconds, SInt32 n)
{
    if (GrabberMoviePart* record = const_cast<GrabberMoviePart*>(part(n)))
        record->joined_duration = seconds;
}

double GrabberMovieParts::Calculate_SecondsN_total_gap_between_captured_Movie_parts() const
{
    double gap = 0;
    for (SInt32 i = 1; i < count_; ++i) {
        const GrabberMoviePart* earlier = part(i);
        const GrabberMoviePart* later = part(i + 1);
        if (!earlier) {
            grabberConsole("Calculate_SecondsN_total_gap_between_captured_Movie_parts  A.");
            continue;
        }
        if (!later) {
            grabberConsole("Calculate_SecondsN_total_gap_between_captured_Movie_parts  B.");
            continue;
        }
        gap += later->start_seconds - earlier->start_seconds - earlier->real_duration;
    }
    return gap;
}

double GrabberMovieParts::Get_movie_part_absolute_time_Jan_2001_GMT(SInt32 n) const
{
    const GrabberMoviePart* record = part(n);
    return record ? record->absolute_start : 0;
}

double GrabberMovieParts::Get_SecondsN_between_Captured_movie_part_STARTS(SInt32 a, SInt32 b) const
{
    const GrabberMoviePart* first = part(std::min(a, b));
    const GrabberMoviePart* second = part(std::max(a, b));
    return first && second ? second->start_seconds - first->start_seconds : 0;
}

SInt32 GrabberMovieParts::Copy_FSSpec_to_instance_for_Movie_Part_FFSpec(SInt32 n, std::string* file) const
{
    file->clear();
    if (n < 1) {
        grabberConsole("movie part is < 0 ");
        return -1;
    }
    const GrabberMoviePart* record = part(n);
    if (!record)
        return -1;
    *file = record->file;
    return 0;
}

SInt32 GrabberMovieParts::Adjust_XML_import_instance_times_for_missing_time_gaps_during_capture__904(
    GrabberGapAdjustment& adjustment) const
{
    adjustment.part = 0;
    adjustment.offset = 0;
    double sum = 0;
    for (SInt32 i = 1; i < count_; ++i) {
        const GrabberMoviePart* earlier = part(i);
        const GrabberMoviePart* later = part(i + 1);
        if (!earlier || !later)
            continue;
        sum += earlier->real_duration;
        if (adjustment.start <= sum) {
            adjustment.part = i;
            adjustment.offset = earlier->real_duration + (adjustment.start - sum);
            return 0;
        }
        const double gap = later->start_seconds - earlier->start_seconds - earlier->real_duration;
        adjustment.start -= gap;
        adjustment.end -= gap;
    }
    return 0;
}
