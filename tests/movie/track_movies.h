// Movies of chosen tracks for tests: each track an empty stretch, then a stretch of a generated
// test pattern (or of a missing file), read from a reference movie written by the fixture.
#pragma once

#include "platform/cf/base.h"
#include "platform/media/qtmovie.h"
#include "platform/media/reference_movie.h"
#include "platform/media/export/test_pattern_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

struct TrackSpec {
    OSType type;
    SInt64 offset;     // movie units (scale 600)
    SInt64 duration;   // played, after the offset
    SInt32 mediaScale = 600;
    std::string source = "pattern.mov";   // in the test folder; "" for a track that plays nothing
};

class TrackMoviesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "track_queries_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        ASSERT_TRUE(platform::media::WriteTestPatternMovie((folder_ / "pattern.mov").string(), {}));
    }
    void TearDown() override
    {
        for (QTMovie* movie : movies_)
            CFRelease(movie);
        fs::remove_all(folder_);
    }

    // A movie of the tracks, each an empty stretch then a stretch of the pattern.
    QTMovie* movieOf(const std::vector<TrackSpec>& specs)
    {
        std::ostringstream json;
        json << R"({"format": "Quillmatch reference movie", "version": 1, "timeScale": 600, "box": [0, 0, 120, 160],)"
             << R"( "userData": [], "tracks": [)";
        for (std::size_t i = 0; i < specs.size(); ++i) {
            json << (i ? ", " : "") << R"({"mediaType": )" << specs[i].type
                 << R"(, "sourceWidth": 160, "sourceHeight": 120, "layer": 0, "userData": [], "edits": [)";
            if (specs[i].offset > 0 || specs[i].source.empty())
                json << R"({"duration": )" << specs[i].offset << "}" << (specs[i].source.empty() ? "" : ", ");
            if (!specs[i].source.empty())
                json << R"({"duration": )" << specs[i].duration << R"(, "source": ")" << specs[i].source
                     << R"(", "absoluteSource": ")" << (folder_ / specs[i].source).string()
                     << R"(", "stream": 0, "timeBase": [1, )" << specs[i].mediaScale << R"(], "mediaStart": 0})";
            json << "]}";
        }
        json << "]}";
        const fs::path path = folder_ / ("movie" + std::to_string(movies_.size()) + ".mov");
        std::ofstream(path) << json.str();
        Movie movie = nullptr;
        EXPECT_EQ(platform::media::ReadReferenceMovie(path.string(), &movie), noErr);
        movies_.push_back(new QTMovie(movie, ""));
        return movies_.back();
    }

    fs::path folder_;
    std::vector<QTMovie*> movies_;
};

