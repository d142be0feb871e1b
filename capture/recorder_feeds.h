// Stepping through a camera's feeds (a picture format with one of its frame rates) to the next or
// previous one that gives a picture that is not black.
#pragma once

#include "platform/media/capture/capture_formats.h"
#include "platform/cf/types.h"

#include <functional>
#include <optional>
#include <vector>

struct KQRecorderVideoFeed {
    platform::media::CaptureDeviceFormat format;
    platform::media::CaptureFrameRate frameRate;
    UInt32 order = 0;   // the pair's place in the camera's listing, from 0
};

// Every format with each of its rates, in the order to try: forward the feeds after the current one,
// then from the first; backward those before it, then from the last; both end with the current
// feed. None (a failed expectation is reported) when the current feed is not among them.
std::optional<std::vector<KQRecorderVideoFeed>> videoFeedsWithOrderForward(
    const std::vector<platform::media::CaptureDeviceFormat>& formats, const platform::media::CaptureDeviceFormat& current,
    platform::media::CaptureFrameRate currentRate, bool forward);

// Selects each feed in turn until one is not black; true when one was found (it stays selected).
bool nextVideoFeed(const std::vector<KQRecorderVideoFeed>& feeds, const std::function<void(const KQRecorderVideoFeed&)>& select,
                   const std::function<bool()>& isBlack);
