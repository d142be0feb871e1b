// Picture turns composed in order.
#include "platform/media/picture_turn.h"

#include <gtest/gtest.h>

namespace {

using platform::media::PictureTurn;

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
    EXPECT_EQ((PictureTurn{2, true}).followedBy(PictureTurn{2, false}), mirror);
    EXPECT_TRUE(quarter.across());
    EXPECT_FALSE((PictureTurn{2, true}).across());
}

}  // namespace
