// A sample buffer channel: moves the samples of one track from a reader output to a writer input,
// as fast as the input takes them, on one serial queue, and calls its completion handler once when
// the track is done, ends in a failure or is cancelled. Channels sharing a queue take turns.
#pragma once

#include "platform/appkit/services/serial_queue.h"
#include "platform/media/movie_samples.h"

#include <atomic>
#include <functional>
#include <memory>

class ZBSampleBufferChannel;

class ZBSampleBufferChannelDelegate {
public:
    virtual ~ZBSampleBufferChannelDelegate() = default;
    // Every sample read, before it is appended; on the channel's queue.
    virtual void sampleBufferChannel_didReadSampleBuffer(ZBSampleBufferChannel& channel,
                                                         const platform::media::MovieSample& sample) = 0;
};

class ZBSampleBufferChannel : public std::enable_shared_from_this<ZBSampleBufferChannel> {
public:
    // The output, input and reader must outlive the channel's work. Without a queue the channel
    // makes its own, named after itself.
    static std::shared_ptr<ZBSampleBufferChannel> initWithAssetReaderOutput_assetWriterInput_assetReader_serializationQueue(
        platform::media::MovieSampleReaderOutput& output, platform::media::MovieSampleWriterInput& input,
        const platform::media::MovieSampleReading& reader, std::shared_ptr<SerialQueue> queue);

    OSType mediaType() const { return output_.mediaType(); }
    // The delegate is optional and not retained.
    void startWithDelegate_completionHandler(ZBSampleBufferChannelDelegate* delegate, std::function<void()> completionHandler);
    // First call only: marks the channel finished and completes it on the queue. Any thread.
    void cancel();
    // Seconds of the last sample taken from the reader.
    double presentationTime() const { return presentationTime_; }
    // Marks the input finished and calls the handler if still set, then drops it.
    void callCompletionHandlerIfNecessary();

private:
    ZBSampleBufferChannel(platform::media::MovieSampleReaderOutput& output, platform::media::MovieSampleWriterInput& input,
                          const platform::media::MovieSampleReading& reader, std::shared_ptr<SerialQueue> queue);
    void moveSamples();

    platform::media::MovieSampleReaderOutput& output_;
    platform::media::MovieSampleWriterInput& input_;
    const platform::media::MovieSampleReading& reader_;
    std::shared_ptr<SerialQueue> queue_;
    ZBSampleBufferChannelDelegate* delegate_ = nullptr;
    std::function<void()> completionHandler_;
    std::atomic<bool> finished_{false};
    std::atomic<double> presentationTime_{0};
};
