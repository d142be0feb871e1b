// Export settings records and the manager's list: the preset rules for device sizes, the storage
// and capture forms of the dictionaries, the editing properties, the merge with the defaults list
// and finding a stored record again.
#include "capture/export_settings.h"

#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/plist.h"
#include "platform/cf/string.h"

#include <gtest/gtest.h>

namespace {

SInt64 integer(CFDictionaryRef dictionary, CFStringRef key)
{
    const void* value = CFDictionaryGetValue(dictionary, key);
    SInt64 result = -1;
    if (value)
        CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt64Type, &result);
    return result;
}

CFDictionaryRef nested(CFDictionaryRef video)
{
    return static_cast<CFDictionaryRef>(CFDictionaryGetValue(video, AVVideoCompressionPropertiesKey));
}

CFRef<CFArrayRef> plistArray(const char* xml)
{
    const std::string text = xml;
    CFRef<CFDataRef> data = CFRef<CFDataRef>::adopt(
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(text.data()), static_cast<CFIndex>(text.size())));
    return CFRef<CFArrayRef>::adopt(static_cast<CFArrayRef>(CFPropertyListCreateWithData(nullptr, data.get(), 0, nullptr, nullptr)));
}

TEST(ExportSettings, PresetsFollowTheDeviceSize)
{
    struct Case {
        const char* id;
        KQVideoSize device;
        SInt64 width, height, bitRate;
    };
    const Case cases[] = {
        {"iPhone", {320, 240}, 320, 240, 375000},
        {"iPhone", {640, 360}, 640, 480, 1500000},   // the width is not strictly smaller
        {"iPad", {1920, 1080}, 1280, 720, 14000000},
    };
    for (const Case& c : cases) {
        KQExportSettings settings("n", c.id, c.device);
        CFRef<CFDictionaryRef> video = CFRef<CFDictionaryRef>::adopt(settings.videoCompressionPropertiesCapture());
        EXPECT_EQ(integer(video.get(), AVVideoWidthKey), c.width) << c.id;
        EXPECT_EQ(integer(video.get(), AVVideoHeightKey), c.height) << c.id;
        EXPECT_EQ(integer(nested(video.get()), AVVideoAverageBitRateKey), c.bitRate) << c.id;
    }
    EXPECT_EQ(KQExportSettings("n", "High", {1920, 1080}).videoAverageBitRate, 10500000u);
    EXPECT_EQ(KQExportSettings("n", "High", {640, 480}).videoAverageBitRate, 3379200u);

    CFRef<CFDictionaryRef> appleTV = CFRef<CFDictionaryRef>::adopt(KQExportSettings("n", "AppleTV", {1920, 1080}).audioCompressionProperties());
    EXPECT_FALSE(CFDictionaryContainsKey(appleTV.get(), AVNumberOfChannelsKey));
    CFRef<CFDictionaryRef> high = CFRef<CFDictionaryRef>::adopt(KQExportSettings("n", "High", {1920, 1080}).audioCompressionProperties());
    EXPECT_FALSE(CFDictionaryContainsKey(high.get(), AVSampleRateKey));
    KQExportSettings passthrough("n", "Passthrough", {1920, 1080});
    EXPECT_EQ(CFDictionaryGetCount(CFRef<CFDictionaryRef>::adopt(passthrough.videoCompressionProperties()).get()), 0);
    EXPECT_EQ(CFDictionaryGetCount(CFRef<CFDictionaryRef>::adopt(passthrough.audioCompressionProperties()).get()), 0);
}

TEST(ExportSettings, StorageAndCaptureFormsAndTheEditingProperties)
{
    KQExportSettings own("Mine", "", {1920, 1080});
    own.videoCodec = CFStringToUTF8(AVVideoCodecH264);
    own.videoWidth = 1920;
    CFRef<CFDictionaryRef> stored = CFRef<CFDictionaryRef>::adopt(own.videoCompressionProperties());
    CFRef<CFDictionaryRef> capture = CFRef<CFDictionaryRef>::adopt(own.videoCompressionPropertiesCapture());
    EXPECT_FALSE(CFDictionaryContainsKey(stored.get(), AVVideoWidthKey));
    EXPECT_EQ(integer(capture.get(), AVVideoWidthKey), 1920);
    EXPECT_EQ(integer(capture.get(), AVVideoHeightKey), 0);

    own.audioFormatID = kAudioFormatMPEG4AAC;
    own.audioEncoderBitRate = 128000;
    own.setAudioEncoderBitRateKey(AVEncoderBitRatePerChannelKey);
    EXPECT_EQ(own.audioEncoderBitRatePerChannel, 12000u);
    EXPECT_EQ(own.audioEncoderBitRate, 0u);
    CFRef<CFDictionaryRef> audio = CFRef<CFDictionaryRef>::adopt(own.audioCompressionProperties());
    EXPECT_TRUE(CFDictionaryContainsKey(audio.get(), AVEncoderBitRatePerChannelKey));
    EXPECT_FALSE(CFDictionaryContainsKey(audio.get(), AVEncoderBitRateKey));
    own.setAudioEncoder(64000);   // the rate the key names
    EXPECT_EQ(own.audioEncoder(), 64000u);
    EXPECT_EQ(own.audioEncoderBitRatePerChannel, 64000u);
    own.audioEncoderBitRatePerChannel = 0;
    EXPECT_FALSE(own.audioEncoder());
    own.setAudioEncoder(96000);   // with neither rate set the key is per channel
    EXPECT_EQ(own.audioEncoderBitRatePerChannel, 96000u);
    EXPECT_EQ(own.audioEncoderBitRate, 0u);

    own.audioNumberOfChannels = 2;
    own.audioChannelLayout = {0, 0x65, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0};
    own.setAudioChannelCount(1);   // a stereo layout would contradict one channel
    EXPECT_EQ(own.audioNumberOfChannels, 1u);
    audio = CFRef<CFDictionaryRef>::adopt(own.audioCompressionProperties());
    EXPECT_FALSE(CFDictionaryContainsKey(audio.get(), AVChannelLayoutKey));

    own.setAudioCodec(kAudioFormatLinearPCM);
    EXPECT_EQ(own.audioLinearPCMBitDepth, 16u);
    own.audioLinearPCMBitDepth = 24;
    own.audioLinearPCMIsBigEndian = true;
    own.setAudioCodec(kAudioFormatLinearPCM);
    EXPECT_EQ(own.audioLinearPCMBitDepth, 24u);
    EXPECT_TRUE(own.audioLinearPCMIsBigEndian);

    own.videoProfileLevel = CFStringToUTF8(AVVideoProfileLevelH264Main31);
    own.setVideoWidthMax(400);
    EXPECT_EQ(own.videoWidthMax(), 1280u);
    EXPECT_EQ(own.videoAverageBitRateMax(), 14000000u);
    own.videoProfileLevel.clear();
    own.setVideoWidthMax(400);
    EXPECT_EQ(own.videoWidthMax(), 400u);
    EXPECT_EQ(own.videoHeightMax(), KQExportNoLimit);

    // A copy of a preset is the analyst's own.
    KQExportSettings preset("Preset", "iPhone", {320, 240});
    auto copied = preset.copy();
    EXPECT_TRUE(copied->isEditable());
    EXPECT_FALSE(preset.isEditable());
    EXPECT_EQ(copied->videoAverageBitRate, 375000u);
}

TEST(ExportManager, TheListHoldsTheDefaultsThenTheAnalystsRecords)
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    CFRef<CFArrayRef> stored = plistArray(
        "<plist><array>"
        "<dict><key>Name</key><string>Old preset</string><key>ID</key><string>iPad</string></dict>"
        "<dict><key>Junk</key><integer>1</integer></dict>"
        "<dict><key>Name</key><string>Mine</string><key>Video</key><dict/><key>Audio</key><dict/></dict>"
        "</array></plist>");
    defaults->setObject_forKey(stored.get(), KQRecorderSettingsKey);
    CFRef<CFArrayRef> shipped = plistArray(
        "<plist><array>"
        "<dict><key>Name</key><string>High quality</string><key>ID</key><string>High</string></dict>"
        "<dict><key>Name</key><string>No id</string></dict>"
        "<dict><key>Name</key><string>iPhone</string><key>ID</key><string>iPhone</string></dict>"
        "</array></plist>");
    {
        KQExportManager manager(shipped.get());
        ASSERT_EQ(manager.values().size(), 3u);   // the entry without name is dropped
        EXPECT_EQ(manager.values()[0]->name, "High quality");
        EXPECT_EQ(manager.values()[1]->name, "iPhone");
        EXPECT_EQ(manager.values()[2]->name, "Mine");
        EXPECT_EQ(manager.exportForIndex(3), nullptr);

        manager.updateWithDeviceVideoSize({640, 480});
        EXPECT_EQ(manager.values()[0]->videoAverageBitRate, 3379200u);
        EXPECT_EQ(CFArrayGetCount(defaults->arrayForKey(KQRecorderSettingsKey)), 3);

        EXPECT_EQ(manager.uniqueName("Fresh"), "Fresh");
        EXPECT_EQ(manager.uniqueName("Mine"), "Mine copy");

        CFRef<CFDictionaryRef> mine = CFRef<CFDictionaryRef>::adopt(manager.values()[2]->userSettings());
        EXPECT_EQ(manager.indexOfUserSettings_preferedIndex(mine.get(), 0), 2u);
        const void* keys[] = {KQExportIDKey};
        const void* values[] = {CFSTR("iPhone")};
        CFRef<CFDictionaryRef> byId = CFRef<CFDictionaryRef>::adopt(
            CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
        EXPECT_EQ(manager.indexOfUserSettings_preferedIndex(byId.get(), 0), 1u);
    }
    defaults->removeObjectForKey(KQRecorderSettingsKey);
}

TEST(ExportManager, TheShippedDefaultsListLoads)
{
    CFRef<CFArrayRef> shipped = CFRef<CFArrayRef>::adopt(KQExportManager::loadUserSettingsFromResourceName(CFSTR("recorderExportSettings")));
    ASSERT_TRUE(shipped);
    EXPECT_GE(CFArrayGetCount(shipped.get()), 5);
}

}  // namespace
