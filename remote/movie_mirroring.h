// Mirroring of the front movie to the control system ("use_amx" on): at every idle pass the front
// movie's rate and position are compared with the last pass; a new movie, a rate change or a jump
// sends Pause and go-to-time (when the movie knows its capture start) and the speed commands that
// move the control system from the old speed step to the new one. A movie made of timeline clips
// is mapped back to the time of the recording it was cut from. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class Time_Line__;
struct MyTime;

// What one pass sees of the front movie.
struct COMM__front_movie {
    const void* movie = nullptr;                          // identity only
    double rate = 0;
    double position = 0;                                  // seconds
    // Read only when needed: the "U_IN" text when the movie changes, "CAPS" when a command goes.
    std::function<std::optional<std::string>()> instanceInformation;
    std::function<std::optional<std::string>()> captureStart;
};

using COMM__interval_list = std::vector<std::pair<double, double>>;

// The signed speed step of a play rate: 0 for 0, 4 for normal speed, 16 from 1240 up.
int playback_Index(double rate);
// The clips named by a "U_IN" text, as their instances' spans in the source timeline, merged into
// disjoint intervals sorted by start (touching within the tolerance joins). None without a text;
// empty without a window id or its timeline.
std::optional<COMM__interval_list> create_array_grouped_start_end_times(const COMM__front_movie& movie, double tolerance);
// The recording time of a movie position: the position plus the gaps before the clip it falls in.
double COMM__recording_time(const std::optional<COMM__interval_list>& intervals, double position);
// The speed commands that take the control system from step `previous` to step `next`.
std::vector<std::uint8_t> COMM__speed_commands(int next, int previous);

// Where the mirroring's packets go: a command and, for go-to-time, the moment. By default the
// control-system senders of the outbound connections.
void COMM__setMirrorSink(std::function<void(std::uint8_t command, const MyTime* time)> sink);

// One pass over the given front movie at uptime `now`.
void COMM__mirror_front_movie(const std::optional<COMM__front_movie>& front, double now);
// One pass over the front movie; 0.
int COMM__Get_Front_Movie_Info();
