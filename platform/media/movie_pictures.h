// The pictures of a movie for its views, decoded by the movie's player (movie_player.h) in the
// background. Main thread.
#pragma once

#include "platform/media/movie.h"
#include "platform/media/video_frame.h"

#include <memory>
#include <vector>

namespace platform::media {

// The frame that a video track shows, and where: the track's rectangle in the movie's coordinates
// (its dimensions, the source size unless set, moved and scaled by its matrix), which the movie box
// shows.
struct TrackPicture {
    Track track = nullptr;
    std::shared_ptr<const VideoFrame> frame;
    // The frame converted to RGB at the size set for the track (setMoviePictureSizes) once the
    // player got to it; null before, without a size, or when the conversion failed. It may be of a
    // size set before.
    std::shared_ptr<const RGBFrame> image;
    SInt16 layer = 0;
    // The weight of the picture over those behind it: a blended track's blend colour (its mean
    // component over 65535), 1 for a track whose pictures are copied.
    double opacity = 1;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// The pictures to show at the movie's current time, back to front (highest layer first): one for each
// enabled video track that plays a stream there and has a decoded frame. Never waits: while the frame
// for the current time is being decoded, a track keeps the picture it last showed. When new
// pictures become ready the movie's observers hear MovieChange::pictures.
std::vector<TrackPicture> moviePictures(Movie movie);

// The size in pixels at which a view draws a track's pictures.
struct TrackPictureSize {
    Track track = nullptr;
    SInt32 width = 0;
    SInt32 height = 0;
};

// The sizes at which a view draws the tracks' pictures: the player converts those tracks' frames
// that show now or next to RGB pictures of that size (TrackPicture::image) on a thread of its own,
// so that showing one only copies it. Replaces the sizes set before; no sizes end the conversions.
void setMoviePictureSizes(Movie movie, std::vector<TrackPictureSize> sizes);

// Waits until the pictures of the current time are decoded (for tests, frame grabs and exports),
// at most timeoutSeconds of real time; false on time-out or for a null movie.
bool waitForMoviePictures(Movie movie, double timeoutSeconds);

}  // namespace platform::media
