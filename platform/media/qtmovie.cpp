// QTMovie over the movie model.
#include "platform/media/qtmovie.h"

#include "platform/media/export/export_settings.h"
#include "platform/media/ffmpeg_library.h"
#include "platform/media/movie_chapters.h"
#include "platform/media/export/movie_flatten.h"
#include "platform/media/reference_movie.h"

#include "platform/appkit/services/key_value_observing.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/cf/data.h"
#include "platform/cf/number.h"

#include "platform/media/ffmpeg.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

const CFStringRef QTMovieRateDidChangeNotification = CFSTR("QTMovieRateDidChangeNotification");
const CFStringRef QTMovieTimeDidChangeNotification = CFSTR("QTMovieTimeDidChangeNotification");
const CFStringRef QTMovieDidEndNotification = CFSTR("QTMovieDidEndNotification");
const CFStringRef QTMovieEditedNotification = CFSTR("QTMovieEditedNotification");
const CFStringRef QTMovieVolumeDidChangeNotification = CFSTR("QTMovieVolumeDidChangeNotification");
const CFStringRef QTMovieFlatten = CFSTR("QTMovieFlatten");
const CFStringRef QTMovieExport = CFSTR("QTMovieExport");
const CFStringRef QTMovieExportType = CFSTR("QTMovieExportType");
const CFStringRef QTMovieExportManufacturer = CFSTR("QTMovieExportManufacturer");
const CFStringRef QTMovieExportSettings = CFSTR("QTMovieExportSettings");

namespace platform::media {
// Adds the movie to the live movies (qtmovie_attributes.cpp), or removes it.
void registerLiveMovie(const QTMovie* movie, bool live);
}  // namespace platform::media

namespace {

constexpr CFTypeID kMovieTypeID = 0x51544D56;   // 'QTMV'

std::string pathOfURL(CFURLRef url)
{
    CFRef<CFStringRef> scheme = CFRef<CFStringRef>::adopt(url ? CFURLCopyScheme(url) : nullptr);
    if (!scheme || CFStringCompare(scheme, CFSTR("file"), kCFCompareCaseInsensitive) != kCFCompareEqualTo)
        return {};
    CFRef<CFStringRef> path = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle));
    return CFStringToUTF8(path);
}

// The time in the scale, rounded; nothing for an indefinite time or an invalid scale.
bool timeInScale(QTTime time, TimeScale scale, SInt64& value)
{
    if (time.timeScale <= 0 || scale <= 0 || (time.flags & kQTTimeIsIndefinite))
        return false;
    value = platform::media::ffmpeg().av_rescale_q(time.timeValue, AVRational{1, static_cast<int>(std::min<long>(time.timeScale, INT32_MAX))},
                         AVRational{1, scale});
    return true;
}

}  // namespace

QTMovie::QTMovie(Movie movie, std::string file)
    : movie_(movie), file_(std::move(file)), fileIsReference_(!file_.empty() && platform::media::IsReferenceMovieFile(file_))
{
    if (movie_)
        observer_ = platform::media::addMovieObserver(*movie_, [this](platform::media::MovieChange change) { postChange(change); });
    platform::media::registerLiveMovie(this, true);
}

QTMovie::~QTMovie()
{
    platform::media::registerLiveMovie(this, false);
    if (movie_)
        platform::media::removeMovieObserver(*movie_, observer_);
    DisposeMovie(movie_);
}

void QTMovie::postChange(platform::media::MovieChange change)
{
    using platform::media::MovieChange;
    CFStringRef name = nullptr;
    switch (change) {
    case MovieChange::rate: name = QTMovieRateDidChangeNotification; break;
    case MovieChange::time: name = QTMovieTimeDidChangeNotification; break;
    case MovieChange::end: name = QTMovieDidEndNotification; break;
    case MovieChange::edits: name = QTMovieEditedNotification; break;
    case MovieChange::volume: name = QTMovieVolumeDidChangeNotification; break;
    default: return;
    }
    NSNotificationCenter::defaultCenter()->postNotificationName(name, this);
}

float QTMovie::rate() const
{
    return static_cast<float>(Fix2X(GetMovieRate(movie_)));
}

void QTMovie::setRate(float rate)
{
    SetMovieRate(movie_, X2Fix(rate));
}

void QTMovie::play()
{
    StartMovie(movie_);
}

void QTMovie::stop()
{
    StopMovie(movie_);
}

QTTime QTMovie::currentTime() const
{
    return QTMakeTime(movie_ ? platform::media::currentTime(*movie_) : 0, GetMovieTimeScale(movie_));
}

void QTMovie::setCurrentTime(QTTime time)
{
    SInt64 value = 0;
    if (movie_ && timeInScale(time, movie_->timeScale, value)) {
        TimeRecord record{value, movie_->timeScale};
        SetMovieTime(movie_, &record);
    }
}

void QTMovie::gotoBeginning()
{
    GoToBeginningOfMovie(movie_);
}

void QTMovie::gotoEnd()
{
    GoToEndOfMovie(movie_);
}

namespace {

void step(Movie movie, Fixed direction)
{
    TimeValue next = -1;
    GetMovieNextInterestingTime(movie, nextTimeStep, 0, nullptr, GetMovieTime(movie, nullptr), direction, &next, nullptr);
    if (next >= 0)
        SetMovieTimeValue(movie, next);
}

}  // namespace

void QTMovie::stepForward()
{
    StopMovie(movie_);
    step(movie_, fixed1);
}

void QTMovie::stepBackward()
{
    StopMovie(movie_);
    step(movie_, -fixed1);
}

float QTMovie::volume() const
{
    return static_cast<float>(GetMovieVolume(movie_)) / 0x0100;
}

void QTMovie::setVolume(float volume)
{
    SetMovieVolume(movie_, static_cast<SInt16>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 0x0100)));
}

bool QTMovie::loops() const
{
    return GetMoviePlayHints(movie_) & hintsLoop;
}

void QTMovie::setLoops(bool loops)
{
    SetMoviePlayHints(movie_, loops ? long{hintsLoop} : 0L, hintsLoop);
}

CFTypeID QTMovie::typeID() const
{
    return kMovieTypeID;
}

QTMovie* QTMovie::movieWithURL(CFURLRef url)
{
    std::string path = pathOfURL(url);
    Movie movie = nullptr;
    if (path.empty() || NewMovieFromPath(path, &movie) != noErr)
        return nullptr;
    auto* object = new QTMovie(movie, path);
    CFAutorelease(object);
    return object;
}

QTMovie* QTMovie::newMovieToWritableFile(CFStringRef path)
{
    std::string file = CFStringToUTF8(path);
    std::error_code error;
    if (file.empty() || !std::filesystem::is_directory(std::filesystem::absolute(file, error).parent_path(), error))
        return nullptr;
    auto* object = new QTMovie(NewMovie(0), file);
    object->fileIsReference_ = true;
    object->editable_ = true;
    return object;
}

QTTime QTMovie::duration() const
{
    return QTMakeTime(platform::media::movieDuration(*movie_), GetMovieTimeScale(movie_));
}

void QTMovie::insertSegmentOfMovie_timeRange_atTime(const QTMovie* source, QTTimeRange range, QTTime time)
{
    SInt64 from = 0, length = 0, at = 0;
    const MovieRecord* sourceMovie = source ? source->movie_ : nullptr;
    if (!editable_ || !sourceMovie || !timeInScale(range.time, sourceMovie->timeScale, from)
        || !timeInScale(range.duration, sourceMovie->timeScale, length) || !timeInScale(time, movie_->timeScale, at))
        return;
    std::ignore = platform::media::insertSegment(*sourceMovie, *movie_, from, length, at);
}

bool QTMovie::canUpdateMovieFile() const
{
    if (!fileIsReference_)
        return false;
    std::error_code error;
    std::filesystem::path file = std::filesystem::absolute(file_, error);
    bool fileWritable = !std::filesystem::exists(file, error) || access(file.c_str(), W_OK) == 0;
    return fileWritable && access(file.parent_path().c_str(), W_OK) == 0;
}

bool QTMovie::updateMovieFile()
{
    return fileIsReference_ && platform::media::WriteReferenceMovie(movie_, file_) == noErr;
}

QTMovie* QTMovie::copy() const
{
    return movie_ ? new QTMovie(platform::media::copyMovie(*movie_), "") : nullptr;
}

namespace {

// The container of an export type; null for a type that no exporter here writes.
const char* exportContainer(OSType type)
{
    static const std::pair<const char*, const char*> kContainers[] = {
        {"MooV", "mov"}, {"M4VH", "mp4"}, {"M4V ", "mp4"}, {"M4VP", "mp4"},
        {"iphE", "mp4"}, {"AVF ", "mp4"}, {"3gpp", "3gp"},
    };
    for (const auto& [code, container] : kContainers) {
        if (platform::media::fourCharCodeOf(code) == type)
            return container;
    }
    return nullptr;
}

bool isTrue(CFDictionaryRef attributes, CFStringRef key)
{
    return attributes && CFDictionaryGetValue(attributes, key) == kCFBooleanTrue;
}

// The settings of the export the attributes ask for; paramErr for an unknown type,
// invalidExportSettingsErr for settings that are refused.
OSErr exportSettingsOf(CFDictionaryRef attributes, platform::media::ExportSettings* settings)
{
    SInt64 type = 0;
    auto number = static_cast<CFNumberRef>(CFDictionaryGetValue(attributes, QTMovieExportType));
    if (!number || CFGetTypeID(number) != CFNumberGetTypeID() || !CFNumberGetValue(number, kCFNumberSInt64Type, &type))
        return paramErr;
    const char* container = exportContainer(static_cast<OSType>(type));
    if (!container)
        return paramErr;
    auto data = static_cast<CFDataRef>(CFDictionaryGetValue(attributes, QTMovieExportSettings));
    if (data && CFGetTypeID(data) != CFDataGetTypeID())
        return platform::media::invalidExportSettingsErr;
    std::optional<platform::media::MovieExportSettings> chosen =
        data ? platform::media::MovieExportSettingsFromAtoms(CFDataGetBytePtr(data), static_cast<std::size_t>(CFDataGetLength(data)))
             : platform::media::MovieExportSettings{};
    if (!chosen)
        return platform::media::invalidExportSettingsErr;
    *settings = platform::media::EncoderSettingsOf(*chosen);
    settings->container = container;
    SInt64 manufacturer = 0;
    auto maker = static_cast<CFNumberRef>(CFDictionaryGetValue(attributes, QTMovieExportManufacturer));
    if (maker && CFGetTypeID(maker) == CFNumberGetTypeID() && CFNumberGetValue(maker, kCFNumberSInt64Type, &manufacturer))
        settings->hintTracks = manufacturer == kHintExporterManufacturer;
    return noErr;
}

// A new error of the status, with a description that says what failed.
CFErrorRef writeError(OSErr status)
{
    const char* text = "The movie could not be written.";
    switch (status) {
    case fnfErr: text = "A media file of the movie is missing."; break;
    case paramErr: text = "The movie has nothing to write, or the export type is not supported."; break;
    case ioErr: text = "The movie file could not be written."; break;
    case dskFulErr: text = "The disk is full: the movie file could not be written."; break;
    case platform::media::movieEncodingFailedErr: text = "The movie could not be encoded."; break;
    case platform::media::flattenCancelledErr: text = "The export was cancelled."; break;
    case platform::media::invalidExportSettingsErr: text = "The export settings are not valid."; break;
    default: break;
    }
    CFRef<CFStringRef> description = CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8));
    const void* keys[] = {kCFErrorLocalizedDescriptionKey};
    const void* values[] = {description.get()};
    CFRef<CFDictionaryRef> info = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    return CFErrorCreate(nullptr, CFSTR("NSOSStatusErrorDomain"), status, info.get());
}

}  // namespace

bool QTMovie::writeToFile_withAttributes(CFStringRef path, CFDictionaryRef attributes)
{
    return writeToFile_withAttributes_error(path, attributes, nullptr);
}

bool QTMovie::writeToFile_withAttributes_error(CFStringRef path, CFDictionaryRef attributes, CFErrorRef* error)
{
    std::string file = path ? CFStringToUTF8(path) : std::string();
    OSErr written = noErr;
    platform::media::ExportSettings settings;
    if (!movie_ || file.empty())
        written = invalidMovie;
    else if (isTrue(attributes, QTMovieExport))
        written = exportSettingsOf(attributes, &settings);
    else if (!isTrue(attributes, QTMovieFlatten))
        written = platform::media::WriteReferenceMovie(movie_, file);
    if (written == noErr && (isTrue(attributes, QTMovieExport) || isTrue(attributes, QTMovieFlatten))) {
        platform::media::FlattenProgress progress;
        if (auto* delegate = dynamic_cast<QTMovieDelegate*>(delegate_))
            progress = [this, delegate](double fraction) { return delegate->movie_shouldContinueOperation_atPercent(this, fraction); };
        written = platform::media::ExportMovieToPath(movie_, file, settings, progress);
    }
    if (written != noErr && error)
        *error = writeError(written);
    return written == noErr;
}

void QTMovie::setDelegate(NSObject* delegate)
{
    NSKeyValueChangeScope change(this, CFSTR("delegate"));
    delegate_ = delegate;
}

void QTMovie::task()
{
    auto* delegate = dynamic_cast<QTMovieDelegate*>(delegate_);
    if (delegate && delegate->movieShouldTask(this))
        return;
    MoviesTask(movie_, 0);
}

NSInteger QTMovie::chapterCount() const
{
    return static_cast<NSInteger>(GetMovieChapters(movie_).size());
}

NSInteger QTMovie::chapterIndexForTime(QTTime time) const
{
    const std::vector<MovieChapter> chapters = GetMovieChapters(movie_);
    if (chapters.empty() || (time.flags & kQTTimeIsIndefinite) || time.timeScale <= 0)
        return -1;
    const auto scale = static_cast<long double>(GetMovieTimeScale(movie_));
    const auto held = std::upper_bound(chapters.begin(), chapters.end(), time, [&](QTTime t, const MovieChapter& chapter) {
        return static_cast<long double>(t.timeValue) * scale < static_cast<long double>(chapter.start) * t.timeScale;
    });
    return held == chapters.begin() ? 0 : static_cast<NSInteger>(held - chapters.begin()) - 1;
}

QTTime QTMovie::startTimeOfChapter(NSInteger index) const
{
    const std::vector<MovieChapter> chapters = GetMovieChapters(movie_);
    if (chapters.empty() && index == 0)
        return QTZeroTime;
    if (index < 0 || index >= static_cast<NSInteger>(chapters.size()))
        return {0, 1, kQTTimeIsIndefinite};
    return QTMakeTime(chapters[static_cast<std::size_t>(index)].start, GetMovieTimeScale(movie_));
}

void QTMovie::setAssociatedObject(const void* key, CFTypeRef value)
{
    if (value)
        associated_[key] = CFRef<CFTypeRef>::retain(value);
    else
        associated_.erase(key);
}

CFTypeRef QTMovie::associatedObject(const void* key) const
{
    const auto found = associated_.find(key);
    return found == associated_.end() ? nullptr : found->second.get();
}
