#include "movie/angles.h"

#include "movie/media_info.h"
#include "movie/movie_resize.h"
#include "movie/spliced_tracks.h"
#include "movie/user_data_text.h"
#include "core/files/file_paths.h"
#include "core/files/well_known_folders.h"
#include "platform/appkit/services/file_system.h"
#include "platform/cf/developer_log.h"
#include "platform/media/movie_editing.h"

#include <algorithm>
#include <cmath>
#include <string>


namespace {

constexpr OSType kAngleZoomKey = 0x5A4F4F4D;   // 'ZOOM'

Movie angleMovie(QTMovie* movie)
{
    return movie ? movie->quickTimeMovie() : nullptr;
}

bool hasValidRange(Track track)
{
    return GetTrackDuration(track) > GetTrackOffset(track);
}

std::vector<Track> soundTracks(Movie movie)
{
    std::vector<Track> tracks;
    for (long index = 1; index <= GetMovieTrackCount(movie); ++index)
        if (Track track = GetMovieIndTrack(movie, index); GetTrackMediaType(track) == SoundMediaType)
            tracks.push_back(track);
    return tracks;
}

std::vector<Track> videoTracksWithRange(Movie movie)
{
    std::vector<Track> tracks = SPLICED_TRACKS__Video_Tracks(movie, false);
    std::erase_if(tracks, [](Track track) { return !hasValidRange(track); });
    return tracks;
}

Rect angleBounds(Track track)
{
    Rect bounds{};
    Get_Track_Bounds_Rect(track, &bounds);
    return bounds;
}

bool sameRect(const Rect& a, const Rect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

std::vector<Rect>::const_iterator findRect(const std::vector<Rect>& rects, const Rect& rect)
{
    return std::find_if(rects.begin(), rects.end(), [&rect](const Rect& other) { return sameRect(other, rect); });
}

void sortByRangeStart(std::vector<Track>& tracks)
{
    std::stable_sort(tracks.begin(), tracks.end(),
                     [](Track a, Track b) { return GetTrackOffset(a) < GetTrackOffset(b); });
}

SInt32 anglePosition(Track track)
{
    return USER_DATA_TEXT__SPLICED_TRACKS__Is_Track_a_Spliced_Track(track);
}

void refuseAngleZero()
{
    platform::developerLog(platform::LogLevel::Error, "movie/angles", "expectation failed: angle >= 1");
}

// A new empty file "angle_XXXXXX.mov" in the program's temporary folder; empty when none was made.
std::string newAngleMovieFile()
{
    FSRef folder{};
    FILE__Get_or_Create_Application_TEMPORARY_file_directory__809(&folder);
    NSString* folderPath = FILE__Copy_FSRef_to_NSString(&folder);
    if (!folderPath)
        return {};
    return platform::createUniquelyNamedFile(CFStringToUTF8(static_cast<CFStringRef>(folderPath)), "angle_", ".mov");
}

// A new track of the destination holding the whole of the source track at the time it starts
// there; the track is shown at its own size, whatever cell it had in the source.
void copyWholeTrack(Movie source, Track track, Movie destination)
{
    SInt32 width = 0, height = 0;
    GetTrackSourceDimensions(track, &width, &height);
    const Track copy = NewMovieTrackOfType(destination, GetTrackMediaType(track), width, height, GetTrackVolume(track));
    if (!copy)
        return;
    const TimeValue start = GetTrackOffset(track);
    const double scale = static_cast<double>(GetMovieTimeScale(destination)) / std::max<TimeScale>(GetMovieTimeScale(source), 1);
    std::ignore = InsertTrackSegment(source, track, destination, copy, start, GetTrackDuration(track) - start,
                       static_cast<TimeValue>(std::llround(start * scale)));
    SetTrackEnabled(copy, true);
    if (width > 0 && height > 0)
        SetTrackDimensions(copy, X2Fix(width), X2Fix(height));
}

// The movie's box: the largest of its video tracks' sizes, at the origin.
void fitBoxToTracks(Movie movie)
{
    SInt32 widest = 0, tallest = 0;
    for (long index = 1; index <= GetMovieTrackCount(movie); ++index) {
        SInt32 width = 0, height = 0;
        GetTrackSourceDimensions(GetMovieIndTrack(movie, index), &width, &height);
        widest = std::max(widest, width);
        tallest = std::max(tallest, height);
    }
    const Rect box{0, 0, static_cast<SInt16>(tallest), static_cast<SInt16>(widest)};
    SetMovieBox(movie, &box);
}

}  // namespace

std::vector<Rect> sortedVideoTrackBounds(QTMovie* movie)
{
    std::vector<Rect> bounds;
    for (Track track : videoTracksWithRange(angleMovie(movie)))
        if (const Rect rect = angleBounds(track); findRect(bounds, rect) == bounds.end())
            bounds.push_back(rect);
    std::stable_sort(bounds.begin(), bounds.end(), [](const Rect& a, const Rect& b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    return bounds;
}

UInt32 KQNumAngles(QTMovie* movie)
{
    if (SPLICED_TRACKS__Video_Tracks(angleMovie(movie), false).size() == 1)
        return 1;
    SInt32 largest = 0;
    for (Track track : videoTracksWithRange(angleMovie(movie)))
        largest = std::max(largest, anglePosition(track));
    if (largest > 0)
        return static_cast<UInt32>(largest);
    return static_cast<UInt32>(sortedVideoTrackBounds(movie).size());
}

std::vector<Track> KQVideoTracksAtAngle(QTMovie* movie, UInt32 angle)
{
    std::vector<Track> result;
    if (angle == 0) {
        refuseAngleZero();
        return result;
    }
    const std::vector<Track> tracks = videoTracksWithRange(angleMovie(movie));
    bool positionsInUse = false;
    Rect bounds{};
    for (Track track : tracks)
        if (const SInt32 position = anglePosition(track); position != 0) {
            positionsInUse = true;
            if (static_cast<UInt32>(position) == angle) {
                result.push_back(track);
                bounds = angleBounds(track);
            }
        }
    if (positionsInUse) {
        for (Track track : tracks)
            if (anglePosition(track) == 0 && sameRect(angleBounds(track), bounds))
                result.push_back(track);
    } else {
        const std::vector<Rect> sorted = sortedVideoTrackBounds(movie);
        for (Track track : tracks) {
            const auto found = findRect(sorted, angleBounds(track));
            if (found == sorted.end())
                platform::developerLog(platform::LogLevel::Note, "movie/angles",
                                       "KQVideoTracksAtAngle: Track bounds not found");
            else if (static_cast<UInt32>(found - sorted.begin()) + 1 == angle)
                result.push_back(track);
        }
    }
    sortByRangeStart(result);
    return result;
}

std::vector<Track> KQAudioTracksAtAngle(QTMovie* movie, UInt32 angle)
{
    std::vector<Track> result;
    for (Track track : soundTracks(angleMovie(movie))) {
        if (!GetTrackEnabled(track))
            continue;
        const SInt32 position = anglePosition(track);
        if (hasValidRange(track) && position != 0 && static_cast<UInt32>(position) != angle)
            continue;
        result.push_back(track);
    }
    sortByRangeStart(result);
    return result;
}

QTMovie* KQMovieWithAngle(QTMovie* movie, UInt32 angle)
{
    if (angle == 0) {
        refuseAngleZero();
        return nullptr;
    }
    const std::string file = newAngleMovieFile();
    auto made = CFRef<QTMovie*>::adopt(
        file.empty() ? nullptr : QTMovie::newMovieToWritableFile(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(file)).get()));
    if (!made) {
        platform::developerLog(platform::LogLevel::Error, "movie/angles", "blankEditableMovie: no temporary movie file");
        return nullptr;
    }
    made->setIdling(false);
    const Movie source = angleMovie(movie);
    const Movie destination = made->quickTimeMovie();
    for (Track track : KQVideoTracksAtAngle(movie, angle))
        copyWholeTrack(source, track, destination);
    for (Track track : KQAudioTracksAtAngle(movie, angle))
        copyWholeTrack(source, track, destination);
    fitBoxToTracks(destination);
    made->updateMovieFile();
    QTMovie* result = made.release();
    CFAutorelease(result);
    return result;
}

UInt32 KQZoomAngle(QTMovie* movie)
{
    return static_cast<UInt32>(std::max(0, USER_DATA_TEXT__ZOOM_TRACK__Does_Movie_Contain__a_ZOOM_IN_Track(angleMovie(movie))));
}

UInt32 KQNumVisibleAngles(QTMovie* movie)
{
    const SInt32 zoomed = USER_DATA_TEXT__ZOOM_TRACK__Count_Zoomed_in_Tracks__1108(angleMovie(movie));
    return zoomed > 0 ? static_cast<UInt32>(zoomed) : KQNumAngles(movie);
}

std::vector<UInt32> getListOfVisibleAngles(QTMovie* movie)
{
    const Movie quickTime = angleMovie(movie);
    std::vector<UInt32> angles;
    const long largest = USER_DATA_TEXT__SPLICED_TRACKS__Get_Maximum_SPLICED_POSITION_ACROSS__804(quickTime);
    for (long position = 1; position <= largest; ++position) {
        const Track track =
            USER_DATA_TEXT__SPLICED_TRACKS__Get_Movie_Track_with_SPLICED_position(quickTime, static_cast<SInt32>(position));
        double mark = 0;
        if (track)
            USER_DATA_TEXT__Get_Movie_Track_Text(track, kAngleZoomKey, &mark);
        if (static_cast<SInt32>(mark) != 0)
            angles.push_back(static_cast<UInt32>(position));
    }
    return angles;
}

std::string stringOfAnglesAlignment(QTMovie* movie)
{
    SInt32 across = 0, down = 0;
    USER_DATA_TEXT__Get_MAXIUMUM_Horizontal_and_Vertical_Spliced_Tracks_Layout(angleMovie(movie), &across, &down);
    return std::to_string(across) + " x " + std::to_string(down);
}

void setVideoTracksEnabled(QTMovie* movie, bool enabled)
{
    for (Track track : SPLICED_TRACKS__Video_Tracks(angleMovie(movie), false))
        if (!GetTrackEnabled(track))
            SetTrackEnabled(track, enabled);
}
