// The movie player: pictures decoded on a worker thread ahead of the play-head, handed to the main
// thread through a store of frames by movie time, where a converter thread adds their RGB pictures.
#include "platform/media/movie_player.h"

#include "platform/appkit/services/main_queue.h"
#include "platform/media/movie_timeline.h"
#include "platform/media/video_frame_qt.h"
#include "platform/media/capture/video_frame_source.h"

#include <QtCore/QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <climits>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <utility>

namespace platform::media {

namespace {

// Frames decoded ahead of the play-head while playing, and while stopped (for a step forward).
constexpr int kPlayingAhead = 12;
constexpr int kStoppedAhead = 2;
// A playing movie wakes the worker only when a track holds fewer frames than this ahead of the
// play-head: the worker then decodes several frames in one go rather than one per frame shown.
constexpr int kRefillAhead = kPlayingAhead / 2;
// Frames kept per track in the store.
constexpr size_t kStoredFrames = 16;
// Frames of each track converted to RGB pictures ahead of the one that shows now: enough for the
// converter to stay ahead, few enough to bound the memory of the pictures.
constexpr long kConvertedAhead = 4;
// A playing movie's time is followed at the next frame edge of its tracks (or the end of what it
// plays), in milliseconds: at least the first, at most the second (for clocks that change pace).
constexpr int kShortestFollow = 1;
constexpr int kLongestFollow = 100;
// While a track's frame for the time is still being decoded, the decoder's answer is followed.
constexpr int kDecodingFollow = 20;

// A frame and the movie times [start, end) during which it shows; a null frame shows nothing there.
// With it, once converted, its RGB picture of its track's size (null when that failed).
struct StoredFrame {
    SInt64 start = 0;
    SInt64 end = 0;
    std::shared_ptr<const VideoFrame> frame;
    std::shared_ptr<const RGBFrame> image;
    QSize convertedSize;
    bool holds(SInt64 time) const { return start <= time && time < end; }
};

// What decoding for a time gave: the frame stored for it, or, when a newer request stopped the
// decoding short, the last picture decoded on the way (null when none).
struct DecodedFrame {
    StoredFrame stored;
    bool reached = true;
};

using FrameStore = std::deque<StoredFrame>;

const StoredFrame* storedAt(const FrameStore& store, SInt64 time)
{
    auto found = std::find_if(store.begin(), store.end(), [time](const StoredFrame& stored) { return stored.holds(time); });
    return found == store.end() ? nullptr : &*found;
}

using FrameSources = std::vector<std::unique_ptr<VideoFrameSource>>;

// The decoding side of one track: a frame source per stream that its segments play, opened when
// first reached (ahead of a boundary while decoding ahead), or taken from the sources that decoded
// the movie's first pictures. A segment is decoded once its stream's frame index is built; the wait
// for it ends when the player stops.
class TrackDecoder {
public:
    TrackDecoder(const TrackTimeline* timeline, FrameSources* probed, std::stop_token stop)
        : timeline_(timeline), probed_(probed), stop_(std::move(stop))
    {
    }

    // The frame at time, decoded while keepGoing() answers true.
    DecodedFrame decode(SInt64 time, const std::function<bool()>& keepGoing)
    {
        const long segment = timeline_->segmentAt(time);
        if (segment < 0)
            return {{std::max(time, timeline_->end() + 1), LLONG_MAX, nullptr, nullptr, {}}};
        const TimelineSegment& played = timeline_->segment(segment);
        if (played.plays() && !played.edit.media->waitForFrameIndex(played.edit.stream, stop_))
            return {{time, time + 1, nullptr, nullptr, {}}};
        VideoFrameSource* source = played.plays() ? sourceFor(played.edit) : nullptr;
        const auto span = timeline_->frameSpanAt(time);
        DecodedFrame decoded{{span.first, span.second, nullptr, nullptr, {}}};
        if (source)
            decoded.stored.frame = source->frameAt(timeline_->mediaShownAt(segment, time), keepGoing, &decoded.reached);
        return decoded;
    }

private:
    VideoFrameSource* sourceFor(const Edit& edit)
    {
        const std::string key = edit.media->path() + '#' + std::to_string(edit.stream);
        auto found = sources_.find(key);
        if (found == sources_.end())
            found = sources_.emplace(key, takeProbed(edit)).first;
        return found->second.get();
    }

    std::unique_ptr<VideoFrameSource> takeProbed(const Edit& edit)
    {
        auto probed = std::find_if(probed_->begin(), probed_->end(), [&edit](const auto& source) {
            return source->file().path() == edit.media->path() && source->stream().index == edit.stream;
        });
        if (probed == probed_->end())
            return VideoFrameSource::open(edit.media, edit.stream);
        std::unique_ptr<VideoFrameSource> taken = std::move(*probed);
        probed_->erase(probed);
        return taken;
    }

    const TrackTimeline* timeline_;
    FrameSources* probed_;
    std::stop_token stop_;
    std::map<std::string, std::unique_ptr<VideoFrameSource>> sources_;
};

}  // namespace

struct MoviePlayer::Worker {
    std::mutex lock;
    std::condition_variable wake;       // the worker: a new request, new tracks or stop
    std::condition_variable decoded;    // waiters: a frame stored
    std::condition_variable converting; // the converter: a frame stored, new sizes or stop
    bool stop = false;
    std::stop_source stopping;          // requested with stop: ends waits for frame indexes
    UInt64 version = 0;                 // of timelines; the store belongs to it
    std::vector<TrackTimeline> timelines;
    std::vector<FrameStore> store;
    std::vector<QSize> pictureSizes;    // by track; empty: no conversion
    // By track: the last picture decoded on the way to a time that a newer request took over from,
    // shown until the frame of the play-head is there; null once shown.
    std::vector<std::shared_ptr<const VideoFrame>> passing;
    SInt64 target = 0;
    double rate = 0;
    UInt64 serial = 0;                  // of requests
    std::thread thread;
    std::thread converter;              // made when sizes are first set
    bool alive = true;                  // main thread only: false once the player is going
    FrameSources probed;                // the movie's probed sources; the worker's own once it runs

    // What the worker decodes for: the request it last took and its own copy of the timelines.
    struct Job {
        UInt64 version = 0;
        UInt64 serial = 0;
        SInt64 time = 0;
        double rate = 0;
        std::vector<TrackTimeline> timelines;
        std::vector<TrackDecoder> decoders;
        // Whether the request is still the latest: decoding for an older one stops short.
        std::function<bool()> keepGoing;
    };

    // Decodes until stopped, calling picturesReady when the pictures of a request are decoded.
    void run(const std::function<void()>& picturesReady);
    bool nextJob(Job& job);
    bool decodeCurrent(Job& job);
    void decodeAhead(Job& job);
    // Converts the stored frames to RGB pictures of their tracks' sizes until stopped.
    void runConversions();
    // The stored frame nearest the play-head (the one that shows now, or up to kConvertedAhead after
    // it in the direction of the rate) that lacks the picture of its track's size, waited for; false
    // once stopped. The lock is held.
    bool nextConversion(std::unique_lock<std::mutex>& guard, size_t& track, StoredFrame& stored);
    std::optional<StoredFrame> storedFrame(size_t track, SInt64 time);
    void put(UInt64 forVersion, size_t track, StoredFrame stored);
    // Stores a decoded frame, or keeps the picture of a decoding stopped short as the track's passing
    // picture; whether the decoding reached its frame.
    bool take(UInt64 forVersion, size_t track, DecodedFrame decoded);
    bool superseded(UInt64 forSerial);
    bool allStoredAt(SInt64 time);
    // Whether every track holds the frame at time and the next count frames in the direction of
    // rate (or all those up to its end). The lock is held.
    bool storedAhead(SInt64 time, double rate, int count) const;
};

struct MoviePlayer::VideoTrack {
    Track track = nullptr;
    TrackTimeline timeline;
    std::shared_ptr<const VideoFrame> shown;
    std::shared_ptr<const RGBFrame> shownImage;
};

struct MoviePlayer::Ticker {
    QTimer timer;
};

void MoviePlayer::Worker::put(UInt64 forVersion, size_t track, StoredFrame stored)
{
    std::lock_guard guard(lock);
    if (forVersion != version || track >= store.size())
        return;
    FrameStore& frames = store[track];
    std::erase_if(frames, [&stored](const StoredFrame& old) { return old.start < stored.end && stored.start < old.end; });
    frames.insert(std::upper_bound(frames.begin(), frames.end(), stored.start,
                                   [](SInt64 start, const StoredFrame& old) { return start < old.start; }),
                  std::move(stored));
    // Frames wholly behind the play-head go first, then those furthest ahead.
    const bool backwards = rate < 0;
    std::erase_if(frames, [this, backwards](const StoredFrame& old) {
        return !old.holds(target) && (backwards ? old.start > target : old.end <= target);
    });
    while (frames.size() > kStoredFrames) {
        if (backwards)
            frames.pop_front();
        else
            frames.pop_back();
    }
    decoded.notify_all();
    converting.notify_one();
}

bool MoviePlayer::Worker::take(UInt64 forVersion, size_t track, DecodedFrame decoded)
{
    if (decoded.reached) {
        put(forVersion, track, std::move(decoded.stored));
        return true;
    }
    std::lock_guard guard(lock);
    if (forVersion == version && track < passing.size() && decoded.stored.frame)
        passing[track] = std::move(decoded.stored.frame);
    return false;
}

bool MoviePlayer::Worker::superseded(UInt64 forSerial)
{
    std::lock_guard guard(lock);
    return stop || serial != forSerial;
}

bool MoviePlayer::Worker::allStoredAt(SInt64 time)
{
    return std::all_of(store.begin(), store.end(), [time](const FrameStore& frames) { return storedAt(frames, time); });
}

bool MoviePlayer::Worker::storedAhead(SInt64 time, double rate, int count) const
{
    for (size_t track = 0; track < store.size() && track < timelines.size(); ++track) {
        SInt64 cursor = time;
        for (int frames = 0; frames <= count && cursor >= 0 && cursor <= timelines[track].end(); ++frames) {
            const StoredFrame* stored = storedAt(store[track], cursor);
            if (!stored)
                return false;
            cursor = rate > 0 ? stored->end : stored->start - 1;
        }
    }
    return true;
}

std::optional<StoredFrame> MoviePlayer::Worker::storedFrame(size_t track, SInt64 time)
{
    std::lock_guard guard(lock);
    const StoredFrame* stored = track < store.size() ? storedAt(store[track], time) : nullptr;
    return stored ? std::optional<StoredFrame>(*stored) : std::nullopt;
}

bool MoviePlayer::Worker::nextJob(Job& job)
{
    std::unique_lock guard(lock);
    wake.wait(guard, [this, &job] { return stop || serial != job.serial; });
    if (stop)
        return false;
    if (version != job.version || job.decoders.size() != timelines.size()) {
        job.version = version;
        job.decoders.clear();
        job.timelines = timelines;
        for (const TrackTimeline& timeline : job.timelines)
            job.decoders.emplace_back(&timeline, &probed, stopping.get_token());
    }
    job.time = target;
    job.rate = rate;
    job.serial = serial;
    job.keepGoing = [this, forSerial = serial] { return !superseded(forSerial); };
    return true;
}

bool MoviePlayer::Worker::decodeCurrent(Job& job)
{
    bool decodedAny = false;
    for (size_t track = 0; track < job.decoders.size(); ++track) {
        if (storedFrame(track, job.time))
            continue;
        decodedAny = true;
        if (!take(job.version, track, job.decoders[track].decode(job.time, job.keepGoing)))
            break;
    }
    return decodedAny;
}

void MoviePlayer::Worker::decodeAhead(Job& job)
{
    const int ahead = job.rate != 0 ? kPlayingAhead : kStoppedAhead;
    std::vector<SInt64> cursor(job.decoders.size(), job.time);
    for (int step = 0; step < ahead && !superseded(job.serial); ++step) {
        for (size_t track = 0; track < job.decoders.size(); ++track) {
            if (cursor[track] == LLONG_MIN)
                continue;
            std::optional<StoredFrame> current = storedFrame(track, cursor[track]);
            if (!current) {
                DecodedFrame decoded = job.decoders[track].decode(cursor[track], job.keepGoing);
                if (!decoded.reached)
                    return;
                current = decoded.stored;
                put(job.version, track, std::move(decoded.stored));
            }
            cursor[track] = job.rate >= 0 ? current->end : current->start - 1;
            if (cursor[track] < 0 || cursor[track] > job.timelines[track].end())
                cursor[track] = LLONG_MIN;
        }
        if (std::all_of(cursor.begin(), cursor.end(), [](SInt64 at) { return at == LLONG_MIN; }))
            return;
    }
}

bool MoviePlayer::Worker::nextConversion(std::unique_lock<std::mutex>& guard, size_t& track, StoredFrame& stored)
{
    const StoredFrame* found = nullptr;
    converting.wait(guard, [&] {
        found = nullptr;
        long nearest = kConvertedAhead + 1;
        for (size_t index = 0; index < store.size() && index < pictureSizes.size() && !stop; ++index) {
            const FrameStore& frames = store[index];
            const QSize size = pictureSizes[index];
            const auto now = std::find_if(frames.begin(), frames.end(), [this](const StoredFrame& stored) { return stored.holds(target); });
            if (size.isEmpty() || now == frames.end())
                continue;
            const long first = now - frames.begin();
            for (long steps = 0; steps < nearest; ++steps) {
                const long at = rate < 0 ? first - steps : first + steps;
                if (at < 0 || at >= static_cast<long>(frames.size()))
                    break;
                const StoredFrame& candidate = frames[static_cast<size_t>(at)];
                if (candidate.frame && candidate.convertedSize != size) {
                    found = &candidate;
                    track = index;
                    nearest = steps;
                }
            }
        }
        return stop || found;
    });
    if (stop)
        return false;
    stored = *found;
    return true;
}

void MoviePlayer::Worker::runConversions()
{
    std::vector<std::unique_ptr<RGBFrameConverter>> converters;
    std::unique_lock guard(lock);
    size_t track = 0;
    StoredFrame stored;
    while (nextConversion(guard, track, stored)) {
        const UInt64 forVersion = version;
        const QSize size = pictureSizes[track];
        while (converters.size() <= track)
            converters.push_back(std::make_unique<RGBFrameConverter>());
        guard.unlock();
        std::shared_ptr<const RGBFrame> image = converters[track]->convert(*stored.frame, size);
        guard.lock();
        if (forVersion != version || track >= store.size())
            continue;
        auto same = std::find_if(store[track].begin(), store[track].end(),
                                 [&stored](const StoredFrame& kept) { return kept.start == stored.start && kept.frame == stored.frame; });
        if (same != store[track].end()) {
            same->image = std::move(image);
            same->convertedSize = size;
        }
    }
}

void MoviePlayer::Worker::run(const std::function<void()>& picturesReady)
{
    Job job;
    while (nextJob(job)) {
        if (decodeCurrent(job))
            picturesReady();
        decodeAhead(job);
    }
}

// The worker is not made with make_shared: a picture call still queued when the player ends (at
// quit it never runs) keeps only the shared count through its weak reference, not the worker.
MoviePlayer::MoviePlayer(Movie movie)
    : movie_(movie), worker_(new Worker), sound_(std::make_unique<MovieSound>(movie))
{
    ticker_ = std::make_unique<Ticker>();
    ticker_->timer.setSingleShot(true);
    ticker_->timer.setTimerType(Qt::PreciseTimer);
    ticker_->timer.callOnTimeout([this] {
        request(pictureTime());
        announceIfNew();
        scheduleFollow();
    });
    worker_->probed = std::move(movie_->probedSources);
    observer_ = addMovieObserver(*movie_, [this](MovieChange change) { changed(change); });
    sound_->changed(MovieChange::rate);
    follow();
}

MoviePlayer::~MoviePlayer()
{
    ticker_.reset();
    sound_.reset();
    removeMovieObserver(*movie_, observer_);
    worker_->alive = false;
    {
        std::lock_guard guard(worker_->lock);
        worker_->stop = true;
    }
    worker_->stopping.request_stop();
    worker_->wake.notify_all();
    worker_->converting.notify_all();
    if (worker_->thread.joinable())
        worker_->thread.join();
    if (worker_->converter.joinable())
        worker_->converter.join();
}

SInt64 MoviePlayer::pictureTime()
{
    return shownTime(*movie_);
}

void MoviePlayer::changed(MovieChange change)
{
    if (change == MovieChange::pictures)
        return;
    sound_->changed(change);
    follow();
}

void MoviePlayer::follow()
{
    const SInt64 time = pictureTime();
    refreshTracks();
    request(time);
    scheduleFollow();
}

void MoviePlayer::scheduleFollow()
{
    // Stopped, not destroyed: the movie may stop inside the timer's own call.
    const double rate = movie_->play.rate;
    if (rate == 0) {
        ticker_->timer.stop();
        return;
    }
    const SInt64 time = pictureTime();
    const auto [start, end] = activeRange(*movie_);
    SInt64 units = rate > 0 ? end - time : time - start + 1;
    bool decoding = false;
    bool unshown = false;
    {
        std::lock_guard guard(worker_->lock);
        for (size_t track = 0; track < worker_->store.size(); ++track) {
            if (const StoredFrame* stored = storedAt(worker_->store[track], time)) {
                units = std::min(units, rate > 0 ? stored->end - time : time - stored->start + 1);
                unshown = unshown || (track < tracks_.size() && stored->frame != tracks_[track].shown);
            } else {
                decoding = true;
            }
        }
    }
    const double seconds = static_cast<double>(std::max<SInt64>(units, 1)) / (std::abs(rate) * movie_->timeScale);
    int interval = static_cast<int>(std::min<double>(std::ceil(seconds * 1000), kLongestFollow));
    if (decoding)
        interval = std::min(interval, kDecodingFollow);
    // A frame that became current while the last ones were shown (a slow paint) is shown at once,
    // not skipped for the next.
    if (unshown)
        interval = kShortestFollow;
    ticker_->timer.start(std::max(interval, kShortestFollow));
}

void MoviePlayer::refreshTracks()
{
    std::vector<VideoTrack> tracks;
    for (const auto& track : movie_->tracks)
        if (track->mediaType == VideoMediaType && track->enabled)
            tracks.push_back({track.get(), TrackTimeline(*track, movie_->timeScale, movieDuration(*movie_)), nullptr, nullptr});
    const bool same = std::equal(tracks.begin(), tracks.end(), tracks_.begin(), tracks_.end(),
                                 [](const VideoTrack& a, const VideoTrack& b) {
                                     return a.track == b.track && a.timeline == b.timeline;
                                 });
    if (same)
        return;
    for (VideoTrack& track : tracks) {
        auto kept = std::find_if(tracks_.begin(), tracks_.end(),
                                 [&track](const VideoTrack& old) { return old.track == track.track; });
        if (kept != tracks_.end()) {
            // Until the new timeline's frame is decoded.
            track.shown = kept->shown;
            track.shownImage = kept->shownImage;
        }
    }
    tracks_ = std::move(tracks);
    {
        std::lock_guard guard(worker_->lock);
        ++worker_->version;
        worker_->timelines.clear();
        for (const VideoTrack& track : tracks_)
            worker_->timelines.push_back(track.timeline);
        worker_->store.assign(tracks_.size(), {});
        worker_->passing.assign(tracks_.size(), nullptr);
        passPictureSizes();
        ++worker_->serial;
    }
    if (!tracks_.empty() && !worker_->thread.joinable()) {
        std::weak_ptr<Worker> weak = worker_;
        auto picturesReady = [weak, this] {
            dispatch_async_main([weak, this] {
                std::shared_ptr<Worker> worker = weak.lock();
                if (worker && worker->alive)
                    picturesDecoded();
            });
        };
        worker_->thread = std::thread([worker = worker_, picturesReady] { worker->run(picturesReady); });
    }
    worker_->wake.notify_all();
}

void MoviePlayer::passPictureSizes()
{
    worker_->pictureSizes.assign(tracks_.size(), QSize());
    for (size_t track = 0; track < tracks_.size(); ++track)
        for (const TrackPictureSize& size : pictureSizes_)
            if (size.track == tracks_[track].track)
                worker_->pictureSizes[track] = QSize(size.width, size.height);
}

void MoviePlayer::setPictureSizes(std::vector<TrackPictureSize> sizes)
{
    const auto same = [](const TrackPictureSize& a, const TrackPictureSize& b) {
        return a.track == b.track && a.width == b.width && a.height == b.height;
    };
    if (std::equal(sizes.begin(), sizes.end(), pictureSizes_.begin(), pictureSizes_.end(), same))
        return;
    pictureSizes_ = std::move(sizes);
    refreshTracks();
    {
        std::lock_guard guard(worker_->lock);
        passPictureSizes();
    }
    if (!pictureSizes_.empty() && !worker_->converter.joinable())
        worker_->converter = std::thread([worker = worker_] { worker->runConversions(); });
    worker_->converting.notify_all();
}

void MoviePlayer::request(SInt64 time)
{
    {
        std::lock_guard guard(worker_->lock);
        const double rate = movie_->play.rate;
        if (time == worker_->target && rate == worker_->rate)
            return;
        // Playing on at the same rate with frames enough stored ahead: the play-head moves (the
        // store keeps what lies ahead of it) and the worker sleeps on.
        const bool playingOn = rate != 0 && rate == worker_->rate && worker_->storedAhead(time, rate, kRefillAhead);
        worker_->target = time;
        worker_->rate = rate;
        worker_->converting.notify_one();
        if (playingOn)
            return;
        ++worker_->serial;
    }
    worker_->wake.notify_all();
}

void MoviePlayer::picturesDecoded()
{
    announceIfNew();
    scheduleFollow();
}

void MoviePlayer::announceIfNew()
{
    std::vector<std::shared_ptr<const VideoFrame>> frames;
    for (const TrackPicture& picture : picturesAt(pictureTime()))
        frames.push_back(picture.frame);
    if (frames == announced_)
        return;
    announced_ = std::move(frames);
    movieChanged(*movie_, MovieChange::pictures);
}

namespace {

TrackPicture placed(Track track, std::shared_ptr<const VideoFrame> frame, std::shared_ptr<const RGBFrame> image)
{
    Fixed width = 0;
    Fixed height = 0;
    GetTrackDimensions(track, &width, &height);
    const auto& matrix = track->matrix.matrix;
    TrackPicture picture{track, std::move(frame), std::move(image), track->layer};
    picture.left = Fix2X(matrix[2][0]);
    picture.top = Fix2X(matrix[2][1]);
    picture.width = Fix2X(width) * Fix2X(matrix[0][0]);
    picture.height = Fix2X(height) * Fix2X(matrix[1][1]);
    if (track->graphicsMode == graphicsModeBlend) {
        const RGBColor& weight = track->graphicsOpColor;
        picture.opacity = (double(weight.red) + weight.green + weight.blue) / (3.0 * 65535.0);
    }
    return picture;
}

}  // namespace

std::vector<TrackPicture> MoviePlayer::picturesAt(SInt64 time)
{
    std::vector<TrackPicture> pictures;
    {
        std::lock_guard guard(worker_->lock);
        for (size_t track = 0; track < tracks_.size() && track < worker_->store.size(); ++track) {
            std::shared_ptr<const VideoFrame> passing = std::exchange(worker_->passing[track], nullptr);
            if (const StoredFrame* stored = storedAt(worker_->store[track], time)) {
                tracks_[track].shown = stored->frame;
                tracks_[track].shownImage = stored->image;
            } else if (passing) {
                tracks_[track].shown = std::move(passing);
                tracks_[track].shownImage = nullptr;
            }
        }
    }
    for (const VideoTrack& track : tracks_)
        if (track.shown)
            pictures.push_back(placed(track.track, track.shown, track.shownImage));
    if (pictures.size() > 1)
        std::stable_sort(pictures.begin(), pictures.end(),
                         [](const TrackPicture& a, const TrackPicture& b) { return a.layer > b.layer; });
    return pictures;
}

std::vector<TrackPicture> MoviePlayer::pictures()
{
    const SInt64 time = pictureTime();
    refreshTracks();
    request(time);
    return picturesAt(time);
}

bool MoviePlayer::waitForPictures(double timeoutSeconds)
{
    const SInt64 time = pictureTime();
    refreshTracks();
    request(time);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(std::max(timeoutSeconds, 0.0));
    std::unique_lock guard(worker_->lock);
    return worker_->decoded.wait_until(guard, deadline, [this, time] { return worker_->allStoredAt(time); });
}

MoviePlayer& moviePlayer(Movie movie)
{
    if (!movie->player)
        movie->player = std::make_shared<MoviePlayer>(movie);
    return *static_cast<MoviePlayer*>(movie->player.get());
}

std::vector<TrackPicture> moviePictures(Movie movie)
{
    return movie ? moviePlayer(movie).pictures() : std::vector<TrackPicture>{};
}

void setMoviePictureSizes(Movie movie, std::vector<TrackPictureSize> sizes)
{
    if (movie && (movie->player || !sizes.empty()))
        moviePlayer(movie).setPictureSizes(std::move(sizes));
}

bool waitForMoviePictures(Movie movie, double timeoutSeconds)
{
    return movie && moviePlayer(movie).waitForPictures(timeoutSeconds);
}

}  // namespace platform::media
