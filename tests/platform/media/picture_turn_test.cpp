// Picture turns read from display matrices, composed and given as filters.
#include "platform/media/picture_turn.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/display.h>
}

namespace {

using platform::media::PictureTurn;
using platform::media::PictureTurnOfMatrix;

TEST(PictureTurn, DisplayMatricesGiveTheirRightAngleTurnsAndMirrors)
{
    struct Case {
        double clockwise;          // av_display_rotation_set's angle
        bool flipped;              // the turned picture then mirrored left to right
        PictureTurn turn;
        const char* filters;
    };
    const Case cases[] = {
        {0, false, {0, false}, ""},
        {90, false, {1, false}, "transpose=clock"},
        {180, false, {2, false}, "hflip,vflip"},
        {-90, false, {3, false}, "transpose=cclock"},
        {0, true, {0, true}, "hflip"},
        {90, true, {3, true}, "hflip,transpose=cclock"},
        {-90, true, {1, true}, "hflip,transpose=clock"},
        {180, true, {2, true}, "vflip"},
        {45, false, {0, false}, ""},
    };
    for (const Case& c : cases) {
        int32_t matrix[9];
        av_display_rotation_set(matrix, c.clockwise);
        if (c.flipped)
            av_display_matrix_flip(matrix, 1, 0);
        const PictureTurn turn = PictureTurnOfMatrix(matrix);
        EXPECT_EQ(turn, c.turn) << c.clockwise << (c.flipped ? " flipped" : "");
        EXPECT_EQ(turn.filterChain(), c.filters) << c.clockwise << (c.flipped ? " flipped" : "");
    }
}

TEST(PictureTurn, TurnsComposeInOrder)
{
    const PictureTurn quarter{1, false};
    const PictureTurn mirror{0, true};
    EXPECT_EQ(quarter.followedBy(quarter), (PictureTurn{2, false}));
    EXPECT_EQ(quarter.followedBy(PictureTurn{3, false}), PictureTurn{});
    // Mirroring after a clockwise turn is mirroring before a counter-clockwise one.
    EXPECT_EQ(quarter.followedBy(mirror), (PictureTurn{3, true}));
    EXPECT_EQ(mirror.followedBy(quarter), (PictureTurn{1, true}));
    EXPECT_EQ(mirror.followedBy(mirror), PictureTurn{});
    EXPECT_TRUE(quarter.across());
    EXPECT_FALSE((PictureTurn{2, true}).across());
}

}  // namespace
