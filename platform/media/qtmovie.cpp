// QTMovie over the movie model.
#include "platform/media/qtmovie.h"

#include "platform/media/movie_model.h"
#include "platform/media/reference_movie.h"

#include "platform/media/ffmpeg.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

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
    value = av_rescale_q(time.timeValue, AVRational{1, static_cast<int>(std::min<long>(time.timeScale, INT32_MAX))},
                         AVRational{1, scale});
    return true;
}

}  // namespace

QTMovie::QTMovie(Movie movie, std::string file)
    : movie_(movie), file_(std::move(file)), fileIsReference_(!file_.empty() && platform::media::IsReferenceMovieFile(file_))
{
}

QTMovie::~QTMovie()
{
    DisposeMovie(movie_);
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
    platform::media::insertSegment(*sourceMovie, *movie_, from, length, at);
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
