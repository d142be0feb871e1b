#include "capture/recorder_feeds.h"

#include "core/cocoa_support.h"

#include <algorithm>

namespace {

using platform::media::CaptureDeviceFormat;
using platform::media::CaptureFrameRate;

bool sameFormat(const CaptureDeviceFormat& a, const CaptureDeviceFormat& b)
{
    return a.pixelFormat == b.pixelFormat && a.description == b.description && a.width == b.width && a.height == b.height
        && a.muxed == b.muxed && a.fieldCount == b.fieldCount;
}

bool sameRate(CaptureFrameRate a, CaptureFrameRate b)
{
    return static_cast<SInt64>(a.num) * b.den == static_cast<SInt64>(b.num) * a.den;
}

}  // namespace

std::optional<std::vector<KQRecorderVideoFeed>> videoFeedsWithOrderForward(const std::vector<CaptureDeviceFormat>& formats,
                                                                             const CaptureDeviceFormat& current,
                                                                             CaptureFrameRate currentRate, bool forward)
{
    std::vector<KQRecorderVideoFeed> feeds;
    std::optional<UInt32> currentOrder;
    for (const CaptureDeviceFormat& format : formats)
        for (CaptureFrameRate rate : format.frameRates) {
            const auto order = static_cast<UInt32>(feeds.size());
            if (!currentOrder && sameFormat(format, current) && sameRate(rate, currentRate))
                currentOrder = order;
            feeds.push_back({format, rate, order});
        }
    if (!currentOrder) {
        core::cocoa::assertionFailed("currentOrder != NSNotFound");
        return std::nullopt;
    }
    const UInt32 count = static_cast<UInt32>(feeds.size());
    const UInt32 c = *currentOrder;
    const auto key = [&](UInt32 order) { return (forward ? order <= c : order < c) ? order + count : order; };
    std::sort(feeds.begin(), feeds.end(), [&](const KQRecorderVideoFeed& a, const KQRecorderVideoFeed& b) {
        return forward ? key(a.order) < key(b.order) : key(a.order) > key(b.order);
    });
    return feeds;
}

bool nextVideoFeed(const std::vector<KQRecorderVideoFeed>& feeds, const std::function<void(const KQRecorderVideoFeed&)>& select,
                   const std::function<bool()>& isBlack)
{
    for (const KQRecorderVideoFeed& feed : feeds) {
        select(feed);
        if (!isBlack())
            return true;
    }
    return false;
}
