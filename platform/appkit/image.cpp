#include "platform/appkit/image_qt.h"

#include "platform/toolbox/quickdraw_qt.h"

#include <QBitmap>
#include <QImageReader>
#include <QBuffer>

#include <fstream>

struct CGDataProvider {
    QByteArray bytes;
};

namespace {

constexpr CFTypeID kImageTypeID = 0x43474947;   // 'CGIG'

}  // namespace

CFTypeID CGImage::typeID() const
{
    return kImageTypeID;
}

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
    std::ifstream file(CFStringToUTF8(path), std::ios::binary | std::ios::ate);
    if (!file)
        return nullptr;
    const std::streamoff size = file.tellg();
    if (size < 0 || static_cast<std::size_t>(size) > kCGImageMaxDataBytes)
        return nullptr;
    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    file.seekg(0);
    if (!file.read(bytes.data(), size))
        return nullptr;
    return new CGDataProvider{std::move(bytes)};
}

void CGDataProviderRelease(CGDataProviderRef provider)
{
    delete provider;
}

CGImageRef CGImageCreateWithPNGDataProvider(CGDataProviderRef source, const double*, bool, CGColorRenderingIntent)
{
    if (!source)
        return nullptr;
    QBuffer buffer(&source->bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    const QSize size = reader.size();
    if (!size.isValid() || static_cast<std::size_t>(size.width()) > kCGImageMaxSide ||
        static_cast<std::size_t>(size.height()) > kCGImageMaxSide)
        return nullptr;
    QImage pixels = reader.read();
    if (pixels.isNull())
        return nullptr;
    return new CGImage(pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied));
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

RgnHandle newRegionOfOpaquePixels(CGImageRef image)
{
    RgnHandle region = NewRgn();
    if (!image || image->image.isNull())
        return region;
    const QImage& pixels = image->image;
    QImage mask(pixels.size(), QImage::Format_MonoLSB);
    mask.fill(0);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            if (qAlpha(row[x]) > 0)
                mask.setPixel(x, y, 1);
    }
    region->region = QRegion(QBitmap::fromImage(mask));
    return region;
}

}  // namespace platform
