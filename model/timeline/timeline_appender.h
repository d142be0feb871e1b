// Appending timelines one after another to a combined timeline whose rows of the same name are
// joined, without reading the whole combined timeline on each pass.
#pragma once

#include "instance_copying.h"

#include <cstdint>

class Time_Line__;

// The passes of one combination. A pass reads every instance of the combined timeline only when
// the combined timeline changed since the last pass; otherwise it follows the span of its
// instances from the copies it made.
class Timeline_Appender {
public:
    explicit Timeline_Appender(Time_Line__& combined) : combined_(combined) {}
    // Without movies: the source shifted by the combined timeline's duration so far, whose fake
    // duration then rises to the latest end of its instances.
    void append(const Time_Line__& source);
    // With movies, once the source's movie has been appended to the combined movie: the combined
    // timeline's instances are held to its movie (Time_Line__::Trim_instances_to_movie_length),
    // then the source is copied shifted by the offset.
    void appendAfterMovie(const Time_Line__& source, double offset);

private:
    // Brings span_ up to date, reading every instance when the combined timeline changed.
    void catchUp();
    // Notes what the pass leaves: the newest row revision and the fake duration.
    void passed();
    // The newest revision of a row of the combined timeline; 0 without rows.
    std::uint64_t newestRowRevision() const;

    Time_Line__& combined_;
    // When the last pass ended: the newest row revision (0: none) and the fake duration.
    std::uint64_t passed_at_ = 0;
    double passed_duration_ = 0;
    // The span of the combined timeline's visible instances when the last pass ended.
    timeline::Visible_Span span_;
};
