// Small movie files of a generated test pattern (moving diagonal bands), for tests and benchmarks:
// one video stream (MPEG-4 part 2, or H.264 or VP9 where the encoder exists) and optionally a sine
// tone, in a QuickTime, MPEG-4, MPEG transport stream, Matroska or WebM file, written with
// libavformat and libavcodec,
// whole (the file appears only once complete) and with the user's umask. Each picture carries its
// frame number as a row of 16 black or white blocks across the top (most significant bit first,
// white for one), large enough to survive compression. Any thread.
#pragma once

#include "platform/cf/types.h"

#include <string>

namespace platform::media {

enum class TestVideoCodec { Mpeg4, H264, Vp9 };
enum class TestContainer { QuickTime, Mpeg4, TransportStream, Matroska, WebM };
enum class TestSound { None, SineAac, SinePcm, SineOpus };

struct TestPattern {
    SInt32 width = 160;             // even
    SInt32 height = 120;            // even
    SInt32 framesPerSecond = 25;    // divided by frameRateDivisor: 30000 / 1001 is 29.97
    SInt32 frameCount = 25;
    TestVideoCodec codec = TestVideoCodec::Mpeg4;
    TestContainer container = TestContainer::QuickTime;
    SInt32 keyFrameInterval = 0;    // in frames; 0: one key frame a second
    TestSound sound = TestSound::None;   // a stereo tone over the whole movie (PCM not in a transport stream)
    SInt32 sineFrequency = 440;
    SInt32 sampleRate = 48000;
    double startSeconds = 0;        // time of the first frame and sample; before 0, the frames
                                    // before 0 are cut by the file's edit list (not in a transport stream)
    SInt32 frameRateDivisor = 1;
    bool indexFirst = false;        // QuickTime and MPEG-4: the index before the media
    SInt32 bFrames = 0;             // H.264: pictures between references, shown before them
    // QuickTime and MPEG-4: the display matrix (a, b, c, d): a point (x, y) of the pictures is
    // shown at (a x + c y, b x + d y); the identity writes none.
    SInt32 displayMatrix[4] = {1, 0, 0, 1};
    SInt32 pixelAspect[2] = {1, 1};   // the pixels' horizontal : vertical spacing
};

// Whether H.264 movies can be written here.
bool TestPatternH264Available();
// Whether VP9 movies with Opus sound can be written here.
bool TestPatternVp9Available();

// Writes the pattern to path (UTF-8); false when a step of the encoding or writing fails or the
// pattern asks for what cannot be written.
bool WriteTestPatternMovie(const std::string& path, const TestPattern& pattern);

// The block of a picture of width x height that shows bit (0: the most significant of 16).
struct TestPatternBlock {
    SInt32 left = 0;
    SInt32 top = 0;
    SInt32 width = 0;
    SInt32 height = 0;
};
constexpr int kTestPatternNumberBits = 16;
TestPatternBlock TestPatternNumberBlock(SInt32 width, SInt32 height, int bit);

}  // namespace platform::media
