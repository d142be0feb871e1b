// Appending timelines to a combined timeline.
#include "timeline_appender.h"

#include "rows.h"
#include "time_line.h"

#include <algorithm>

namespace {

timeline::Visible_Span visibleSpan(const Time_Line__& timeline)
{
    // The records lie apart: each is asked for some records ahead of its reading.
    constexpr SInt32 kAhead = 8;
    timeline::Visible_Span span;
    for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row) {
        const row_struct& records = *timeline.Get_Handle_to_row_struct(row);
        const SInt32 count = records.c_nu_instances();
        for (SInt32 n = 1; n <= count; ++n) {
            if (n + kAhead <= count)
                __builtin_prefetch(records.instance(n + kAhead));
            span.add(*records.instance(n));
        }
    }
    return span;
}

}  // namespace

std::uint64_t Timeline_Appender::newestRowRevision() const
{
    std::uint64_t newest = 0;
    for (SInt32 row = 1; row <= combined_.Number_Code_Rows(); ++row)
        newest = std::max(newest, combined_.Get_Handle_to_row_struct(row)->revision());
    return newest;
}

void Timeline_Appender::catchUp()
{
    const bool unchanged = passed_at_ != 0 && passed_at_ == newestRowRevision() &&
                           passed_duration_ == combined_.c_FAKE_Source_Movie_DURATION_secs();
    if (!unchanged)
        span_ = visibleSpan(combined_);
}

void Timeline_Appender::passed()
{
    passed_at_ = newestRowRevision();
    passed_duration_ = combined_.c_FAKE_Source_Movie_DURATION_secs();
}

void Timeline_Appender::append(const Time_Line__& source)
{
    catchUp();
    const double duration = combined_.Get_Source_Movie_or_Fake_Duration_secs();
    span_.add(timeline::copyTimelineContents(source, combined_, duration > 0 ? duration : 0, false));
    combined_.Raise_Fake_Movie_Time(span_.latest_end);
    passed();
}

void Timeline_Appender::appendAfterMovie(const Time_Line__& source, double offset)
{
    catchUp();
    constexpr double kMargin = Time_Line__::kMovieEdgeMargin;
    const double last = combined_.Get_Source_Movie_or_Fake_Duration_secs() - kMargin;
    if (last > 0 && (span_.earliest_start < kMargin || span_.latest_end > last)) {
        combined_.Trim_instances_to_movie_length();
        span_ = {std::max(span_.earliest_start, kMargin), std::min(span_.latest_end, last)};
    }
    span_.add(timeline::copyTimelineContents(source, combined_, offset, false));
    passed();
}
