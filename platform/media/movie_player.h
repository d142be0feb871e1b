// The player of a movie: decodes the pictures of its enabled video tracks on a worker thread, ahead
// of the play-head in the direction of the rate, converts them to RGB on a second thread at the
// sizes a view draws them (when told), and plays its enabled sound tracks (movie_sound.h).
// One per movie, made on first use and kept with the movie (MovieRecord::player), which destroys it
// (worker stopped and joined first). The player observes the movie; its calls stay on the main
// thread and never wait for decoding, except waitForPictures. A newer request (a seek, a drag, the
// play-head moving on) stops the decoding for an older one short, and until the frame of the new
// time is there the last picture decoded on the way shows.
#pragma once

#include "platform/media/movie_model.h"
#include "platform/media/movie_pictures.h"
#include "platform/media/movie_sound.h"

#include <memory>
#include <vector>

namespace platform::media {

class MoviePlayer {
public:
    explicit MoviePlayer(Movie movie);
    ~MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    // moviePictures and waitForMoviePictures (movie_pictures.h).
    std::vector<TrackPicture> pictures();
    bool waitForPictures(double timeoutSeconds);
    // setMoviePictureSizes (movie_pictures.h).
    void setPictureSizes(std::vector<TrackPictureSize> sizes);

private:
    struct Worker;
    struct VideoTrack;

    // The movie time whose pictures show now.
    SInt64 pictureTime();
    void changed(MovieChange change);
    void follow();
    // Follows the playing movie again at its next frame edge; nothing while it is stopped.
    void scheduleFollow();
    void refreshTracks();
    // Hands the picture sizes of the tracks to the worker; the lock is held.
    void passPictureSizes();
    void request(SInt64 time);
    void picturesDecoded();
    std::vector<TrackPicture> picturesAt(SInt64 time);
    void announceIfNew();

    Movie movie_;
    UInt64 observer_ = 0;
    std::shared_ptr<Worker> worker_;
    std::vector<VideoTrack> tracks_;
    std::vector<std::shared_ptr<const VideoFrame>> announced_;
    std::vector<TrackPictureSize> pictureSizes_;
    struct Ticker;
    std::unique_ptr<Ticker> ticker_;
    std::unique_ptr<MovieSound> sound_;
};

// The movie's player, made on first use. Main thread.
MoviePlayer& moviePlayer(Movie movie);

}  // namespace platform::media
