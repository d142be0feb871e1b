// What the capture windows show of a capture format and a frame rate, and the few facts the
// recorder needs of a format. The names are stable from one run to the next: stored choices are
// matched against them by exact comparison. Any thread.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/media/capture/capture_formats.h"

#include <string>

// The picture size of a video format; the zero size for any other.
NSSize videoSize(const platform::media::CaptureDeviceFormat& format);
// Hz of a sound format; 0 for any other.
double audioSampleRate(const platform::media::CaptureDeviceFormat& format);
// Channels of a sound format; 0 for any other.
UInt32 audioChannels(const platform::media::CaptureDeviceFormat& format);
// A multiplexed stream, or pictures in two fields.
bool isInterlacedVideoFeed(const platform::media::CaptureDeviceFormat& format);

// "<format name>, <width> x <height>" for pictures; "<sound format>, <layout>" (or the sound
// format with its channel count when the layout has no name) for sound; the kind of stream for a
// multiplexed one. Empty when the format cannot be named.
std::string localizedName(const platform::media::CaptureDeviceFormat& format);
// The rate with two decimals: "25.00", "29.97".
std::string localizedName(platform::media::CaptureFrameRate rate);
