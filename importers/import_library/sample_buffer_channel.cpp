#include "importers/import_library/sample_buffer_channel.h"

#include "platform/cf/developer_log.h"

#include <cstdio>

using platform::media::MovieSample;
using platform::media::SampleStatus;

ZBSampleBufferChannel::ZBSampleBufferChannel(platform::media::MovieSampleReaderOutput& output,
                                             platform::media::MovieSampleWriterInput& input,
                                             const platform::media::MovieSampleReading& reader,
                                             std::shared_ptr<SerialQueue> queue)
    : output_(output), input_(input), reader_(reader), queue_(std::move(queue))
{
}

std::shared_ptr<ZBSampleBufferChannel> ZBSampleBufferChannel::initWithAssetReaderOutput_assetWriterInput_assetReader_serializationQueue(
    platform::media::MovieSampleReaderOutput& output, platform::media::MovieSampleWriterInput& input,
    const platform::media::MovieSampleReading& reader, std::shared_ptr<SerialQueue> queue)
{
    std::shared_ptr<ZBSampleBufferChannel> channel(new ZBSampleBufferChannel(output, input, reader, queue));
    if (!channel->queue_) {
        char name[64];
        std::snprintf(name, sizeof name, "<ZBSampleBufferChannel: %p> serialization queue", static_cast<void*>(channel.get()));
        channel->queue_ = std::make_shared<SerialQueue>(name);
    }
    return channel;
}

void ZBSampleBufferChannel::startWithDelegate_completionHandler(ZBSampleBufferChannelDelegate* delegate,
                                                                std::function<void()> completionHandler)
{
    delegate_ = delegate;
    completionHandler_ = std::move(completionHandler);
    input_.requestMediaDataWhenReadyOnQueue(queue_, [weak = weak_from_this()] {
        if (auto channel = weak.lock())
            channel->moveSamples();
    });
}

void ZBSampleBufferChannel::moveSamples()
{
    if (finished_)
        return;
    while (input_.isReadyForMoreMediaData()) {
        MovieSample sample;
        if (reader_.status() != SampleStatus::running || !output_.copyNextSampleBuffer(sample)) {
            callCompletionHandlerIfNecessary();
            return;
        }
        if (delegate_)
            delegate_->sampleBufferChannel_didReadSampleBuffer(*this, sample);
        presentationTime_ = sample.presentationSeconds;
        if (!input_.appendSampleBuffer(sample)) {
            platform::developerLog(platform::LogLevel::Warning, "import_library", "sampleBuffer failed");
            callCompletionHandlerIfNecessary();
            return;
        }
        if (finished_)
            return;
    }
}

void ZBSampleBufferChannel::cancel()
{
    if (finished_.exchange(true))
        return;
    queue_->async([self = shared_from_this()] { self->callCompletionHandlerIfNecessary(); });
}

void ZBSampleBufferChannel::callCompletionHandlerIfNecessary()
{
    input_.markAsFinished();
    std::function<void()> handler = std::move(completionHandler_);
    completionHandler_ = nullptr;
    if (handler)
        handler();
}
