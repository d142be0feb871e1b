// What the grabber recording remembers and checks of its outputs: data rates per codec and size,
// the size limit they give, header-only data files cleared away, the DV data-rate check, and the
// volumes whose parts end at 1800 MB.
#include "capture/older/grabber_outputs.h"

#include "platform/toolbox/volumes.h"
#include "ui/preferences/preferences_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>

namespace {

namespace fs = std::filesystem;

constexpr UInt32 kH264 = 0x61766331;   // 'avc1'
constexpr UInt32 kMpeg4 = 0x6D703476;  // 'mp4v'
constexpr UInt32 kDV = 0x64766320;     // 'dvc '

TEST(GrabberOutputs, OutputRatesFollowTheRememberedRateWithinTheirLimits)
{
    struct Case {
        UInt32 codec;
        SInt32 remembered;
        SInt32 expected;
    };
    for (const Case& c : {Case{kH264, 36000, 4000}, Case{kH264, 36004, 500}, Case{kH264, 0, 500}, Case{kMpeg4, 0, 250},
                          Case{kH264, 36, 20}, Case{kH264, 7200, 2000}})
        EXPECT_EQ(GRABBER__Output_Rate(c.codec, c.remembered), c.expected) << c.remembered;
}

TEST(GrabberOutputs, ARememberedRateReplacesTheItemOfTheSameCodecAndSize)
{
    APPLICATION_PREFERENCES___Delete_File(CFSTR("Capture codecs"));
    EXPECT_EQ(GRABBER__Remembered_Data_Rate(kH264, 640, 360), 0);
    EXPECT_TRUE(GRABBER__Remember_Data_Rate(kH264, 900.7, 640, 360));
    EXPECT_TRUE(GRABBER__Remember_Data_Rate(kMpeg4, 300, 320, 240));
    EXPECT_TRUE(GRABBER__Remember_Data_Rate(kH264, 1200, 640, 360));
    EXPECT_FALSE(GRABBER__Remember_Data_Rate(kH264, 19, 640, 360));          // outside 20 .. 1,000,000
    EXPECT_FALSE(GRABBER__Remember_Data_Rate(0, 500, 640, 360));             // no codec
    EXPECT_EQ(GRABBER__Remembered_Data_Rate(kH264, 640, 360), 1200);
    EXPECT_EQ(GRABBER__Remembered_Data_Rate(kMpeg4, 320, 240), 300);

    std::ifstream in(APPLICATION_PREFERENCES___Path_for_Name(CFSTR("Capture codecs")));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<GrabberCodecRate> items = GRABBER__Read_Codec_Rates(text);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items.back(), (GrabberCodecRate{kH264, 1200, 640, 360}));   // the newest last
    EXPECT_EQ(GRABBER__Codec_Item(items.front()),
              "<item><codec>1836070006</codec><name>mp4v</name><rate>300</rate><hor>320</hor><vert>240</vert></item>\r");
    APPLICATION_PREFERENCES___Delete_File(CFSTR("Capture codecs"));
}

TEST(GrabberOutputs, OnlyDataFilesHoldingAHeaderAreCleared)
{
    char pattern[] = "/tmp/grabber_outputs_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;
    const auto make = [&](const std::string& name, size_t bytes) { std::ofstream(folder / name) << std::string(bytes, 'x'); };
    make("data_part_1_1", 12287);
    make("data_part_1_2", 12288);
    make("data_part_1_3", 0);
    make("captured movie part 0001", 100);
    EXPECT_EQ(GRABBER__Delete_Unused_Data_Files(folder.string()), 1);
    EXPECT_FALSE(fs::exists(folder / "data_part_1_1"));
    EXPECT_TRUE(fs::exists(folder / "data_part_1_2"));
    EXPECT_TRUE(fs::exists(folder / "data_part_1_3"));
    EXPECT_TRUE(fs::exists(folder / "captured movie part 0001"));
    fs::remove_all(folder);
}

TEST(GrabberOutputs, OnlyADVRecordingCountsDropsOfItsDataRate)
{
    GrabberDataRateCheck h264(kH264, 3600);
    for (double t = 0; t < 2; t += 0.5)
        EXPECT_EQ(h264.Get_Capture_Data_Rate_VX2(1000, t, 0.1, nullptr), 0);

    GrabberDataRateCheck dv(kDV, 3600);   // 3.515625 MB/s expected
    double percent = 0;
    EXPECT_EQ(dv.Get_Capture_Data_Rate_VX2(1000, 0, 0.1, &percent), 0);     // the first check sets the start
    EXPECT_EQ(dv.Get_Capture_Data_Rate_VX2(996.484375, 1, 0.1, &percent), 0);    // at the expected rate
    EXPECT_DOUBLE_EQ(percent, 100);
    EXPECT_EQ(dv.Get_Capture_Data_Rate_VX2(996.484375, 1.05, 0.1, &percent), 0); // within the interval: no check
    EXPECT_EQ(dv.Get_Capture_Data_Rate_VX2(996.384375, 2, 0.1, &percent), 0);    // one drop
    EXPECT_EQ(dv.Get_Capture_Data_Rate_VX2(996.284375, 3, 0.1, &percent), 1);    // the second in a row counts
    EXPECT_EQ(dv.Get_Capture_Data_Rate_VX2(1500, 4, 0.1, &percent), 1);     // space freed: not counted as a drop
    EXPECT_EQ(dv.consecutiveErrors(), 2);
    EXPECT_EQ(dv.Get_Capture_Data_Rate_VX2(1496.484375, 5, 0.1, &percent), 0);   // back to the rate
    EXPECT_EQ(dv.consecutiveErrors(), 0);
}

TEST(GrabberOutputs, PartsEndAt1800MBOnlyOnVolumesThatCapTheSizeOfAFile)
{
    for (const auto& [type, limited] : {std::pair{"vfat", true}, std::pair{"msdos", true}, std::pair{"ext4", false},
                                        std::pair{"exfat", false}, std::pair{"nfs4", false}}) {
        VolumeParameters volume;
        volume.fileSystem = type;
        volume.largestFileBytes = LargestFileBytesOfFileSystem(type);
        EXPECT_EQ(GRABBER__Volume_Limits_Part_Size(volume), limited) << type;
    }
}

}  // namespace
