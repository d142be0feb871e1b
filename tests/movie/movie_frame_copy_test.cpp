#include "movie/movie_frame_pictures.h"
#include "platform/appkit/services/pasteboard.h"
#include "platform/cf/array.h"
#include "platform/cf/data.h"

#include "movie/movie_windows_fixture.h"

#include <gtest/gtest.h>

namespace {

UInt32 readLong(const UInt8* bytes, size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<UInt32>(bytes[at + 3]) << 24;
}

// The value of a tag of the first directory (SHORT values sit in the low half).
UInt32 tagValue(const UInt8* bytes, UInt16 tag)
{
    const UInt32 directory = readLong(bytes, 4);
    const UInt16 count = bytes[directory] | bytes[directory + 1] << 8;
    for (UInt32 i = 0; i < count; ++i) {
        const UInt32 entry = directory + 2 + i * 12;
        if ((bytes[entry] | bytes[entry + 1] << 8) != tag)
            continue;
        const bool isShort = (bytes[entry + 2] | bytes[entry + 3] << 8) == 3 && readLong(bytes, entry + 4) == 1;
        return isShort ? (bytes[entry + 8] | bytes[entry + 9] << 8) : readLong(bytes, entry + 8);
    }
    return 0xFFFFFFFF;
}

class MovieFrameCopy : public MovieWindowsTest {
protected:
    static CFRef<CFDataRef> pasteboardTIFF()
    {
        return CFRef<CFDataRef>::adopt(NSPasteboard::generalPasteboard()->copyDataForType(NSPasteboardTypeTIFF));
    }
};

TEST_F(MovieFrameCopy, TheFrontMoviesFrameGoesOnThePasteboardAsTIFF)
{
    const CFRef<QTMovie*> movie = openMovie();
    showInDisplayWindow(movie.get());
    setSeconds(movie.get(), 2);
    const platform::media::StillFrame frame = GetMoviePict_(movie->quickTimeMovie(), 2.0, 2);
    ASSERT_TRUE(frame.valid());

    KQCopyMovieFrameToPasteBoard();

    const CFRef<CFDataRef> tiff = pasteboardTIFF();
    ASSERT_TRUE(tiff);
    const UInt8* bytes = CFDataGetBytePtr(tiff.get());
    const auto width = static_cast<UInt32>(frame.width());
    const auto height = static_cast<UInt32>(frame.height());
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(bytes), 2), "II");
    EXPECT_EQ(bytes[2] | bytes[3] << 8, 42);
    EXPECT_EQ(tagValue(bytes, 256), width);
    EXPECT_EQ(tagValue(bytes, 257), height);
    EXPECT_EQ(tagValue(bytes, 259), 1u) << "uncompressed";
    EXPECT_EQ(tagValue(bytes, 262), 2u) << "RGB";
    EXPECT_EQ(tagValue(bytes, 279), width * height * 3);
    const UInt32 pixels = tagValue(bytes, 273);
    ASSERT_EQ(static_cast<UInt32>(CFDataGetLength(tiff.get())), pixels + width * height * 3);
    for (const auto& [x, y] : {std::pair{0u, 0u}, std::pair{width - 1, height / 2}, std::pair{width / 2, height - 1}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        const UInt32 argb = frame.pixel(static_cast<SInt32>(x), static_cast<SInt32>(y));
        const UInt8* rgb = bytes + pixels + (y * width + x) * 3;
        EXPECT_EQ(rgb[0], (argb >> 16) & 0xFF);
        EXPECT_EQ(rgb[1], (argb >> 8) & 0xFF);
        EXPECT_EQ(rgb[2], argb & 0xFF);
    }
}

TEST_F(MovieFrameCopy, WithoutAFrontMovieThePasteboardKeepsWhatItHeld)
{
    NSPasteboard* pasteboard = NSPasteboard::generalPasteboard();
    const void* types[] = {NSPasteboardTypeString};
    const CFRef<CFArrayRef> declared = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, types, 1, &kCFTypeArrayCallBacks));
    pasteboard->declareTypes_owner(declared.get(), nullptr);
    ASSERT_TRUE(pasteboard->setString_forType(CFSTR("kept"), NSPasteboardTypeString));
    KQCopyMovieFrameToPasteBoard();
    EXPECT_FALSE(pasteboardTIFF());
    const CFRef<CFStringRef> text =
        CFRef<CFStringRef>::adopt(pasteboard->copyStringForType(NSPasteboardTypeString));
    ASSERT_TRUE(text);
    EXPECT_TRUE(CFEqual(text.get(), CFSTR("kept")));
}

}  // namespace
