// Movies with drawings on their chapters for the export tests: a grey movie of 4 s at 64 × 48
// whose second chapter (from 2 s) may carry a drawing with a red rectangle over its left half,
// and what a pixel of an exported frame shows.
#pragma once

#include "drawing/movie_drawings.h"
#include "platform/media/movie_chapters.h"
#include "platform/media/still_frame.h"
#include "platform/media/still_movie.h"
#include "support/timed_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace chapterdrawings {

// The movie of the file, written first; its second chapter shows the drawing when there is one.
inline CFRef<QTMovie*> greyMovie(const std::string& file, KQDrawing* secondChapterDrawing, bool showBackground = false)
{
    platform::media::StillFrame grey(64, 48);
    grey.fill({128, 128, 128});
    EXPECT_TRUE(platform::media::WriteStillMovie(file, {{&grey, 4, 600}}, 600));
    Movie model = nullptr;
    EXPECT_EQ(NewMovieFromPath(file, &model), noErr);
    const TimeValue scale = GetMovieTimeScale(model);
    EXPECT_EQ(AddMovieChapterTrack(model, {{0, 2 * scale, "First"}, {2 * scale, 2 * scale, "Second"}}), noErr);
    auto movie = CFRef<QTMovie*>::adopt(new QTMovie(model, file));
    if (secondChapterDrawing) {
        const auto info = CFRef<KQMovieChapterInfo*>::adopt(KQMovieChapterInfo::make());
        info->setDrawing(secondChapterDrawing);
        info->setShowDrawingBackground(showBackground);
        QTMovie_KQMovieDrawings::kq_setInfo_forChapter(movie.get(), info.get(), 1);
    }
    return movie;
}

// A 64 × 48 drawing with a red rectangle over its left half, or empty.
inline CFRef<KQDrawing*> leftHalfDrawing(bool empty)
{
    auto drawing = CFRef<KQDrawing*>::adopt(KQDrawing::make());
    drawing->setSize(CGSizeMake(64, 48));
    if (!empty)
        timeddrawing::addTimed(drawing.get(), timeddrawing::filledShape(CGRectMake(0, 0, 32, 48), 1, 0, 0).get());
    return drawing;
}

enum class Seen { grey, red, white, other };

// What a pixel (0xAARRGGBB) of a compressed frame shows.
inline Seen seen(UInt32 pixel)
{
    const int red = (pixel >> 16) & 0xFF;
    const int green = (pixel >> 8) & 0xFF;
    const int blue = pixel & 0xFF;
    if (red - green > 100 && red - blue > 100)
        return Seen::red;
    if (std::min({red, green, blue}) > 215)
        return Seen::white;
    if (std::max({std::abs(red - 128), std::abs(green - 128), std::abs(blue - 128)}) < 30)
        return Seen::grey;
    return Seen::other;
}

}  // namespace chapterdrawings
