#include "export_session.h"
#include "export_presets.h"

#include "core/cocoa_extensions.h"
#include "core/text/translation.h"
#include "drawing/movie_drawings.h"
#include "movie/angles.h"
#include "movie_overlay_text.h"
#include "movie/movie_resize.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/developer_log.h"
#include "platform/media/movie_editing.h"
#include "platform/media/qtmovie.h"
#include "platform/media/still_frame.h"
#include "platform/toolbox/files.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>
#include <tuple>

namespace {

constexpr const char* kSessionModule = "movie/export/export_session";
std::atomic<SInt32> gCurrentExportCount{0};

std::string sessionText(CFStringRef english)
{
    return CFStringToUTF8(KQTranslate(english, CFSTR("Movie export")));
}

KQExportError makeError(std::string domain, SInt64 code)
{
    KQExportError error;
    error.domain = std::move(domain);
    error.code = code;
    return error;
}

Track firstVideoTrack(Movie movie)
{
    for (long index = 1; movie && index <= GetMovieTrackCount(movie); ++index)
        if (GetTrackMediaType(GetMovieIndTrack(movie, index)) == VideoMediaType)
            return GetMovieIndTrack(movie, index);
    return nullptr;
}

long soundTrackCount(Movie movie)
{
    long count = 0;
    for (long index = 1; movie && index <= GetMovieTrackCount(movie); ++index)
        count += GetTrackMediaType(GetMovieIndTrack(movie, index)) == SoundMediaType;
    return count;
}

SInt64 rescale(SInt64 value, long from, long to)
{
    return from == to || from <= 0 ? value : (value * to + from / 2) / from;
}

KQExportError mediaError(OSErr code)
{
    KQExportError error = makeError(KQMediaErrorDomain, code);
    error.description = code == dskFulErr ? sessionText(CFSTR("The disk is full.")) : sessionText(CFSTR("The movie could not be written."));
    return error;
}

// The track of the composition that a piece of this kind goes to: video into the one video track,
// after what it already shows; every sound piece into a new sound track of its own (the export
// mixes them).
Track compositionTrack(Movie composition, Track source, bool isVideo)
{
    for (long index = 1; isVideo && index <= GetMovieTrackCount(composition); ++index) {
        Track track = GetMovieIndTrack(composition, index);
        if (GetTrackMediaType(track) == VideoMediaType)
            return track;
    }
    SInt32 width = 0;
    SInt32 height = 0;
    GetTrackSourceDimensions(source, &width, &height);
    return NewMovieTrackOfType(composition, isVideo ? VideoMediaType : SoundMediaType, width, height, 0x0100);
}

// A movie holding the piece of the track from its own time 0.
Movie pieceAsset(Movie movie, Track track, const QTTimeRange& range)
{
    Movie asset = NewMovie(0);
    SInt32 width = 0;
    SInt32 height = 0;
    GetTrackSourceDimensions(track, &width, &height);
    Track copy = NewMovieTrackOfType(asset, GetTrackMediaType(track), width, height, GetTrackVolume(track));
    const OSErr error = InsertTrackSegment(movie, track, asset, copy, static_cast<TimeValue>(range.time.timeValue),
                                           static_cast<TimeValue>(range.duration.timeValue), 0);
    if (error != noErr) {
        DisposeMovie(asset);
        return nullptr;
    }
    return asset;
}

}  // namespace

// --- utilities ---

KQVideoCompression AVAsset_KQExport::compression720HDVideoSettings()
{
    return {1280, 720, "main", "4.1", 12, 6000000};
}

KQVideoCompression AVAsset_KQExport::compression1080HDVideoSettings()
{
    return {1920, 1080, "main", "4.1", 12, 9600000};
}

KQAudioCompression AVAsset_KQExport::compressionAAC128kbStereoAudioSettings()
{
    return {128000, 44100, 2};
}

KQVideoCompression AVAsset_KQExport::compressionFenwyVideoSettings()
{
    return {1280, 720, "main", "", 60, 3145728};
}

KQAudioCompression AVAsset_KQExport::compressionFenwyAudioSettings()
{
    KQAudioCompression settings = compressionAAC128kbStereoAudioSettings();
    settings.bitRate = 131072;
    return settings;
}

KQExportError AVAsset_KQExport::errorExportUnknown()
{
    KQExportError error = makeError(CFStringToUTF8(KQErrorDomain), 0);
    error.description = sessionText(CFSTR("Export error"));
    error.recoverySuggestion = sessionText(CFSTR("Unable to export movie"));
    return error;
}

KQExportError AVAsset_KQExport::errorCannotConvert()
{
    KQExportError error = makeError(CFStringToUTF8(KQErrorDomain), 0);
    error.description = sessionText(CFSTR("Export error"));
    error.failureReason = sessionText(CFSTR("Quillmatch is unable to convert this format."));
    return error;
}

Movie AVAsset_KQExport::loadAssetFromURL(const std::string& path, KQExportError* error)
{
    Movie movie = nullptr;
    if (NewMovieFromPath(path, &movie) != noErr || !movie || GetMovieTrackCount(movie) == 0) {
        DisposeMovie(movie);
        if (error)
            *error = errorExportUnknown();
        return nullptr;
    }
    return movie;
}

bool KQIsTSMovie(const std::string& path)
{
    const std::string extension = std::filesystem::path(path).extension().string();
    std::string lower(extension);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.size() >= 3 && lower.ends_with("ts");
}

// --- pump ---

KQFastExportManager::KQFastExportManager(Movie asset) : asset_(asset) {}

KQFastExportManager::~KQFastExportManager()
{
    DisposeMovie(asset_);
}

void KQFastExportManager::exportURL(const std::string& outputPath,
                                    const std::optional<platform::media::ExportSettings>& settings,
                                    std::function<void()> completion)
{
    std::thread([self = shared_from_this(), outputPath, settings, completion = std::move(completion)]() mutable {
        double reported = -1;
        auto progress = [&](double fraction) {
            while (self->pauseHandler && self->pauseHandler() && !(self->cancelHandler && self->cancelHandler()))
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (self->cancelHandler && self->cancelHandler())
                return false;
            if (self->progressHandler && (reported < 0 || fraction - reported > 0.002)) {
                reported = fraction;
                self->progressHandler(fraction);
            }
            return true;
        };
        platform::media::ExportSettings chosen = settings.value_or(platform::media::ExportSettings{});
        chosen.drawOnPictures = self->frameHandler;
        const OSErr result = platform::media::ExportMovieToPath(self->asset_, outputPath, chosen, progress);
        if (result == noErr && self->progressHandler)
            self->progressHandler(1.0);
        if (result == noErr || result == platform::media::flattenCancelledErr) {
            completion();
        } else if (self->errorHandler) {
            self->errorHandler(result);
        }
        // The handlers hold the session, which holds movies and windows: they go on the main thread.
        dispatch_async_main([keep = std::move(self)] {});
    }).detach();
}

// --- session ---

std::shared_ptr<KQExportSession> KQExportSession::initWithMovie(QTMovie* movie)
{
    auto session = std::shared_ptr<KQExportSession>(new KQExportSession);
    session->self_ = session;
    session->movie_ = movie;
    if (movie)
        movie->retain();
    session->frameDuration = QTZeroTime;
    return session;
}

std::shared_ptr<KQExportSession> KQExportSession::initWithURL(const std::string& path)
{
    return initWithURLs({path});
}

std::shared_ptr<KQExportSession> KQExportSession::initWithURLs(const std::vector<std::string>& paths)
{
    auto session = std::shared_ptr<KQExportSession>(new KQExportSession);
    session->self_ = session;
    session->urls_ = paths;
    return session;
}

std::shared_ptr<KQExportSession> KQExportSession::initWithAsset(Movie asset)
{
    auto session = std::shared_ptr<KQExportSession>(new KQExportSession);
    session->self_ = session;
    session->asset_ = asset;
    return session;
}

KQExportSession::~KQExportSession()
{
    DisposeMovie(asset_);
    if (movie_)
        movie_->release();
}

SInt32 KQExportSession::currentExportCount()
{
    return gCurrentExportCount;
}

void KQExportSession::exportAsynchronouslyWithCompletionHandler(Completion block)
{
    ++gCurrentExportCount;
    exporting_ = true;
    running_ = self_.lock();
    completionHandler = [this, block = std::move(block)](bool success) {
        --gCurrentExportCount;
        auto keep = std::move(running_);
        if (block)
            block(success);
    };
    if (cancel_) {
        finish(false);
        return;
    }
    if (asset_)
        exportAsset();
    else if (!urls_.empty())
        exportURLs();
    else
        exportQTMovie();
}

void KQExportSession::finish(bool success)
{
    Completion handler = std::exchange(completionHandler, nullptr);
    if (handler)
        handler(success);
}

void KQExportSession::cancelExport()
{
    if (progress_ >= 1 || cancel_)
        return;
    cancel_ = true;
    finished_ = false;
    finish(false);
}

void KQExportSession::addOverlayTextUsingSourceWindow(NSWindow* window)
{
    allowOverlayText_ = true;
    overlayTextWindow_ = CFRef<NSWindow*>::retain(window);
}

std::shared_ptr<KQMovieOverlayText> KQExportSession::makeOverlayText()
{
    if (!allowOverlayText_)
        return nullptr;
    NSSize size{};
    if (videoCompression)
        size = NSMakeSize(videoCompression->width, videoCompression->height);
    if (size.height <= 0 && movie_) {
        SInt32 width = 0;
        SInt32 height = 0;
        MOVIE_RESIZE__Get_Largest_Source_Media_Width_and_Height(movie_->quickTimeMovie(), &width, &height);
        size = NSMakeSize(width, height);
    }
    auto overlay = std::make_shared<KQMovieOverlayText>(movie_, overlayTextWindow_.get(), size);
    if (overlay->valid())
        return overlay;
    allowOverlayText_ = false;
    return nullptr;
}

std::shared_ptr<KQMovieOverlayText> KQExportSession::makeOverlayTextOnMainThread()
{
    std::shared_ptr<KQMovieOverlayText> overlay;
    dispatch_sync_main([&] { overlay = makeOverlayText(); });
    return overlay;
}

void KQExportSession::processFrame(platform::media::StillFrame& frame, QTTime presentationTime,
                                   KQMovieOverlayText* overlay, NSInteger* snapshotterChapter,
                                   std::unique_ptr<KQDrawingSnapshotter>* drawingSnapshotter) const
{
    if (overlay) {
        const double settingsHeight = videoCompression && videoCompression->height > 0 ? videoCompression->height : 0;
        const float scale = settingsHeight > 0 ? static_cast<float>(frame.height() / settingsHeight) : 1.0f;
        frame.drawWithGraphics([&](NSGraphicsContext* graphics) {
            overlay->addTextToContext(graphics->CGContext(), presentationTime, scale);
        });
    }
    if (allowDrawings)
        drawChapterDrawing(frame, presentationTime, snapshotterChapter, drawingSnapshotter);
}

void KQExportSession::drawChapterDrawing(platform::media::StillFrame& frame, QTTime presentationTime,
                                         NSInteger* snapshotterChapter,
                                         std::unique_ptr<KQDrawingSnapshotter>* drawingSnapshotter) const
{
    if (!movie_)
        return;
    const QTTime drawingTime{presentationTime.timeValue + 2, presentationTime.timeScale, presentationTime.flags};
    frame.drawWithGraphics([&](NSGraphicsContext* graphics) {
        KQDrawChapterDrawing(movie_, drawingTime, graphics->CGContext(),
                             CGRectMake(0, 0, static_cast<CGFloat>(frame.width()), static_cast<CGFloat>(frame.height())),
                             snapshotterChapter, drawingSnapshotter);
    });
}

void KQExportSession::exportQTMovie()
{
    Movie movie = movie_ ? movie_->quickTimeMovie() : nullptr;
    if (!movie) {
        unknownError("No movie");
        return;
    }
    UInt32 angle = exportAngle != 0 ? exportAngle : KQZoomAngle(movie_);
    if (angle == 0)
        angle = 1;
    const std::vector<Track> video = KQVideoTracksAtAngle(movie_, angle);
    const std::vector<Track> sound = KQAudioTracksAtAngle(movie_, angle);
    std::vector<KQTrackRangeItem> items = QTTrack_KQExport::sortedTracksNotOverlapping(video);
    for (auto& item : items)
        item.isVideo = true;
    for (const auto& item : QTTrack_KQExport::sortedTracks_withTrackRangesFrom(sound, video))
        items.push_back(item);
    if (items.empty()) {
        unknownError("No track ranges");
        return;
    }
    std::vector<Movie> assets;
    for (const auto& item : items) {
        if (cancel_)
            break;
        assets.push_back(pieceAsset(movie, item.track, item.range));
    }
    if (!cancel_)
        exportTrackRangesContainingAssets(items, assets);
    for (Movie asset : assets)
        DisposeMovie(asset);
}

Movie KQExportSession::combineMovies(KQExportError* error)
{
    Movie composition = NewMovie(0);
    for (const std::string& url : urls_) {
        if (KQIsTSMovie(url))
            containsTSMovie_ = true;
        Movie part = AVAsset_KQExport::loadAssetFromURL(url, error);
        if (!part) {
            DisposeMovie(composition);
            return nullptr;
        }
        const OSErr result =
            InsertMovieSegment(part, composition, 0, GetMovieDuration(part), GetMovieDuration(composition));
        DisposeMovie(part);
        if (result != noErr) {
            if (error)
                *error = mediaError(result);
            DisposeMovie(composition);
            return nullptr;
        }
    }
    return composition;
}

void KQExportSession::exportURLs()
{
    KQExportError error;
    Movie composition = combineMovies(&error);
    if (!composition) {
        processError(error);
        return;
    }
    asset_ = composition;
    exportAsset();
}

bool KQExportSession::needsComposition(Movie asset) const
{
    long videoTracks = 0;
    long soundTracks = 0;
    for (long index = 1; index <= GetMovieTrackCount(asset); ++index) {
        const OSType type = GetTrackMediaType(GetMovieIndTrack(asset, index));
        videoTracks += type == VideoMediaType;
        soundTracks += type == SoundMediaType;
    }
    const bool zeroFrameDuration = frameDuration.timeScale > 0 && frameDuration.timeValue == 0;
    return !(soundTracks < 2 && videoTracks < 2 && zeroFrameDuration);
}

void KQExportSession::exportAsset()
{
    if (!needsComposition(asset_)) {
        Movie asset = std::exchange(asset_, nullptr);
        exportAssetToPump(asset);
        return;
    }
    std::vector<KQTrackRangeItem> items;
    for (long index = 1; index <= GetMovieTrackCount(asset_); ++index) {
        Track track = GetMovieIndTrack(asset_, index);
        const OSType type = GetTrackMediaType(track);
        const QTTimeRange range = KQTrackRange(track);
        if ((type == VideoMediaType || type == SoundMediaType) && range.duration.timeValue > 0)
            items.push_back({track, range, type == VideoMediaType});
    }
    exportTrackRangesContainingAssets(items, {});
}

void KQExportSession::exportTrackRangesContainingAssets(std::vector<KQTrackRangeItem> items, const std::vector<Movie>& assets)
{
    Movie composition = NewMovie(0);
    const long scale = GetMovieTimeScale(composition);
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (cancel_) {
            DisposeMovie(composition);
            return;
        }
        const KQTrackRangeItem& item = items[index];
        Movie asset = index < assets.size() ? assets[index] : nullptr;
        Track source = asset ? GetMovieIndTrack(asset, 1) : item.track;
        Movie sourceMovie = asset ? asset : GetTrackMovie(item.track);
        if (!source) {
            DisposeMovie(composition);
            unknownError("Missing track");
            return;
        }
        const long itemScale = item.range.time.timeScale;
        const SInt64 start = rescale(item.range.time.timeValue, itemScale, scale);
        const SInt64 end = rescale(KQRangeEnd(item.range), itemScale, scale);
        const SInt64 sourceStart = asset ? 0 : item.range.time.timeValue;
        if (item.isVideo && !renderSize_) {
            const auto [width, height] = AVAssetTrack_KQExport::trackPresentationDimensions(source);
            renderSize_ = {static_cast<int>(std::lround(width)) & ~1, static_cast<int>(std::lround(height)) & ~1};
        }
        Track target = compositionTrack(composition, source, item.isVideo);
        // Where an earlier video piece still shows, it stays on top.
        const SInt64 from = item.isVideo ? std::max<SInt64>(start, GetTrackDuration(target)) : start;
        if (from >= end)
            continue;
        const long sourceScale = GetMovieTimeScale(sourceMovie);
        const OSErr result = InsertTrackSegment(
            sourceMovie, source, composition, target,
            static_cast<TimeValue>(sourceStart + rescale(from - start, scale, sourceScale)),
            static_cast<TimeValue>(rescale(end - from, scale, sourceScale)), static_cast<TimeValue>(from));
        if (result != noErr) {
            if (item.isVideo)
                platform::developerLog(platform::LogLevel::Note, kSessionModule, "Unable to insert track %d", result);
            else
                platform::developerLog(platform::LogLevel::Note, kSessionModule, "Unable to insert track");
            DisposeMovie(composition);
            processError(mediaError(result));
            return;
        }
    }
    DisposeMovie(std::exchange(asset_, composition));
    exportAssetToPump(nullptr);
}

platform::media::ExportSettings KQExportSession::pumpSettings(Movie asset) const
{
    platform::media::ExportSettings settings;
    settings.container = "mov";
    const Track video = firstVideoTrack(asset);
    if (videoCompression) {
        const KQVideoCompression fixed = AVAssetTrack_KQExport::fixVideoSettings(video, videoCompression);
        settings.videoCodec = platform::media::VideoCodec::h264;
        settings.width = fixed.width;
        settings.height = fixed.height;
        settings.pixelAspectH = fixed.pixelAspectHorizontalSpacing;
        settings.pixelAspectV = fixed.pixelAspectVerticalSpacing;
        settings.profile = fixed.profile;
        settings.level = fixed.level;
        settings.keyFrameInterval = fixed.keyFrameInterval;
        settings.videoBitRate = fixed.bitRate;
    } else if (renderSize_ && renderSize_->first > 0 && renderSize_->second > 0) {
        // Pieces of a composition are shown at the first one's displayed size, in square pixels,
        // turned with the pictures.
        std::tie(settings.width, settings.height) = *renderSize_;
        if (quarterTurns % 2 != 0)
            std::swap(settings.width, settings.height);
    } else {
        // Pictures encoded again keep the shape of their pixels.
        const KQVideoCompression source = AVAssetTrack_KQExport::fixVideoSettings(video, std::nullopt);
        settings.pixelAspectH = source.pixelAspectHorizontalSpacing;
        settings.pixelAspectV = source.pixelAspectVerticalSpacing;
    }
    if (audioCompression) {
        settings.soundCodec = platform::media::SoundCodec::aac;
        settings.soundBitRate = audioCompression->bitRate;
        settings.sampleRate = audioCompression->sampleRate;
        settings.channels = audioCompression->channels;
    }
    if (frameDuration.timeScale > 0 && frameDuration.timeValue > 0)
        settings.frameRate = static_cast<double>(frameDuration.timeScale) / static_cast<double>(frameDuration.timeValue);
    settings.quarterTurns = quarterTurns;
    settings.mirrored = mirrored;
    return settings;
}

void KQExportSession::exportAssetToPump(Movie asset)
{
    if (!asset)
        asset = std::exchange(asset_, nullptr);
    auto pump = std::make_shared<KQFastExportManager>(asset);
    std::weak_ptr<KQExportSession> weak = self_;
    auto self = self_.lock();
    std::shared_ptr<KQMovieOverlayText> overlay = overlayText ? overlayText : makeOverlayTextOnMainThread();
    // The chapter of the current snapshotter and that snapshotter, for this export only.
    struct DrawingState {
        NSInteger chapter = -1;
        std::unique_ptr<KQDrawingSnapshotter> snapshotter;
    };
    auto drawingState = std::make_shared<DrawingState>();
    if (overlay || allowDrawings) {
        pump->frameHandler = [weak, overlay, drawingState](platform::media::StillFrame& frame, double seconds) {
            constexpr long kScale = 90000;
            dispatch_sync_main([&] {
                auto session = weak.lock();
                if (session && !session->cancel_)
                    session->processFrame(frame, QTMakeTime(std::llround(seconds * kScale), kScale), overlay.get(),
                                          &drawingState->chapter, &drawingState->snapshotter);
            });
        };
    }
    pump->cancelHandler = [self] { return self->cancel_.load(); };
    pump->pauseHandler = [self] { return self->pause_.load(); };
    pump->errorHandler = [weak, drawingState](OSErr error) {
        dispatch_async_main([weak, error, drawingState] {
            drawingState->snapshotter.reset();
            if (auto session = weak.lock())
                session->processError(mediaError(error));
        });
    };
    pump->progressHandler = [weak](double value) {
        dispatch_async_main([weak, value] {
            auto session = weak.lock();
            if (!session || session->cancel_)
                return;
            session->progress_ = static_cast<float>(value);
            if (session->delegate)
                session->delegate->exportSession_progress(session.get(), session->progress_);
        });
    };
    platform::media::ExportSettings settings = pumpSettings(asset);
    // Several sound tracks (a composition's pieces) are heard together, as one mixed stream.
    settings.mixSound = soundTrackCount(asset) > 1;
    if (settings.mixSound && !audioCompression)
        settings.soundCodec = platform::media::SoundCodec::aac;
    const bool copyOnly = !videoCompression && !audioCompression && settings.frameRate == 0 && !pump->frameHandler &&
                          !settings.mixSound && quarterTurns == 0 && !mirrored;
    pump->exportURL(outputURL, copyOnly ? std::nullopt : std::optional(settings), [weak, drawingState] {
        dispatch_async_main([weak, drawingState] {
            drawingState->snapshotter.reset();
            auto session = weak.lock();
            if (!session)
                return;
            session->delegate = nullptr;
            if (!session->cancel_) {
                session->finished_ = true;
                session->finish(true);
            }
        });
    });
}

void KQExportSession::processError(const KQExportError& error)
{
    if (cancel_)
        return;
    cancel_ = true;
    KQExportError kept = error;
    if (error.domain == KQMediaErrorDomain && error.code != dskFulErr) {
        kept.description = sessionText(CFSTR("Quillmatch is unable to convert this file"));
        kept.failureReason = kept.description;
    } else if (error.underlying) {
        kept = *error.underlying;
    }
    error_ = kept;
    if (delegate)
        delegate->exportSession_error(this, kept);
    finished_ = false;
    finish(false);
}

void KQExportSession::unknownError(const std::string& reason)
{
    platform::developerLog(platform::LogLevel::Note, kSessionModule, "KQExportSession: Unknown Error: %s", reason.c_str());
    processError(AVAsset_KQExport::errorExportUnknown());
}

// --- session list ---

struct KQExportSessionList::Relay : KQExportSessionDelegate {
    explicit Relay(KQExportSessionList* list) : list(list) {}
    void exportSession_progress(KQExportSession*, float) override
    {
        if (list->delegate && !list->cancelled_)
            list->delegate->exportSessionList_progress(list, list->progress());
    }
    KQExportSessionList* list;
};

KQExportSessionList::KQExportSessionList(std::shared_ptr<KQExportSession> session) : relay_(std::make_unique<Relay>(this))
{
    if (session)
        sessions_.push_back(std::move(session));
}

KQExportSessionList::~KQExportSessionList() = default;

void KQExportSessionList::addExportSession(std::shared_ptr<KQExportSession> session)
{
    sessions_.push_back(session);
    if (delegate)
        delegate->exportSessionList_exportAdded(this, session.get());
}

void KQExportSessionList::cancelExports()
{
    cancelled_ = true;
    for (const auto& session : std::vector(sessions_)) {
        if (!session->isFinished())
            session->cancelExport();
    }
}

void KQExportSessionList::pauseExports(bool pause)
{
    for (const auto& session : sessions_) {
        if (!session->isFinished())
            session->setPause(pause);
    }
}

float KQExportSessionList::progress() const
{
    if (sessions_.empty())
        return 0;
    float sum = 0;
    for (const auto& session : sessions_)
        sum += session->isFinished() ? 1.0f : session->progress();
    return sum / static_cast<float>(sessions_.size());
}

void KQExportSessionList::startExports()
{
    if (sessions_.empty()) {
        platform::developerLog(platform::LogLevel::Note, kSessionModule, "startExports: no export session");
        return;
    }
    startSession(0);
}

void KQExportSessionList::startSession(std::size_t index)
{
    const std::shared_ptr<KQExportSession> session = sessions_[index];
    if (session->isExporting()) {
        sessionEnded(index, session->isFinished());
        return;
    }
    if (!session->videoCompression)
        session->videoCompression = videoCompression;
    if (!session->audioCompression)
        session->audioCompression = audioCompression;
    session->delegate = relay_.get();
    KQExportSession::Completion own = std::exchange(session->completionHandler, nullptr);
    session->exportAsynchronouslyWithCompletionHandler([self = shared_from_this(), index, own](bool success) {
        if (own)
            own(success);
        self->sessionEnded(index, success);
    });
}

void KQExportSessionList::sessionEnded(std::size_t index, bool success)
{
    if (ended_)
        return;
    const auto& session = sessions_[index];
    if (!success) {
        ended_ = true;
        const std::optional<KQExportError> error = session->error();
        cancelExports();
        if (error && delegate)
            delegate->exportSessionList_error(this, *error);
        else if (delegate)
            delegate->exportSessionListCancelled(this);
        if (completionHandler)
            completionHandler(false);
        return;
    }
    if (index + 1 < sessions_.size()) {
        startSession(index + 1);
        return;
    }
    ended_ = true;
    if (delegate)
        delegate->exportSessionListFinished(this);
    if (completionHandler)
        completionHandler(true);
}
