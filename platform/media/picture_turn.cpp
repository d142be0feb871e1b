// Picture turns composed as right-angle matrices.
#include "platform/media/picture_turn.h"

namespace platform::media {

namespace {

// Where a turn takes the unit points right of and below the picture's corner: (x, y) goes to
// (a x + c y, b x + d y), y downwards.
struct TurnMatrix {
    int a = 1, b = 0, c = 0, d = 1;

    TurnMatrix then(const TurnMatrix& next) const
    {
        return {next.a * a + next.c * b, next.b * a + next.d * b, next.a * c + next.c * d, next.b * c + next.d * d};
    }
    bool operator==(const TurnMatrix&) const = default;
};

constexpr TurnMatrix kMirror{-1, 0, 0, 1};
constexpr TurnMatrix kClockwise{0, 1, -1, 0};

TurnMatrix matrixOf(const PictureTurn& turn)
{
    TurnMatrix matrix = turn.mirrored ? kMirror : TurnMatrix{};
    for (int i = 0; i < ((turn.quarterTurns % 4) + 4) % 4; ++i)
        matrix = matrix.then(kClockwise);
    return matrix;
}

}  // namespace

PictureTurn PictureTurn::followedBy(const PictureTurn& then) const
{
    const TurnMatrix both = matrixOf(*this).then(matrixOf(then));
    for (bool mirror : {false, true}) {
        for (int quarters = 0; quarters < 4; ++quarters) {
            if (matrixOf({quarters, mirror}) == both)
                return {quarters, mirror};
        }
    }
    return {};
}

}  // namespace platform::media
