// QTMovie attributes, selection, live movies and tracks.
#include "platform/media/qtmovie.h"
#include "platform/media/qttrack.h"
#include "platform/media/media_test_folder.h"
#include "platform/cf/number.h"

#include <gtest/gtest.h>

namespace {

using QTMovieAttributes = media_test::MediaFolderTest;

CFRef<QTMovie*> opened(CFDictionaryRef attributes, OSErr* error = nullptr)
{
    return CFRef<QTMovie*>::adopt(QTMovie::initWithAttributes_error(attributes, error));
}

CFRef<CFMutableDictionaryRef> dictionary()
{
    return CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

double number(CFTypeRef value)
{
    double result = -12345;
    EXPECT_TRUE(value && CFGetTypeID(value) == CFNumberGetTypeID());
    CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &result);
    return result;
}

bool boolean(CFTypeRef value)
{
    EXPECT_TRUE(value && CFGetTypeID(value) == CFBooleanGetTypeID());
    return value && CFBooleanGetValue(static_cast<CFBooleanRef>(value));
}

TEST_F(QTMovieAttributes, AMovieMadeFromAttributesAnswersThem)
{
    NSAutoreleasePool pool;
    CFRef<CFStringRef> path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(pattern("clip.mov", 20).string()));
    CFRef<CFMutableDictionaryRef> attributes = dictionary();
    CFDictionarySetValue(attributes, QTMovieFileNameAttribute, path);
    CFDictionarySetValue(attributes, QTMovieLoopsAttribute, kCFBooleanTrue);
    CFDictionarySetValue(attributes, QTMovieIsActiveAttribute, kCFBooleanFalse);
    CFDictionarySetValue(attributes, QTMovieOpenAsyncOKAttribute, kCFBooleanFalse);
    CFRef<QTMovie*> movie = opened(attributes);
    ASSERT_TRUE(movie);

    EXPECT_TRUE(boolean(movie->attributeForKey(QTMovieLoopsAttribute)));
    EXPECT_FALSE(boolean(movie->attributeForKey(QTMovieIsActiveAttribute)));
    EXPECT_FALSE(boolean(movie->attributeForKey(QTMovieOpenAsyncOKAttribute)));   // kept as given
    EXPECT_EQ(number(movie->attributeForKey(QTMovieLoadStateAttribute)), QTMovieLoadStateComplete);
    EXPECT_TRUE(boolean(movie->attributeForKey(QTMovieHasVideoAttribute)));
    EXPECT_FALSE(boolean(movie->attributeForKey(QTMovieHasAudioAttribute)));
    EXPECT_FALSE(boolean(movie->attributeForKey(QTMovieEditableAttribute)));
    EXPECT_TRUE(CFEqual(movie->attributeForKey(QTMovieFileNameAttribute), path));
    EXPECT_EQ(CFStringToUTF8(static_cast<CFStringRef>(movie->attributeForKey(QTMovieDurationAttribute))), "1200/600");
    EXPECT_EQ(movie->naturalSize().width, 96);
    EXPECT_EQ(movie->naturalSize().height, 64);
    EXPECT_EQ(movie->attributeForKey(CFSTR("no such attribute")), nullptr);
    EXPECT_GE(CFDictionaryGetCount(movie->movieAttributes()), 17);

    OSErr error = noErr;
    CFDictionarySetValue(attributes, QTMovieFileNameAttribute, CFSTR("/no/such/file.mov"));
    EXPECT_FALSE(opened(attributes, &error));
    EXPECT_EQ(error, noMovieFound);
}

TEST_F(QTMovieAttributes, SettingAttributesChangesTheMovie)
{
    NSAutoreleasePool pool;
    CFRef<QTMovie*> movie = opened(dictionary());
    ASSERT_TRUE(movie);
    EXPECT_TRUE(movie->isEditable());   // an empty movie is made to be edited
    movie->setAttribute_forKey(NSNumber::numberWithDouble(0.5), QTMovieVolumeAttribute);
    EXPECT_FLOAT_EQ(movie->volume(), 0.5f);
    movie->setAttribute_forKey(kCFBooleanTrue, QTMovieMutedAttribute);
    EXPECT_TRUE(movie->muted());
    EXPECT_FLOAT_EQ(movie->volume(), 0);
    movie->setAttribute_forKey(kCFBooleanFalse, QTMovieMutedAttribute);
    EXPECT_FLOAT_EQ(movie->volume(), 0.5f);
    movie->setAttribute_forKey(NSNumber::numberWithDouble(2), QTMoviePreferredRateAttribute);
    EXPECT_EQ(number(movie->attributeForKey(QTMoviePreferredRateAttribute)), 2);
    movie->setAttribute_forKey(kCFBooleanFalse, QTMovieEditableAttribute);
    EXPECT_FALSE(movie->isEditable());
    movie->setAttribute_forKey(NSNumber::numberWithDouble(1), QTMovieLoopsAttribute);   // not a boolean: no
    EXPECT_FALSE(movie->loops());

    CFRef<CFMutableDictionaryRef> size = dictionary();
    CFDictionarySetValue(size, CFSTR("width"), NSNumber::numberWithDouble(320));
    CFDictionarySetValue(size, CFSTR("height"), NSNumber::numberWithDouble(240));
    movie->setAttribute_forKey(size, QTMovieCurrentSizeAttribute);
    EXPECT_EQ(movie->currentSize().width, 320);
    EXPECT_EQ(movie->currentSize().height, 240);
    EXPECT_EQ(movie->naturalSize().width, 320);   // without tracks, the box
}

// A new time scale counts the edits and the play position in the new units; the length in seconds
// stays. A scale of 0 or less changes nothing.
TEST_F(QTMovieAttributes, ANewTimeScaleKeepsTheMovieLengthAndPosition)
{
    NSAutoreleasePool pool;
    CFRef<CFMutableDictionaryRef> attributes = dictionary();
    CFDictionarySetValue(attributes, QTMovieFileNameAttribute,
                         CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(pattern("clip.mov", 20).string())).get());
    CFRef<QTMovie*> movie = opened(attributes);
    ASSERT_TRUE(movie);
    movie->setCurrentTime(QTMakeTime(300, 600));
    for (const double scale : {0.0, -25.0})
        movie->setAttribute_forKey(NSNumber::numberWithDouble(scale), QTMovieTimeScaleAttribute);
    EXPECT_EQ(number(movie->attributeForKey(QTMovieTimeScaleAttribute)), 600);

    movie->setAttribute_forKey(NSNumber::numberWithDouble(30000), QTMovieTimeScaleAttribute);
    EXPECT_EQ(CFStringToUTF8(static_cast<CFStringRef>(movie->attributeForKey(QTMovieDurationAttribute))), "60000/30000");
    EXPECT_EQ(CFStringToUTF8(static_cast<CFStringRef>(movie->attributeForKey(QTMovieCurrentTimeAttribute))), "15000/30000");
    const auto video = static_cast<const QTTrack*>(CFArrayGetValueAtIndex(movie->tracksOfMediaType(QTMediaTypeVideo), 0));
    EXPECT_EQ(video->range().duration.timeValue, 60000);
    SetMovieTimeScale(movie->quickTimeMovie(), 600);
    EXPECT_EQ(CFStringToUTF8(static_cast<CFStringRef>(movie->attributeForKey(QTMovieDurationAttribute))), "1200/600");
}

TEST_F(QTMovieAttributes, PlayingTheSelectionOnlyMakesItTheActiveSegment)
{
    Movie toolbox = nullptr;
    ASSERT_EQ(NewMovieFromPath(pattern("selection.mov", 20).string(), &toolbox), noErr);
    CFRef<QTMovie*> movie = CFRef<QTMovie*>::adopt(new QTMovie(toolbox, ""));
    movie->setSelection(QTMakeTimeRange(QTMakeTime(1, 2), QTMakeTime(1, 4)));   // 0.5 s for 0.25 s
    TimeValue start = 0, duration = 0;
    GetMovieActiveSegment(toolbox, &start, &duration);
    EXPECT_EQ(start, -1);
    movie->setAttribute_forKey(kCFBooleanTrue, QTMoviePlaysSelectionOnlyAttribute);
    GetMovieActiveSegment(toolbox, &start, &duration);
    EXPECT_EQ(start, 300);
    EXPECT_EQ(duration, 150);
    movie->setPlaysSelectionOnly(false);
    GetMovieActiveSegment(toolbox, &start, &duration);
    EXPECT_EQ(start, -1);
}

TEST_F(QTMovieAttributes, TracksOfAMovieAndLiveMovies)
{
    Movie toolbox = nullptr;
    ASSERT_EQ(NewMovieFromPath(pattern("tracks.mov", 20).string(), &toolbox), noErr);
    auto* movie = new QTMovie(toolbox, "");
    const UInt64 address = reinterpret_cast<UInt64>(movie);
    EXPECT_EQ(QTMovie::liveMovieWithAddress(address), movie);
    QTTrack* track = nullptr;
    {
        NSAutoreleasePool pool;
        ASSERT_EQ(CFArrayGetCount(movie->tracks()), 1);
        EXPECT_EQ(CFArrayGetCount(movie->tracksOfMediaType(QTMediaTypeSound)), 0);
        EXPECT_EQ(CFArrayGetCount(movie->tracksOfMediaType(CFSTR("bad"))), 0);
        track = static_cast<QTTrack*>(const_cast<void*>(CFArrayGetValueAtIndex(movie->tracksOfMediaType(QTMediaTypeVideo), 0)));
        CFRetain(track);
    }
    EXPECT_TRUE(track->hasMediaCharacteristic(QTMediaCharacteristicVisual));
    EXPECT_EQ(track->mediaDuration().timeValue * 1.0 / track->mediaDuration().timeScale, 2.0);
    EXPECT_EQ(track->dimensions().width, 96);
    track->setEnabled(false);
    EXPECT_FALSE(GetTrackEnabled(GetMovieIndTrack(toolbox, 1)));

    CFRelease(movie);   // the track keeps the movie
    EXPECT_EQ(QTMovie::liveMovieWithAddress(address), movie);
    CFRelease(track);
    EXPECT_EQ(QTMovie::liveMovieWithAddress(address), nullptr);
}

}  // namespace
