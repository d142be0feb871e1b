#include "platform/appkit/image_qt.h"

#include "platform/appkit/bundle.h"
#include "platform/appkit/services/file_data.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/graphics_qt.h"
#include "platform/appkit/vector_drawing.h"
#include "platform/appkit/views/view.h"
#include "platform/toolbox/quickdraw_qt.h"

#include <QRegion>
#include <QBuffer>
#include <QImageReader>
#include <QWidget>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <future>
#include <map>
#include <optional>
#include <string>

struct CGDataProvider {
    QByteArray bytes;
};

namespace {

constexpr CFTypeID kImageTypeID = 0x43474947;     // 'CGIG'
constexpr CFTypeID kNSImageTypeID = 0x4E53494D;   // 'NSIM'

// The bytes of the file, or none when it cannot be read or is larger than kCGImageMaxDataBytes.
std::optional<QByteArray> readBounded(const std::string& path)
{
    std::string bytes;
    if (platform::readRegularFile(path, kCGImageMaxDataBytes, bytes) != platform::FileReadFailure::none)
        return std::nullopt;
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The pixels of PNG bytes (premultiplied ARGB), or a null image when they are not a PNG image or
// it is larger than kCGImageMaxSide.
QImage decodePNG(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);   // the built-in reader alone: no image plugin is loaded
    const QSize size = reader.size();
    if (!size.isValid() || static_cast<std::size_t>(size.width()) > kCGImageMaxSide ||
        static_cast<std::size_t>(size.height()) > kCGImageMaxSide)
        return {};
    QImage pixels = reader.read();
    pixels.convertTo(QImage::Format_ARGB32_Premultiplied);   // in place: no second copy of the pixels
    return pixels;
}

}  // namespace

CFTypeID CGImage::typeID() const
{
    return kImageTypeID;
}

CFTypeID CGImageGetTypeID() { return kImageTypeID; }

CGDataProviderRef CGDataProviderCreateWithCFData(CFDataRef data)
{
    if (!data || static_cast<std::size_t>(CFDataGetLength(data)) > kCGImageMaxDataBytes)
        return nullptr;
    return new CGDataProvider{QByteArray(reinterpret_cast<const char*>(CFDataGetBytePtr(data)),
                                         static_cast<qsizetype>(CFDataGetLength(data)))};
}

CGDataProviderRef CGDataProviderCreateWithURL(CFURLRef url)
{
    CFRef<CFStringRef> path = CFRef<CFStringRef>::adopt(url ? CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle) : nullptr);
    if (!path)
        return nullptr;
    std::optional<QByteArray> bytes = readBounded(CFStringToUTF8(path));
    return bytes ? new CGDataProvider{std::move(*bytes)} : nullptr;
}

void CGDataProviderRelease(CGDataProviderRef provider)
{
    delete provider;
}

CGImageRef CGImageCreateWithPNGDataProvider(CGDataProviderRef source, const double*, bool, CGColorRenderingIntent)
{
    if (!source)
        return nullptr;
    QImage pixels = decodePNG(source->bytes);
    return pixels.isNull() ? nullptr : new CGImage(std::move(pixels));
}

CFDataRef CGImageCreatePNGData(CGImageRef image)
{
    if (!image || image->image.isNull())
        return nullptr;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image->image.save(&buffer, "PNG"))
        return nullptr;
    return CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.constData()), bytes.size());
}

CGImageRef CGImageRetain(CGImageRef image)
{
    if (image)
        image->retain();
    return image;
}

void CGImageRelease(CGImageRef image)
{
    if (image)
        image->release();
}

std::size_t CGImageGetWidth(CGImageRef image)
{
    return image ? static_cast<std::size_t>(image->image.width()) : 0;
}

std::size_t CGImageGetHeight(CGImageRef image)
{
    return image ? static_cast<std::size_t>(image->image.height()) : 0;
}

namespace platform {

bool readPNGSize(const std::string& path, std::size_t* width, std::size_t* height)
{
    // The signature, then the first chunk, which must be IHDR: length, type, width, height.
    constexpr unsigned char kHeader[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    unsigned char bytes[sizeof kHeader + 8];
    std::ifstream file(path, std::ios::binary);
    if (!file.read(reinterpret_cast<char*>(bytes), sizeof bytes) || std::memcmp(bytes, kHeader, sizeof kHeader) != 0)
        return false;
    const auto bigEndian = [&](std::size_t at) {
        return std::size_t(bytes[at]) << 24 | std::size_t(bytes[at + 1]) << 16 | std::size_t(bytes[at + 2]) << 8 | bytes[at + 3];
    };
    const std::size_t w = bigEndian(sizeof kHeader);
    const std::size_t h = bigEndian(sizeof kHeader + 4);
    if (w == 0 || h == 0 || w > kCGImageMaxSide || h > kCGImageMaxSide)
        return false;
    *width = w;
    *height = h;
    return true;
}

struct PNGDecoding::Work {
    struct Decoded {
        QByteArray bytes;
        QImage pixels;
    };
    std::future<Decoded> decoded;
    QByteArray bytes;
};

PNGDecoding::PNGDecoding(const std::string& path)
{
    if (!readPNGSize(path, &width_, &height_))
        return;
    work_ = std::make_unique<Work>();
    work_->decoded = std::async(std::launch::async, [path] {
        std::optional<QByteArray> bytes = readBounded(path);
        if (!bytes)
            return Work::Decoded{};
        QImage pixels = decodePNG(*bytes);
        return Work::Decoded{std::move(*bytes), std::move(pixels)};
    });
}

PNGDecoding::~PNGDecoding()
{
    CGImageRelease(image_);
}

CGImageRef PNGDecoding::image()
{
    if (image_ || !work_)
        return image_;
    QImage pixels;
    if (work_->decoded.valid()) {
        Work::Decoded decoded = work_->decoded.get();
        work_->bytes = std::move(decoded.bytes);
        pixels = std::move(decoded.pixels);
    } else if (!work_->bytes.isEmpty()) {
        pixels = decodePNG(work_->bytes);
    }
    if (pixels.isNull())
        work_->bytes.clear();   // undecodable: not tried again
    else
        image_ = new CGImage(std::move(pixels));
    return image_;
}

void PNGDecoding::releasePixels()
{
    if (work_ && work_->decoded.valid())
        image();   // the worker's bytes are kept before its pixels go
    CGImageRelease(image_);
    image_ = nullptr;
}

RgnHandle newRegionOfSolidPixels(CGImageRef image, std::size_t width, std::size_t height, bool whiteIsEmpty)
{
    RgnHandle region = NewRgn();
    if (!image || image->image.isNull() || width == 0 || height == 0)
        return region;
    QImage pixels(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32_Premultiplied);
    pixels.fill(0);
    {
        QPainter painter(&pixels);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, pixels.width(), pixels.height()), image->image);
    }
    const auto solid = [whiteIsEmpty](QRgb pixel) {
        if (!whiteIsEmpty)
            return pixel != 0;
        return qAlpha(pixel) > 0 && (pixel & 0x00FFFFFFu) != 0x00FFFFFFu;
    };
    QRegion shape;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width();) {
            if (!solid(row[x])) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < pixels.width() && solid(row[x]))
                ++x;
            shape += QRect(start, y, x - start, 1);
        }
    }
    region->region = shape;
    return region;
}

}  // namespace platform

struct NSImage::Content {
    std::unique_ptr<platform::VectorDrawing> vector;   // an SVG image
    QImage pixels;                                     // a PNG image
    QImage doublePixels;                               // its "@2x" pixels, or null
};

std::unique_ptr<NSImage::Content> NSImage::readFile(const std::string& path)
{
    std::optional<QByteArray> bytes = readBounded(path);
    if (!bytes)
        return nullptr;
    auto content = std::make_unique<Content>();
    if (!bytes->startsWith("\x89PNG\r\n\x1a\n")) {
        content->vector = platform::readVectorDrawing(*bytes);
        return content->vector ? std::move(content) : nullptr;
    }
    content->pixels = decodePNG(*bytes);
    if (content->pixels.isNull())
        return nullptr;
    if (path.ends_with(".png"))
        if (std::optional<QByteArray> doubleBytes = readBounded(path.substr(0, path.size() - 4) + "@2x.png"))
            content->doublePixels = decodePNG(*doubleBytes);
    return content;
}

QPixmap platform::pixmapOfImage(const NSImage* image, int side)
{
    const NSSize size = side > 0 ? NSMakeSize(side, side) : image->size();
    QPixmap pixels(std::max(1, static_cast<int>(std::ceil(size.width))), std::max(1, static_cast<int>(std::ceil(size.height))));
    pixels.fill(Qt::transparent);
    QPainter painter(&pixels);
    const PaintContext context(&painter, pixels.height(), true);
    image->drawInRect(NSMakeRect(0, 0, size.width, size.height));
    return pixels;
}

NSImage::NSImage(std::unique_ptr<Content> content) : content_(std::move(content)) {}

NSImage::~NSImage() = default;

CFTypeID NSImage::typeID() const
{
    return kNSImageTypeID;
}

NSImage* NSImage::imageNamed(CFStringRef name)
{
    static std::map<std::string, CFRef<NSImage*>> read;   // by path
    CFStringRef found = NSBundle::mainBundle()->pathForImageResource(name);
    if (!found)
        return nullptr;
    const std::string path = CFStringToUTF8(found);
    if (const auto known = read.find(path); known != read.end())
        return known->second.get();
    std::unique_ptr<Content> content = readFile(path);
    if (!content)
        return nullptr;
    NSImage* image = new NSImage(std::move(content));
    read.emplace(path, CFRef<NSImage*>::adopt(image));
    return image;
}

NSImage* NSImage::newImageWithCGImage(CGImageRef pixels)
{
    if (!pixels)
        return nullptr;
    auto content = std::make_unique<Content>();
    content->pixels = pixels->image;
    return new NSImage(std::move(content));
}

NSSize NSImage::size() const
{
    const QSize size = content_->vector ? content_->vector->size() : content_->pixels.size();
    return NSMakeSize(size.width(), size.height());
}

void NSImage::drawInRect(NSRect rect, CGFloat fraction) const
{
    NSGraphicsContext* current = NSGraphicsContext::currentContext();
    if (!current)
        return;
    platform::drawInTargetRect(current->CGContext(), rect, [&](QPainter& painter, const QRectF& box) {
        painter.setOpacity(std::clamp<CGFloat>(fraction, 0, 1));
        if (content_->vector) {
            content_->vector->render(painter, box);
            return;
        }
        const qreal devicePixelsWide = painter.deviceTransform().mapRect(box).width();
        const bool useDouble = !content_->doublePixels.isNull() && devicePixelsWide > content_->pixels.width();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(box, useDouble ? content_->doublePixels : content_->pixels);
    });
}

namespace platform {

CGImageRef newImageWithPremultipliedRGBA(std::size_t width, std::size_t height, CFDataRef bytes)
{
    if (width == 0 || height == 0 || width > kCGImageMaxSide || height > kCGImageMaxSide || !bytes ||
        static_cast<std::size_t>(CFDataGetLength(bytes)) != width * height * 4)
        return nullptr;
    QImage pixels(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGBA8888_Premultiplied);
    for (std::size_t row = 0; row < height; ++row)
        std::memcpy(pixels.scanLine(static_cast<int>(row)), CFDataGetBytePtr(bytes) + row * width * 4, width * 4);
    return new CGImage(pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

CFDataRef newPremultipliedRGBAOfImage(CGImageRef image)
{
    if (!image)
        return nullptr;
    const QImage pixels = image->image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const std::size_t rowBytes = static_cast<std::size_t>(pixels.width()) * 4;
    CFMutableDataRef bytes = CFDataCreateMutable(nullptr, 0);
    for (int row = 0; row < pixels.height(); ++row)
        CFDataAppendBytes(bytes, pixels.constScanLine(row), static_cast<CFIndex>(rowBytes));
    return bytes;
}

}  // namespace platform

CGImageRef CGWindowListCreateImage(const NSWindow* window)
{
    const NSView* content = window ? NSWindow_contentView(window) : nullptr;
    QWidget* widget = content ? content->widget_() : nullptr;
    if (!widget || !widget->isVisible())
        return nullptr;
    return new CGImage(widget->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

QIcon platform::iconOfImage(const NSImage* image, int side)
{
    return image ? QIcon(pixmapOfImage(image, side)) : QIcon();
}
