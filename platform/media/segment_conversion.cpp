#include "platform/media/segment_conversion.h"

namespace platform::media {

OSErr ConvertSegmentToMovie(const std::string& input, const std::string& output, const ExportSettings& settings,
                            const FlattenProgress& progress)
{
    Movie movie = nullptr;
    if (OSErr opened = NewMovieFromPath(input, &movie); opened != noErr)
        return opened;
    ExportSettings encoding = settings;
    encoding.encodeAlways = true;
    const OSErr written = ExportMovieToPath(movie, output, encoding, progress);
    DisposeMovie(movie);
    return written;
}

}  // namespace platform::media
