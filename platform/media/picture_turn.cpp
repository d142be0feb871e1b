// Picture turns as right-angle matrices.
#include "platform/media/picture_turn.h"

#include "platform/media/ffmpeg_library.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace platform::media {

namespace {

// Where a turn takes the unit points right and down of the picture's corner, in the display
// matrix's terms: (x, y) goes to (a x + c y, b x + d y), y downwards.
struct Matrix {
    int a = 1, b = 0, c = 0, d = 1;

    Matrix then(const Matrix& next) const
    {
        return {next.a * a + next.c * b, next.b * a + next.d * b, next.a * c + next.c * d, next.b * c + next.d * d};
    }
    bool operator==(const Matrix&) const = default;
};

constexpr Matrix kMirror{-1, 0, 0, 1};
constexpr Matrix kClockwise{0, 1, -1, 0};

Matrix matrixOf(const PictureTurn& turn)
{
    Matrix matrix = turn.mirrored ? kMirror : Matrix{};
    for (int i = 0; i < turn.quarterTurns; ++i)
        matrix = matrix.then(kClockwise);
    return matrix;
}

PictureTurn turnOf(const Matrix& matrix)
{
    for (bool mirrored : {false, true}) {
        for (int quarterTurns = 0; quarterTurns < 4; ++quarterTurns) {
            if (matrixOf({quarterTurns, mirrored}) == matrix)
                return {quarterTurns, mirrored};
        }
    }
    return {};
}

// -1, 0 or 1 for a 16.16 fixed-point number: the sign of a clear part of one.
int signOf(int32_t value)
{
    constexpr int32_t kHalf = 1 << 15;
    return value > kHalf ? 1 : value < -kHalf ? -1 : std::abs(value) <= kHalf / 4 ? 0 : 2;
}

}  // namespace

PictureTurn PictureTurn::followedBy(const PictureTurn& then) const
{
    return turnOf(matrixOf(*this).then(matrixOf(then)));
}

std::string PictureTurn::filterChain() const
{
    static constexpr std::array<const char*, 4> kTurns{"", "transpose=clock", "hflip,vflip", "transpose=cclock"};
    const auto quarters = static_cast<std::size_t>(((quarterTurns % 4) + 4) % 4);
    if (mirrored && quarters == 2)
        return "vflip";
    std::string chain = mirrored ? "hflip" : "";
    const char* turn = kTurns[quarters];
    if (*turn)
        chain += (chain.empty() ? "" : ",") + std::string(turn);
    return chain;
}

PictureTurn PictureTurnOfMatrix(const int32_t matrix[9])
{
    const Matrix signs{signOf(matrix[0]), signOf(matrix[1]), signOf(matrix[3]), signOf(matrix[4])};
    return turnOf(signs);
}

PictureTurn PictureTurnOfStream(const AVStream& stream)
{
    std::size_t size = 0;
    const uint8_t* data = ffmpeg().av_stream_get_side_data(&stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (!data || size < 9 * sizeof(int32_t))
        return {};
    int32_t matrix[9];
    std::memcpy(matrix, data, sizeof matrix);
    return PictureTurnOfMatrix(matrix);
}

}  // namespace platform::media
