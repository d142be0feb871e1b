// The sound output of a movie's player: its enabled sound tracks mixed (movie_sound_mixer.h) and
// pulled by the default sound device (sound_output.h). While sound plays, the device's played
// position is the movie's clock (setMovieClock); otherwise the clock service drives the movie.
// Sound plays at rates 0 < rate <= 2 (rate 1 as recorded, other rates faster or slower and pitched
// like tape); at other rates, without a sound device or without sound tracks the movie is silent.
// The device pulls on the main thread, from a buffer of about a fifth of a second. Main thread.
#pragma once

#include "platform/media/movie_model.h"

#include <memory>

namespace platform::media {

class MovieSound {
public:
    explicit MovieSound(Movie movie);
    ~MovieSound();
    MovieSound(const MovieSound&) = delete;
    MovieSound& operator=(const MovieSound&) = delete;

    // Follows a change of the movie: starts, stops, moves or changes the volume of the sound.
    void changed(MovieChange change);
    // Whether the sound device plays the movie now.
    bool playing() const;

private:
    struct Output;
    void start();
    void stop();

    Movie movie_;
    std::unique_ptr<Output> output_;
};

}  // namespace platform::media
