#include "platform/media/capture/sequence_grabber.h"

#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/media/capture/capture_library.h"
#include "platform/media/capture/capture_preview_view.h"

#include <algorithm>

namespace {

constexpr OSErr kNoDevice = -9405;   // the grabber's "no such channel device"
constexpr OSType kDeviceNameItem = 0x6E616D65;   // 'name'

void putBigEndian(std::vector<UInt8>& bytes, UInt32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<UInt8>(value >> shift));
}

UInt32 bigEndianAt(const std::vector<UInt8>& bytes, size_t at)
{
    return UInt32(bytes[at]) << 24 | UInt32(bytes[at + 1]) << 16 | UInt32(bytes[at + 2]) << 8 | bytes[at + 3];
}

std::vector<platform::media::CaptureDeviceInfo> devicesFor(OSType kind)
{
    std::vector<platform::media::CaptureDeviceInfo> found;
    for (auto& device : platform::media::CaptureDevices()) {
        if (kind == kGrabberVideoChannel ? device.hasVideo : device.hasAudio)
            found.push_back(std::move(device));
    }
    // A sound channel takes a camera's own sound before a separate input.
    if (kind == kGrabberSoundChannel)
        std::stable_partition(found.begin(), found.end(), [](const auto& device) { return device.hasVideo; });
    return found;
}

SGChannel channelOf(ComponentInstance grabber, OSType kind)
{
    for (const auto& channel : grabber->channels)
        if (channel->kind == kind)
            return channel.get();
    return nullptr;
}

// A new session over the grabber's channels: a separate sound device first, so that the session
// records its sound rather than the camera's own, then the video device. False when a device
// cannot be opened.
bool openSession(ComponentInstance grabber, std::string* error)
{
    grabber->session.reset();
    auto session = std::make_unique<platform::media::CaptureSession>();
    const SGChannel video = channelOf(grabber, kGrabberVideoChannel);
    const SGChannel sound = channelOf(grabber, kGrabberSoundChannel);
    if (sound && (!video || sound->device.name != video->device.name) && !session->addInput(sound->device.source, error))
        return false;
    if (video && !session->addInput(video->device.source, error))
        return false;
    if (video) {
        const auto [width, height] = session->videoSize();
        video->sourceBounds = {0, 0, static_cast<SInt16>(height), static_cast<SInt16>(width)};
    }
    session->setSampleHandler([grabber](const platform::media::CaptureSample& sample) {
        grabber->preview.take(sample);
        if (grabber->dataProc)
            grabber->dataProc(sample);
    });
    grabber->session = std::move(session);
    if (grabber->playThrough)
        grabber->session->startRunning();
    return true;
}

void placeView(ComponentInstance grabber)
{
    if (!grabber)
        return;
    const SGChannel video = channelOf(grabber, kGrabberVideoChannel);
    CapturePreviewView* view = grabber->view;
    if (!view || !view->superview())
        return;
    const Rect shown = video ? video->bounds : Rect{0, 0, 0, 0};
    const bool visible = video && grabber->playThrough && shown.right > shown.left && shown.bottom > shown.top &&
                         video->clip.right > video->clip.left && video->clip.bottom > video->clip.top;
    const NSRect content = view->superview()->bounds();
    view->setFrame(NSMakeRect(shown.left, content.size.height - shown.bottom, shown.right - shown.left, shown.bottom - shown.top));
    view->setHidden(!visible);
}

}  // namespace

std::vector<UInt8> GRABBER__Flatten_User_Data(const GrabberUserData& data)
{
    std::vector<UInt8> bytes;
    putBigEndian(bytes, static_cast<UInt32>(8 + data.device.size()));
    putBigEndian(bytes, kDeviceNameItem);
    bytes.insert(bytes.end(), data.device.begin(), data.device.end());
    return bytes;
}

bool GRABBER__User_Data_From_Bytes(const std::vector<UInt8>& bytes, GrabberUserData& data)
{
    size_t at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < 8)
            return false;
        const UInt32 size = bigEndianAt(bytes, at);
        if (size < 8 || size > bytes.size() - at)
            return false;
        if (bigEndianAt(bytes, at + 4) == kDeviceNameItem)
            data.device.assign(bytes.begin() + static_cast<long>(at + 8), bytes.begin() + static_cast<long>(at + size));
        at += size;
    }
    return true;
}

ComponentInstance OpenDefaultSequenceGrabber()
{
    return platform::media::captureLibrary() ? new SequenceGrabberComponent() : nullptr;
}

OSErr SGInitialize(ComponentInstance grabber)
{
    if (!grabber)
        return paramErr;
    grabber->initialised = true;
    return noErr;
}

OSErr SGSetGWorld(ComponentInstance grabber, WindowRef window)
{
    NSWindow* host = window ? NSWindow::fromWindowRef(window) : nullptr;
    if (!grabber || !grabber->initialised || !host)
        return paramErr;
    if (!NSWindow_contentView(host)) {
        const NSRect content = host->contentRectForFrameRect(host->frame());
        auto* view = new NSView(NSMakeRect(0, 0, content.size.width, content.size.height));
        NSWindow_setContentView(host, view);
        view->release();
    }
    if (grabber->view)
        grabber->view->removeFromSuperview();
    grabber->world = window;
    grabber->view = new CapturePreviewView(NSMakeRect(0, 0, 1, 1));
    grabber->view->setFillsBounds(true);
    grabber->view->showPicturesOf(grabber->preview);
    NSWindow_contentView(host)->addSubview(grabber->view);
    grabber->view->release();   // the content view holds it
    placeView(grabber);
    return noErr;
}

OSErr SGNewChannel(ComponentInstance grabber, OSType kind, SGChannel* channel, std::string* error)
{
    *channel = nullptr;
    if (!grabber || !grabber->initialised || channelOf(grabber, kind))
        return paramErr;
    const auto devices = devicesFor(kind);
    if (devices.empty()) {
        if (error)
            *error = "no device";
        return kNoDevice;
    }
    auto made = std::make_unique<SequenceGrabberChannel>();
    made->grabber = grabber;
    made->kind = kind;
    made->device = devices.front();
    grabber->channels.push_back(std::move(made));
    if (!openSession(grabber, error)) {
        grabber->channels.pop_back();
        openSession(grabber, nullptr);
        return kNoDevice;
    }
    *channel = grabber->channels.back().get();
    return noErr;
}

OSErr SGSetChannelBounds(SGChannel channel, const Rect& bounds)
{
    if (!channel)
        return paramErr;
    channel->bounds = bounds;
    placeView(channel->grabber);
    return noErr;
}

OSErr SGGetChannelBounds(SGChannel channel, Rect* bounds)
{
    if (!channel)
        return paramErr;
    *bounds = channel->bounds;
    return noErr;
}

OSErr SGSetChannelUsage(SGChannel channel, long usage)
{
    if (!channel)
        return paramErr;
    channel->usage = usage;
    return noErr;
}

OSErr SGSetChannelPlayFlags(SGChannel channel, long flags)
{
    if (!channel)
        return paramErr;
    channel->playFlags = flags;
    return noErr;
}

OSErr SGGetSrcVideoBounds(SGChannel channel, Rect* bounds)
{
    if (!channel || channel->kind != kGrabberVideoChannel)
        return paramErr;
    *bounds = channel->sourceBounds;
    return noErr;
}

OSErr SGSetChannelClip(SGChannel channel, const Rect& clip)
{
    if (!channel)
        return paramErr;
    channel->clip = clip;
    placeView(channel->grabber);
    return noErr;
}

OSErr SGGetVideoRect(SGChannel channel, Rect* rect)
{
    if (!channel || channel->kind != kGrabberVideoChannel)
        return paramErr;
    *rect = channel->videoRect;
    return noErr;
}

OSErr SGSetVideoRect(SGChannel channel, const Rect& rect)
{
    if (!channel || channel->kind != kGrabberVideoChannel)
        return paramErr;
    channel->videoRect = rect;
    return noErr;
}

OSErr SGGetChannelSettings(SGChannel channel, GrabberUserData& settings)
{
    if (!channel)
        return paramErr;
    settings.device = channel->device.name;
    return noErr;
}

OSErr SGSetChannelSettings(ComponentInstance grabber, SGChannel channel, const GrabberUserData& settings)
{
    if (!grabber || !channel)
        return paramErr;
    if (settings.device.empty() || settings.device == channel->device.name)
        return noErr;
    const auto devices = devicesFor(channel->kind);
    const auto named = std::find_if(devices.begin(), devices.end(), [&](const auto& d) { return d.name == settings.device; });
    if (named == devices.end())
        return kNoDevice;
    const platform::media::CaptureDeviceInfo previous = channel->device;
    channel->device = *named;
    if (!openSession(grabber, nullptr)) {
        channel->device = previous;
        openSession(grabber, nullptr);
        return kNoDevice;
    }
    return noErr;
}

OSErr SGGetVideoCompressorType(SGChannel channel, OSType* type)
{
    if (!channel || channel->kind != kGrabberVideoChannel)
        return paramErr;
    *type = channel->compressorType;
    return noErr;
}

OSErr SGSetDataProc(ComponentInstance grabber, SGDataProc proc)
{
    if (!grabber || (grabber->session && grabber->session->isRunning()))
        return paramErr;
    grabber->dataProc = std::move(proc);
    return noErr;
}

OSErr SGIdle(ComponentInstance grabber)
{
    if (!grabber)
        return paramErr;
    ++grabber->idles;
    placeView(grabber);
    return grabber->playThrough && grabber->session && !grabber->session->isRunning() ? -1 : noErr;
}

OSErr SGStop(ComponentInstance grabber)
{
    if (!grabber)
        return paramErr;
    grabber->playThrough = false;
    if (grabber->session)
        grabber->session->stopRunning();
    placeView(grabber);
    return noErr;
}

OSErr VDGetCurrentFlags(SGChannel channel, long* flags)
{
    if (!channel || channel->kind != kGrabberVideoChannel)
        return paramErr;
    switch (channel->sourceBounds.bottom - channel->sourceBounds.top) {
    case 576:
    case 288:
        *flags = digiInSignalPAL;
        break;
    case 480:
    case 486:
    case 240:
        *flags = digiInSignalNTSC;
        break;
    default:
        *flags = 0;
    }
    return noErr;
}

OSErr VDGetCompressionTypeName(SGChannel channel, std::string& name)
{
    if (!channel || channel->kind != kGrabberVideoChannel)
        return paramErr;
    name = channel->device.name;
    return noErr;
}

OSErr VDSetPlayThruOnOff(ComponentInstance grabber, bool on)
{
    if (!grabber || !grabber->session || !channelOf(grabber, kGrabberVideoChannel))
        return paramErr;
    grabber->playThrough = on;
    if (on && !grabber->session->isRunning())
        grabber->session->startRunning();
    else if (!on)
        grabber->session->stopRunning();
    placeView(grabber);
    return noErr;
}

void SGDisposeChannel(ComponentInstance grabber, SGChannel channel)
{
    if (!grabber || !channel)
        return;
    const auto found = std::find_if(grabber->channels.begin(), grabber->channels.end(),
                                    [&](const auto& each) { return each.get() == channel; });
    if (found == grabber->channels.end())
        return;
    grabber->channels.erase(found);
    grabber->session.reset();   // made again with the next channel or settings
    grabber->playThrough = false;
    placeView(grabber);
}

void CloseComponent(ComponentInstance grabber)
{
    if (!grabber)
        return;
    grabber->session.reset();
    if (grabber->view)
        grabber->view->removeFromSuperview();
    delete grabber;
}
