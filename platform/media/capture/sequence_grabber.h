// The sequence grabber calls on the capture session layer: a grabber shows its pictures in a
// preview view laid over its window at the video channel's bounds, clipped to the channel's clip;
// a channel is the device it reads (video: a camera; sound: a sound input, the camera's own sound
// first); the grabber's session runs while play-through is on. Channel settings name the device and
// flatten into bytes of their own. A grabber shown in a window is closed before that window goes.
// Main thread.
#pragma once

#include "platform/media/capture/capture_preview.h"
#include "platform/media/capture/capture_session.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CapturePreviewView;

constexpr OSType kGrabberVideoChannel = 0x76696465;   // 'vide'
constexpr OSType kGrabberSoundChannel = 0x736F756E;   // 'soun'
// Channel usage bits.
enum : long { seqGrabRecord = 1, seqGrabPreview = 2, seqGrabPlayDuringRecord = 4 };
// Channel play flags.
enum : long { channelPlayNormal = 0, channelPlayFast = 1, channelPlayHighQuality = 2, channelPlayAllData = 4 };
// The digitizer's standard flags.
enum : long { digiInSignalNTSC = 1, digiInSignalPAL = 2, digiInSignalSECAM = 4 };

struct SequenceGrabberComponent;

struct SequenceGrabberChannel {
    SequenceGrabberComponent* grabber = nullptr;
    OSType kind = 0;
    platform::media::CaptureDeviceInfo device;
    Rect bounds{0, 0, 0, 0};
    long usage = 0;
    long playFlags = channelPlayNormal;
    Rect clip{0, 0, 0, 0};                 // empty: the preview is not shown
    Rect sourceBounds{0, 0, 0, 0};         // the device's picture size
    Rect videoRect{0, 0, 0, 0};            // the part of the picture grabbed
    OSType compressorType = 0x61766331;    // 'avc1'
};
using SGChannel = SequenceGrabberChannel*;

// Called on the grabber's session thread with every sample, after the preview has taken it.
using SGDataProc = std::function<void(const platform::media::CaptureSample& sample)>;

struct SequenceGrabberComponent {
    bool initialised = false;
    WindowRef world = nullptr;
    UInt32 idles = 0;                      // SGIdle calls that reached it
    bool playThrough = false;
    std::vector<std::unique_ptr<SequenceGrabberChannel>> channels;
    platform::media::CapturePreview preview;   // outlives the session that feeds it
    SGDataProc dataProc;                       // likewise
    std::unique_ptr<platform::media::CaptureSession> session;
    CapturePreviewView* view = nullptr;        // held by the window's content view
};
using ComponentInstance = SequenceGrabberComponent*;

// A channel's settings as the grabber gives and takes them: the device it reads.
struct GrabberUserData {
    std::string device;
};
// The settings as bytes: items of a 4-byte big-endian size (the item's whole length), a 4-byte type
// and the data.
std::vector<UInt8> GRABBER__Flatten_User_Data(const GrabberUserData& data);
// The settings read back; false when the bytes are damaged, with the items before the damage in
// data.
bool GRABBER__User_Data_From_Bytes(const std::vector<UInt8>& bytes, GrabberUserData& data);

// A grabber that is not yet initialised; null when no capture device layer exists.
ComponentInstance OpenDefaultSequenceGrabber();
[[nodiscard]] OSErr SGInitialize(ComponentInstance grabber);
// Shows the grabber's pictures in the window, at the video channel's bounds while play-through is
// on and its clip is not empty.
[[nodiscard]] OSErr SGSetGWorld(ComponentInstance grabber, WindowRef window);
// A channel of the kind on the first device that gives it (video: a camera; sound: a sound input,
// the camera's own first) that opens; null, an error code and the reason when there is none.
// Disposing a channel stops the grabber's session until the next channel or settings.
[[nodiscard]] OSErr SGNewChannel(ComponentInstance grabber, OSType kind, SGChannel* channel, std::string* error = nullptr);
[[nodiscard]] OSErr SGSetChannelBounds(SGChannel channel, const Rect& bounds);
[[nodiscard]] OSErr SGGetChannelBounds(SGChannel channel, Rect* bounds);
[[nodiscard]] OSErr SGSetChannelUsage(SGChannel channel, long usage);
[[nodiscard]] OSErr SGSetChannelPlayFlags(SGChannel channel, long flags);
// The source's picture size at the origin.
[[nodiscard]] OSErr SGGetSrcVideoBounds(SGChannel channel, Rect* bounds);
[[nodiscard]] OSErr SGSetChannelClip(SGChannel channel, const Rect& clip);
[[nodiscard]] OSErr SGGetVideoRect(SGChannel channel, Rect* rect);
[[nodiscard]] OSErr SGSetVideoRect(SGChannel channel, const Rect& rect);
[[nodiscard]] OSErr SGGetChannelSettings(SGChannel channel, GrabberUserData& settings);
// Moves the channel to the named device of its kind; -1 when there is none.
[[nodiscard]] OSErr SGSetChannelSettings(ComponentInstance grabber, SGChannel channel, const GrabberUserData& settings);
[[nodiscard]] OSErr SGGetVideoCompressorType(SGChannel channel, OSType* type);
// The samples of the grabber's session from now on go to the procedure too (null: no longer);
// paramErr while the session runs.
[[nodiscard]] OSErr SGSetDataProc(ComponentInstance grabber, SGDataProc proc);
// Lets the grabber work; -1 when its session has stopped by itself.
[[nodiscard]] OSErr SGIdle(ComponentInstance grabber);
[[nodiscard]] OSErr SGStop(ComponentInstance grabber);
// The digitizer's standard flags of the video channel's source.
[[nodiscard]] OSErr VDGetCurrentFlags(SGChannel channel, long* flags);
// The name of the digitizer's first compression type: its device's name.
[[nodiscard]] OSErr VDGetCompressionTypeName(SGChannel channel, std::string& name);
// Play-through on: the grabber's session runs and its pictures show.
[[nodiscard]] OSErr VDSetPlayThruOnOff(ComponentInstance grabber, bool on);
void SGDisposeChannel(ComponentInstance grabber, SGChannel channel);
// Releases the grabber (its session stops, its preview view goes).
void CloseComponent(ComponentInstance grabber);
