// The sound output module: the default device through a QAudioSink in pull mode.
#include "platform/media/sound_output.h"

#include <QtCore/QIODevice>
#include <QtMultimedia/QAudioDevice>
#include <QtMultimedia/QAudioFormat>
#include <QtMultimedia/QAudioSink>
#include <QtMultimedia/QMediaDevices>

#include <algorithm>
#include <climits>
#include <type_traits>

namespace platform::media {

namespace {

// The source's frames, as the sink pulls them.
class SourceFeed : public QIODevice {
public:
    SourceFeed(SoundSource source, int channels) : source_(std::move(source)), frameBytes_(channels * qint64(sizeof(float)))
    {
        open(QIODevice::ReadOnly);
    }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return INT32_MAX; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const long frames = static_cast<long>(maxSize / frameBytes_);
        source_(reinterpret_cast<float*>(data), frames);
        return frames * frameBytes_;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    SoundSource source_;
    qint64 frameBytes_;
};

class SinkOutput final : public SoundOutput {
public:
    SinkOutput(const QAudioDevice& device, const QAudioFormat& format, double bufferSeconds, SoundSource source)
        : feed_(std::move(source), format.channelCount()), sink_(device, format)
    {
        sink_.setBufferSize(format.bytesForDuration(static_cast<qint64>(bufferSeconds * 1e6)));
        sink_.start(&feed_);
    }
    ~SinkOutput() override { sink_.stop(); }

    bool started() const { return sink_.error() == QAudio::NoError; }

    double playedSeconds() const override
    {
        const double buffered = sink_.format().durationForBytes(static_cast<qint32>(sink_.bufferSize() - sink_.bytesFree())) / 1e6;
        return std::max(sink_.processedUSecs() / 1e6 - buffered, 0.0);
    }

private:
    SourceFeed feed_;
    QAudioSink sink_;
};

}  // namespace

}  // namespace platform::media

extern "C" platform::media::SoundOutput* quill_start_sound_output(int sampleRate, int channels, double bufferSeconds,
                                                                  platform::media::SoundSource* source)
{
    using platform::media::StartSoundOutputFunction;
    static_assert(std::is_same_v<decltype(&quill_start_sound_output), StartSoundOutputFunction>);
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return nullptr;
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(channels);
    format.setSampleFormat(QAudioFormat::Float);
    if (!device.isFormatSupported(format))
        return nullptr;
    auto output = std::make_unique<platform::media::SinkOutput>(device, format, bufferSeconds, std::move(*source));
    return output->started() ? output.release() : nullptr;
}
