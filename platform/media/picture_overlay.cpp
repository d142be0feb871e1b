#include "platform/media/picture_overlay.h"

#include "platform/appkit/image_qt.h"
#include "platform/media/ffmpeg_library.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace platform::media {

namespace {

// x / 255, rounded, for 0 <= x <= 255 * 255.
inline UInt8 divide255(UInt32 x)
{
    return static_cast<UInt8>(((x + 128) * 257) >> 16);
}

// The weights of one YUV form in fixed point (16 fractional bits): the premultiplied value of a
// sample times 255 is the alpha times its offset plus the weighted premultiplied red, green and blue.
struct Weights {
    SInt64 offset;
    SInt64 red;
    SInt64 green;
    SInt64 blue;
    // alpha, red, green and blue summed over count pixels.
    UInt16 valueOf(SInt64 alpha, SInt64 r, SInt64 g, SInt64 b, SInt64 count, UInt32 weight) const
    {
        const SInt64 value = (offset * alpha + red * r + green * g + blue * b) / count;
        return static_cast<UInt16>(std::clamp<SInt64>((value + (1 << 15)) >> 16, 0, SInt64{weight} * 255));
    }
};
struct Matrix {
    Weights y;
    Weights cb;
    Weights cr;
};

SInt64 fixed(double value)
{
    return std::llround(value * 65536);
}

Matrix matrixOf(bool full, bool bt709)
{
    const double kr = bt709 ? 0.2126 : 0.299;
    const double kb = bt709 ? 0.0722 : 0.114;
    const double kg = 1 - kr - kb;
    const double yScale = full ? 255.0 : 219.0;
    const double cScale = full ? 255.0 : 224.0;
    // Cb = (B - Y) / (2 (1 - kb)), Cr = (R - Y) / (2 (1 - kr)).
    const double cbDen = 2 * (1 - kb);
    const double crDen = 2 * (1 - kr);
    return {{fixed(full ? 0 : 16), fixed(kr * yScale), fixed(kg * yScale), fixed(kb * yScale)},
            {fixed(128), fixed(-kr / cbDen * cScale), fixed(-kg / cbDen * cScale), fixed((1 - kb) / cbDen * cScale)},
            {fixed(128), fixed((1 - kr) / crDen * cScale), fixed(-kg / crDen * cScale), fixed(-kb / crDen * cScale)}};
}

bool isPlanarYuv8(const AVPixFmtDescriptor& descriptor)
{
    return !(descriptor.flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_BITSTREAM |
                                 AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_FLOAT)) &&
           (descriptor.flags & AV_PIX_FMT_FLAG_PLANAR) && descriptor.nb_components >= 3 &&
           descriptor.comp[0].depth == 8 && descriptor.comp[1].depth == 8 && descriptor.comp[2].depth == 8 &&
           descriptor.comp[0].plane == 0 && descriptor.comp[1].plane == 1 && descriptor.comp[2].plane == 2;
}

bool isFullRange(const AVFrame& frame)
{
    switch (frame.format) {
    case AV_PIX_FMT_YUVJ420P:
    case AV_PIX_FMT_YUVJ422P:
    case AV_PIX_FMT_YUVJ444P:
    case AV_PIX_FMT_YUVJ440P:
    case AV_PIX_FMT_YUVJ411P: return true;
    default: return frame.color_range == AVCOL_RANGE_JPEG;
    }
}

// Where red, green and blue lie in a packed 8-bit RGB pixel, and its size in bytes.
struct PackedRgb {
    int red;
    int green;
    int blue;
    int step;
};
std::optional<PackedRgb> packedRgbOf(int format)
{
    switch (format) {
    case AV_PIX_FMT_RGB24: return PackedRgb{0, 1, 2, 3};
    case AV_PIX_FMT_BGR24: return PackedRgb{2, 1, 0, 3};
    case AV_PIX_FMT_RGBA:
    case AV_PIX_FMT_RGB0: return PackedRgb{0, 1, 2, 4};
    case AV_PIX_FMT_BGRA:
    case AV_PIX_FMT_BGR0: return PackedRgb{2, 1, 0, 4};
    case AV_PIX_FMT_ARGB:
    case AV_PIX_FMT_0RGB: return PackedRgb{1, 2, 3, 4};
    case AV_PIX_FMT_ABGR:
    case AV_PIX_FMT_0BGR: return PackedRgb{3, 2, 1, 4};
    default: return std::nullopt;
    }
}

}  // namespace

struct PictureOverlay::Layout {
    int format = AV_PIX_FMT_NONE;
    bool full = false;
    bool bt709 = false;
    PlaneRuns luma;
    PlaneRuns chroma;            // runs, weights and the Cb values
    std::vector<UInt16> cr;      // the Cr values of the chroma runs
};

PictureOverlay::PictureOverlay(int width, int height) : width_(width), height_(height) {}

PictureOverlay::~PictureOverlay() = default;

std::shared_ptr<const PictureOverlay> PictureOverlay::fromImage(CGImageRef image, int width, int height)
{
    return fromImage(image, CGRectMake(0, 0, width, height), width, height);
}

std::shared_ptr<const PictureOverlay> PictureOverlay::fromImage(CGImageRef image, CGRect placed, int width, int height)
{
    const QSize size(static_cast<int>(std::lround(placed.size.width)), static_cast<int>(std::lround(placed.size.height)));
    if (!image || width < 1 || height < 1 || image->image.isNull() || size.isEmpty())
        return nullptr;
    QImage pixels = image->image.size() == size ? image->image
                                                : image->image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    pixels = pixels.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const int left = static_cast<int>(std::lround(placed.origin.x));
    const int top = static_cast<int>(std::lround(placed.origin.y));
    std::shared_ptr<PictureOverlay> overlay(new PictureOverlay(width, height));
    const int firstX = std::max(0, -left);
    const int lastX = std::min(size.width(), width - left);
    for (int row = std::max(0, -top); row < std::min(size.height(), height - top); ++row) {
        const UInt8* line = pixels.constScanLine(row);
        for (int x = firstX; x < lastX;) {
            if (line[4 * x + 3] == 0) {
                ++x;
                continue;
            }
            Run run{top + row, left + x, 0, overlay->pixels_.size() / 4};
            const int from = x;
            while (x < lastX && line[4 * x + 3] != 0)
                ++x;
            run.length = x - from;
            overlay->pixels_.insert(overlay->pixels_.end(), line + 4 * from, line + 4 * x);
            overlay->runs_.push_back(run);
        }
    }
    if (overlay->runs_.empty())
        return nullptr;
    return overlay;
}

std::shared_ptr<const PictureOverlay> PictureOverlay::layered(std::vector<std::shared_ptr<const PictureOverlay>> parts)
{
    std::erase(parts, nullptr);
    if (parts.empty())
        return nullptr;
    const int width = parts.front()->width();
    const int height = parts.front()->height();
    std::erase_if(parts, [&](const auto& part) { return part->width() != width || part->height() != height; });
    if (parts.size() == 1)
        return parts.front();
    std::shared_ptr<PictureOverlay> overlay(new PictureOverlay(width, height));
    for (const auto& part : parts) {
        if (part->parts_.empty())
            overlay->parts_.push_back(part);
        else
            overlay->parts_.insert(overlay->parts_.end(), part->parts_.begin(), part->parts_.end());
    }
    return overlay;
}

const PictureOverlay::Layout* PictureOverlay::layoutFor(const AVFrame& frame) const
{
    const bool full = isFullRange(frame);
    const bool bt709 = frame.colorspace == AVCOL_SPC_BT709;
    std::lock_guard<std::mutex> guard(layoutsLock_);
    for (const auto& layout : layouts_)
        if (layout->format == frame.format && layout->full == full && layout->bt709 == bt709)
            return layout.get();
    const AVPixFmtDescriptor* descriptor = ffmpeg().av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame.format));
    auto layout = std::make_unique<Layout>();
    layout->format = frame.format;
    layout->full = full;
    layout->bt709 = bt709;
    const Matrix m = matrixOf(full, bt709);
    for (const Run& run : runs_) {
        layout->luma.runs.push_back({run.y, run.x, run.length, layout->luma.alpha.size()});
        for (int i = 0; i < run.length; ++i) {
            const UInt8* p = &pixels_[4 * (run.first + i)];
            layout->luma.alpha.push_back(p[3]);
            layout->luma.value.push_back(m.y.valueOf(p[3], p[0], p[1], p[2], 1, p[3]));
        }
    }
    // A colour sample covers a block of pixels: its weight and colour are the block's averages.
    const int shiftX = descriptor->log2_chroma_w;
    const int shiftY = descriptor->log2_chroma_h;
    const int chromaWidth = -((-width_) >> shiftX);
    const SInt64 blockSize = SInt64{1} << (shiftX + shiftY);
    std::vector<std::array<SInt64, 4>> sums(static_cast<std::size_t>(chromaWidth));
    std::size_t next = 0;
    while (next < runs_.size()) {
        const int chromaY = runs_[next].y >> shiftY;
        int lowest = chromaWidth;
        int highest = -1;
        for (; next < runs_.size() && (runs_[next].y >> shiftY) == chromaY; ++next) {
            const Run& run = runs_[next];
            for (int i = 0; i < run.length; ++i) {
                const UInt8* p = &pixels_[4 * (run.first + i)];
                std::array<SInt64, 4>& sum = sums[static_cast<std::size_t>((run.x + i) >> shiftX)];
                for (int c = 0; c < 4; ++c)
                    sum[c] += p[c];
            }
            lowest = std::min(lowest, run.x >> shiftX);
            highest = std::max(highest, (run.x + run.length - 1) >> shiftX);
        }
        for (int x = lowest; x <= highest;) {
            if (sums[static_cast<std::size_t>(x)][3] <= 0) {
                ++x;
                continue;
            }
            Run run{chromaY, x, 0, layout->chroma.alpha.size()};
            for (; x <= highest && sums[static_cast<std::size_t>(x)][3] > 0; ++x, ++run.length) {
                std::array<SInt64, 4>& sum = sums[static_cast<std::size_t>(x)];
                const auto alpha = static_cast<UInt32>(std::min<SInt64>(255, (sum[3] + blockSize / 2) / blockSize));
                layout->chroma.alpha.push_back(static_cast<UInt8>(alpha));
                layout->chroma.value.push_back(m.cb.valueOf(sum[3], sum[0], sum[1], sum[2], blockSize, alpha));
                layout->cr.push_back(m.cr.valueOf(sum[3], sum[0], sum[1], sum[2], blockSize, alpha));
                sum = {};
            }
            layout->chroma.runs.push_back(run);
        }
        std::fill(sums.begin() + std::max(0, std::min(lowest, chromaWidth)), sums.begin() + std::max(0, highest + 1),
                  std::array<SInt64, 4>{});
    }
    layouts_.push_back(std::move(layout));
    return layouts_.back().get();
}

bool PictureOverlay::blendInto(AVFrame* frame) const
{
    if (!frame || frame->width != width_ || frame->height != height_)
        return false;
    if (!packedRgbOf(frame->format)) {
        const AVPixFmtDescriptor* descriptor = ffmpeg().av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame->format));
        if (!descriptor || !isPlanarYuv8(*descriptor))
            return false;
    }
    if (parts_.empty())
        blendOwn(frame);
    for (const auto& part : parts_)
        part->blendOwn(frame);
    return true;
}

void PictureOverlay::blendOwn(AVFrame* frame) const
{
    if (const std::optional<PackedRgb> packed = packedRgbOf(frame->format)) {
        for (const Run& run : runs_) {
            UInt8* line = frame->data[0] + static_cast<std::ptrdiff_t>(run.y) * frame->linesize[0];
            for (int i = 0; i < run.length; ++i) {
                const UInt8* p = &pixels_[4 * (run.first + i)];
                UInt8* q = line + static_cast<std::ptrdiff_t>(run.x + i) * packed->step;
                const UInt32 keep = 255U - p[3];
                q[packed->red] = divide255(q[packed->red] * keep + p[0] * 255U);
                q[packed->green] = divide255(q[packed->green] * keep + p[1] * 255U);
                q[packed->blue] = divide255(q[packed->blue] * keep + p[2] * 255U);
            }
        }
        return;
    }
    const Layout& layout = *layoutFor(*frame);
    // Each sample becomes its old value weighed by 255 - alpha plus the overlay's premultiplied value.
    const auto blend = [](UInt8* plane, int lineSize, const std::vector<Run>& runs, const std::vector<UInt8>& alpha,
                          const std::vector<UInt16>& value) {
        for (const Run& run : runs) {
            UInt8* sample = plane + static_cast<std::ptrdiff_t>(run.y) * lineSize + run.x;
            const UInt8* weight = &alpha[run.first];
            const UInt16* added = &value[run.first];
            for (int i = 0; i < run.length; ++i)
                sample[i] = divide255(sample[i] * (255U - weight[i]) + added[i]);
        }
    };
    blend(frame->data[0], frame->linesize[0], layout.luma.runs, layout.luma.alpha, layout.luma.value);
    blend(frame->data[1], frame->linesize[1], layout.chroma.runs, layout.chroma.alpha, layout.chroma.value);
    blend(frame->data[2], frame->linesize[2], layout.chroma.runs, layout.chroma.alpha, layout.cr);
}

}  // namespace platform::media
