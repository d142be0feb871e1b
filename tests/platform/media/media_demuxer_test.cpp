// Shared file records and each player's own demuxer.
#include "platform/media/media_demuxer.h"
#include "platform/media/media_file.h"
#include "platform/media/media_test_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::media::MediaDemuxer;
using platform::media::MediaFile;
using platform::media::MediaPacket;

class MediaDemuxerTest : public media_test::MediaFolderTest {
protected:
    void SetUp() override
    {
        MediaFolderTest::SetUp();
        path_ = pattern("clip.mov", 20);
    }

    // The presentation times of the next count packets.
    static std::vector<SInt64> times(MediaDemuxer& demuxer, int count)
    {
        std::vector<SInt64> read;
        for (int i = 0; i < count; ++i) {
            std::optional<MediaPacket> packet = demuxer.read();
            if (!packet)
                break;
            EXPECT_TRUE(packet->timed);
            read.push_back(packet->pts);
        }
        return read;
    }

    fs::path path_;
};

TEST_F(MediaDemuxerTest, EachDemuxerOfAFileKeepsItsOwnPosition)
{
    std::shared_ptr<MediaFile> file = MediaFile::open(path_.string());
    ASSERT_TRUE(file);
    ASSERT_EQ(file->streams().size(), 1u);
    EXPECT_EQ(file->streams()[0].startTime, 0);
    std::unique_ptr<MediaDemuxer> first = MediaDemuxer::open(file);
    std::unique_ptr<MediaDemuxer> second = MediaDemuxer::open(file);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(&first->file(), file.get());

    std::vector<SInt64> all = times(*first, 20);
    ASSERT_EQ(all.size(), 20u);
    EXPECT_FALSE(first->read());
    EXPECT_EQ(times(*second, 5), std::vector<SInt64>(all.begin(), all.begin() + 5));

    ASSERT_TRUE(first->seek(file->streams()[0].index, 0));
    EXPECT_EQ(times(*first, 2), std::vector<SInt64>(all.begin(), all.begin() + 2));
    EXPECT_EQ(times(*second, 1), std::vector<SInt64>(all.begin() + 5, all.begin() + 6));
    EXPECT_FALSE(second->seek(7, 0));
}

TEST_F(MediaDemuxerTest, ADemuxerOutlivesTheRegistryEntryOfItsFile)
{
    std::unique_ptr<MediaDemuxer> demuxer = MediaDemuxer::open(MediaFile::open(path_.string()));
    ASSERT_TRUE(demuxer);
    EXPECT_EQ(times(*demuxer, 20).size(), 20u);
    EXPECT_FALSE(MediaDemuxer::open(nullptr));
}

TEST_F(MediaDemuxerTest, ThreadsOpeningOneFileAtOnceShareOneRecord)
{
    constexpr int kThreads = 6;
    std::vector<std::shared_ptr<MediaFile>> opened(kThreads);
    std::latch start(kThreads);
    {
        std::vector<std::jthread> threads;
        for (int i = 0; i < kThreads; ++i)
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                opened[i] = MediaFile::open(path_.string());
            });
    }
    ASSERT_TRUE(opened[0]);
    for (const std::shared_ptr<MediaFile>& file : opened)
        EXPECT_EQ(file, opened[0]);
    EXPECT_EQ(MediaFile::open(path_.string()), opened[0]);
}

TEST_F(MediaDemuxerTest, AFileThatFailedToOpenOpensOnceItIsWhole)
{
    fs::path late = folder_ / "late.mov";
    fs::copy_file(path_, late);
    fs::resize_file(late, 64);
    EXPECT_FALSE(MediaFile::open(late.string()));
    fs::copy_file(path_, late, fs::copy_options::overwrite_existing);
    std::shared_ptr<MediaFile> file = MediaFile::open(late.string());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->streams().size(), 1u);
}

}  // namespace
