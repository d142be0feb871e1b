// The older recorder's compression choices: the picture and sound compressions of the part writer,
// remembered per device, with the lossless intermediate compression for plain cameras.
#include "capture/older/recorder_wx.h"

#include "core/text/translation.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/key_value_observing.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/string.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kIntermediateEncoder = "prores_ks";
constexpr const char* kLiveCaptureAudioEncoder = "alac";
constexpr SInt32 kHighDefinitionLines = 700;

platform::media::CaptureCompression g_baseCompression;

CFRef<CFStringRef> compressionKey(const char* kind, const std::string& device)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::string("CAPTURE__") + kind + "_compression_name " + device));
}

std::optional<std::string> storedName(const char* kind, const Recorder_WX::Device* device)
{
    if (!device)
        return std::nullopt;
    const CFTypeRef value = NSUserDefaults::standardUserDefaults()->objectForKey(compressionKey(kind, device->name).get());
    if (!value || CFGetTypeID(value) != CFStringGetTypeID())
        return std::nullopt;
    return CFStringToUTF8(static_cast<CFStringRef>(value));
}

void storeName(const char* kind, const Recorder_WX::Device* device, const std::optional<Recorder_WX::CompressionChoice>& choice)
{
    if (!device)
        return;
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    const CFRef<CFStringRef> key = compressionKey(kind, device->name);
    if (choice)
        defaults->setObject_forKey(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(choice->name)).get(), key.get());
    else
        defaults->removeObjectForKey(key.get());
}

std::optional<Recorder_WX::CompressionChoice> choiceNamed(const std::vector<Recorder_WX::CompressionChoice>& choices,
                                                          const std::optional<std::string>& name)
{
    if (!name)
        return std::nullopt;
    const auto found = std::find_if(choices.begin(), choices.end(), [&](const auto& each) { return each.name == *name; });
    return found != choices.end() ? std::optional(*found) : std::nullopt;
}

std::optional<Recorder_WX::CompressionChoice> choiceWithEncoder(const std::vector<Recorder_WX::CompressionChoice>& choices,
                                                                const char* encoder)
{
    const auto found = std::find_if(choices.begin(), choices.end(), [&](const auto& each) { return each.encoder == encoder; });
    return found != choices.end() ? std::optional(*found) : std::nullopt;
}

void fillPopUp(NSPopUpButton* popUp, const std::vector<Recorder_WX::CompressionChoice>& choices,
               const std::optional<Recorder_WX::CompressionChoice>& selected)
{
    if (!popUp)
        return;
    popUp->removeAllItems();
    popUp->addItemWithTitle(KQTranslate(CFSTR("Default"), CFSTR("capture window compression")));
    for (const Recorder_WX::CompressionChoice& choice : choices)
        popUp->addItemWithTitle(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(choice.name)).get());
    const auto found = selected ? std::find(choices.begin(), choices.end(), *selected) : choices.end();
    popUp->selectItemAtIndex(found == choices.end() ? 0 : static_cast<NSInteger>(found - choices.begin()) + 1);
}

}  // namespace

void Recorder_WX::setCompression(const platform::media::CaptureCompression& compression)
{
    g_baseCompression = compression;
}

platform::media::CaptureCompression Recorder_WX::partCompression() const
{
    platform::media::CaptureCompression compression = g_baseCompression;
    if (videoCompression_)
        compression.videoEncoder = videoCompression_->encoder;
    if (audioCompression_)
        compression.audioEncoder = audioCompression_->encoder;
    return compression;
}

bool Recorder_WX::canCompressVideo() const
{
    return !recording() && selectedVideo_.has_value();
}

bool Recorder_WX::canCompressAudio() const
{
    return !recording() && (!selectedVideoDeviceProvidesAudio() || audio_from_muxed_device() != 1);
}

std::vector<Recorder_WX::CompressionChoice> Recorder_WX::videoCompressions() const
{
    return platform::media::CaptureVideoCompressions();
}

std::vector<Recorder_WX::CompressionChoice> Recorder_WX::audioCompressions() const
{
    std::vector<CompressionChoice> choices = platform::media::CaptureAudioCompressions();
    if (live_capture_)
        std::erase_if(choices, [](const CompressionChoice& each) { return each.encoder != kLiveCaptureAudioEncoder; });
    return choices;
}

void Recorder_WX::refresh_compression()
{
    if (live_capture_ && audioCompression_ != choiceWithEncoder(audioCompressions(), kLiveCaptureAudioEncoder))
        setSelectedAudioCompression(std::nullopt);
    showCompressions();
}

std::optional<Recorder_WX::CompressionChoice> Recorder_WX::compression_with_video_name(const std::optional<std::string>& name) const
{
    return choiceNamed(videoCompressions(), name);
}

std::optional<Recorder_WX::CompressionChoice> Recorder_WX::compression_with_audio_name(const std::optional<std::string>& name) const
{
    return choiceNamed(audioCompressions(), name);
}

std::optional<std::string> Recorder_WX::default_video_compression() const
{
    if (std::optional<std::string> stored = storedName("video", selectedVideoDevice()))
        return stored;
    if (selectedVideo_ && videoHeight_ > kHighDefinitionLines)
        if (const auto intermediate = choiceWithEncoder(videoCompressions(), kIntermediateEncoder))
            return intermediate->name;
    return std::nullopt;
}

std::optional<std::string> Recorder_WX::default_audio_compression() const
{
    return storedName("audio", selectedAudioDevice());
}

void Recorder_WX::setSelectedVideoCompression(const std::optional<CompressionChoice>& choice)
{
    const NSKeyValueChangeScope change(this, CFSTR("selectedVideoCompression"));
    videoCompression_ = choice;
    storeName("video", selectedVideoDevice(), choice);
    if (session_)
        session_->movieFileOutput().setCompression(partCompression());
    showCompressions();
}

void Recorder_WX::setSelectedAudioCompression(const std::optional<CompressionChoice>& choice)
{
    const NSKeyValueChangeScope change(this, CFSTR("selectedAudioCompression"));
    if (!canCompressAudio())
        return;
    audioCompression_ = choice;
    storeName("audio", selectedAudioDevice(), choice);
    if (session_)
        session_->movieFileOutput().setCompression(partCompression());
    showCompressions();
}

bool Recorder_WX::videoCompressionItemEnabled(NSInteger index) const
{
    return index != 0 || !selectedVideo_ || selectedVideoDeviceProvidesAudio();
}

void Recorder_WX::check_compression_is_valid()
{
    if (!canCompressVideo()) {
        if (!user_start_capture_ && recording())
            std::fprintf(stderr, "check_compression_is_valid: Recording!\n");
        return;
    }
    if (window_is_setting_up_)
        return;
    showCompressions();
    if (selectedVideoDeviceProvidesAudio() || videoCompression_)
        return;
    if (const auto intermediate = choiceWithEncoder(videoCompressions(), kIntermediateEncoder))
        setSelectedVideoCompression(intermediate);
}

bool Recorder_WX::allowsExtraCompression() const
{
    return !videoCompression_ || videoCompression_->encoder == kIntermediateEncoder;
}

// A device chosen comes back with the compressions last used with it.
void Recorder_WX::restoreCompressions()
{
    const NSKeyValueChangeScope videoChange(this, CFSTR("selectedVideoCompression"));
    const NSKeyValueChangeScope soundChange(this, CFSTR("selectedAudioCompression"));
    videoCompression_ = compression_with_video_name(default_video_compression());
    audioCompression_ = canCompressAudio() ? compression_with_audio_name(default_audio_compression()) : std::nullopt;
    if (session_)
        session_->movieFileOutput().setCompression(partCompression());
    check_compression_is_valid();
    showCompressions();
}

void Recorder_WX::showCompressions()
{
    fillPopUp(video_compression_popup_, videoCompressions(), videoCompression_);
    fillPopUp(audio_compression_popup_, audioCompressions(), audioCompression_);
    if (video_compression_popup_) {
        video_compression_popup_->setEnabled(canCompressVideo());
        audio_compression_popup_->setEnabled(canCompressAudio());
    }
}

void Recorder_WX::compression_action(bool video)
{
    NSPopUpButton* popUp = video ? video_compression_popup_ : audio_compression_popup_;
    const NSInteger index = popUp->indexOfSelectedItem();
    const std::vector<CompressionChoice> choices = video ? videoCompressions() : audioCompressions();
    const std::optional<CompressionChoice> choice =
        index >= 1 && static_cast<size_t>(index) <= choices.size() ? std::optional(choices[static_cast<size_t>(index) - 1]) : std::nullopt;
    if (video && (choice || videoCompressionItemEnabled(0)))
        setSelectedVideoCompression(choice);
    else if (!video)
        setSelectedAudioCompression(choice);
    showCompressions();
}
