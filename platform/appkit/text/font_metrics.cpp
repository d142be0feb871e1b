// Fonts of Qt's font database, measured on a device of 72 dots per inch so that a point is a pixel.
#include "platform/appkit/text/font_metrics.h"

#include "platform/appkit/graphics_qt.h"
#include "platform/appkit/text/pinned_font.h"
#include "platform/cf/string_qt.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGlyphRun>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QRawFont>
#include <QtGui/QTextLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

bool hasApplication() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

// A device whose logical resolution is 72 dots per inch.
QPaintDevice* pointDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        constexpr int kDotsPerMeterAt72 = 2835;
        image.setDotsPerMeterX(kDotsPerMeterAt72);
        image.setDotsPerMeterY(kDotsPerMeterAt72);
        return image;
    }();
    return &device;
}

// The font of the name: a family, or a family and one of its styles.
std::optional<QFont> installedFont(CFStringRef name, CGFloat size)
{
    if (!name || !(size > 0) || size > kNSFontMaximumSize || !hasApplication())
        return std::nullopt;
    const QString wanted = platform::toQString(name);
    std::optional<QFont> font;
    for (const QString& family : QFontDatabase::families()) {
        if (family == wanted) {
            font = QFont(family);
            break;
        }
        if (wanted.size() > family.size() + 1 && wanted.startsWith(family) && wanted.at(family.size()) == u' ') {
            const QString style = wanted.mid(family.size() + 1);
            if (QFontDatabase::styles(family).contains(style)) {
                font = QFontDatabase::font(family, style, 12);
                break;
            }
        }
    }
    if (!font)
        return std::nullopt;
    font->setPointSizeF(size);
    font->setHintingPreference(QFont::PreferNoHinting);
    font->setKerning(true);
    return font;
}

// The height of the capital H's outline: fonts that give no cap height of their own would otherwise
// answer the hinted glyph's, whole pixels.
CGFloat capHeightOf(const QFont& font, CGFloat size)
{
    QRawFont raw = QRawFont::fromFont(font);
    raw.setPixelSize(size);
    const QList<quint32> glyphs = raw.glyphIndexesForString(QStringLiteral("H"));
    return glyphs.isEmpty() ? 0 : -raw.pathForGlyph(glyphs.front()).boundingRect().top();
}

}  // namespace

bool NSFontNameIsInstalled(CFStringRef name) { return installedFont(name, 12).has_value(); }

CFStringRef NSSystemFontName()
{
    static CFStringRef name = nullptr;
    if (!name && hasApplication())
        name = platform::newCFString(pinnedFont(12).family());
    return name ? name : CFSTR("");
}

CFStringRef NSBoldSystemFontName()
{
    static CFStringRef name = nullptr;
    if (!name && hasApplication())
        name = platform::newCFString(pinnedFont(12).family() + QStringLiteral(" Bold"));
    return name ? name : CFSTR("");
}

std::optional<NSFontMetrics> NSFontGetMetrics(CFStringRef name, CGFloat size)
{
    const std::optional<QFont> font = installedFont(name, size);
    if (!font)
        return std::nullopt;
    const QFontMetricsF metrics(*font, pointDevice());
    return NSFontMetrics{metrics.ascent(), metrics.descent(), metrics.leading(), capHeightOf(*font, size)};
}

namespace {

// Lays the text out in lines of the width, calling each(line) for every line.
template <typename EachLine>
void layOutLines(QTextLayout& layout, CGFloat width, EachLine each)
{
    QTextOption option;
    const bool unlimited = !(width <= kNSTextLayoutUnlimitedWidth);
    option.setWrapMode(unlimited ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const qreal lineWidth = unlimited ? kNSTextLayoutUnlimitedWidth : std::max<CGFloat>(width, 0);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        each(line);
    }
    layout.endLayout();
}

QString layoutText(CFStringRef text) { return platform::toQString(text).replace(u'\n', QChar::LineSeparator); }

}  // namespace

std::optional<NSTextLayoutSize> NSTextLayOut(CFStringRef text, CFStringRef fontName, CGFloat fontSize, CGFloat lineHeight,
                                             CGFloat width)
{
    const std::optional<QFont> font = installedFont(fontName, fontSize);
    if (!font)
        return std::nullopt;
    NSTextLayoutSize laid;
    if (!text || CFStringGetLength(text) == 0)
        return laid;
    QTextLayout layout(layoutText(text), *font, pointDevice());
    layOutLines(layout, width, [&laid](const QTextLine& line) {
        ++laid.lineCount;
        laid.size.width = std::max<CGFloat>(laid.size.width, line.naturalTextWidth());
    });
    laid.size.height = static_cast<CGFloat>(laid.lineCount) * lineHeight;
    return laid;
}

std::optional<CGRect> NSTextShowLineAtPoint(CGContextRef context, CFStringRef text, CFStringRef fontName, CGFloat fontSize,
                                            CGPoint baseline, const CGFloat color[4], bool measureOnly)
{
    std::optional<QFont> font = installedFont(fontName, fontSize);
    if (!font)
        font = installedFont(NSSystemFontName(), fontSize);
    if (!font || !text || CFStringGetLength(text) == 0)
        return std::nullopt;
    QTextLayout layout(layoutText(text), *font, pointDevice());
    qreal ascent = 0;
    layOutLines(layout, kNSTextLayoutUnlimitedWidth * 2, [&ascent](QTextLine& line) {
        if (line.lineNumber() == 0)
            ascent = line.ascent();
    });
    QPainterPath glyphs;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i)
            glyphs.addPath(raw.pathForGlyph(indexes[i]).translated(positions[i] - QPointF(0, ascent)));
    }
    const QTransform toTarget = context ? platform::userToTargetTransform(context) : QTransform(1, 0, 0, -1, 0, 0);
    const QPointF origin = toTarget.map(QPointF(baseline.x, baseline.y));
    const QRectF inked = glyphs.boundingRect().translated(origin);
    const QRectF user = toTarget.inverted().mapRect(inked);
    if (context && !measureOnly) {
        const QRectF area = user.adjusted(-1, -1, 1, 1);
        platform::drawInTargetRect(context, CGRectMake(area.x(), area.y(), area.width(), area.height()),
                                   [&](QPainter& painter, const QRectF&) {
                                       painter.fillPath(glyphs.translated(origin),
                                                        QColor::fromRgbF(static_cast<float>(color[0]), static_cast<float>(color[1]),
                                                                         static_cast<float>(color[2]), static_cast<float>(color[3])));
                                   });
    }
    return CGRectMake(user.x(), user.y(), user.width(), user.height());
}

void NSTextDrawInRect(CGContextRef context, CFStringRef text, CFStringRef fontName, CGFloat fontSize, CGFloat lineHeight,
                      CGRect rect, UInt64 alignment, const CGFloat color[4])
{
    const std::optional<QFont> font = installedFont(fontName, fontSize);
    if (!context || !font || !text || CFStringGetLength(text) == 0)
        return;
    platform::drawInTargetRect(context, rect, [&](QPainter& painter, const QRectF& box) {
        QTextLayout layout(layoutText(text), *font, pointDevice());
        std::vector<std::pair<qreal, QTextLine>> lines;
        layOutLines(layout, box.width(), [&](const QTextLine& line) {
            const qreal spare = box.width() - line.naturalTextWidth();
            const qreal offset = alignment == NSCenterTextAlignment ? spare / 2 : alignment == NSRightTextAlignment ? spare : 0;
            lines.emplace_back(offset, line);
        });
        painter.setClipRect(box, Qt::IntersectClip);
        painter.setPen(QColor::fromRgbF(static_cast<float>(color[0]), static_cast<float>(color[1]),
                                        static_cast<float>(color[2]), static_cast<float>(color[3])));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            QTextLine& line = lines[i].second;
            const qreal top = box.top() + static_cast<qreal>(i) * lineHeight;
            line.draw(&painter, QPointF(box.left() + lines[i].first - line.x(), top + (lineHeight - line.height()) / 2 - line.y()));
        }
    });
}
