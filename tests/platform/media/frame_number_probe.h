// Reads back the frame number that the test-pattern movies draw across the top of every picture.
#pragma once

#include "platform/media/export/test_pattern_writer.h"

#include <QtGui/QImage>

namespace media_test {

// The frame number shown in image; -1 when a block is neither clearly black nor clearly white.
inline int readFrameNumber(const QImage& image)
{
    using platform::media::kTestPatternNumberBits;
    int number = 0;
    for (int bit = 0; bit < kTestPatternNumberBits; ++bit) {
        platform::media::TestPatternBlock block = platform::media::TestPatternNumberBlock(image.width(), image.height(), bit);
        if (block.width <= 0 || block.height <= 0)
            return -1;
        int gray = qGray(image.pixel(block.left + block.width / 2, block.top + block.height / 2));
        if (gray > 64 && gray < 192)
            return -1;
        number = number << 1 | (gray >= 192 ? 1 : 0);
    }
    return number;
}

}  // namespace media_test
