// The older recorder's control of a deck: playing, stopping and winding the tape of the selected
// video device when it offers transport controls that take commands, and the actions of a remote
// control, which act only while the recorder window is key and remote use is allowed.
#include "capture/older/recorder_wx.h"

#include "platform/appkit/services/key_value_observing.h"
#include "platform/appkit/services/user_defaults.h"

#include <algorithm>
#include <array>

namespace {

using platform::media::DeckTransport;

constexpr SInt32 kNormalSpeed = 10000;
constexpr SInt32 kWindSpeed = 13000;
constexpr std::array<SInt32, 6> kForwardWindSpeeds{1000, 4000, 7000, 13000, 16000, 19000};
constexpr std::array<SInt32, 7> kRewindSpeeds{-1000, -4000, -7000, -10000, -13000, -16000, -19000};

bool isOneOf(SInt32 speed, const auto& speeds)
{
    return std::find(speeds.begin(), speeds.end(), speed) != speeds.end();
}

}  // namespace

platform::media::DeckTransportControls* Recorder_WX::controllableDevice() const
{
    if (!selectedVideo_ || !selectedVideo_->deck || selectedVideo_->deck->readOnly())
        return nullptr;
    return selectedVideo_->deck.get();
}

bool Recorder_WX::isDevicePlaying() const
{
    const auto* deck = controllableDevice();
    return deck && deck->transport() == DeckTransport{kNormalSpeed, 1};
}

void Recorder_WX::setDevicePlaying(bool playing)
{
    if (auto* deck = controllableDevice())
        deck->setTransport({playing ? kNormalSpeed : 0, 1});
}

void Recorder_WX::stopDevice()
{
    if (auto* deck = controllableDevice())
        deck->setTransport({0, 0});
}

bool Recorder_WX::isDeviceRewinding() const
{
    const auto* deck = controllableDevice();
    return deck && isOneOf(deck->transport().speed, kRewindSpeeds);
}

void Recorder_WX::setDeviceRewinding(bool rewinding)
{
    if (auto* deck = controllableDevice())
        deck->setTransport({rewinding ? -kWindSpeed : 0, deck->transport().playbackMode});
}

bool Recorder_WX::isDeviceFastforwarding() const
{
    const auto* deck = controllableDevice();
    return deck && isOneOf(deck->transport().speed, kForwardWindSpeeds);
}

void Recorder_WX::setDeviceFastforwarding(bool winding)
{
    if (auto* deck = controllableDevice())
        deck->setTransport({winding ? kWindSpeed : 0, deck->transport().playbackMode});
}

bool Recorder_WX::isTimer_Moving() const
{
    const auto* deck = controllableDevice();
    return deck && deck->transport().speed != 0;
}

void Recorder_WX::watchDeck(const std::shared_ptr<platform::media::DeckTransportControls>& deck)
{
    if (watchedDeck_)
        watchedDeck_->setChangeHandler(nullptr);
    watchedDeck_ = deck;
    if (watchedDeck_)
        watchedDeck_->setChangeHandler([this] { onMain([](Recorder_WX& recorder) { recorder.deviceAttributeDidChange(); }); });
}

void Recorder_WX::deviceAttributeDidChange()
{
    if (!controllableDevice())
        return;
    static const CFStringRef keys[] = {CFSTR("devicePlaying"), CFSTR("deviceFastforwarding"), CFSTR("deviceRewinding")};
    for (CFStringRef key : keys)
        willChangeValueForKey(this, key);
    for (CFStringRef key : keys)
        didChangeValueForKey(this, key);
    showState();
}

bool Recorder_WX::can_allow_apple_remote() const
{
    return false;   // no remote control receiver is looked for here
}

bool Recorder_WX::remoteActionAllowed()
{
    NSWindow* shown = window();
    return shown && shown->isKeyWindow() && NSUserDefaults::standardUserDefaults()->boolForKey(CFSTR("CAPTURE__allow_apple_remote"));
}

void Recorder_WX::toggle_record()
{
    if (remoteActionAllowed())
        setRecording_quick(!recording());
}

void Recorder_WX::toggle_play()
{
    if (remoteActionAllowed())
        setPausing(!pausing());
}

void Recorder_WX::volume_plus()
{
    auto* monitor = my_audioPreviewOutput();
    if (!monitor || !remoteActionAllowed())
        return;
    const float volume = monitor->volume();
    monitor->setVolume(volume < 0.9f ? volume + 0.1f : 1.0f);
}

void Recorder_WX::volume_minus()
{
    auto* monitor = my_audioPreviewOutput();
    if (!monitor || !remoteActionAllowed())
        return;
    const float volume = monitor->volume();
    monitor->setVolume(volume > 0.1f ? volume - 0.1f : 0.0f);
}
