// A movie of 60 s (time scale 600) whose one video track plays nothing, written as a reference
// movie at the path and opened; the caller releases it.
#pragma once

#include "platform/media/qtmovie.h"
#include "platform/media/reference_movie.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

inline QTMovie* Open_Silent_Sixty_Second_Movie(const std::filesystem::path& path)
{
    std::ofstream(path) << R"({"format": "Quillmatch reference movie", "version": 1, "timeScale": 600,)"
                        << R"( "box": [0, 0, 120, 160], "userData": [], "tracks": [{"mediaType": 1986618469,)"
                        << R"( "sourceWidth": 160, "sourceHeight": 120, "layer": 0, "userData": [],)"
                        << R"( "edits": [{"duration": 36000}]}]})";
    Movie movie = nullptr;
    EXPECT_EQ(platform::media::ReadReferenceMovie(path.string(), &movie), noErr);
    return new QTMovie(movie, "");
}
