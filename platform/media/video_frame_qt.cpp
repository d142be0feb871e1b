// Decoded pictures converted to toolkit images with libswscale.
#include "platform/media/video_frame_qt.h"

#include "platform/media/ffmpeg.h"
#include "platform/media/ffmpeg_handles.h"
#include "platform/media/ffmpeg_library.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <ctime>

namespace platform::media {

// The libswscale contexts of conversions, made for the first frame and kept while the sizes stay,
// and the planes of a frame resized before its conversion.
struct FrameScalers {
    FrameScalers() = default;
    ~FrameScalers();
    FrameScalers(const FrameScalers&) = delete;
    FrameScalers& operator=(const FrameScalers&) = delete;

    SwsContext* resizer = nullptr;
    SwsContext* converter = nullptr;
    FrameHandle resized;
};

namespace {

// libswscale writes whole blocks of pixels: rows are padded to them, and the image is followed by
// a spare block.
constexpr int kPixelBlock = 16;
constexpr int kBytesPerPixel = 4;

std::atomic<long long> gConvertingNanoseconds{0};

long long threadCpuNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

bool convertible(const VideoFrame& frame)
{
    return frame.width > 0 && frame.height > 0 && frame.planes[0] && frame.planes[1] && frame.planes[2];
}

// The row stride of RGB32 pixels of the width, padded for libswscale.
int paddedStride(int width)
{
    return FFALIGN(width, kPixelBlock) * kBytesPerPixel;
}

// Pixels of size at paddedStride, followed by a spare block, from av_malloc; null when out of memory.
uchar* paddedPixels(QSize size)
{
    const size_t bytes = static_cast<size_t>(paddedStride(size.width())) * size.height() + kPixelBlock * kBytesPerPixel;
    return static_cast<uchar*>(ffmpeg().av_malloc(bytes));
}

// BT.601 colours from the frame's range to full-range RGB; the scaler's tables are made again only
// when that changes.
void setColours(SwsContext* scaler, bool fullRange)
{
    const int* coefficients = ffmpeg().sws_getCoefficients(SWS_CS_ITU601);
    int* source = nullptr;
    int* destination = nullptr;
    int sourceRange = 0;
    int destinationRange = 0;
    int brightness = 0;
    int contrast = 0;
    int saturation = 0;
    const bool known = ffmpeg().sws_getColorspaceDetails(scaler, &source, &sourceRange, &destination, &destinationRange, &brightness,
                                                &contrast, &saturation) >= 0;
    if (known && sourceRange == (fullRange ? 1 : 0) && destinationRange == 1 && brightness == 0 && contrast == 1 << 16
        && saturation == 1 << 16 && std::equal(coefficients, coefficients + 4, source)
        && std::equal(coefficients, coefficients + 4, destination))
        return;
    ffmpeg().sws_setColorspaceDetails(scaler, coefficients, fullRange ? 1 : 0, coefficients, 1, 0, 1 << 16, 1 << 16);
}

// A frame of the size, its planes allocated; null when out of memory.
FrameHandle framePlanes(QSize size)
{
    FrameHandle planes(ffmpeg().av_frame_alloc());
    if (!planes)
        return nullptr;
    planes->format = AV_PIX_FMT_YUV420P;
    planes->width = size.width();
    planes->height = size.height();
    return ffmpeg().av_frame_get_buffer(planes.get(), 0) >= 0 ? std::move(planes) : nullptr;
}

// The frame's planes resized to size by the scalers' resizer (made or reused for the job), in their
// frame of that size; false when no scaler or frame can be made.
bool resizeInto(const VideoFrame& frame, QSize size, FrameScalers& scalers)
{
    if (!scalers.resized || scalers.resized->width != size.width() || scalers.resized->height != size.height())
        scalers.resized = framePlanes(size);
    scalers.resizer = ffmpeg().sws_getCachedContext(scalers.resizer, frame.width, frame.height, AV_PIX_FMT_YUV420P, size.width(),
                                                    size.height(), AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    return scalers.resized && scalers.resizer
        && ffmpeg().sws_scale(scalers.resizer, frame.planes, frame.strides, 0, frame.height, scalers.resized->data,
                              scalers.resized->linesize) >= 0;
}

// Converts the frame, scaled to size, into the RGB32 pixels from first on (rows stride bytes apart);
// false when no scaler can be made. A frame of another size is resized as YUV first and then
// converted at its new size: libswscale's planar scaler and its same-size YUV to RGB path together
// cost about half of scaling into RGB in one pass.
bool convertInto(const VideoFrame& frame, uchar* first, qsizetype stride, QSize size, FrameScalers& scalers)
{
    const std::uint8_t* const* planes = frame.planes;
    const int* strides = frame.strides;
    if (size != QSize(frame.width, frame.height)) {
        if (!resizeInto(frame, size, scalers))
            return false;
        planes = scalers.resized->data;
        strides = scalers.resized->linesize;
    }
    scalers.converter = ffmpeg().sws_getCachedContext(scalers.converter, size.width(), size.height(), AV_PIX_FMT_YUV420P, size.width(),
                                                      size.height(), AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scalers.converter)
        return false;
    setColours(scalers.converter, frame.fullRange);
    uint8_t* destination[4] = {first, nullptr, nullptr, nullptr};
    int destinationStride[4] = {static_cast<int>(stride), 0, 0, 0};
    ffmpeg().sws_scale(scalers.converter, planes, strides, 0, size.height(), destination, destinationStride);
    return true;
}

// Converts the frame into the padded image (scaled to its size).
bool convertInto(const VideoFrame& frame, QImage& image, FrameScalers& scalers)
{
    return convertInto(frame, image.bits(), image.bytesPerLine(), image.size(), scalers);
}

QImage convert(const VideoFrame& frame, QSize size, FrameScalers& scalers)
{
    if (!convertible(frame) || size.isEmpty())
        return {};
    QImage image = scalerImage(size);
    return !image.isNull() && convertInto(frame, image, scalers) ? image : QImage();
}

}  // namespace

FrameScalers::~FrameScalers()
{
    ffmpeg().sws_freeContext(resizer);
    ffmpeg().sws_freeContext(converter);
}

QImage scalerImage(QSize size, QImage::Format format)
{
    uchar* pixels = size.isEmpty() ? nullptr : paddedPixels(size);
    return pixels ? QImage(pixels, size.width(), size.height(), paddedStride(size.width()), format,
                           [](void* data) { ffmpeg().av_free(data); }, pixels)
                  : QImage();
}

QImage imageOf(std::shared_ptr<const RGBFrame> picture)
{
    if (!picture || !picture->pixels)
        return {};
    const std::uint8_t* pixels = picture->pixels;
    const int width = picture->width;
    const int height = picture->height;
    const int stride = picture->stride;
    auto* held = new std::shared_ptr<const RGBFrame>(std::move(picture));
    return QImage(pixels, width, height, stride, QImage::Format_RGB32,
                  [](void* holder) { delete static_cast<std::shared_ptr<const RGBFrame>*>(holder); }, held);
}

QImage toImage(const VideoFrame& frame, QSize size)
{
    FrameScalers scalers;
    return convert(frame, size.isValid() ? size : QSize(frame.width, frame.height), scalers);
}

FrameImages::FrameImages() : scalers_(std::make_unique<FrameScalers>()) {}

FrameImages::~FrameImages() = default;

QImage FrameImages::image(const std::shared_ptr<const VideoFrame>& frame, QSize size)
{
    auto found = std::find_if(kept_.begin(), kept_.end(),
                              [&](const Kept& kept) { return kept.frame == frame && kept.size == size; });
    if (found != kept_.end()) {
        found->used = true;
        return found->image;
    }
    // The image of a frame no longer painted, held by nobody else, takes the new frame: a fresh
    // image for every frame would cost the system new pages each time.
    auto reused = std::find_if(kept_.begin(), kept_.end(),
                               [&](const Kept& kept) { return !kept.used && kept.size == size && kept.image.isDetached(); });
    if (reused == kept_.end() || !frame || !convertible(*frame) || !convertInto(*frame, reused->image, *scalers_)) {
        kept_.push_back({frame, size, frame ? convert(*frame, size, *scalers_) : QImage()});
        return kept_.back().image;
    }
    reused->frame = frame;
    reused->used = true;
    return reused->image;
}

bool FrameImages::convertOnto(const VideoFrame& frame, QImage& image, QRect rect)
{
    const bool format = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied;
    const qsizetype stride = image.bytesPerLine();
    // libswscale writes each row out to a whole block of pixels: those bytes must lie in the row.
    const qsizetype rowEnd = static_cast<qsizetype>(rect.right() + 1) * kBytesPerPixel;
    const qsizetype overrun = static_cast<qsizetype>(FFALIGN(rect.width(), kPixelBlock) - rect.width()) * kBytesPerPixel;
    if (!format || !convertible(frame) || rect.isEmpty() || !QRect(QPoint(0, 0), image.size()).contains(rect)
        || rowEnd + overrun > stride || !image.isDetached())
        return false;
    uchar* top = image.bits() + static_cast<qsizetype>(rect.top()) * stride;
    overrunPixels_.resize(static_cast<size_t>(rect.height() * overrun));
    for (int row = 0; row < rect.height(); ++row)
        std::copy_n(top + row * stride + rowEnd, overrun, overrunPixels_.data() + row * overrun);
    const bool converted = convertInto(frame, top + static_cast<qsizetype>(rect.left()) * kBytesPerPixel, stride, rect.size(), *scalers_);
    for (int row = 0; row < rect.height(); ++row)
        std::copy_n(overrunPixels_.data() + row * overrun, overrun, top + row * stride + rowEnd);
    return converted;
}

RGBFrameConverter::RGBFrameConverter() : scalers_(std::make_unique<FrameScalers>()) {}

RGBFrameConverter::~RGBFrameConverter() = default;

// The pooled picture of size that nobody else holds, or a new one; null when out of memory. Free
// pictures of other sizes leave the pool. Holders let go on other threads at any moment, so a
// picture found free is taken only when it is of the size.
RGBFrameConverter::Pooled* RGBFrameConverter::freePicture(QSize size)
{
    const auto free = [](const Pooled& pooled) { return pooled.picture.use_count() == 1; };
    const auto ofSize = [size](const Pooled& pooled) { return QSize(pooled.picture->width, pooled.picture->height) == size; };
    std::erase_if(pool_, [&](const Pooled& pooled) { return !ofSize(pooled) && free(pooled); });
    auto found = std::find_if(pool_.begin(), pool_.end(), [&](const Pooled& pooled) { return ofSize(pooled) && free(pooled); });
    if (found != pool_.end()) {
        // The last holder let go on another thread: its reads of the pixels come before our writes.
        std::atomic_thread_fence(std::memory_order_acquire);
        return &*found;
    }
    uchar* pixels = paddedPixels(size);
    if (!pixels)
        return nullptr;
    auto picture = std::make_shared<RGBFrame>();
    picture->pixels = pixels;
    picture->stride = paddedStride(size.width());
    picture->width = size.width();
    picture->height = size.height();
    picture->storage = std::shared_ptr<const void>(pixels, [](const void* data) { ffmpeg().av_free(const_cast<void*>(data)); });
    return &pool_.emplace_back(Pooled{std::move(picture), pixels});
}

std::shared_ptr<const RGBFrame> RGBFrameConverter::convert(const VideoFrame& frame, QSize size)
{
    if (!convertible(frame) || size.isEmpty())
        return nullptr;
    const long long started = threadCpuNanoseconds();
    Pooled* pooled = freePicture(size);
    const bool converted = pooled && convertInto(frame, pooled->pixels, pooled->picture->stride, size, *scalers_);
    gConvertingNanoseconds += threadCpuNanoseconds() - started;
    return converted ? pooled->picture : nullptr;
}

double RGBFrameConverter::convertingSeconds()
{
    return static_cast<double>(gConvertingNanoseconds.load()) / 1e9;
}

void FrameImages::forget()
{
    std::erase_if(kept_, [](const Kept& kept) { return !kept.used; });
    for (Kept& kept : kept_)
        kept.used = false;
}

}  // namespace platform::media
