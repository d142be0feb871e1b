#include "remote/movie_mirroring.h"

#include "remote/services.h"
#include "core/time.h"
#include "core/xml_elements.h"
#include "model/timeline/time_line.h"
#include "remote/control_packets.h"
#include "remote/outbound_connections.h"
#include "ui/preferences/preference_store.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

constexpr double kMirrorDeletedTime = 36000000;

std::function<void(std::uint8_t, const MyTime*)>& mirrorSink()
{
    static std::function<void(std::uint8_t, const MyTime*)> sink;
    return sink;
}

// What the last passes left behind.
struct MirrorMemory {
    const void* movie = nullptr;
    std::optional<COMM__interval_list> intervals;
    double rate = -100000;
    double position = -1000;
    double uptime = -1000;
};

MirrorMemory& mirrorMemory()
{
    static MirrorMemory remembered;
    return remembered;
}

bool mirrorFlag(CFStringRef key)
{
    return Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Communication"), key);
}

void sendMirrored(std::uint8_t command, const MyTime* time = nullptr)
{
    if (mirrorSink()) {
        mirrorSink()(command, time);
        return;
    }
    COMM__connections& connections = COMM__client_connections();
    switch (command) {
    case kVantrelGotoTime: connections.send_Packet_Goto_Time(*time); break;
    case kVantrelPlay: connections.send_Packet_Play(); break;
    case kVantrelPlayRev: connections.send_Packet_Play_Rev(); break;
    case kVantrelPause: connections.send_Packet_Pause(); break;
    case kVantrelFF: connections.send_Packet_FF(); break;
    case kVantrelRew: connections.send_Packet_Rew(); break;
    case kVantrelSlowForw: connections.send_Packet_Slow_Forw(); break;
    case kVantrelSlowRev: connections.send_Packet_Slow_Rev(); break;
    default: break;
    }
}

std::optional<std::string> firstElementOf(const std::string& xml, CFStringRef tag)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(xml));
    const auto value = CFRef<CFStringRef>::adopt(XML__Get_data(tag, text.get()));
    if (!value)
        return std::nullopt;
    return CFStringToUTF8(value.get());
}

std::vector<std::string> mirroredClipIds(const std::string& information)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(information));
    CFMutableArrayRef clips = nullptr;
    XML__get_Array_of_Elements__y703(text.get(), clips, CFSTR("INS"));
    std::vector<std::string> ids;
    if (!clips)
        return ids;
    // The array holds its texts without retaining them: each is released here.
    for (CFIndex i = 0; i < CFArrayGetCount(clips); ++i) {
        const auto clip = CFRef<CFStringRef>::adopt(static_cast<CFStringRef>(CFArrayGetValueAtIndex(clips, i)));
        if (std::optional<std::string> id = firstElementOf(CFStringToUTF8(clip.get()), CFSTR("ID")))
            ids.push_back(*id);
    }
    CFRelease(clips);
    return ids;
}

std::optional<std::pair<double, double>> mirroredSpan(const Time_Line__& timeline, const std::string& id)
{
    Str255 pascal{};
    pascal[0] = static_cast<unsigned char>(std::min<std::size_t>(id.size(), 255));
    std::copy_n(id.begin(), pascal[0], pascal + 1);
    SInt32 row = 0, instance = 0;
    timeline.Find_Instance_with_Unique_ID(pascal, row, instance);
    double start = 0, end = 0;
    if (row == 0 || timeline.Get_Instance_Times(row, instance, start, end) != 0 || start >= kMirrorDeletedTime || end >= kMirrorDeletedTime)
        return std::nullopt;
    return std::pair{start, end};
}

// The capture start of a "CAPS" text: its parts 1 to 6 after splitting at blanks.
std::optional<MyTime> captureStartOf(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    std::istringstream words(*text);
    std::vector<std::string> parts;
    for (std::string word; words >> word;)
        parts.push_back(word);
    if (parts.size() < 7)
        return std::nullopt;
    const auto number = [&parts](std::size_t i) { return std::atoi(parts[i].c_str()); };
    return MyTime(number(1), number(2), number(3), number(4), number(5), std::atof(parts[6].c_str()));
}

bool outsideExpectedPlay(double recording, const MirrorMemory& last, double now)
{
    const double elapsed = last.rate * (now - last.uptime);
    const double low = std::trunc(last.position + 0.99 * elapsed - 0.5);
    const double high = std::trunc(last.position + 1.01 * elapsed + 0.5);
    const double whole = std::trunc(recording);
    // Playing backwards the two bounds swap.
    return whole < std::min(low, high) || whole > std::max(low, high);
}

}  // namespace

int playback_Index(double rate)
{
    static constexpr double kUpperBounds[] = {0.2, 0.4, 0.75, 1.25, 1.75, 3, 6, 12, 24, 48, 96, 192, 384, 768, 1240};
    const double magnitude = std::fabs(rate);
    if (magnitude == 0)
        return 0;
    const auto* bound = std::upper_bound(std::begin(kUpperBounds), std::end(kUpperBounds), magnitude,
                                         [](double value, double upper) { return value < upper; });
    const int step = static_cast<int>(bound - std::begin(kUpperBounds)) + 1;
    return rate < 0 ? -step : step;
}

std::optional<COMM__interval_list> create_array_grouped_start_end_times(const COMM__front_movie& movie, double tolerance)
{
    const std::optional<std::string> information = movie.instanceInformation ? movie.instanceInformation() : std::nullopt;
    if (!information)
        return std::nullopt;
    COMM__interval_list intervals;
    const std::optional<std::string> windowId = firstElementOf(*information, CFSTR("WINDOW_UNIQUE_ID"));
    const auto& timelineOfWindowId = remoteServices().timelineOfWindowId;
    Time_Line__* timeline = windowId && timelineOfWindowId ? timelineOfWindowId(*windowId) : nullptr;
    if (!timeline)
        return intervals;
    for (const std::string& id : mirroredClipIds(*information)) {
        if (std::optional<std::pair<double, double>> span = mirroredSpan(*timeline, id))
            intervals.push_back(*span);
        else
            std::fprintf(stderr, "Can't find ID in Find_Instance_with_Unique_ID\n");
    }
    std::sort(intervals.begin(), intervals.end());
    COMM__interval_list merged;
    for (const auto& span : intervals) {
        if (!merged.empty() && span.first <= merged.back().second + tolerance)
            merged.back().second = std::max(merged.back().second, span.second);
        else
            merged.push_back(span);
    }
    return merged;
}

double COMM__recording_time(const std::optional<COMM__interval_list>& intervals, double position)
{
    if (!intervals)
        return position;
    double gaps = 0, covered = 0, previousEnd = 0;
    for (const auto& [start, end] : *intervals) {
        gaps += start - previousEnd;
        covered += end - start;
        previousEnd = end;
        if (covered >= position)
            return position + gaps;
    }
    std::fprintf(stderr, "Problem calculating time in COMM__Get_Front_Movie_Info\n");
    return position + gaps;
}

std::vector<std::uint8_t> COMM__speed_commands(int n, int p)
{
    const auto repeated = [](std::vector<std::uint8_t> start, std::uint8_t command, int count) {
        start.insert(start.end(), static_cast<std::size_t>(std::max(count, 0)), command);
        return start;
    };
    if (n == 0)
        return {};
    if (n == 4)
        return {kVantrelPlay};
    if (n == -4)
        return {kVantrelPlayRev};
    if (n >= 1 && n <= 3)
        return p >= n + 1 && p <= 4 ? repeated({}, kVantrelSlowForw, p - n) : repeated({kVantrelPlay}, kVantrelSlowForw, 4 - n);
    if (n >= 5)
        return p >= 4 && p <= n - 1 ? repeated({}, kVantrelFF, n - p) : repeated({kVantrelPlay}, kVantrelFF, n - 4);
    if (n >= -3)
        return p >= -4 && p <= n - 1 ? repeated({}, kVantrelSlowRev, n - p) : repeated({kVantrelPlayRev}, kVantrelSlowRev, 4 + n);
    return p >= n + 1 && p <= -4 && p >= -15 ? repeated({}, kVantrelRew, p - n) : repeated({kVantrelPlayRev}, kVantrelRew, -4 - n);
}

void COMM__setMirrorSink(std::function<void(std::uint8_t, const MyTime*)> sink)
{
    mirrorSink() = std::move(sink);
}

void COMM__mirror_front_movie(const std::optional<COMM__front_movie>& front, double now)
{
    if (!mirrorFlag(CFSTR("use_amx")) || mirrorFlag(CFSTR("disable_outbound")) || mirrorFlag(CFSTR("kill_all")))
        return;
    MirrorMemory& last = mirrorMemory();
    if (!front) {
        last = {};
        return;
    }
    const bool movieChanged = front->movie != last.movie;
    if (movieChanged || !last.intervals)
        last.intervals = create_array_grouped_start_end_times(*front, 0);
    const double recording = COMM__recording_time(last.intervals, front->position);
    const bool rateChanged = front->rate != last.rate;
    const bool jumped = movieChanged || outsideExpectedPlay(recording, last, now);
    if (jumped || rateChanged) {
        if (const std::optional<MyTime> start = captureStartOf(front->captureStart ? front->captureStart() : std::nullopt)) {
            const MyTime moment = start->calc(recording);
            sendMirrored(kVantrelPause);
            sendMirrored(kVantrelGotoTime, &moment);
            sendMirrored(kVantrelGotoTime, &moment);
        }
        last.position = recording;
        last.uptime = now;
        for (const std::uint8_t command : COMM__speed_commands(playback_Index(front->rate), playback_Index(last.rate)))
            sendMirrored(command);
        last.rate = front->rate;
    }
    last.movie = front->movie;
}

int COMM__Get_Front_Movie_Info()
{
    const auto& frontMovie = remoteServices().frontMovie;
    if (frontMovie && mirrorFlag(CFSTR("use_amx")))
        COMM__mirror_front_movie(frontMovie(), Secs());
    return 0;
}
