// The movie toolbox calls over the movie model: tracks, edit lists, insertion and user data.
#include "platform/media/movie_model.h"

#include "platform/media/ffmpeg_library.h"
#include "platform/media/media_file.h"
#include "platform/media/movie_chapters.h"
#include "platform/media/reference_movie.h"

#include "platform/media/ffmpeg.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <tuple>

using platform::media::Edit;
using platform::media::MediaChapter;
using platform::media::MediaFile;
using platform::media::ffmpeg;
using platform::media::UserDataEntry;
using platform::media::UserDataItem;

namespace {

SInt64 rescale(SInt64 value, TimeScale from, TimeScale to)
{
    return ffmpeg().av_rescale_q(value, AVRational{1, from}, AVRational{1, to});
}

// The media time that lies `offset` movie units into the edit.
SInt64 mediaTimeInto(const Edit& edit, SInt64 offset, TimeScale movieScale)
{
    const SInt64 mediaOffset = ffmpeg().av_rescale_q(offset, AVRational{1, movieScale}, AVRational{edit.timeBase.num, edit.timeBase.den});
    return edit.mediaStart + (edit.rate == 1.0 ? mediaOffset : std::llround(mediaOffset * edit.rate));
}

std::function<void(const std::string&, double)> sShortFileHandler;
std::set<std::pair<std::string, SInt64>> sShortFilesTold;

// Tells the handler of a media file cut short, once per path and size.
void tellIfCutShort(const MediaFile& file, Movie movie)
{
    const bool cutShort = std::any_of(file.streams().begin(), file.streams().end(),
                                      [](const platform::media::MediaStream& stream) { return stream.endsEarly; });
    std::error_code error;
    const auto size = static_cast<SInt64>(std::filesystem::file_size(file.path(), error));
    if (!cutShort || error || !sShortFileHandler || !sShortFilesTold.emplace(file.path(), size).second)
        return;
    sShortFileHandler(file.path(), static_cast<double>(GetMovieDuration(movie)) / GetMovieTimeScale(movie));
}

}  // namespace

namespace {

Edit emptyEdit(SInt64 duration)
{
    Edit edit;
    edit.duration = duration;
    return edit;
}

// Where a sound edit would start between two of its media units (long ones: a unit per compressed
// frame of sound), the next unit after `offset` movie units into it, counted from the edit's media
// start, and the movie units up to it; nothing where a unit starts there, for other edits and for
// scaled ones.
std::optional<std::pair<SInt64, SInt64>> nextSoundUnit(const Edit& edit, SInt64 offset, TimeScale movieScale)
{
    const platform::media::MediaStream* stream = edit.media ? edit.media->stream(edit.stream) : nullptr;
    if (!stream || stream->mediaType != SoundMediaType || edit.rate != 1.0 || edit.timeBase.num <= 0 || edit.timeBase.den <= 0)
        return std::nullopt;
    // offset * den / (scale * num) media units; a media unit no longer than a movie unit is as exact
    // as the movie's time.
    const __int128 units = static_cast<__int128>(offset) * edit.timeBase.den;
    const __int128 unit = static_cast<__int128>(movieScale) * edit.timeBase.num;
    if (unit <= edit.timeBase.den || units % unit == 0)
        return std::nullopt;
    const __int128 next = units / unit + 1;
    const __int128 lead = next * unit - units;
    return std::make_pair(static_cast<SInt64>(next), static_cast<SInt64>((lead + edit.timeBase.den / 2) / edit.timeBase.den));
}

}  // namespace

std::vector<Edit> platform::media::piecesOf(const Edit& edit, SInt64 offset, SInt64 duration, TimeScale movieScale,
                                            TimeScale durationScale)
{
    Edit piece = edit;
    piece.duration = duration;
    if (!playsMedia(piece))
        return {piece};
    const std::optional<std::pair<SInt64, SInt64>> next = nextSoundUnit(edit, offset, movieScale);
    const SInt64 lead = next ? std::min(rescale(next->second, movieScale, durationScale), duration) : 0;
    if (lead == 0) {
        piece.mediaStart = mediaTimeInto(edit, offset, movieScale);
        return {piece};
    }
    if (lead == duration)
        return {emptyEdit(duration)};
    piece.mediaStart = edit.mediaStart + next->first;
    piece.duration = duration - lead;
    return {emptyEdit(lead), piece};
}

namespace platform::media {

std::vector<Edit> editsCovering(const TrackRecord& track, SInt64 from, SInt64 length, TimeScale sourceScale,
                                TimeScale targetScale)
{
    std::vector<Edit> result;
    SInt64 end = from + length;
    SInt64 editStart = 0;
    SInt64 covered = from;
    for (const Edit& edit : track.edits) {
        SInt64 editEnd = editStart + edit.duration;
        SInt64 pieceStart = std::max(editStart, from);
        SInt64 pieceEnd = std::min(editEnd, end);
        if (pieceStart < pieceEnd) {
            SInt64 duration = rescale(pieceEnd - from, sourceScale, targetScale) - rescale(pieceStart - from, sourceScale, targetScale);
            const std::vector<Edit> pieces = piecesOf(edit, pieceStart - editStart, duration, sourceScale, targetScale);
            result.insert(result.end(), pieces.begin(), pieces.end());
            covered = pieceEnd;
        }
        editStart = editEnd;
    }
    if (covered < end)
        result.push_back(emptyEdit(rescale(length, sourceScale, targetScale) - rescale(covered - from, sourceScale, targetScale)));
    return result;
}

}  // namespace platform::media

namespace {

using platform::media::editsCovering;

UserDataEntry* entryOf(UserData userData, OSType type)
{
    if (!userData)
        return nullptr;
    auto found = std::find_if(userData->entries.begin(), userData->entries.end(),
                              [type](const UserDataEntry& entry) { return entry.type == type; });
    return found == userData->entries.end() ? nullptr : &*found;
}

std::vector<UInt8>* textOf(UserData userData, OSType type, long index, SInt16 region)
{
    UserDataEntry* entry = entryOf(userData, type);
    if (!entry || index < 1 || index > static_cast<long>(entry->items.size()))
        return nullptr;
    auto& texts = entry->items[static_cast<std::size_t>(index - 1)].texts;
    auto found = texts.find(region);
    return found == texts.end() ? nullptr : &found->second;
}

}  // namespace

namespace platform::media {

namespace {

// What makes two tracks alike for whole-movie insertion: media type, source size, dimensions and
// layer. Tracks given different dimensions thus never share material.
using TrackKind = std::tuple<OSType, SInt32, SInt32, Fixed, Fixed, SInt16>;
TrackKind kindOf(const TrackRecord& track)
{
    Fixed width = 0, height = 0;
    GetTrackDimensions(const_cast<Track>(&track), &width, &height);
    return {track.mediaType, track.sourceWidth, track.sourceHeight, width, height, track.layer};
}

constexpr AVRational kMicroseconds{1, 1000000};

// Pictures and sound: their tracks play each stream at the time the file gives it.
bool playsInStep(const MediaStream& stream)
{
    return stream.mediaType == VideoMediaType || stream.mediaType == SoundMediaType;
}

// The file's time at which its movie starts, in microseconds: where its pictures start (its first
// video stream's start), else where its earliest sound starts; none for a file of neither.
std::optional<SInt64> playedFrom(const MediaFile& file)
{
    std::optional<SInt64> earliest;
    for (const MediaStream& stream : file.streams()) {
        if (!playsInStep(stream))
            continue;
        const SInt64 start = ffmpeg().av_rescale_q(stream.startTime, AVRational{stream.timeBase.num, stream.timeBase.den}, kMicroseconds);
        if (stream.mediaType == VideoMediaType)
            return start;
        earliest = std::min(earliest.value_or(start), start);
    }
    return earliest;
}

}  // namespace

// Puts the edits into the track at time `at`, splitting the edit that spans it; a track that ends
// before `at` is first padded with empty time.
void insertTrackEdits(TrackRecord& track, SInt64 at, const std::vector<Edit>& edits, TimeScale movieScale)
{
    SInt64 editStart = 0;
    auto position = track.edits.begin();
    while (position != track.edits.end() && editStart + position->duration <= at) {
        editStart += position->duration;
        ++position;
    }
    if (position == track.edits.end() && editStart < at) {
        track.edits.push_back(emptyEdit(at - editStart));
        position = track.edits.end();
    } else if (position != track.edits.end() && editStart < at) {
        SInt64 offset = at - editStart;
        const std::vector<Edit> tail = piecesOf(*position, offset, position->duration - offset, movieScale, movieScale);
        position->duration = offset;
        position = track.edits.insert(position + 1, tail.begin(), tail.end());
    }
    track.edits.insert(position, edits.begin(), edits.end());
}

SInt64 trackDuration(const TrackRecord& track)
{
    SInt64 total = 0;
    for (const Edit& edit : track.edits)
        total += edit.duration;
    return total;
}

SInt64 movieDuration(const MovieRecord& movie)
{
    SInt64 longest = 0;
    for (const auto& track : movie.tracks)
        longest = std::max(longest, trackDuration(*track));
    return longest;
}

OSErr insertSegment(const MovieRecord& src, MovieRecord& dst, SInt64 srcIn, SInt64 srcDuration, SInt64 dstIn)
{
    if (srcIn < 0 || srcDuration < 0 || dstIn < 0)
        return paramErr;
    if (srcDuration == 0)
        return noErr;
    SInt64 dstDuration = rescale(srcDuration, src.timeScale, dst.timeScale);

    // What each source track brings, worked out before dst changes (src may be dst).
    struct Contribution {
        TrackRecord model;
        std::size_t rank;
        std::vector<Edit> edits;
    };
    std::vector<Contribution> contributions;
    std::map<TrackKind, std::size_t> ranks;
    for (const auto& track : src.tracks) {
        Contribution contribution{*track, ranks[kindOf(*track)]++, {}};
        contribution.model.edits.clear();
        contribution.model.references.clear();
        contribution.edits = editsCovering(*track, srcIn, srcDuration, src.timeScale, dst.timeScale);
        contributions.push_back(std::move(contribution));
    }

    std::set<const TrackRecord*> receiving;
    for (Contribution& contribution : contributions) {
        TrackRecord* target = nullptr;
        std::size_t rank = 0;
        for (const auto& track : dst.tracks)
            if (kindOf(*track) == kindOf(contribution.model) && rank++ == contribution.rank) {
                target = track.get();
                break;
            }
        if (!target) {
            dst.tracks.push_back(std::make_unique<TrackRecord>(contribution.model));
            target = dst.tracks.back().get();
            target->owner = &dst;
        }
        insertTrackEdits(*target, dstIn, contribution.edits, dst.timeScale);
        receiving.insert(target);
    }
    for (const auto& track : dst.tracks)
        if (!receiving.count(track.get()) && trackDuration(*track) > dstIn)
            insertTrackEdits(*track, dstIn, {emptyEdit(dstDuration)}, dst.timeScale);
    movieChanged(dst, MovieChange::edits);
    return noErr;
}

Movie newMovieFromMediaFile(const std::shared_ptr<MediaFile>& file)
{
    Movie movie = NewMovie(0);
    const std::optional<SInt64> origin = playedFrom(*file);
    for (const MediaStream& stream : file->streams()) {
        auto track = std::make_unique<TrackRecord>();
        track->mediaType = stream.mediaType;
        track->owner = movie;
        track->sourceWidth = stream.displayWidth();
        track->sourceHeight = stream.displayHeight();
        Edit edit;
        edit.source = file->path();
        edit.media = file;
        edit.stream = stream.index;
        edit.timeBase = stream.timeBase;
        const AVRational base{stream.timeBase.num, stream.timeBase.den};
        edit.duration = ffmpeg().av_rescale_q(stream.duration, base, AVRational{1, movie->timeScale});
        if (origin && playsInStep(stream)) {
            // Late media waits in empty time; what starts before the origin is left out.
            const SInt64 late = ffmpeg().av_rescale_q(stream.startTime, base, kMicroseconds) - *origin;
            const SInt64 wait = ffmpeg().av_rescale_q(late, kMicroseconds, AVRational{1, movie->timeScale});
            if (wait > 0)
                track->edits.push_back(emptyEdit(wait));
            if (late < 0) {
                edit.mediaStart = std::min(ffmpeg().av_rescale_q(-late, kMicroseconds, base), stream.duration);
                edit.duration = ffmpeg().av_rescale_q(stream.duration - edit.mediaStart, base, AVRational{1, movie->timeScale});
            }
        }
        track->edits.push_back(edit);
        if (stream.mediaType == VideoMediaType && movie->box.right == 0 && movie->box.bottom == 0)
            movie->box = Rect{0, 0, static_cast<SInt16>(std::clamp(track->sourceHeight, 0, INT16_MAX)),
                              static_cast<SInt16>(std::clamp(track->sourceWidth, 0, INT16_MAX))};
        movie->tracks.push_back(std::move(track));
    }
    std::vector<MovieChapter> chapters;
    for (const MediaChapter& chapter : file->chapters()) {
        const SInt64 start = ffmpeg().av_rescale(chapter.startMs, movie->timeScale, 1000);
        const SInt64 end = ffmpeg().av_rescale(chapter.endMs, movie->timeScale, 1000);
        chapters.push_back({clampToTimeValue(start), clampToTimeValue(end - start), chapter.title});
    }
    std::ignore = AddMovieChapterTrack(movie, chapters);
    return movie;
}

Movie copyMovie(const MovieRecord& movie)
{
    Movie copy = NewMovie(0);
    copy->timeScale = movie.timeScale;
    copy->box = movie.box;
    copy->userData = movie.userData;
    std::map<const TrackRecord*, TrackRecord*> copies;
    for (const auto& track : movie.tracks) {
        copy->tracks.push_back(std::make_unique<TrackRecord>(*track));
        copy->tracks.back()->owner = copy;
        copies[track.get()] = copy->tracks.back().get();
    }
    for (const auto& track : copy->tracks)
        for (auto& [type, referenced] : track->references)
            for (TrackRecord*& target : referenced)
                target = copies[target];
    copy->play.preferredRate = movie.play.preferredRate;
    copy->play.volume = movie.play.volume;
    copy->play.playHints = movie.play.playHints;
    return copy;
}

}  // namespace platform::media

Movie NewMovie(long)
{
    return new MovieRecord;
}

void DisposeMovie(Movie movie)
{
    delete movie;
}

OSErr NewMovieFromPath(const std::string& path, Movie* movie)
{
    if (!movie)
        return paramErr;
    *movie = nullptr;
    if (platform::media::IsReferenceMovieFile(path)) {
        OSErr result = platform::media::ReadReferenceMovie(path, movie);
        platform::media::noteMovieError(result);
        return result;
    }
    std::shared_ptr<MediaFile> file = MediaFile::open(path);
    if (!file || file->streams().empty()) {
        platform::media::noteMovieError(noMovieFound);
        return noMovieFound;
    }
    *movie = platform::media::newMovieFromMediaFile(file);
    tellIfCutShort(*file, *movie);
    return noErr;
}

void SetShortMovieFileHandler(std::function<void(const std::string& path, double seconds)> handler)
{
    sShortFileHandler = std::move(handler);
}

TimeScale GetMovieTimeScale(Movie movie)
{
    return movie ? movie->timeScale : 0;
}

void SetMovieTimeScale(Movie movie, TimeScale scale)
{
    if (!movie || scale <= 0 || scale == movie->timeScale)
        return;
    const TimeScale old = movie->timeScale;
    for (const auto& track : movie->tracks)
        track->edits = platform::media::editsCovering(*track, 0, platform::media::trackDuration(*track), old, scale);
    platform::media::PlayState& play = movie->play;
    play.anchorTime = rescale(play.anchorTime, old, scale);
    if (play.segmentStart >= 0) {
        play.segmentStart = rescale(play.segmentStart, old, scale);
        play.segmentDuration = rescale(play.segmentDuration, old, scale);
    }
    movie->timeScale = scale;
    platform::media::movieChanged(*movie, platform::media::MovieChange::edits);
}

TimeValue GetMovieDuration(Movie movie)
{
    return movie ? platform::media::clampToTimeValue(platform::media::movieDuration(*movie)) : 0;
}

void GetMovieBox(Movie movie, Rect* box)
{
    if (box)
        *box = movie ? movie->box : Rect{};
}

void SetMovieBox(Movie movie, const Rect* box)
{
    if (movie && box)
        movie->box = *box;
}

Boolean MovieUsesMediaFile(Movie movie, const std::string& path)
{
    std::error_code error;
    std::filesystem::path wanted = std::filesystem::weakly_canonical(path, error);
    if (!movie || error)
        return 0;
    for (const auto& track : movie->tracks)
        for (const Edit& edit : track->edits)
            if (!edit.source.empty() && std::filesystem::weakly_canonical(edit.source, error) == wanted)
                return 1;
    return 0;
}

long GetMovieTrackCount(Movie movie)
{
    return movie ? static_cast<long>(movie->tracks.size()) : 0;
}

Track GetMovieIndTrack(Movie movie, long index)
{
    if (!movie || index < 1 || index > GetMovieTrackCount(movie))
        return nullptr;
    return movie->tracks[static_cast<std::size_t>(index - 1)].get();
}

TimeValue GetTrackDuration(Track track)
{
    return track ? platform::media::clampToTimeValue(platform::media::trackDuration(*track)) : 0;
}

TimeValue GetTrackOffset(Track track)
{
    if (!track)
        return 0;
    SInt64 offset = 0;
    for (const platform::media::Edit& edit : track->edits) {
        if (platform::media::playsMedia(edit))
            break;
        offset += edit.duration;
    }
    return platform::media::clampToTimeValue(offset);
}

TimeScale GetTrackMediaTimeScale(Track track)
{
    if (!track)
        return 0;
    for (const platform::media::Edit& edit : track->edits) {
        if (edit.text)
            return edit.text->scale;
        if (!edit.source.empty())
            return edit.timeBase.num == 1 ? edit.timeBase.den : 0;
    }
    if (track->textMedia)
        return track->textMedia->scale;
    return 0;
}

namespace {

std::vector<const platform::media::Edit*> dataReferences(Track track)
{
    std::vector<const platform::media::Edit*> references;
    if (!track)
        return references;
    for (const platform::media::Edit& edit : track->edits) {
        const bool known = std::any_of(references.begin(), references.end(),
                                       [&edit](const auto* reference) { return reference->source == edit.source; });
        if (!edit.source.empty() && !known)
            references.push_back(&edit);
    }
    return references;
}

}  // namespace

long GetTrackDataRefCount(Track track)
{
    return static_cast<long>(dataReferences(track).size());
}

std::string GetTrackDataRefPath(Track track, long index)
{
    const std::vector<const platform::media::Edit*> references = dataReferences(track);
    if (index < 1 || index > static_cast<long>(references.size()))
        return {};
    const platform::media::Edit* reference = references[static_cast<std::size_t>(index - 1)];
    return reference->media ? reference->source : std::string();
}

OSErr RemoveMovieTrack(Movie movie, Track track)
{
    if (!movie)
        return invalidMovie;
    auto found = std::find_if(movie->tracks.begin(), movie->tracks.end(),
                              [track](const auto& held) { return held.get() == track; });
    if (!track || found == movie->tracks.end())
        return invalidTrack;
    movie->tracks.erase(found);
    for (const auto& held : movie->tracks)
        for (auto& [type, referenced] : held->references)
            std::erase(referenced, track);
    return noErr;
}

OSType GetTrackMediaType(Track track)
{
    return track ? track->mediaType : 0;
}

void GetTrackSourceDimensions(Track track, SInt32* width, SInt32* height)
{
    bool video = track && track->mediaType == VideoMediaType;
    if (width)
        *width = video ? track->sourceWidth : 0;
    if (height)
        *height = video ? track->sourceHeight : 0;
}

SInt16 GetTrackLayer(Track track)
{
    return track ? track->layer : 0;
}

void SetTrackLayer(Track track, SInt16 layer)
{
    if (track)
        track->layer = layer;
}

OSErr InsertMovieSegment(Movie src, Movie dst, TimeValue srcIn, TimeValue srcDuration, TimeValue dstIn)
{
    if (!src || !dst)
        return invalidMovie;
    return platform::media::insertSegment(*src, *dst, srcIn, srcDuration, dstIn);
}

UserData GetMovieUserData(Movie movie)
{
    return movie ? &movie->userData : nullptr;
}

UserData GetTrackUserData(Track track)
{
    return track ? &track->userData : nullptr;
}

OSErr AddUserDataText(UserData userData, Handle data, OSType udType, long index, SInt16 itlRegionTag)
{
    if (!userData || !data || !*data || index < 1)
        return paramErr;
    UserDataEntry* entry = entryOf(userData, udType);
    long items = entry ? static_cast<long>(entry->items.size()) : 0;
    if (index > items + 1)
        return paramErr;
    if (!entry) {
        userData->entries.push_back(UserDataEntry{udType, {}});
        entry = &userData->entries.back();
    }
    if (index == items + 1)
        entry->items.emplace_back();
    const UInt8* bytes = reinterpret_cast<const UInt8*>(*data);
    entry->items[static_cast<std::size_t>(index - 1)].texts[itlRegionTag].assign(bytes, bytes + GetHandleSize(data));
    return noErr;
}

OSErr GetUserDataText(UserData userData, Handle data, OSType udType, long index, SInt16 itlRegionTag)
{
    const std::vector<UInt8>* text = textOf(userData, udType, index, itlRegionTag);
    if (!text)
        return userDataItemNotFound;
    if (!data)
        return paramErr;
    SetHandleSize(data, static_cast<Size>(text->size()));
    if (MemError() != noErr)
        return MemError();
    if (!text->empty())
        std::memcpy(*data, text->data(), text->size());
    return noErr;
}

OSErr RemoveUserDataText(UserData userData, OSType udType, long index, SInt16 itlRegionTag)
{
    if (!textOf(userData, udType, index, itlRegionTag))
        return userDataItemNotFound;
    UserDataEntry* entry = entryOf(userData, udType);
    auto item = entry->items.begin() + (index - 1);
    item->texts.erase(itlRegionTag);
    if (item->texts.empty())
        entry->items.erase(item);
    if (entry->items.empty())
        std::erase_if(userData->entries, [udType](const UserDataEntry& e) { return e.type == udType; });
    return noErr;
}

void RemoveAllUserData(UserData userData)
{
    if (userData)
        userData->entries.clear();
}

SInt16 CountUserDataType(UserData userData, OSType udType)
{
    UserDataEntry* entry = entryOf(userData, udType);
    return entry ? static_cast<SInt16>(std::min<std::size_t>(entry->items.size(), INT16_MAX)) : 0;
}

long GetNextUserDataType(UserData userData, OSType udType)
{
    if (!userData)
        return 0;
    auto& entries = userData->entries;
    if (udType == 0)
        return entries.empty() ? 0 : static_cast<long>(entries.front().type);
    auto found = std::find_if(entries.begin(), entries.end(), [udType](const UserDataEntry& e) { return e.type == udType; });
    return found == entries.end() || found + 1 == entries.end() ? 0 : static_cast<long>((found + 1)->type);
}
