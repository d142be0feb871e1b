// Flattening: a self-contained movie file written from a movie's edit lists with libavformat, by
// copying the packets of the media files (no decoding, no encoding). Each enabled video and sound
// track that plays a stream becomes one stream of the file; the text track that the video tracks
// name as their chapters becomes the file's chapters, other text tracks are left out, and the
// movie's timecode at its start becomes a timecode track that the video streams refer to.
// A stream copy is possible when every segment of a track plays the same kind of stream (codec,
// picture size, sample rate and channels) at rate 1, and every video segment starts on a key frame
// (the first segment of a track, at the start of the movie, may start anywhere: it is copied from
// the key frame before its start, and the frames before the start are hidden by the file's edit
// list; of those, the pictures that no picture refers to are left out). Sound is cut at packet
// edges and laid end to end, as players play it: where segments join, a packet is left out or moved
// by less than a packet, so that the sound stays within half a packet of the pictures at every join.
// Empty time between segments is kept as a gap. The pictures of several segments of one constant
// frame rate are written one to each frame of that rate: a segment after the first starts on the
// first frame of the first segment's pictures at or after its start, with the picture the movie
// shows then.
// Exporting writes the same file, but what cannot be copied is encoded again (by default H.264
// with libx264, sound with AAC; see ExportSettings): of a video cut between key frames only the
// stretch up to the next key frame, of a scaled segment (retimed with setpts and atempo) or one of
// another kind of stream the segment, the rest copied. A track of pictures that are not H.264 is
// encoded whole when any part of it must be, and so is a sound track; but a last segment that ends
// between key frames is copied on to the one picture after its end that its pictures need, hidden by
// the file's edit list, where one is enough (QuickTime and MPEG-4 files). Pictures encoded again
// keep their fields' order, coded as fields where the encoder can. Enabled text tracks become
// timed text streams (mov_text), and the text track that the video tracks name as their chapters
// becomes the file's chapters.
// The file is written whole to a fresh name and renamed over path (replacement_file.h), with the
// user's umask: a failed or cancelled flattening leaves an old file at path as it was. Any thread.
#pragma once

#include "platform/media/movie.h"
#include "platform/toolbox/files.h"

#include <functional>
#include <memory>
#include <string>

namespace platform::media {

// A segment would have to be encoded again: another kind of stream, a scaled rate, a video cut
// between key frames, or a media file that is missing.
constexpr OSErr movieNeedsEncodingErr = -2060;
constexpr OSErr flattenCancelledErr = -128;   // userCanceledErr
// An encoder or decoder failed, or libx264 is missing.
constexpr OSErr movieEncodingFailedErr = -2061;

// How an export writes: the container and the encoders of the stretches encoded again. A stream
// is copied only while it already is what the settings ask for (codec, picture size and frame
// rate, sample rate and channels); otherwise its track is encoded whole.
class StillFrame;

// Draws on a picture before it is encoded: the picture and its time in the written movie, in
// seconds. Called on the writing thread.
using PictureDrawing = std::function<void(StillFrame& picture, double seconds)>;
class PictureOverlay;
// The picture laid over the picture of a time of the written movie, in seconds; null for none.
// Called on the writing thread, in the order of the pictures; giving the same overlay again costs
// no more than its blend.
using PictureOverlays = std::function<std::shared_ptr<const PictureOverlay>(double seconds)>;

enum class VideoCodec { source, h264, motionJpeg, mpeg4, raw };   // source: copied, else H.264
enum class SoundCodec { source, aac, pcm };                       // source: copied, else AAC

struct ExportSettings {
    std::string container;              // libavformat muxer ("mov", "mp4", "3gp"); empty: by path's extension
    VideoCodec videoCodec = VideoCodec::source;
    std::string preset = "veryfast";    // libx264 preset
    int quality = 20;                   // libx264 constant rate factor; Motion JPEG and MPEG-4: quantiser 1 to 31
    int videoBitRate = 0;               // bits per second, instead of quality; 0: none
    int width = 0;                      // even; 0: the source's, or in proportion to height
    int height = 0;                     // even; 0: the source's, or in proportion to width
    int pixelAspectH = 0;               // the pictures' pixel aspect ratio (horizontal and vertical
    int pixelAspectV = 0;               // spacing) written with them; 0: square pixels
    double frameRate = 0;               // 0: the source's
    int keyFrameInterval = 0;           // frames; 0: the encoder's
    std::string profile;                // H.264 profile ("main"); empty: the encoder's
    std::string level;                  // H.264 level ("4.1"); empty: the encoder's
    SoundCodec soundCodec = SoundCodec::source;
    int soundBitRate = 128000;          // AAC, bits per second
    int sampleRate = 0;                 // 0: the source's
    int channels = 0;                   // 0: the source's, at most 2
    int threads = 0;                    // per encoder; 0: the encoder chooses
    PictureDrawing drawOnPictures;      // set: every video track encoded whole, each picture drawn on first
    PictureOverlays overlayOnPictures;  // set: every video track encoded whole, each picture overlaid (after drawOnPictures)
    // Turns every picture by quarterTurns x 90 degrees clockwise (0 to 3), after mirroring it left to
    // right when mirrored (libavfilter's transpose, hflip and vflip); either set: every video track
    // encoded whole, its width and height swapped by an odd number of turns.
    int quarterTurns = 0;
    bool mirrored = false;
    // Every enabled sound track mixed into one sound stream of the whole movie (48 kHz stereo,
    // encoded as soundCodec asks: PCM, else AAC) instead of a stream per track.
    bool mixSound = false;
    // A streaming hint track (RTP) written beside each track that can be streamed; QuickTime and
    // MPEG-4 containers only.
    bool hintTracks = false;
};

// Told the fraction written (0 to 1) now and then; answering false cancels the flattening.
using FlattenProgress = std::function<bool(double fraction)>;

// Writes the movie as a self-contained movie file at path (UTF-8); the container follows path's
// extension (QuickTime for ".mov" and any extension libavformat does not know). noErr;
// invalidMovie for a null movie; paramErr when no track has anything to write;
// movieNeedsEncodingErr; flattenCancelledErr; dskFulErr when the drive is full; ioErr when the file
// cannot be written otherwise or is a media file that the movie plays. Nothing is left behind.
[[nodiscard]] OSErr FlattenMovieToPath(Movie movie, const std::string& path, const FlattenProgress& progress = {});

// Exports the movie as above, encoding again what cannot be copied. The errors of
// FlattenMovieToPath, but fnfErr for a media file that is missing instead of movieNeedsEncodingErr,
// and movieEncodingFailedErr.
[[nodiscard]] OSErr ExportMovieToPath(Movie movie, const std::string& path, const ExportSettings& settings,
                        const FlattenProgress& progress = {});

}  // namespace platform::media
