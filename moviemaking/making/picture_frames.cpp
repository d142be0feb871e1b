#include "picture_frames.h"

#include "core/files/file_paths.h"
#include "core/text/translation.h"
#include "text_movie.h"
#include "movie/track_offsets.h"
#include "platform/cf/string.h"
#include "platform/media/movie_editing.h"
#include "platform/media/reference_movie.h"
#include "platform/media/still_movie.h"
#include "ui/dialogs/alerts.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace {

constexpr SInt32 kFramesPerPicture = 8;
constexpr OSType kIntermediateCodec = 0x69636F64;   // 'icod'
constexpr std::string_view kInterlacedHdvName = "HDV 1080i";

OSType codecFor(OSType codecType, ConstStr255Param codecName)
{
    const std::string_view name = codecName ? std::string_view(reinterpret_cast<const char*>(codecName + 1), codecName[0])
                                            : std::string_view();
    return name.find(kInterlacedHdvName) != std::string_view::npos ? kIntermediateCodec : codecType;
}

void tellCannotCompress(OSType codec)
{
    std::string message = CFStringToUTF8(KQTranslate(CFSTR("Cannot compress with codec '**1**'."), nullptr));
    std::string code;
    for (int shift = 24; shift >= 0; shift -= 8)
        code += static_cast<char>((codec >> shift) & 0xFF);
    if (const auto at = message.find("**1**"); at != std::string::npos)
        message.replace(at, 5, code);
    Msg_cf(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(message)).get());
}

std::string pathOf(const FSSpec* file)
{
    FSRef ref{};
    if (!file || FSSpec_to_FSRef(file, &ref) != 0)
        return {};
    CFStringRef path = FILE__Copy_FSRef_to_NSString(&ref);
    return path ? CFStringToUTF8(path) : std::string();
}

// A file beside the movie, not yet taken, for the frames' media.
std::string framesPathBeside(const std::string& moviePath)
{
    for (int index = 1;; ++index) {
        const std::string path = moviePath + " frames " + std::to_string(index) + ".mov";
        std::error_code error;
        if (!std::filesystem::exists(path, error))
            return path;
    }
}

}  // namespace

OSErr Append_4_FRAME_PIC_to_Movie_on_DISK(const FSSpec* movieFile, const platform::media::StillFrame* picture,
                                          OSType codecType, ConstStr255Param codecName, OSType trackKey,
                                          TimeScale mediaScale, Rect frame, bool deinterlace)
{
    const OSType codec = codecFor(codecType, codecName);
    const SInt32 width = frame.right - frame.left;
    const SInt32 height = frame.bottom - frame.top;
    if (!picture || !picture->valid())
        return kPictureFramesNoPicture;
    if (!codec)
        return kPictureFramesNoCodec;
    if (width < 1)
        return kPictureFramesNoWidth;
    if (Does__GetMaxCompressionSize__produce_an_error_for_this_codec(codec) != noErr) {
        tellCannotCompress(codec);
        return kPictureFramesCannotWrite;
    }
    const std::string moviePath = pathOf(movieFile);
    if (moviePath.empty())
        return fnfErr;
    if (!platform::media::IsReferenceMovieFile(moviePath))
        return kPictureFramesCannotWrite;
    Movie movie = nullptr;
    if (const OSErr error = platform::media::ReadReferenceMovie(moviePath, &movie))
        return error;
    SetMovieActive(movie, false);

    platform::media::StillFrame image(width, height);
    image.draw(*picture, image.bounds());
    if (deinterlace)
        Deinterlace_image(image, image.bounds());
    const auto duration = static_cast<SInt32>(TextMovie_Sample_Duration(mediaScale));
    const std::string framesPath = framesPathBeside(moviePath);
    Movie frames = nullptr;
    if (!platform::media::WriteStillMovie(framesPath, {{&image, kFramesPerPicture, duration}}, mediaScale) ||
        NewMovieFromPath(framesPath, &frames) != noErr) {
        DisposeMovie(movie);
        return kPictureFramesCannotWrite;
    }
    Track track = TRACK__get_First_Video_Track_with_Size_and_Codec(movie, static_cast<SInt16>(width),
                                                                   static_cast<SInt16>(height), codec, trackKey);
    if (!track)
        track = NewMovieTrackOfType(movie, VideoMediaType, width, height, 0);
    const Track framesTrack = GetMovieIndTrack(frames, 1);
    const OSErr inserted =
        InsertTrackSegment(frames, framesTrack, movie, track, 0, GetMovieDuration(frames), GetMovieDuration(movie));
    DisposeMovie(frames);
    const OSErr written = inserted == noErr ? platform::media::WriteReferenceMovie(movie, moviePath) : inserted;
    DisposeMovie(movie);
    return written == noErr ? noErr : kPictureFramesNotClosed;
}
