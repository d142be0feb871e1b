// Chapters of a movie: the samples of the text track that its video tracks name as their chapter
// list ('chap'). A movie opened from a media file carries the file's chapters in such a track, and
// flattening writes the track back as the file's chapters. One thread at a time per movie.
#pragma once

#include "platform/media/movie.h"

#include <string>
#include <vector>

struct MovieChapter {
    TimeValue start = 0;      // movie time units
    TimeValue duration = 0;
    std::string title;        // UTF-8

    bool operator==(const MovieChapter&) const = default;
};

// The movie's chapters in ascending start order; empty without a chapter track or for null.
std::vector<MovieChapter> GetMovieChapters(Movie movie);
// Adds a chapter track holding the chapters (ascending, movie units) and names it as the chapter
// list of every video track. Chapters that overlap the one before are cut; a chapter without
// duration is left out. invalidMovie for null; noErr and nothing added for no chapters.
[[nodiscard]] OSErr AddMovieChapterTrack(Movie movie, const std::vector<MovieChapter>& chapters);
