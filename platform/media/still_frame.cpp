// Still frames over QImage and QPainter, text in the shipped font.
#include "platform/media/still_frame.h"

#include "platform/appkit/graphics_qt.h"
#include "platform/appkit/image_qt.h"
#include "platform/appkit/text/pinned_font.h"
#include "platform/media/movie_pictures.h"
#include "platform/media/still_frame_qt.h"
#include "platform/media/video_frame_qt.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QString>
#include <QTextLayout>

#include <cmath>
#include <vector>

namespace platform::media {

namespace {

constexpr double kDeepBox = 32000;

QColor qcolour(FrameColour colour) { return QColor(colour.red, colour.green, colour.blue, colour.alpha); }
QRect qrect(const Rect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

QFont fontOf(const FrameText& style)
{
    QFont font = pinnedFont(static_cast<int>(std::lround(std::max(1.0, style.pixelSize))), style.bold);
    font.setStretch(std::clamp(static_cast<int>(std::lround(style.stretch * 100)), 1, 4000));
    return font;
}

int flagsOf(const FrameText& style)
{
    return (style.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop | Qt::TextWordWrap;
}

}  // namespace

StillFrame::StillFrame(SInt32 width, SInt32 height) : pixels_(std::make_unique<Pixels>())
{
    if (width > 0 && height > 0) {
        pixels_->image = QImage(width, height, QImage::Format_RGB32);
        pixels_->image.fill(Qt::black);
    }
}

StillFrame::~StillFrame() = default;
StillFrame::StillFrame(StillFrame&&) noexcept = default;
StillFrame& StillFrame::operator=(StillFrame&&) noexcept = default;

bool StillFrame::valid() const { return pixels_ && !pixels_->image.isNull(); }
SInt32 StillFrame::width() const { return valid() ? pixels_->image.width() : 0; }
SInt32 StillFrame::height() const { return valid() ? pixels_->image.height() : 0; }
Rect StillFrame::bounds() const { return Rect{0, 0, static_cast<SInt16>(height()), static_cast<SInt16>(width())}; }

void StillFrame::drawWithGraphics(const std::function<void(NSGraphicsContext* context)>& draw)
{
    if (!valid() || !draw)
        return;
    QPainter painter(&pixels_->image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const platform::PaintContext paint(&painter, height());
    draw(paint.context());
}

void StillFrame::fill(FrameColour colour, const Rect* area)
{
    if (!valid())
        return;
    QPainter painter(&pixels_->image);
    painter.fillRect(area ? qrect(*area) : pixels_->image.rect(), qcolour(colour));
}

void StillFrame::draw(const StillFrame& picture, const Rect& area)
{
    if (!valid() || !picture.valid())
        return;
    QPainter painter(&pixels_->image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(qrect(area), picture.pixels_->image);
}

void StillFrame::frameRect(const Rect& area, FrameColour colour)
{
    if (!valid())
        return;
    QPainter painter(&pixels_->image);
    painter.setPen(qcolour(colour));
    painter.drawRect(qrect(area).adjusted(0, 0, -1, -1));
}

void StillFrame::doubleLines()
{
    doubleLines(0, height());
}

void StillFrame::doubleLines(SInt32 top, SInt32 bottom)
{
    if (!valid())
        return;
    QImage& image = pixels_->image;
    bottom = std::min(bottom, image.height());
    for (int y = std::max(top, 0); y + 1 < bottom; y += 2)
        std::copy_n(image.constScanLine(y), image.bytesPerLine(), image.scanLine(y + 1));
}

void StillFrame::doubleOddLines()
{
    QImage& image = pixels_->image;
    for (int y = 0; valid() && y + 1 < image.height(); y += 2)
        std::copy_n(image.constScanLine(y + 1), image.bytesPerLine(), image.scanLine(y));
}

void StillFrame::drawText(std::string_view text, const Rect& box, const FrameText& style, FrameColour colour)
{
    if (!valid() || text.empty())
        return;
    QPainter painter(&pixels_->image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(fontOf(style));
    painter.setPen(qcolour(colour));
    const QRect area = qrect(box);
    painter.drawText(QRectF(area.left(), area.top(), area.width(), kDeepBox), flagsOf(style),
                     QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

UInt32 StillFrame::pixel(SInt32 x, SInt32 y) const
{
    if (!valid() || x < 0 || y < 0 || x >= width() || y >= height())
        return 0;
    return pixels_->image.pixel(x, y);
}

double ShippedFontTextHeight(std::string_view text, const FrameText& style, double width)
{
    const QFontMetricsF metrics(fontOf(style));
    return metrics.boundingRect(QRectF(0, 0, width, kDeepBox), flagsOf(style),
                                QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())))
        .height();
}

double ShippedFontLineWidth(std::u16string_view text, double pixelSize)
{
    const QFontMetricsF metrics(pinnedFont(static_cast<int>(std::lround(std::max(1.0, pixelSize)))));
    return metrics.horizontalAdvance(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
}

bool ShippedFontLoaded()
{
    return pinnedFontLoaded();
}

StillFrame MoviePictureAtTime(Movie movie, TimeValue time, SInt32 width, SInt32 height, double timeoutSeconds)
{
    StillFrame still(width, height);
    if (!movie || !still.valid())
        return still;
    const TimeValue before = GetMovieTime(movie, nullptr);
    SetMovieTimeValue(movie, time);
    waitForMoviePictures(movie, timeoutSeconds);
    Rect bounds{};
    GetMovieNaturalBoundsRect(movie, &bounds);
    const double sx = bounds.right > bounds.left ? double(width) / (bounds.right - bounds.left) : 1.0;
    const double sy = bounds.bottom > bounds.top ? double(height) / (bounds.bottom - bounds.top) : 1.0;
    QPainter painter(&still.pixels_->image);
    for (const TrackPicture& picture : moviePictures(movie))
        if (picture.frame) {
            painter.setOpacity(picture.opacity);
            painter.drawImage(QRectF(picture.left * sx, picture.top * sy, picture.width * sx, picture.height * sy),
                              toImage(*picture.frame));
        }
    painter.end();
    SetMovieTimeValue(movie, before);
    return still;
}

namespace {

void putShort(std::vector<UInt8>& out, UInt16 value)
{
    out.push_back(static_cast<UInt8>(value));
    out.push_back(static_cast<UInt8>(value >> 8));
}

void putLong(std::vector<UInt8>& out, UInt32 value)
{
    putShort(out, static_cast<UInt16>(value));
    putShort(out, static_cast<UInt16>(value >> 16));
}

// TIFF field types.
constexpr UInt16 kShort = 3;
constexpr UInt16 kLong = 4;
constexpr UInt16 kRational = 5;

// One directory entry: a SHORT value sits in the low half of the value field.
void putEntry(std::vector<UInt8>& out, UInt16 tag, UInt16 type, UInt32 count, UInt32 value)
{
    putShort(out, tag);
    putShort(out, type);
    putLong(out, count);
    if (type == kShort && count == 1) {
        putShort(out, static_cast<UInt16>(value));
        putShort(out, 0);
    } else {
        putLong(out, value);
    }
}

}  // namespace

CFDataRef NewTIFFDataFromStillFrame(const StillFrame& picture)
{
    if (!picture.valid())
        return nullptr;
    constexpr UInt16 kEntries = 12;
    constexpr UInt32 kDirectory = 8;
    constexpr UInt32 kBitsPerSample = kDirectory + 2 + kEntries * 12 + 4;
    constexpr UInt32 kXResolution = kBitsPerSample + 6;
    constexpr UInt32 kYResolution = kXResolution + 8;
    constexpr UInt32 kPixels = kYResolution + 8;
    const auto width = static_cast<UInt32>(picture.width());
    const auto height = static_cast<UInt32>(picture.height());
    const UInt32 pixelBytes = width * height * 3;

    std::vector<UInt8> out;
    out.reserve(kPixels + pixelBytes);
    out.insert(out.end(), {'I', 'I'});
    putShort(out, 42);
    putLong(out, kDirectory);
    putShort(out, kEntries);
    putEntry(out, 256, kLong, 1, width);
    putEntry(out, 257, kLong, 1, height);
    putEntry(out, 258, kShort, 3, kBitsPerSample);
    putEntry(out, 259, kShort, 1, 1);   // no compression
    putEntry(out, 262, kShort, 1, 2);   // RGB
    putEntry(out, 273, kLong, 1, kPixels);
    putEntry(out, 277, kShort, 1, 3);
    putEntry(out, 278, kLong, 1, height);
    putEntry(out, 279, kLong, 1, pixelBytes);
    putEntry(out, 282, kRational, 1, kXResolution);
    putEntry(out, 283, kRational, 1, kYResolution);
    putEntry(out, 296, kShort, 1, 2);   // inches
    putLong(out, 0);
    for (int i = 0; i < 3; ++i)
        putShort(out, 8);
    for (int i = 0; i < 2; ++i) {
        putLong(out, 72);
        putLong(out, 1);
    }
    for (UInt32 y = 0; y < height; ++y)
        for (UInt32 x = 0; x < width; ++x) {
            const UInt32 argb = picture.pixel(static_cast<SInt32>(x), static_cast<SInt32>(y));
            out.insert(out.end(), {static_cast<UInt8>(argb >> 16), static_cast<UInt8>(argb >> 8), static_cast<UInt8>(argb)});
        }
    return CFDataCreate(nullptr, out.data(), static_cast<CFIndex>(out.size()));
}

CGImageRef NewCGImageFromStillFrame(const StillFrame& picture)
{
    if (!picture.valid())
        return nullptr;
    return new CGImage(picture.pixels().image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

}  // namespace platform::media
