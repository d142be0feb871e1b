#include "movie/movie_frame_pictures.h"

#include "core/error_log.h"
#include "movie/movie_box.h"
#include "movie/movie_saving.h"
#include "movie/movie_control.h"
#include "platform/appkit/services/pasteboard.h"
#include "platform/cf/array.h"
#include "platform/media/movie_pictures.h"
#include "platform/media/qtmovie.h"

#include <algorithm>

using platform::media::StillFrame;

namespace {

constexpr SInt32 kFieldHeight = 480;
constexpr double kDecodeSeconds = 5.0;

struct Size {
    SInt32 width = 0;
    SInt32 height = 0;
};

Size naturalSize(Movie movie)
{
    Rect bounds{};
    GetMovieNaturalBoundsRect(movie, &bounds);
    return {bounds.right - bounds.left, bounds.bottom - bounds.top};
}

// True when the movie shows a decoded picture at the time; its current time is put back.
bool showsPictureAt(Movie movie, TimeValue time)
{
    const TimeValue before = GetMovieTime(movie, nullptr);
    SetMovieTimeValue(movie, time);
    const bool shown = platform::media::waitForMoviePictures(movie, kDecodeSeconds) &&
                       !platform::media::moviePictures(movie).empty();
    SetMovieTimeValue(movie, before);
    return shown;
}

StillFrame directPicture(Movie movie, TimeValue time)
{
    const Size size = naturalSize(movie);
    return platform::media::MoviePictureAtTime(movie, time, size.width, size.height, kDecodeSeconds);
}

void keepField(StillFrame& picture, SInt32 fieldMode)
{
    if (fieldMode == kUpperField)
        picture.doubleLines();
    else if (fieldMode == kLowerField)
        picture.doubleOddLines();
}

}  // namespace

StillFrame GetMoviePict_(Movie movie, TimeValue time, SInt32 fieldMode)
{
    if (!movie)
        return StillFrame(0, 0);
    StillFrame picture(0, 0);
    if (showsPictureAt(movie, time)) {
        picture = directPicture(movie, time);
    } else {
        Bug(CFSTR("GetMoviePict_: the movie gives no picture at the time; taken through a temporary movie"));
        picture = GetMoviePict_by_compressing_to_Apple_TV__902(movie, time);
    }
    if (picture.valid() && naturalSize(movie).height >= kFieldHeight)
        keepField(picture, fieldMode);
    return picture;
}

StillFrame GetMoviePict_(Movie movie, double seconds, SInt32 fieldMode)
{
    if (!movie)
        return StillFrame(0, 0);
    return GetMoviePict_(movie, TimeValue(SInt32(GetMovieTimeScale(movie)) * seconds), fieldMode);
}

StillFrame GetMoviePict_by_compressing_to_Apple_TV__902(Movie movie, TimeValue time)
{
    if (!movie)
        return StillFrame(0, 0);
    const TimeValue half = GetMovieTimeScale(movie) / 2;
    const TimeValue start = std::max<TimeValue>(0, time - half);
    const TimeValue end = std::min<TimeValue>(GetMovieDuration(movie), time + half);
    Movie stretch = NewMovie(0);
    if (!stretch)
        return StillFrame(0, 0);
    std::ignore = InsertMovieSegment(movie, stretch, start, std::max<TimeValue>(0, end - start), 0);
    Rect box{};
    GetMovieBox_(movie, &box);
    SetMovieBox_(stretch, &box);
    QTMovie* copy = QTMOVIE__Create_QTMovie_from_QuickTime_Movie_using_temp_file_on_disk(nullptr, stretch);
    DisposeMovie(stretch);
    if (!copy || !copy->quickTimeMovie())
        return StillFrame(0, 0);
    return directPicture(copy->quickTimeMovie(), time - start);
}

namespace {

constexpr SInt32 kFullFrame = 2;   // a field mode that keeps both fields

}  // namespace

void KQCopyMovieFrameToPasteBoard()
{
    WindowRef window = nullptr;
    Movie movie = nullptr;
    Get_Front_Movie_Window_and_Movie(window, movie);
    if (!movie)
        return;
    const platform::media::StillFrame frame = GetMoviePict_(movie, GetMovieTime(movie, nullptr), kFullFrame);
    const CFRef<CFDataRef> tiff = CFRef<CFDataRef>::adopt(platform::media::NewTIFFDataFromStillFrame(frame));
    if (!tiff)
        return;
    NSPasteboard* pasteboard = NSPasteboard::generalPasteboard();
    const void* types[] = {NSPasteboardTypeTIFF};
    const CFRef<CFArrayRef> declared = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, types, 1, &kCFTypeArrayCallBacks));
    pasteboard->declareTypes_owner(declared.get(), nullptr);
    pasteboard->setData_forType(tiff.get(), NSPasteboardTypeTIFF);
}
