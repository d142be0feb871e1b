#include "platform/media/sound_output.h"

#include "platform/appkit/services/modules.h"

namespace platform::media {

std::unique_ptr<SoundOutput> startSoundOutput(int sampleRate, int channels, double bufferSeconds, SoundSource source)
{
    static const auto start =
        reinterpret_cast<StartSoundOutputFunction>(moduleEntry("libqmsound.so", "quill_start_sound_output"));
    return std::unique_ptr<SoundOutput>(start ? start(sampleRate, channels, bufferSeconds, &source) : nullptr);
}

}  // namespace platform::media
