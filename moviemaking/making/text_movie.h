// Text movies: before each clip of a movie made from a row's instances, a still of the clip's first
// picture with the instance's labels over it. The stills are written to a small movie file beside the
// source movie ("TMov n") and pieces of it are inserted into the made movie. Main thread.
#pragma once

#include "platform/media/movie.h"
#include "platform/media/still_frame.h"
#include "platform/cf/types.h"

#include <functional>
#include <string>
#include <vector>

struct TextMovieLabel {
    std::string text;
    bool heading = false;     // the label's special marker is 24
};

struct TextMovieInstance {
    double startSeconds = 0;  // where its clip starts in the made movie (slow motion applied)
    double endSeconds = 0;
    std::vector<TextMovieLabel> labels;   // visible labels of type 0, in order
};

struct TextMovieRequest {
    Movie madeMovie = nullptr;
    Rect sourceBox{};                       // the source movie's box
    std::string sourceFolder;               // folder of the timeline's source movie
    std::string sourceTitle;                // window title of the source movie
    std::string userDataFolder;             // used when the source folder is not writable
    double stillSeconds = 0;                // "duration_of_text_movies_for_instances"
    std::vector<TextMovieInstance> instances;
    // Progress 0..100; false cancels.
    std::function<bool(double percent)> progress;
};

struct TextMovieResult {
    std::string path;                       // the text movie file
    bool cancelled = false;
    std::vector<double> stripMarkers;       // proportions at which each instance ends
};

// Makes the text movie and inserts its stills before each clip. 0; -1 without instances, a made
// movie with no video track, or when the file cannot be made; the codec test's error.
[[nodiscard]] OSErr Make_Text_Movie_From_Instances(const TextMovieRequest& request, TextMovieResult* result);
// 0 when pictures of the codec type can be compressed here, else an error.
[[nodiscard]] OSErr Does__GetMaxCompressionSize__produce_an_error_for_this_codec(OSType codecType);

// Deinterlaces the area of the picture when it is more than 288 lines high: every even line from
// the area's top is copied over the line below it, across the picture's width. 0.
SInt32 Deinterlace_image(platform::media::StillFrame& image, const Rect& area);

// Sample duration of the stills for a media time scale: 100 above 2499, else scale / 25, at least 1.
TimeValue TextMovie_Sample_Duration(TimeScale mediaScale);
// The first free "TMov n" path in the folder.
std::string TextMovie_Free_Path(const std::string& folder);
// Draws the still of an instance over its first picture (size of the picture).
platform::media::StillFrame TextMovie_Draw_Still(const platform::media::StillFrame& firstPicture,
                                                 const std::vector<TextMovieLabel>& labels, double stretch);
// Running proportions of (duration + stillSeconds) per instance, clamped to [0, 1].
std::vector<double> TextMovie_Strip_Markers(const std::vector<double>& durations, double stillSeconds);
