// The Synergy importer's folder and movie: the clips joined, then written again sample by sample.
#include "importers/import_library/synergy_importer.h"

#include "platform/appkit/services/main_queue.h"
#include "platform/cf/date.h"
#include "platform/cf/developer_log.h"
#include "platform/cf/string.h"
#include "platform/media/movie_editing.h"
#include "platform/media/movie_samples.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;
using platform::media::MovieSample;
using platform::media::SampleStatus;

namespace {

constexpr TimeScale jointScale = 90000;
constexpr double clipJoinSeconds = 0.002;
constexpr double minimumNominalRate = 10;

CFRef<CFErrorRef> mediaError(OSErr code)
{
    return ZBDescribedError(CFSTR("KQMediaErrorDomain"), "media error " + std::to_string(code));
}

CFRef<CFErrorRef> fileSystemError(const std::error_code& code)
{
    return ZBPosixError(code.value());
}

// Names compared with digit runs taken as numbers: "clip2" before "clip10".
bool numericLess(const std::string& a, const std::string& b)
{
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[j]);
        if (std::isdigit(ca) && std::isdigit(cb)) {
            std::size_t ei = i, ej = j;
            while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei])))
                ++ei;
            while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej])))
                ++ej;
            std::string_view na = std::string_view(a).substr(i, ei - i), nb = std::string_view(b).substr(j, ej - j);
            while (na.size() > 1 && na.front() == '0')
                na.remove_prefix(1);
            while (nb.size() > 1 && nb.front() == '0')
                nb.remove_prefix(1);
            if (na.size() != nb.size())
                return na.size() < nb.size();
            if (na != nb)
                return na < nb;
            i = ei;
            j = ej;
        } else {
            if (ca != cb)
                return ca < cb;
            ++i;
            ++j;
        }
    }
    return a.size() - i < b.size() - j;
}

// The folder's entries without hidden ones, by name; none with the error when it cannot be listed
// or holds anything but files and folders (a FIFO or a device would block or never end a read).
std::optional<std::vector<std::string>> visibleEntries(const std::string& folder, std::error_code& failure)
{
    std::vector<std::string> entries;
    fs::directory_iterator listing(folder, failure);
    if (failure)
        return std::nullopt;
    for (const fs::directory_entry& entry : listing) {
        std::string name = entry.path().filename().string();
        if (name.empty() || name.front() == '.')
            continue;
        const fs::file_type type = entry.status(failure).type();
        if (failure || (type != fs::file_type::regular && type != fs::file_type::directory)) {
            failure = failure ? failure : std::make_error_code(std::errc::operation_not_supported);
            return std::nullopt;
        }
        entries.push_back(entry.path().string());
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

Track firstTrackOfType(Movie movie, OSType type)
{
    for (long i = 1; i <= GetMovieTrackCount(movie); ++i)
        if (Track track = GetMovieIndTrack(movie, i); GetTrackMediaType(track) == type)
            return track;
    return nullptr;
}

platform::media::ExportSettings videoSettings()
{
    platform::media::ExportSettings settings;
    settings.videoCodec = platform::media::VideoCodec::h264;
    settings.videoBitRate = static_cast<int>(ZBSynergyExplicitDataRate);
    return settings;
}

platform::media::ExportSettings audioSettings()
{
    platform::media::ExportSettings settings;
    settings.soundCodec = platform::media::SoundCodec::aac;
    settings.soundBitRate = 128000;
    settings.sampleRate = 44100;
    settings.channels = 2;
    return settings;
}

}  // namespace

// The reader, the writer and the channels of a running import.
struct ZBSynergyImporter::Writing {
    explicit Writing(Movie movie, const std::string& output) : reader(movie), writer(output) {}
    platform::media::MovieSampleReader reader;
    platform::media::MovieSampleWriter writer;
    std::shared_ptr<ZBSampleBufferChannel> videoSampleBufferChannel;
    std::shared_ptr<ZBSampleBufferChannel> audioSampleBufferChannel;
    int channelsRunning = 0;
};

ZBSynergyImporter::~ZBSynergyImporter()
{
    if (serializationQueue_)
        serializationQueue_->async([writing = std::shared_ptr<Writing>(std::move(writing_))] {});
}

std::shared_ptr<ZBSynergyImporter> ZBSynergyImporter::importerWithSynergyFolderURL_error(const std::string& folder,
                                                                                      ZBErrorOut error)
{
    return importerWithPath_error<ZBSynergyImporter>(folder, error);
}

std::optional<std::vector<std::string>> ZBSynergyImporter::folderContent() const
{
    std::error_code failure;
    std::optional<std::vector<std::string>> entries = visibleEntries(path(), failure);
    if (!entries)
        platform::developerLog(platform::LogLevel::Warning, "import_library", "Folder content failed: %s",
                               failure.message().c_str());
    return entries;
}

std::optional<std::string> ZBSynergyImporter::CSVFileURL() const
{
    std::optional<std::vector<std::string>> entries = folderContent();
    if (!entries)
        return std::nullopt;
    for (const std::string& entry : *entries)
        if (fs::path(entry).extension() == ".csv")
            return entry;
    return std::nullopt;
}

std::optional<std::vector<std::string>> ZBSynergyImporter::videoURLsFromFolderURL_error(const std::string& folder,
                                                                                      ZBErrorOut error)
{
    std::error_code failure;
    std::optional<std::vector<std::string>> clips = visibleEntries(folder, failure);
    if (!clips) {
        if (error)
            *error = fileSystemError(failure);
        return std::nullopt;
    }
    std::sort(clips->begin(), clips->end(), [](const std::string& a, const std::string& b) {
        return numericLess(fs::path(a).filename().string(), fs::path(b).filename().string());
    });
    return clips;
}

bool ZBSynergyImporter::isValidReturningError(ZBErrorOut error) const
{
    return isValidFolderURLReturningError(error);
}

bool ZBSynergyImporter::isValidFolderURLReturningError(ZBErrorOut error) const
{
    std::optional<std::vector<std::string>> entries = folderContent();
    if (!entries) {
        ZBSetError(error, ZBImportErrorInvalidContent);
        return false;
    }
    const bool hasVideo = std::any_of(entries->begin(), entries->end(), [](const std::string& entry) {
        return fs::path(entry).filename() == ZBSynergyVideoFolderPathComponent;
    });
    if (!hasVideo) {
        ZBSetError(error, ZBImportErrorInvalidContent);
        return false;
    }
    if (!CSVFileURL())
        return true;
    CFRef<CFErrorRef> failure;
    if (cachedXMLDataReturningError(&failure))
        return true;
    if (error)
        *error = failure ? failure : ZBImportErrors::errorWithCode_underlyingError(ZBImportErrorInvalidContent, nullptr);
    return false;
}

ZBTimeRange ZBSynergyImporter::videoTimeRange(Movie clip)
{
    Track video = clip ? firstTrackOfType(clip, VideoMediaType) : nullptr;
    if (!video)
        return {0, 0, false};
    const double scale = GetMovieTimeScale(clip);
    const ZBTimeRange track{GetTrackOffset(video) / scale, GetTrackDuration(video) / scale};
    TrackMediaDescription description;
    if (GetTrackMediaDescription(video, &description) != noErr || description.duration <= 0 || description.durationScale <= 0)
        return track;
    const double seconds = static_cast<double>(description.duration) / static_cast<double>(description.durationScale);
    if (description.sampleCount / seconds >= minimumNominalRate)
        return track;
    std::vector<double> times;
    if (GetTrackFrameTimes(video, &times) != noErr || times.size() < 2)
        return track;
    const double last = times.back();
    return {times.front(), last + (last - times[times.size() - 2]) - times.front()};
}

Movie ZBSynergyImporter::assetFromFolderURL_error(const std::string& videoFolder, std::vector<ZBTimeRange>& places,
                                                  ZBErrorOut error) const
{
    places.clear();
    std::unique_ptr<MovieRecord, MovieDeleter> joint(NewMovie(0));
    SetMovieTimeScale(joint.get(), jointScale);
    Track jointVideo = nullptr;
    Track jointAudio = NewMovieTrackOfType(joint.get(), SoundMediaType, 0, 0, 256);
    std::optional<std::vector<std::string>> clips = videoURLsFromFolderURL_error(videoFolder, error);
    if (!clips)
        return nullptr;
    double insertion = 0;
    for (const std::string& url : *clips) {
        Movie opened = nullptr;
        if (NewMovieFromPath(url, &opened) != noErr || !opened) {
            platform::developerLog(platform::LogLevel::Warning, "import_library", "asset is not composable at URL: %s", url.c_str());
            ZBSetError(error, ZBImportErrorClipNotComposable, nullptr,
                       CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(url.c_str())).get());
            return nullptr;
        }
        std::unique_ptr<MovieRecord, MovieDeleter> clip(opened);
        Track video = firstTrackOfType(clip.get(), VideoMediaType);
        if (!video)
            continue;
        if (!jointVideo) {
            SInt32 width = 0, height = 0;
            GetTrackSourceDimensions(video, &width, &height);
            jointVideo = NewMovieTrackOfType(joint.get(), VideoMediaType, width, height, 0);
        }
        const ZBTimeRange range = videoTimeRange(clip.get());
        const double scale = GetMovieTimeScale(clip.get());
        const auto in = static_cast<TimeValue>(std::llround(range.start * scale));
        const auto length = static_cast<TimeValue>(std::llround(range.duration * scale));
        const auto at = static_cast<TimeValue>(std::llround(insertion * jointScale));
        if (OSErr inserted = InsertTrackSegment(clip.get(), video, joint.get(), jointVideo, in, length, at); inserted != noErr) {
            ZBSetError(error, ZBImportErrorClipComposition, mediaError(inserted).get());
            return nullptr;
        }
        const double shift = places.empty() ? 0 : clipJoinSeconds;
        places.push_back({insertion + shift, range.duration - shift});
        if (Track audio = firstTrackOfType(clip.get(), SoundMediaType)) {
            if (OSErr inserted = InsertTrackSegment(clip.get(), audio, joint.get(), jointAudio, in, length, at); inserted != noErr) {
                ZBSetError(error, ZBImportErrorClipComposition, mediaError(inserted).get());
                return nullptr;
            }
        }
        insertion += range.duration;
    }
    return joint.release();
}

bool ZBSynergyImporter::createAssetFromVideoFolderIfNeedReturningError(ZBErrorOut error) const
{
    std::lock_guard lock(mutex_);
    if (!localAsset_ && !localAssetError_) {
        CFRef<CFErrorRef> failure;
        localAsset_.reset(assetFromFolderURL_error((fs::path(path()) / ZBSynergyVideoFolderPathComponent).string(),
                                                   videoTimeRangeValues_, &failure));
        localAssetError_ = localAsset_ ? CFRef<CFErrorRef>() : failure;
    }
    if (!localAsset_ && error)
        *error = localAssetError_;
    return localAsset_ != nullptr;
}

double ZBSynergyImporter::estimatedTimeOfCompletionTimeInterval() const
{
    const double done = progress_;
    if (done >= 1)
        return 0;
    if (done <= 0)
        return -1;
    return (1 - done) * ((CFAbsoluteTimeGetCurrent() - startTimeInterval_) / done);
}

void ZBSynergyImporter::importToOutputURL_progressMinimalStep_progressBlock_completeBlock(const std::string& outputURL,
                                                                                        double step, ProgressBlock progress,
                                                                                        CompleteBlock complete)
{
    importToOutputURL_timelineType_progressMinimalStep_progressBlock_completeBlock(outputURL, 2, step, std::move(progress),
                                                                                   std::move(complete));
}

void ZBSynergyImporter::importToOutputURL_timelineType_progressMinimalStep_progressBlock_completeBlock(
    const std::string& outputURL, long type, double step, ProgressBlock progress, CompleteBlock complete)
{
    progress_ = 0;
    reportedProgress_ = 0;
    {
        std::lock_guard lock(mutex_);
        cachedXMLData_.reset();
        timelineType_ = type;
    }
    progressMinimalStep_ = step;
    progressBlock_ = std::move(progress);
    completeBlock_ = std::move(complete);
    outputURL_ = outputURL;
    startTimeInterval_ = CFAbsoluteTimeGetCurrent();
    cancelled_ = false;
    finished_ = false;
    CFRef<CFErrorRef> failure;
    if (!isValidReturningError(&failure)) {
        completeWithErrorCode_underlyingError(ZBImportErrorInvalidContent, failure.get());
        return;
    }
    if (!createAssetFromVideoFolderIfNeedReturningError(&failure)) {
        completeWithErrorCode_underlyingError(ZBImportErrorUnableToOpenFile, failure.get());
        return;
    }
    reEncodeAsset();
}

void ZBSynergyImporter::completeWithErrorCode_underlyingError(CFIndex code, CFErrorRef underlying)
{
    finished_ = true;
    CFRef<CFErrorRef> error = ZBImportErrors::errorWithCode_underlyingError(code, underlying);
    dispatch_async_main([complete = completeBlock_, error] {
        if (complete)
            complete(std::nullopt, std::string(), error);
    });
}

void ZBSynergyImporter::reEncodeAsset()
{
    if (!serializationQueue_) {
        char name[96];
        std::snprintf(name, sizeof name, "<ZBSynergyImporter: %p> serialization queue", static_cast<void*>(this));
        serializationQueue_ = std::make_shared<SerialQueue>(name);
    }
    serializationQueue_->async([self = shared_from_this()] {
        if (self->cancelled_)
            return;
        self->timeRange_ = {0, static_cast<double>(GetMovieDuration(self->localAsset_.get())) / jointScale};
        std::error_code removal;
        fs::remove(self->outputURL_, removal);
        if (removal) {
            self->readingAndWritingDidFinishSuccessfully_withError(false, fileSystemError(removal));
            return;
        }
        CFRef<CFErrorRef> failure;
        if (!self->setUpReaderAndWriterReturningError(&failure) || !self->startReadingAndWritingReturningError(&failure))
            self->readingAndWritingDidFinishSuccessfully_withError(false, failure);
    });
}

bool ZBSynergyImporter::setUpReaderAndWriterReturningError(ZBErrorOut error)
{
    writing_ = std::make_unique<Writing>(localAsset_.get(), outputURL_);
    OSErr failed = noErr;
    auto video = writing_->reader.addTrackOfType(VideoMediaType, videoSettings(), writing_->writer, &failed);
    if (failed == noErr && video.output)
        writing_->videoSampleBufferChannel = ZBSampleBufferChannel::initWithAssetReaderOutput_assetWriterInput_assetReader_serializationQueue(
            *video.output, *video.input, writing_->reader, serializationQueue_);
    auto audio = failed == noErr ? writing_->reader.addTrackOfType(SoundMediaType, audioSettings(), writing_->writer, &failed)
                                 : platform::media::MovieSampleReader::Pair{};
    if (failed == noErr && audio.output)
        writing_->audioSampleBufferChannel = ZBSampleBufferChannel::initWithAssetReaderOutput_assetWriterInput_assetReader_serializationQueue(
            *audio.output, *audio.input, writing_->reader, serializationQueue_);
    if (failed != noErr || (!video.output && !audio.output)) {
        if (video.output && !audio.output)
            platform::developerLog(platform::LogLevel::Warning, "import_library", "can't add audio output");
        ZBSetError(error, ZBImportErrorClipPreparation, mediaError(failed == noErr ? paramErr : failed).get());
        return false;
    }
    return true;
}

bool ZBSynergyImporter::startReadingAndWritingReturningError(ZBErrorOut error)
{
    if (!writing_->reader.startReading()) {
        ZBSetError(error, ZBImportErrorReaderWriterStart, mediaError(writing_->reader.error()).get());
        return false;
    }
    if (!writing_->writer.startWriting()) {
        ZBSetError(error, ZBImportErrorReaderWriterStart, mediaError(writing_->writer.error()).get());
        return false;
    }
    auto* video = writing_->videoSampleBufferChannel.get();
    auto* audio = writing_->audioSampleBufferChannel.get();
    writing_->channelsRunning = (video ? 1 : 0) + (audio ? 1 : 0);
    auto completed = [weak = weak_from_this()] {
        if (auto self = weak.lock(); self && self->writing_ && --self->writing_->channelsRunning == 0)
            self->channelsDidComplete();
    };
    if (audio)
        audio->startWithDelegate_completionHandler(video ? nullptr : this, completed);
    if (video)
        video->startWithDelegate_completionHandler(this, completed);
    return true;
}

void ZBSynergyImporter::channelsDidComplete()
{
    Writing& w = *writing_;
    if (cancelled_) {
        w.reader.cancelReading();
        w.writer.cancelWriting();
        readingAndWritingDidFinishSuccessfully_withError(true, {});
        return;
    }
    CFRef<CFErrorRef> underlying;
    if (w.reader.status() == SampleStatus::failed)
        underlying = mediaError(w.reader.error());
    else if (!w.writer.finishWriting())
        underlying = mediaError(w.writer.error());
    if (!underlying) {
        readingAndWritingDidFinishSuccessfully_withError(true, {});
        return;
    }
    double last = 0;
    for (const auto& channel : {w.videoSampleBufferChannel, w.audioSampleBufferChannel})
        if (channel)
            last = std::max(last, channel->presentationTime());
    CFRef<CFStringRef> url = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(urlFromPresentationTime(last).c_str()));
    readingAndWritingDidFinishSuccessfully_withError(
        false, ZBImportErrors::errorWithCode_underlyingError_URL(ZBImportErrorClipsImport, underlying.get(), url.get()));
}

std::string ZBSynergyImporter::urlFromPresentationTime(double seconds) const
{
    auto place = std::find_if(videoTimeRangeValues_.begin(), videoTimeRangeValues_.end(),
                              [seconds](const ZBTimeRange& range) { return seconds >= range.start && seconds < range.end(); });
    std::optional<std::vector<std::string>> clips =
        videoURLsFromFolderURL_error((fs::path(path()) / ZBSynergyVideoFolderPathComponent).string(), nullptr);
    const auto index = static_cast<std::size_t>(place - videoTimeRangeValues_.begin());
    return clips && place != videoTimeRangeValues_.end() && index < clips->size() ? (*clips)[index] : std::string();
}

void ZBSynergyImporter::sampleBufferChannel_didReadSampleBuffer(ZBSampleBufferChannel&, const MovieSample& sample)
{
    if (timeRange_.duration <= 0)
        return;
    const double reached = (sample.presentationSeconds - timeRange_.start + (sample.durationKnown ? sample.durationSeconds : 0))
                           / timeRange_.duration;
    progress_ = reached;
    if (reached - reportedProgress_ < progressMinimalStep_)
        return;
    reportedProgress_ = reached;
    if (progressBlock_)
        progressBlock_(reached, estimatedTimeOfCompletionTimeInterval());
}

void ZBSynergyImporter::readingAndWritingDidFinishSuccessfully_withError(bool success, CFRef<CFErrorRef> error)
{
    if (finished_.exchange(true))
        return;
    const bool cancelled = cancelled_;
    if (success && !cancelled) {
        CFRef<CFErrorRef> failure;
        if (!cachedXMLDataReturningError(&failure)) {
            success = false;
            error = failure;
        }
    }
    if (writing_ && !success) {
        writing_->reader.cancelReading();
        writing_->writer.cancelWriting();
    }
    if (!success || cancelled) {
        std::error_code removal;
        if (fs::exists(outputURL_, removal) && !fs::remove(outputURL_, removal))
            platform::developerLog(platform::LogLevel::Warning, "import_library", "Couldn't delete temporary asset due to error=%s",
                                   removal.message().c_str());
    }
    if (serializationQueue_)
        serializationQueue_->async([writing = std::shared_ptr<Writing>(std::move(writing_))] {});
    const double reached = progress_;
    const double remaining = estimatedTimeOfCompletionTimeInterval();
    dispatch_async_main([self = shared_from_this(), success, cancelled, error, reached, remaining] {
        if (success) {
            if (self->progressBlock_)
                cancelled ? self->progressBlock_(reached, remaining) : self->progressBlock_(1, 0);
            if (self->completeBlock_)
                self->completeBlock_(self->data(), self->outputURL_, {});
        } else {
            if (self->progressBlock_)
                self->progressBlock_(reached, remaining);
            if (self->completeBlock_)
                self->completeBlock_(std::nullopt, std::string(), error);
        }
        self->cancelled_ = false;
    });
}

void ZBSynergyImporter::cancel()
{
    if (finished_)
        return;
    cancelled_ = true;
    if (!serializationQueue_) {
        readingAndWritingDidFinishSuccessfully_withError(true, {});
        return;
    }
    serializationQueue_->async([self = shared_from_this()] {
        if (self->writing_) {
            self->writing_->reader.cancelReading();
            self->writing_->writer.cancelWriting();
            for (const auto& channel : {self->writing_->videoSampleBufferChannel, self->writing_->audioSampleBufferChannel})
                if (channel)
                    channel->cancel();
        }
        self->readingAndWritingDidFinishSuccessfully_withError(true, {});
    });
}
