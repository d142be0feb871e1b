// A movie for timeline tests: one video track (160 x 120) that plays nothing for the duration, at
// time scale 600, written as a reference movie at the path and read back. The caller releases it.
#pragma once

#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"
#include "platform/media/reference_movie.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

inline QTMovie* Make_Blank_Movie(const std::filesystem::path& path, long long duration)
{
    std::ofstream(path) << R"({"format": "Quillmatch reference movie", "version": 1, "timeScale": 600,)"
                        << R"( "box": [0, 0, 120, 160], "userData": [], "tracks": [{"mediaType": 1986618469,)"
                        << R"( "sourceWidth": 160, "sourceHeight": 120, "layer": 0, "userData": [],)"
                        << R"( "edits": [{"duration": )" << duration << "}]}]}";
    Movie movie = nullptr;
    EXPECT_EQ(platform::media::ReadReferenceMovie(path.string(), &movie), noErr);
    return new QTMovie(movie, "");
}
