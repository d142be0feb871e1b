// Graphics contexts over the images of windows and ports. Each call opens its own painter, so that
// several contexts and the port calls may draw into one image in turn.
#include "platform/appkit/graphics.h"

#include "platform/appkit/image_qt.h"
#include "platform/appkit/window.h"
#include "platform/toolbox/quickdraw_qt.h"
#include "platform/toolbox/window.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>

struct CGContext {
    struct State {
        QColor fill = Qt::black;
        QColor stroke = Qt::black;
        qreal lineWidth = 1;
        std::optional<QPainterPath> clip;   // pixel coordinates
        QTransform ctm;                      // user space to the unflipped base space
    };

    CGContext(std::shared_ptr<QImage> target, WindowRef owner)
        : image(std::move(target)), window(owner), flip(QTransform::fromTranslate(0, image->height()).scale(1, -1))
    {
    }

    std::shared_ptr<QImage> image;
    WindowRef window;   // repainted after drawing while it is live
    QTransform flip;    // base space to pixels
    State state;
    std::vector<State> saved;
    QPainterPath path;   // base space

    QTransform userToPixels() const { return state.ctm * flip; }
};

namespace {

constexpr CFTypeID kGraphicsContextTypeID = 0x47435458;   // 'GCTX'
constexpr CFTypeID kBezierPathTypeID = 0x42505448;        // 'BPTH'

CFRef<NSGraphicsContext*> gCurrentContext;
std::set<CGContextRef> gPortContexts;   // begun on ports and not yet ended
std::vector<CFRef<NSGraphicsContext*>> gSavedContexts;

QColor deviceColor(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
{
    const auto unit = [](CGFloat value) { return std::clamp<CGFloat>(value, 0, 1); };
    return QColor::fromRgbF(unit(red), unit(green), unit(blue), unit(alpha));
}

void repaintOwner(CGContextRef context)
{
    if (CGrafPtr port = GetWindowPort(context->window); port && port->changed)
        port->changed();
}

// Draws in user space, or in base space (paths already mapped by the CTM) when asked.
enum class Space { user, base };
template <typename Draw>
void draw(CGContextRef context, Draw drawing, Space space = Space::user)
{
    if (!context || context->image->isNull())
        return;
    {
        QPainter painter(context->image.get());
        painter.setRenderHint(QPainter::Antialiasing);
        if (context->state.clip)
            painter.setClipPath(*context->state.clip);
        painter.setTransform(space == Space::user ? context->userToPixels() : context->flip);
        drawing(painter);
    }
    repaintOwner(context);
}

// Strokes with butt ends and mitred corners (filled outline, so that corners are covered whole).
void strokeOutline(QPainter& painter, const QPainterPath& path, const QColor& color, qreal width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    painter.fillPath(stroker.createStroke(path), color);
}

void intersectPixelClip(CGContextRef context, const QPainterPath& pixels)
{
    std::optional<QPainterPath>& clip = context->state.clip;
    clip = clip ? clip->intersected(pixels) : pixels;
}

void intersectClip(CGContextRef context, const QPainterPath& userPath)
{
    intersectPixelClip(context, context->userToPixels().map(userPath));
}

// Image pixel space (row 0 at the top) to user space, the image filling rect.
QTransform imagePlacement(CGRect rect, const QImage& image)
{
    return QTransform::fromTranslate(rect.origin.x, rect.origin.y + rect.size.height)
        .scale(rect.size.width / image.width(), -rect.size.height / image.height());
}

QPainterPath opaquePixels(const QImage& image)
{
    QPainterPath path;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width();) {
            if (qAlpha(row[x]) == 0) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < image.width() && qAlpha(row[x]) > 0)
                ++x;
            path.addRect(start, y, x - start, 1);
        }
    }
    return path.simplified();
}

QPainterPath rectPath(CGRect rect)
{
    QPainterPath path;
    path.addRect(QRectF(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height));
    return path;
}

CGContextRef currentCG()
{
    return gCurrentContext ? gCurrentContext.get()->CGContext() : nullptr;
}

QPainterPath toPainterPath(const NSBezierPath& path)
{
    QPainterPath result;
    for (const NSBezierPath::Element& element : path.elements()) {
        const QPointF point(element.point.x, element.point.y);
        switch (element.kind) {
        case NSBezierPath::Kind::Move: result.moveTo(point); break;
        case NSBezierPath::Kind::Line: result.lineTo(point); break;
        case NSBezierPath::Kind::Close: result.closeSubpath(); break;
        }
    }
    return result;
}

bool hasGuiApplication()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

QFont systemFont(const CGTextStyle& style)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(style.fontSize))));
    font.setItalic(style.oblique);
    return font;
}

QString qText(CFStringRef text)
{
    return QString::fromUtf16(text->characters().data(), text->length());
}

}  // namespace

void CGContextSaveGState(CGContextRef context)
{
    if (context)
        context->saved.push_back(context->state);
}

void CGContextRestoreGState(CGContextRef context)
{
    if (!context || context->saved.empty())
        return;
    context->state = std::move(context->saved.back());
    context->saved.pop_back();
}

void CGContextSetRGBFillColor(CGContextRef context, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
{
    if (context)
        context->state.fill = deviceColor(red, green, blue, alpha);
}

void CGContextSetRGBStrokeColor(CGContextRef context, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
{
    if (context)
        context->state.stroke = deviceColor(red, green, blue, alpha);
}

void CGContextSetLineWidth(CGContextRef context, CGFloat width)
{
    if (context)
        context->state.lineWidth = std::max<CGFloat>(0, width);
}

void CGContextFillRect(CGContextRef context, CGRect rect)
{
    draw(context, [&](QPainter& painter) {
        painter.fillRect(QRectF(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height), context->state.fill);
    });
}

void CGContextStrokeRect(CGContextRef context, CGRect rect)
{
    draw(context, [&](QPainter& painter) {
        strokeOutline(painter, rectPath(rect), context->state.stroke, context->state.lineWidth);
    });
}

void CGContextBeginPath(CGContextRef context)
{
    if (context)
        context->path = QPainterPath();
}

void CGContextMoveToPoint(CGContextRef context, CGFloat x, CGFloat y)
{
    if (context)
        context->path.moveTo(context->state.ctm.map(QPointF(x, y)));
}

void CGContextAddLineToPoint(CGContextRef context, CGFloat x, CGFloat y)
{
    if (context)
        context->path.lineTo(context->state.ctm.map(QPointF(x, y)));
}

void CGContextClosePath(CGContextRef context)
{
    if (context)
        context->path.closeSubpath();
}

void CGContextAddRect(CGContextRef context, CGRect rect)
{
    if (context)
        context->path.addPath(context->state.ctm.map(rectPath(rect)));
}

void CGContextStrokePath(CGContextRef context)
{
    if (!context)
        return;
    const QPainterPath path = std::exchange(context->path, QPainterPath());
    draw(context, [&](QPainter& painter) {
        strokeOutline(painter, path, context->state.stroke, context->state.lineWidth);
    }, Space::base);
}

void CGContextFillPath(CGContextRef context)
{
    if (!context)
        return;
    QPainterPath path = std::exchange(context->path, QPainterPath());
    path.setFillRule(Qt::WindingFill);
    draw(context, [&](QPainter& painter) { painter.fillPath(path, context->state.fill); }, Space::base);
}

void CGContextClip(CGContextRef context)
{
    if (!context)
        return;
    QPainterPath path = std::exchange(context->path, QPainterPath());
    path.setFillRule(Qt::WindingFill);
    intersectPixelClip(context, context->flip.map(path));
}

void CGContextClipToMask(CGContextRef context, CGRect rect, CGImageRef mask)
{
    if (!context || !mask || mask->image.isNull())
        return;
    intersectClip(context, imagePlacement(rect, mask->image).map(opaquePixels(mask->image)));
}

void CGContextClearRect(CGContextRef context, CGRect rect)
{
    draw(context, [&](QPainter& painter) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(QRectF(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height), Qt::transparent);
    });
}

void CGContextDrawImage(CGContextRef context, CGRect rect, CGImageRef image)
{
    if (!image || image->image.isNull())
        return;
    draw(context, [&](QPainter& painter) {
        painter.setTransform(imagePlacement(rect, image->image) * painter.transform());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QPointF(0, 0), image->image);
    });
}

void CGContextScaleCTM(CGContextRef context, CGFloat sx, CGFloat sy)
{
    if (context)
        context->state.ctm = QTransform::fromScale(sx, sy) * context->state.ctm;
}

void CGContextTranslateCTM(CGContextRef context, CGFloat tx, CGFloat ty)
{
    if (context)
        context->state.ctm = QTransform::fromTranslate(tx, ty) * context->state.ctm;
}

void CGContextClipToRect(CGContextRef context, CGRect rect)
{
    if (context)
        intersectClip(context, rectPath(rect));
}

void CGContextFlush(CGContextRef context)
{
    if (context)
        repaintOwner(context);
}

CGTextMetrics CGTextMeasure(CFStringRef text, const CGTextStyle& style)
{
    if (!text || !hasGuiApplication())
        return {};
    const QFontMetricsF metrics(systemFont(style));
    return {std::ceil(metrics.horizontalAdvance(qText(text))), std::ceil(metrics.height()), metrics.ascent(),
            -metrics.descent()};
}

void CGContextShowTextInRect(CGContextRef context, CFStringRef text, const CGTextStyle& style, CGRect rect)
{
    if (!context || !text || !hasGuiApplication())
        return;
    draw(context, [&](QPainter& painter) {
        // Laid out in pixels, so that the text stays upright whatever the flip.
        const QRectF box = painter.transform().mapRect(QRectF(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height));
        painter.resetTransform();
        painter.setFont(systemFont(style));
        painter.setPen(context->state.fill);
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, qText(text));
    });
}

OSStatus QDBeginCGContext(CGrafPtr port, CGContextRef* context)
{
    if (!port || !context)
        return paramErr;
    *context = new CGContext(port->image, port->window);
    gPortContexts.insert(*context);
    return noErr;
}

OSStatus ClipCGContextToRegion(CGContextRef context, const Rect* portRect, RgnHandle region)
{
    if (!context || !portRect || !region)
        return paramErr;
    QPainterPath pixels;
    pixels.addRegion(region->region.translated(-portRect->left, -portRect->top));
    intersectPixelClip(context, pixels);
    return noErr;
}

OSStatus QDEndCGContext(CGrafPtr, CGContextRef* context)
{
    if (!context || !gPortContexts.erase(*context))
        return paramErr;
    repaintOwner(*context);
    delete *context;
    *context = nullptr;
    return noErr;
}

NSGraphicsContext* NSGraphicsContext::graphicsContextWithWindow(NSWindow* window)
{
    if (!NSWindow::isLive(window))
        return nullptr;
    CGrafPtr port = window->port();
    auto* context = new NSGraphicsContext(new ::CGContext(port->image, window->windowRef_()));
    CFAutorelease(context);
    return context;
}

NSGraphicsContext* NSGraphicsContext::currentContext()
{
    return gCurrentContext.get();
}

void NSGraphicsContext::setCurrentContext(NSGraphicsContext* context)
{
    gCurrentContext = CFRef<NSGraphicsContext*>::retain(context);
}

void NSGraphicsContext::saveGraphicsState()
{
    CGContextSaveGState(currentCG());
    gSavedContexts.push_back(gCurrentContext);
}

void NSGraphicsContext::restoreGraphicsState()
{
    if (gSavedContexts.empty())
        return;
    gCurrentContext = std::move(gSavedContexts.back());
    gSavedContexts.pop_back();
    CGContextRestoreGState(currentCG());
}

void NSGraphicsContext::flushGraphics()
{
    CGContextFlush(context_);
}

NSGraphicsContext::~NSGraphicsContext()
{
    delete context_;
}

CFTypeID NSGraphicsContext::typeID() const
{
    return kGraphicsContextTypeID;
}

NSBezierPath* NSBezierPath::bezierPath()
{
    auto* path = new NSBezierPath;
    CFAutorelease(path);
    return path;
}

NSBezierPath* NSBezierPath::bezierPathWithRect(NSRect rect)
{
    NSBezierPath* path = bezierPath();
    const CGFloat right = rect.origin.x + rect.size.width;
    const CGFloat top = rect.origin.y + rect.size.height;
    path->moveToPoint(rect.origin);
    path->lineToPoint(NSMakePoint(right, rect.origin.y));
    path->lineToPoint(NSMakePoint(right, top));
    path->lineToPoint(NSMakePoint(rect.origin.x, top));
    path->closePath();
    return path;
}

void NSBezierPath::moveToPoint(NSPoint point)
{
    elements_.push_back({Kind::Move, point});
}

void NSBezierPath::lineToPoint(NSPoint point)
{
    elements_.push_back({elements_.empty() ? Kind::Move : Kind::Line, point});
}

void NSBezierPath::closePath()
{
    if (!elements_.empty())
        elements_.push_back({Kind::Close, {}});
}

void NSBezierPath::stroke() const
{
    CGContextRef context = currentCG();
    if (!context)
        return;
    const QPainterPath path = toPainterPath(*this);
    draw(context, [&](QPainter& painter) { strokeOutline(painter, path, context->state.stroke, 1); });
}

void NSBezierPath::fill() const
{
    CGContextRef context = currentCG();
    const QPainterPath path = toPainterPath(*this);
    draw(context, [&](QPainter& painter) { painter.fillPath(path, context->state.fill); });
}

void NSBezierPath::addClip() const
{
    if (CGContextRef context = currentCG())
        intersectClip(context, toPainterPath(*this));
}

void NSBezierPath::setClip() const
{
    if (CGContextRef context = currentCG())
        context->state.clip = context->userToPixels().map(toPainterPath(*this));
}

CFTypeID NSBezierPath::typeID() const
{
    return kBezierPathTypeID;
}

void NSRectFill(NSRect rect)
{
    CGContextFillRect(currentCG(), rect);
}

void NSFrameRect(NSRect rect)
{
    const CGFloat x = rect.origin.x;
    const CGFloat y = rect.origin.y;
    const CGFloat w = rect.size.width;
    const CGFloat h = rect.size.height;
    if (w <= 2 || h <= 2) {
        NSRectFill(rect);
        return;
    }
    NSRectFill(NSMakeRect(x, y, w, 1));
    NSRectFill(NSMakeRect(x, y + h - 1, w, 1));
    NSRectFill(NSMakeRect(x, y + 1, 1, h - 2));
    NSRectFill(NSMakeRect(x + w - 1, y + 1, 1, h - 2));
}

void NSRectClip(NSRect rect)
{
    CGContextClipToRect(currentCG(), rect);
}
