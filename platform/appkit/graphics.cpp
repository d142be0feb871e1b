// Graphics contexts over the canvases of windows and ports, or through the painter of one paint.
// The state (clip, transformation, colours, line) lives in the context; the shared painter is set
// up from it only when another state was set up last.
#include "platform/appkit/graphics.h"
#include "platform/appkit/views/clip_bounding_box.h"

#include "platform/appkit/graphics_qt.h"

#include "platform/appkit/color.h"
#include "platform/appkit/color_qt.h"
#include "platform/appkit/text/font.h"
#include "platform/appkit/image_qt.h"
#include "platform/appkit/path_qt.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/number.h"
#include "platform/cf/string_qt.h"
#include "platform/toolbox/canvas_qt.h"
#include "platform/toolbox/quickdraw_qt.h"
#include "platform/toolbox/window_ref.h"

#include <QCache>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QRawFont>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QTextLayout>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>

// The clip in target coordinates: its bounding rectangle, and its path when it is not that rectangle.
struct Clip {
    QRectF rect;
    std::optional<QPainterPath> path;
};

struct CGContext {
    struct State {
        QColor fill = Qt::black;
        QColor stroke = Qt::black;
        qreal lineWidth = 1;
        std::vector<qreal> dash;   // lengths in user units; empty: solid
        qreal dashPhase = 0;
        Qt::PenCapStyle cap = Qt::FlatCap;
        Qt::PenJoinStyle join = Qt::MiterJoin;
        CGBlendMode blendMode = kCGBlendModeNormal;
        qreal alpha = 1;
        QColor shadow = Qt::transparent;   // transparent: none
        QPointF shadowOffset;              // user units, y up
        qreal shadowBlur = 0;
        std::optional<Clip> clip;
        QTransform ctm;   // user space to the unflipped base space
        std::uint64_t serial = platform::Canvas::newStateSerial();   // of clip and CTM
        std::uint64_t ctmSerial = serial;                            // of the CTM without the clip
    };

    // Over a canvas: target coordinates are its points.
    explicit CGContext(std::shared_ptr<platform::Canvas> target)
        : canvas(std::move(target)), flip(QTransform::fromTranslate(0, canvas->size().height()).scale(1, -1))
    {
    }
    // Through a paint's painter: target coordinates are the painter's when the paint began.
    CGContext(QPainter* paintPainter, const QTransform& baseToTarget)
        : painter(paintPainter), flip(baseToTarget), targetToPainter(paintPainter->transform())
    {
    }

    std::shared_ptr<platform::Canvas> canvas;
    QPainter* painter = nullptr;     // the paint's painter while the paint lasts
    std::uint64_t painterSerial = 0; // the state set up on it
    QTransform flip;                 // base space to target coordinates
    QTransform targetToPainter;      // the paint's own transformation
    State state;
    std::vector<State> saved;
    QPainterPath path;   // base space

    // The colours set last, by their components: windows set the same few again and again.
    struct KeptColour {
        std::array<CGFloat, 4> components;
        QColor colour;
    };
    std::array<KeptColour, 4> keptColours;
    std::size_t nextKeptColour = 0;

    QTransform userToTarget() const { return state.ctm * flip; }
    void clipChanged() { state.serial = platform::Canvas::newStateSerial(); }
    void ctmChanged()
    {
        state.ctmSerial = platform::Canvas::newStateSerial();
        state.serial = state.clip ? platform::Canvas::newStateSerial() : state.ctmSerial;
    }
};

namespace {

constexpr CFTypeID kGraphicsContextTypeID = 0x47435458;   // 'GCTX'
constexpr CFTypeID kBezierPathTypeID = 0x42505448;        // 'BPTH'

CFRef<NSGraphicsContext*> gCurrentContext;
std::set<CGContextRef> gPortContexts;   // begun on ports and not yet ended
std::set<CGContextRef> gBitmapContexts;  // made by CGBitmapContextCreate and not yet released
std::vector<CFRef<NSGraphicsContext*>> gSavedContexts;

QColor deviceColor(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
{
    const auto unit = [](CGFloat value) { return std::clamp<CGFloat>(value, 0, 1); };
    return QColor::fromRgbF(unit(red), unit(green), unit(blue), unit(alpha));
}

// Shows what was drawn into the context's canvas.
void flush(CGContextRef context)
{
    if (context->canvas)
        context->canvas->flush();
}

// Drawing in user space, in base space (paths already mapped by the CTM), or in target coordinates.
enum class Space { user, base, target };

QTransform toTarget(CGContextRef context, Space space)
{
    switch (space) {
    case Space::user: return context->userToTarget();
    case Space::base: return context->flip;
    case Space::target: return {};
    }
    return {};
}

// Sets the painter up for the context's state: its clip (unless left out) within the target's,
// and the transformation from the space to the painter.
void setUp(CGContextRef context, QPainter& painter, Space space, bool clipped)
{
    // Each change of transformation costs the painter a new set-up: none is made for the same one.
    const auto transform = [&painter](const QTransform& to) {
        if (painter.transform() != to)
            painter.setTransform(to);
    };
    painter.setRenderHint(QPainter::Antialiasing);
    if (const std::optional<Clip>& clip = context->state.clip; clip && clipped) {
        transform(context->targetToPainter);
        if (clip->path)
            painter.setClipPath(*clip->path, Qt::IntersectClip);
        else
            painter.setClipRect(clip->rect, Qt::IntersectClip);
    }
    transform(toTarget(context, space) * context->targetToPainter);
}

// The painter set up for the state in the space, with or without the context's clip; null when
// there is nothing to draw on.
QPainter* painterFor(CGContextRef context, Space space, bool clipped)
{
    // Serials step by four: the ones above name the same state in the other spaces.
    const std::uint64_t state = clipped ? context->state.serial : context->state.ctmSerial;
    const std::uint64_t serial = state + static_cast<std::uint64_t>(space);
    if (context->canvas)
        return context->canvas->painter(serial, [&](QPainter& painter) { setUp(context, painter, space, clipped); });
    QPainter* painter = context->painter;
    if (painter && context->painterSerial != serial) {
        painter->restore();   // to the paint's own state, saved when the context was made
        painter->save();
        setUp(context, *painter, space, clipped);
        context->painterSerial = serial;
    }
    return painter;
}

// The painter's state was changed for one call.
void forgetState(CGContextRef context)
{
    if (context->canvas)
        context->canvas->forgetState();
    context->painterSerial = 0;
}

QPainter::CompositionMode compositionOf(CGBlendMode mode)
{
    switch (mode) {
    case kCGBlendModeCopy: return QPainter::CompositionMode_Source;
    case kCGBlendModeSourceAtop: return QPainter::CompositionMode_SourceAtop;
    case kCGBlendModeNormal: break;
    }
    return QPainter::CompositionMode_SourceOver;
}

// How far drawing keeps to the bounds it gives: wholly, or not surely (the clip then always
// applies).
enum class Bounds { kept, loose };

// Whether a rectangle lies within another (both normalized, the inner one not empty).
bool isWithin(const QRectF& inner, const QRectF& outer)
{
    return !outer.isEmpty() && inner.left() >= outer.left() && inner.top() >= outer.top() &&
           inner.right() <= outer.right() && inner.bottom() <= outer.bottom();
}

// Whether drawing is antialiased, or sets antialiasing as it needs itself (fills on whole pixels
// leave it off, so that a run of them switches it once).
enum class Smoothing { antialiased, byDrawing };

void setAntialiased(QPainter& painter, bool on)
{
    if (painter.testRenderHint(QPainter::Antialiasing) != on)
        painter.setRenderHint(QPainter::Antialiasing, on);
}

// Runs drawing with the painter set up for the space and records the changed area: bounds (in
// the space) widened by a point for antialiasing, within the clip. Nothing is drawn when that
// area lies wholly outside the clip; drawing that keeps to a rectangular clip is done without it.
template <typename Draw>
void draw(CGContextRef context, const QRectF& bounds, Draw drawing, Space space = Space::user,
          Bounds kept = Bounds::kept, Smoothing smoothing = Smoothing::antialiased)
{
    if (!context)
        return;
    QRectF area = toTarget(context, space).mapRect(bounds).adjusted(-1, -1, 1, 1);
    bool clipped = false;
    if (const std::optional<Clip>& clip = context->state.clip) {
        clipped = kept == Bounds::loose || clip->path || !isWithin(area, clip->rect);
        area &= clip->rect;
        if (area.isEmpty())
            return;
    }
    QPainter* painter = painterFor(context, space, clipped);
    if (!painter)
        return;
    if (smoothing == Smoothing::antialiased)
        setAntialiased(*painter, true);
    const QPainter::CompositionMode mode = compositionOf(context->state.blendMode);
    const bool composed = mode != QPainter::CompositionMode_SourceOver || context->state.alpha != 1;
    if (composed) {
        painter->setCompositionMode(mode);
        painter->setOpacity(context->state.alpha);
    }
    drawing(*painter);
    if (composed) {
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter->setOpacity(1);
    }
    if (context->canvas && !area.isEmpty())
        context->canvas->changed(area);
}

// The outline that a solid stroke with butt ends gives a single level or upright segment: the
// rectangle along it, as the corners of a path (the same geometry the stroker makes, without it).
std::optional<QPainterPath> uprightSegmentOutline(const QPainterPath& path, qreal width, Qt::PenCapStyle cap)
{
    if (cap != Qt::FlatCap || path.elementCount() != 2 || !path.elementAt(0).isMoveTo() || !path.elementAt(1).isLineTo())
        return std::nullopt;
    const QPointF a = path.elementAt(0);
    const QPointF b = path.elementAt(1);
    if ((a.x() != b.x()) == (a.y() != b.y()))   // slanted, or no length
        return std::nullopt;
    const qreal half = width / 2;
    const QPointF across = a.x() == b.x() ? QPointF(half, 0) : QPointF(0, half);
    QPainterPath outline;
    outline.moveTo(a - across);
    outline.lineTo(b - across);
    outline.lineTo(b + across);
    outline.lineTo(a + across);
    outline.closeSubpath();
    return outline;
}

// The area that a stroke covers: its outline with the ends and corners, dashed when a pattern is
// given (lengths in the units of the path).
QPainterPath strokeArea(const QPainterPath& path, qreal width, const std::vector<qreal>& dash = {}, qreal dashPhase = 0,
                        Qt::PenCapStyle cap = Qt::FlatCap, Qt::PenJoinStyle join = Qt::MiterJoin)
{
    if (dash.empty() && width > 0)
        if (std::optional<QPainterPath> outline = uprightSegmentOutline(path, width, cap))
            return *std::move(outline);
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(join);
    if (!dash.empty() && width > 0) {
        QList<qreal> pattern;
        for (qreal length : dash)
            pattern.append(length / width);
        stroker.setDashPattern(pattern);
        stroker.setDashOffset(dashPhase / width);
    }
    return stroker.createStroke(path);
}

// Strokes with butt ends and mitred corners (filled outline, so that corners are covered whole).
void strokeOutline(QPainter& painter, const QPainterPath& path, const QColor& color, qreal width,
                   const std::vector<qreal>& dash = {}, qreal dashPhase = 0, Qt::PenCapStyle cap = Qt::FlatCap,
                   Qt::PenJoinStyle join = Qt::MiterJoin)
{
    painter.fillPath(strokeArea(path, width, dash, dashPhase, cap, join), color);
}

// Largest shadow image, in target points; a larger shape casts none.
constexpr qint64 kMaxShadowPixels = qint64(1) << 24;

// One pass of a box blur of the radius over an alpha image, along its rows or its columns.
void boxBlurAlpha(QImage& alpha, int radius, bool alongRows)
{
    const int lines = alongRows ? alpha.height() : alpha.width();
    const int length = alongRows ? alpha.width() : alpha.height();
    const int window = 2 * radius + 1;
    std::vector<int> source(static_cast<std::size_t>(length));
    for (int line = 0; line < lines; ++line) {
        const auto at = [&](int i) -> uchar& { return alongRows ? alpha.scanLine(line)[i] : alpha.scanLine(i)[line]; };
        int sum = 0;
        for (int i = 0; i < length; ++i) {
            source[static_cast<std::size_t>(i)] = at(i);
            if (i <= radius)
                sum += at(i);
        }
        for (int i = 0; i < length; ++i) {
            at(i) = static_cast<uchar>(sum / window);
            if (i - radius >= 0)
                sum -= source[static_cast<std::size_t>(i - radius)];
            if (i + radius + 1 < length)
                sum += source[static_cast<std::size_t>(i + radius + 1)];
        }
    }
}

// The shadow of what the painting covers (target coordinates, within the bounds) under it: the
// coverage blurred over the blur radius (three box passes, close to a Gaussian) in the shadow
// colour, at the offset.
template <typename Paint>
void drawShadowOf(CGContextRef context, const QRectF& bounds, Paint paintCoverage)
{
    const CGContext::State& state = context->state;
    if (state.shadow.alpha() == 0 || bounds.isEmpty())
        return;
    const int reach = static_cast<int>(std::ceil(state.shadowBlur)) + 1;
    const QRect box = bounds.toAlignedRect().adjusted(-reach, -reach, reach, reach);
    if (box.isEmpty() || static_cast<qint64>(box.width()) * box.height() > kMaxShadowPixels)
        return;
    QImage coverage(box.size(), QImage::Format_Alpha8);
    coverage.fill(0);
    {
        QPainter painter(&coverage);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        paintCoverage(painter, QTransform::fromTranslate(-box.left(), -box.top()));
    }
    if (const int radius = static_cast<int>(std::lround(state.shadowBlur / 3)); radius > 0)
        for (int pass = 0; pass < 3; ++pass) {
            boxBlurAlpha(coverage, radius, true);
            boxBlurAlpha(coverage, radius, false);
        }
    QImage shadow(box.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(state.shadow);
    {
        QPainter painter(&shadow);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(0, 0, coverage);
    }
    const QPointF at = QPointF(box.topLeft()) + QPointF(state.shadowOffset.x(), -state.shadowOffset.y());
    draw(context, QRectF(at, QSizeF(box.size())), [&](QPainter& painter) { painter.drawImage(at, shadow); },
         Space::target);
}

// The shadow of an area given in target coordinates.
void drawAreaShadow(CGContextRef context, const QPainterPath& area)
{
    drawShadowOf(context, area.boundingRect(), [&](QPainter& painter, const QTransform& toBox) {
        painter.setTransform(toBox);
        painter.fillPath(area, Qt::black);
    });
}

bool hasShadow(CGContextRef context) { return context->state.shadow.alpha() > 0; }

QRectF strokeBounds(const QPainterPath& path, qreal width)
{
    return path.boundingRect().adjusted(-width, -width, width, width);
}

QPainterPath rectPath(const QRectF& rect)
{
    QPainterPath path;
    path.addRect(rect);
    return path;
}

QRectF toQRectF(CGRect rect)
{
    return {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height};
}

// Intersects the clip with an area of target coordinates: a rectangle, or a path.
void intersectTargetClip(CGContextRef context, const QRectF& rect)
{
    std::optional<Clip>& clip = context->state.clip;
    if (!clip)
        clip = Clip{rect, std::nullopt};
    else {
        clip->rect &= rect;
        if (clip->path)
            clip->path = clip->path->intersected(rectPath(rect));
    }
    context->clipChanged();
}

// The rectangle that the path outlines, when it is one: a single closed run along its bounding
// rectangle's sides.
std::optional<QRectF> asRectangle(const QPainterPath& path)
{
    const QList<QPolygonF> runs = path.toSubpathPolygons();
    if (runs.size() != 1 || runs[0].size() < 4 || runs[0].size() > 5)
        return std::nullopt;
    const QPolygonF& corners = runs[0];
    const QRectF bounds = path.boundingRect();
    for (qsizetype i = 0; i < corners.size(); ++i) {
        const QPointF p = corners[i];
        const QPointF next = corners[(i + 1) % corners.size()];
        const bool atCorner = (p.x() == bounds.left() || p.x() == bounds.right()) &&
                              (p.y() == bounds.top() || p.y() == bounds.bottom());
        if (!atCorner || (p.x() != next.x() && p.y() != next.y()))
            return std::nullopt;
    }
    return bounds;
}

void intersectTargetClip(CGContextRef context, const QPainterPath& path)
{
    if (const std::optional<QRectF> rect = asRectangle(path)) {
        intersectTargetClip(context, *rect);
        return;
    }
    std::optional<Clip>& clip = context->state.clip;
    QPainterPath area = clip ? (clip->path ? *clip->path : rectPath(clip->rect)).intersected(path) : path;
    clip = Clip{area.boundingRect(), std::move(area)};
    context->clipChanged();
}

void intersectClip(CGContextRef context, const QPainterPath& userPath)
{
    intersectTargetClip(context, context->userToTarget().map(userPath));
}

// Image pixel space (row 0 at the top) to user space, the image filling rect.
// Draws the image into the rectangle of the painter's coordinates, smoothed only when its pixels are
// resampled: an image that lands pixel for pixel on the device (moved by whole pixels, mirrored at
// most) is copied, which costs a fraction of a smoothed draw. The painter's hint is kept.
void drawImageResampledOnlyWhenNeeded(QPainter& painter, const QRectF& into, const QImage& image)
{
    const QTransform device = painter.deviceTransform();
    const QRectF placed = device.mapRect(into);
    const auto whole = [](qreal value) { return std::abs(value - std::round(value)) < 1e-6; };
    const bool pixelForPixel = device.type() <= QTransform::TxScale && whole(placed.x()) && whole(placed.y()) &&
                               std::abs(placed.width() - image.width()) < 1e-6 &&
                               std::abs(placed.height() - image.height()) < 1e-6;
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !pixelForPixel);
    painter.drawImage(into, image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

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
    font.setBold(style.bold);
    return font;
}

// A text laid out once in a font: its glyph runs with the baseline at y 0 and the pen at x 0, its
// advance, and the rectangle its glyphs ink.
struct LaidOutText {
    QList<QGlyphRun> runs;
    qreal advance = 0;
    QRectF ink;
};

// The glyph runs of a text on one line in the font, its baseline starting at the origin; no
// advance.
LaidOutText lineOfGlyphs(const QString& text, const QFont& font, QPointF origin)
{
    LaidOutText laid;
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QPointF shift = origin - QPointF(0, line.isValid() ? line.ascent() : 0);
    for (QGlyphRun run : layout.glyphRuns()) {
        QList<QPointF> positions = run.positions();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QRawFont raw = run.rawFont();
        QRectF ink;
        for (qsizetype i = 0; i < positions.size(); ++i) {
            positions[i] += shift;
            ink |= raw.boundingRect(glyphs[i]).translated(positions[i]);
        }
        run.setPositions(positions);
        run.setBoundingRect(ink);
        laid.ink |= ink;
        laid.runs.push_back(run);
    }
    return laid;
}

// Texts by their characters, found by a view of them without a copy.
struct CharactersHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view>{}(text); }
};

// The font of a style with its metrics and the texts laid out in it.
struct StyledFont {
    explicit StyledFont(const QFont& styled)
        : font(styled), metrics(styled), ascent(metrics.ascent()), height(metrics.height())
    {
    }
    QFont font;
    QFontMetricsF metrics;
    qreal ascent;
    qreal height;
    std::unordered_map<std::u16string, LaidOutText, CharactersHash, std::equal_to<>> texts;
};

// Windows measure and print many short texts (numbers, labels) in a few styles: the fonts are kept
// per style, with the texts laid out in them, for the application font asked last. Never
// destroyed, so that no font outlives the application at exit.
StyledFont& fontOf(const CGTextStyle& style)
{
    struct Kept {
        QFont base;
        std::map<std::tuple<CGFloat, bool, bool>, StyledFont> styles;
    };
    static auto* kept = new Kept;
    const QFont base = QGuiApplication::font();
    if (kept->base != base || kept->styles.size() > 16) {
        kept->styles.clear();
        kept->base = base;
    }
    const auto key = std::make_tuple(style.fontSize, style.oblique, style.bold);
    auto found = kept->styles.find(key);
    if (found == kept->styles.end())
        found = kept->styles.emplace(key, StyledFont(systemFont(style))).first;
    return found->second;
}

const LaidOutText& laidOut(StyledFont& styled, CFStringRef characters)
{
    constexpr std::size_t kKeptTexts = 8192;
    const std::u16string_view key(characters->characters().data(), static_cast<std::size_t>(characters->length()));
    if (const auto found = styled.texts.find(key); found != styled.texts.end())
        return found->second;
    if (styled.texts.size() >= kKeptTexts)
        styled.texts.clear();
    const QString text = platform::toQString(characters);
    LaidOutText laid = lineOfGlyphs(text, styled.font, QPointF(0, 0));
    laid.advance = styled.metrics.horizontalAdvance(text);
    return styled.texts.emplace(std::u16string(key), std::move(laid)).first->second;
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

namespace {

const QColor& deviceColor(CGContextRef context, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
{
    const std::array<CGFloat, 4> components{red, green, blue, alpha};
    for (const CGContext::KeptColour& kept : context->keptColours)
        if (kept.colour.isValid() && kept.components == components)
            return kept.colour;
    CGContext::KeptColour& slot = context->keptColours[context->nextKeptColour++ % context->keptColours.size()];
    slot = {components, deviceColor(red, green, blue, alpha)};
    return slot.colour;
}

}  // namespace

void CGContextSetRGBFillColor(CGContextRef context, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
{
    if (context)
        context->state.fill = deviceColor(context, red, green, blue, alpha);
}

void CGContextSetRGBStrokeColor(CGContextRef context, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
{
    if (context)
        context->state.stroke = deviceColor(context, red, green, blue, alpha);
}

void CGContextSetLineWidth(CGContextRef context, CGFloat width)
{
    if (context)
        context->state.lineWidth = std::max<CGFloat>(0, width);
}

void CGContextSetLineCap(CGContextRef context, CGLineCap cap)
{
    static constexpr Qt::PenCapStyle styles[] = {Qt::FlatCap, Qt::RoundCap, Qt::SquareCap};
    if (context && cap >= kCGLineCapButt && cap <= kCGLineCapSquare)
        context->state.cap = styles[cap];
}

void CGContextSetLineJoin(CGContextRef context, CGLineJoin join)
{
    static constexpr Qt::PenJoinStyle styles[] = {Qt::MiterJoin, Qt::RoundJoin, Qt::BevelJoin};
    if (context && join >= kCGLineJoinMiter && join <= kCGLineJoinBevel)
        context->state.join = styles[join];
}

namespace {

bool isWhole(qreal value)
{
    return std::abs(value - std::round(value)) < 1e-6;
}

// Whether a rectangle on the device has its edges on whole pixels.
bool isOnWholePixels(const QRectF& device)
{
    return isWhole(device.left()) && isWhole(device.top()) && isWhole(device.right()) && isWhole(device.bottom());
}

// Whether a rectangle is upright on the device with its edges on whole pixels.
bool isPixelAligned(const QPainter& painter, const QRectF& area)
{
    const QTransform toDevice = painter.deviceTransform();
    return toDevice.type() <= QTransform::TxScale && isOnWholePixels(toDevice.mapRect(area));
}

// Fills rectangles aligned on whole device pixels with antialiasing off, which takes the raster
// engine's direct span fill (antialiasing changes no pixel of such a rectangle). Antialiasing is
// left off: the next drawing that needs it turns it on.
void fillAlignedRects(QPainter& painter, std::span<const QRectF> areas, const QColor& color)
{
    setAntialiased(painter, false);
    for (const QRectF& area : areas)
        painter.fillRect(area, color);
}

// Fills a rectangle that lies upright on the device at the rectangle given there.
void fillUprightRect(QPainter& painter, const QRectF& area, const QRectF& device, const QColor& color)
{
    if (isOnWholePixels(device)) {
        fillAlignedRects(painter, std::span(&area, 1), color);
        return;
    }
    setAntialiased(painter, true);
    painter.fillRect(area, color);
}

// Blends a rectangle that is upright on the device in bands of a few pixel rows, split at whole
// rows so that each row is blended once as before. The raster engine hands a blend of many spans
// to worker threads; a band stays below that, which spares a thread round trip per call.
void blendInBands(QPainter& painter, const QRectF& area, const QColor& color)
{
    constexpr int kBandRows = 28;
    const QTransform toDevice = painter.deviceTransform();
    const QRectF device = toDevice.mapRect(area);
    const bool opaque = color.alpha() == 255 && painter.opacity() == 1
                        && painter.compositionMode() == QPainter::CompositionMode_SourceOver;
    if (toDevice.type() > QTransform::TxScale) {
        setAntialiased(painter, true);
        painter.fillRect(area, color);
        return;
    }
    if (opaque || device.height() <= kBandRows) {
        fillUprightRect(painter, area, device, color);
        return;
    }
    setAntialiased(painter, true);
    const QTransform fromDevice = toDevice.inverted();
    for (qreal top = device.top(); top < device.bottom();) {
        const qreal bottom = std::min(device.bottom(), std::floor(top) + kBandRows);
        painter.fillRect(fromDevice.mapRect(QRectF(device.left(), top, device.width(), bottom - top)), color);
        top = bottom;
    }
}

}  // namespace

void CGContextFillRect(CGContextRef context, CGRect rect)
{
    const QRectF area = toQRectF(rect);
    draw(context, area, [&](QPainter& painter) { blendInBands(painter, area, context->state.fill); }, Space::user,
         Bounds::kept, Smoothing::byDrawing);
}

void CGContextFillRects(CGContextRef context, const CGRect* rects, std::size_t count)
{
    if (!context || !rects || count == 0)
        return;
    QRectF bounds;
    for (std::size_t i = 0; i < count; ++i)
        bounds |= toQRectF(rects[i]);
    draw(context, bounds, [&](QPainter& painter) {
        for (std::size_t i = 0; i < count; ++i)
            blendInBands(painter, toQRectF(rects[i]), context->state.fill);
    }, Space::user, Bounds::kept, Smoothing::byDrawing);
}

// A rectangle stroked with mitred corners covers the ring between the rectangle grown and shrunk
// by half the line width: on whole device pixels, that ring is filled directly as four sides.
void CGContextStrokeRect(CGContextRef context, CGRect rect)
{
    if (!context)
        return;
    const QRectF area = toQRectF(rect).normalized();
    const qreal half = (context->state.lineWidth > 0 ? context->state.lineWidth : 1) / 2;
    const QRectF outer = area.adjusted(-half, -half, half, half);
    const QRectF inner = area.adjusted(half, half, -half, -half);
    draw(context, outer, [&](QPainter& painter) {
        const QColor& colour = context->state.stroke;
        if (inner.isValid() && isPixelAligned(painter, outer) && isPixelAligned(painter, inner)) {
            const QRectF sides[] = {{outer.left(), outer.top(), outer.width(), inner.top() - outer.top()},
                                    {outer.left(), inner.bottom(), outer.width(), outer.bottom() - inner.bottom()},
                                    {outer.left(), inner.top(), inner.left() - outer.left(), inner.height()},
                                    {inner.right(), inner.top(), outer.right() - inner.right(), inner.height()}};
            fillAlignedRects(painter, sides, colour);
            return;
        }
        setAntialiased(painter, true);
        strokeOutline(painter, rectPath(area), colour, context->state.lineWidth);
    }, Space::user, Bounds::kept, Smoothing::byDrawing);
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

void CGContextAddCurveToPoint(CGContextRef context, CGFloat cp1x, CGFloat cp1y, CGFloat cp2x, CGFloat cp2y, CGFloat x,
                              CGFloat y)
{
    if (!context)
        return;
    const QTransform& ctm = context->state.ctm;
    context->path.cubicTo(ctm.map(QPointF(cp1x, cp1y)), ctm.map(QPointF(cp2x, cp2y)), ctm.map(QPointF(x, y)));
}

void CGContextClosePath(CGContextRef context)
{
    if (context)
        context->path.closeSubpath();
}

void CGContextAddRect(CGContextRef context, CGRect rect)
{
    if (context)
        context->path.addPath(context->state.ctm.map(rectPath(toQRectF(rect))));
}

void CGContextStrokePath(CGContextRef context)
{
    if (!context)
        return;
    const QPainterPath path = std::exchange(context->path, QPainterPath());
    if (hasShadow(context))
        drawAreaShadow(context, context->flip.map(strokeArea(path, context->state.lineWidth, context->state.dash,
                                                              context->state.dashPhase, context->state.cap,
                                                              context->state.join)));
    draw(context, strokeBounds(path, context->state.lineWidth), [&](QPainter& painter) {
        strokeOutline(painter, path, context->state.stroke, context->state.lineWidth, context->state.dash,
                      context->state.dashPhase, context->state.cap, context->state.join);
    }, Space::base);
}

namespace {

void fillCurrentPath(CGContextRef context, Qt::FillRule rule)
{
    if (!context)
        return;
    QPainterPath path = std::exchange(context->path, QPainterPath());
    path.setFillRule(rule);
    if (hasShadow(context))
        drawAreaShadow(context, context->flip.map(path));
    draw(context, path.boundingRect(), [&](QPainter& painter) { painter.fillPath(path, context->state.fill); },
         Space::base);
}

}  // namespace

void CGContextFillPath(CGContextRef context) { fillCurrentPath(context, Qt::WindingFill); }

void CGContextClip(CGContextRef context)
{
    if (!context)
        return;
    QPainterPath path = std::exchange(context->path, QPainterPath());
    path.setFillRule(Qt::WindingFill);
    intersectTargetClip(context, context->flip.map(path));
}

void CGContextClipToMask(CGContextRef context, CGRect rect, CGImageRef mask)
{
    if (!context || !mask || mask->image.isNull())
        return;
    intersectClip(context, imagePlacement(rect, mask->image).map(opaquePixels(mask->image)));
}

void CGContextClearRect(CGContextRef context, CGRect rect)
{
    const QRectF area = toQRectF(rect);
    draw(context, area, [&](QPainter& painter) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(area, Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    });
}

void CGContextDrawImage(CGContextRef context, CGRect rect, CGImageRef image)
{
    if (!context || !image || image->image.isNull())
        return;
    const QTransform placement = imagePlacement(rect, image->image) * context->userToTarget();
    drawShadowOf(context, placement.mapRect(QRectF(QPointF(0, 0), QSizeF(image->image.size()))),
                 [&](QPainter& painter, const QTransform& toBox) {
                     painter.setTransform(placement * toBox);
                     painter.drawImage(QPointF(0, 0), image->image);
                 });
    draw(context, toQRectF(rect), [&](QPainter& painter) {
        painter.setTransform(imagePlacement(rect, image->image) * painter.transform());
        drawImageResampledOnlyWhenNeeded(painter, QRectF(QPointF(0, 0), QSizeF(image->image.size())), image->image);
        forgetState(context);
    });
}

void CGContextDrawTiledImage(CGContextRef context, CGRect rect, CGImageRef image)
{
    if (!context || !image || image->image.isNull() || !(rect.size.width > 0 && rect.size.height > 0))
        return;
    QRectF area;
    if (context->state.clip)
        area = context->state.clip->rect;
    else if (context->canvas)
        area = QRectF(QPointF(0, 0), QSizeF(context->canvas->size()));
    else if (context->painter)
        area = context->targetToPainter.inverted().mapRect(QRectF(context->painter->viewport()));
    QBrush tiles(image->image);
    tiles.setTransform(imagePlacement(rect, image->image) * context->userToTarget());
    draw(context, area, [&](QPainter& painter) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.fillRect(area, tiles);
    }, Space::target);
}

void CGContextScaleCTM(CGContextRef context, CGFloat sx, CGFloat sy)
{
    if (!context)
        return;
    context->state.ctm = QTransform::fromScale(sx, sy) * context->state.ctm;
    context->ctmChanged();
}

void CGContextTranslateCTM(CGContextRef context, CGFloat tx, CGFloat ty)
{
    if (!context)
        return;
    context->state.ctm = QTransform::fromTranslate(tx, ty) * context->state.ctm;
    context->ctmChanged();
}

void CGContextRotateCTM(CGContextRef context, CGFloat angle)
{
    if (!context)
        return;
    QTransform turn;
    turn.rotateRadians(angle);
    context->state.ctm = turn * context->state.ctm;
    context->ctmChanged();
}

void CGContextClipToRect(CGContextRef context, CGRect rect)
{
    if (context)
        intersectTargetClip(context, context->userToTarget().mapRect(toQRectF(rect)));
}

void CGContextFlush(CGContextRef context)
{
    if (context)
        flush(context);
}

CGTextMetrics CGTextMeasure(CFStringRef text, const CGTextStyle& style)
{
    if (!text || !hasGuiApplication())
        return {};
    StyledFont& styled = fontOf(style);
    const QFontMetricsF& metrics = styled.metrics;
    return {std::ceil(laidOut(styled, text).advance), std::ceil(styled.height), styled.ascent,
            -metrics.descent()};
}

void CGContextShowTextInRect(CGContextRef context, CFStringRef text, const CGTextStyle& style, CGRect rect)
{
    if (!context || !text || !hasGuiApplication())
        return;
    // Laid out in target coordinates, so that the text stays upright whatever the flip.
    const QRectF box = context->userToTarget().mapRect(toQRectF(rect));
    const QString line = platform::toQString(text);
    const StyledFont& styled = fontOf(style);
    const QRectF inked = styled.metrics.boundingRect(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, line);
    draw(context, inked, [&](QPainter& painter) {
        painter.setFont(styled.font);
        painter.setPen(context->state.fill);
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, line);
    }, Space::target, Bounds::loose);
}

namespace {

// The shadow of a text: its glyphs in the shadow colour spread over a disc of the blur radius,
// fainter towards the edge, at the offset; each pass adds to it.
void drawTextShadow(QPainter& painter, const CGContext::State& state, const LaidOutText& laid, QPointF origin)
{
    const int reach = static_cast<int>(std::ceil(state.shadowBlur));
    const QPointF at = origin + QPointF(state.shadowOffset.x(), -state.shadowOffset.y());
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const qreal distance = std::hypot(dx, dy);
            if (distance > state.shadowBlur)
                continue;
            QColor colour = state.shadow;
            colour.setAlphaF(colour.alphaF() * (1 - distance / (state.shadowBlur + 1)));
            painter.setPen(colour);
            for (const QGlyphRun& run : laid.runs)
                painter.drawGlyphRun(at + QPointF(dx, dy), run);
        }
    }
}

}  // namespace

void CGContextSetShadowWithColor(CGContextRef context, CGSize offset, CGFloat blur, CGColorRef color)
{
    if (!context)
        return;
    const CGFloat* c = color ? CGColorGetComponents(color) : nullptr;
    context->state.shadow = c ? deviceColor(c[0], c[1], c[2], c[3]) : QColor(Qt::transparent);
    context->state.shadowOffset = QPointF(offset.width, offset.height);
    context->state.shadowBlur = std::max<CGFloat>(blur, 0);
}

CGFloat CGContextShowTextAtPoint(CGContextRef context, CFStringRef text, const CGTextStyle& style, CGPoint baseline)
{
    if (!context || !text || !hasGuiApplication())
        return 0;
    StyledFont& styled = fontOf(style);
    const LaidOutText& laid = laidOut(styled, text);
    const QPointF origin = context->userToTarget().map(QPointF(baseline.x, baseline.y));
    const QRectF line(origin.x(), origin.y() - styled.ascent, laid.advance, styled.height);
    const CGContext::State& state = context->state;
    QRectF area = line | laid.ink.translated(origin);
    const bool shadowed = state.shadow.alpha() > 0;
    if (shadowed) {
        const qreal b = std::ceil(state.shadowBlur);
        const QPointF shift(state.shadowOffset.x(), -state.shadowOffset.y());
        area |= area.translated(shift).adjusted(-b, -b, b, b);
    }
    draw(context, area, [&](QPainter& painter) {
        if (shadowed)
            drawTextShadow(painter, state, laid, origin);
        if (painter.pen().color() != state.fill || painter.pen().style() != Qt::SolidLine)
            painter.setPen(state.fill);
        for (const QGlyphRun& run : laid.runs)
            painter.drawGlyphRun(origin, run);
    }, Space::target);
    return laid.advance;
}

CGFloat CGContextShowTextUpwardAtPoint(CGContextRef context, CFStringRef text, const CGTextStyle& style, CGPoint baseline)
{
    if (!context || !text || !hasGuiApplication())
        return 0;
    StyledFont& styled = fontOf(style);
    const LaidOutText& laid = laidOut(styled, text);
    const QPointF origin = context->userToTarget().map(QPointF(baseline.x, baseline.y));
    QTransform turn;
    turn.translate(origin.x(), origin.y());
    turn.rotate(-90);
    const QRectF line(0, -styled.ascent, laid.advance, styled.height);
    draw(context, turn.mapRect(line | laid.ink), [&](QPainter& painter) {
        painter.setPen(context->state.fill);
        const QTransform before = painter.transform();
        painter.setTransform(turn, true);
        for (const QGlyphRun& run : laid.runs)
            painter.drawGlyphRun(QPointF(0, 0), run);
        painter.setTransform(before);
    }, Space::target);
    return laid.advance;
}

OSStatus QDBeginCGContext(CGrafPtr port, CGContextRef* context)
{
    if (!port || !context)
        return paramErr;
    *context = new CGContext(port->canvas);
    gPortContexts.insert(*context);
    return noErr;
}

OSStatus ClipCGContextToRegion(CGContextRef context, const Rect* portRect, RgnHandle region)
{
    if (!context || !portRect || !region)
        return paramErr;
    const QRegion pixels = region->region.translated(-portRect->left, -portRect->top);
    if (pixels.rectCount() <= 1) {
        intersectTargetClip(context, QRectF(pixels.boundingRect()));
    } else {
        QPainterPath area;
        area.addRegion(pixels);
        intersectTargetClip(context, area);
    }
    return noErr;
}

OSStatus QDEndCGContext(CGrafPtr, CGContextRef* context)
{
    if (!context || !gPortContexts.erase(*context))
        return paramErr;
    flush(*context);
    delete *context;
    *context = nullptr;
    return noErr;
}

NSGraphicsContext* NSGraphicsContext::graphicsContextWithWindow(NSWindow* window)
{
    if (!NSWindow::isLive(window))
        return nullptr;
    auto* context = new NSGraphicsContext(new ::CGContext(window->port()->canvas));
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
    if (ownsContext_)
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
    draw(context, strokeBounds(path, 1), [&](QPainter& painter) { strokeOutline(painter, path, context->state.stroke, 1); });
}

void NSBezierPath::fill() const
{
    CGContextRef context = currentCG();
    const QPainterPath path = toPainterPath(*this);
    draw(context, path.boundingRect(), [&](QPainter& painter) { painter.fillPath(path, context->state.fill); });
}

void NSBezierPath::addClip() const
{
    if (CGContextRef context = currentCG())
        intersectClip(context, toPainterPath(*this));
}

void NSBezierPath::setClip() const
{
    if (CGContextRef context = currentCG()) {
        context->state.clip.reset();
        intersectClip(context, toPainterPath(*this));
    }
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

namespace platform {

void drawInTargetRect(CGContextRef context, CGRect rect, const std::function<void(QPainter&, const QRectF&)>& drawing)
{
    if (!context)
        return;
    const QRectF box = context->userToTarget().mapRect(toQRectF(rect));
    draw(context, box, [&](QPainter& painter) {
        drawing(painter, box);
        forgetState(context);
    }, Space::target, Bounds::loose);
}

QTransform userToTargetTransform(CGContextRef context)
{
    return context ? context->userToTarget() : QTransform();
}

PaintContext::PaintContext(QPainter* painter, CGFloat height, bool flipped) : painter_(painter)
{
    if (!painter_ || !painter_->isActive())
        return;
    painter_->save();
    const QTransform baseToTarget = flipped ? QTransform() : QTransform::fromTranslate(0, height).scale(1, -1);
    context_ = CFRef<NSGraphicsContext*>::adopt(new NSGraphicsContext(new ::CGContext(painter_, baseToTarget)));
    previous_ = CFRef<NSGraphicsContext*>::retain(NSGraphicsContext::currentContext());
    NSGraphicsContext::setCurrentContext(context_.get());
}

PaintContext::~PaintContext()
{
    if (!context_)
        return;
    context_.get()->CGContext()->painter = nullptr;
    NSGraphicsContext::setCurrentContext(previous_.get());
    painter_->restore();
}

}  // namespace platform

NSGraphicsContext* NSGraphicsContext::graphicsContextWithCGContext_flipped(CGContextRef context, bool flipped)
{
    auto* graphics = new NSGraphicsContext(context);
    graphics->ownsContext_ = false;
    graphics->flipped_ = flipped;
    CFAutorelease(graphics);
    return graphics;
}

NSGraphicsContext* NSGraphicsContext::printingContextWithCGContext_flipped(CGContextRef context, bool flipped)
{
    NSGraphicsContext* graphics = graphicsContextWithCGContext_flipped(context, flipped);
    graphics->drawingToScreen_ = false;
    return graphics;
}

// Compositing, gradients and bitmap contexts.

struct CGGradient {
    QGradientStops stops;
};

void CGContextSetBlendMode(CGContextRef context, CGBlendMode mode)
{
    if (context)
        context->state.blendMode = mode;
}

void CGContextSetAlpha(CGContextRef context, CGFloat alpha)
{
    if (context)
        context->state.alpha = std::clamp<CGFloat>(alpha, 0, 1);
}

void CGContextSetLineDash(CGContextRef context, CGFloat phase, const CGFloat* lengths, std::size_t count)
{
    if (!context)
        return;
    context->state.dash.assign(lengths, lengths ? lengths + count : lengths);
    context->state.dashPhase = phase;
}

void CGContextAddEllipseInRect(CGContextRef context, CGRect rect)
{
    if (!context)
        return;
    QPainterPath ellipse;
    ellipse.addEllipse(toQRectF(rect));
    context->path.addPath(context->state.ctm.map(ellipse));
}

void CGContextAddPathElements(CGContextRef context, const std::vector<CGPathElement>& path)
{
    if (context)
        context->path.addPath(context->state.ctm.map(toQPainterPath(path)));
}

void CGContextEOFillPath(CGContextRef context) { fillCurrentPath(context, Qt::OddEvenFill); }

CGGradientRef CGGradientCreateWithColorComponents(const CGFloat* components, const CGFloat* locations, std::size_t count)
{
    if (!components || count < 2)
        return nullptr;
    auto* gradient = new CGGradient;
    for (std::size_t i = 0; i < count; ++i) {
        const CGFloat* c = components + 4 * i;
        const qreal at = locations ? std::clamp<CGFloat>(locations[i], 0, 1) : qreal(i) / qreal(count - 1);
        gradient->stops.append({at, deviceColor(c[0], c[1], c[2], c[3])});
    }
    return gradient;
}

void CGGradientRelease(CGGradientRef gradient)
{
    delete gradient;
}

void CGContextDrawLinearGradient(CGContextRef context, CGGradientRef gradient, CGPoint start, CGPoint end,
                                 CGGradientDrawingOptions options)
{
    if (!context || !gradient)
        return;
    QLinearGradient fill(QPointF(start.x, start.y), QPointF(end.x, end.y));
    fill.setStops(gradient->stops);
    // Within the clip; beyond the two ends only when asked.
    const QRectF everywhere = context->state.clip ? context->userToTarget().inverted().mapRect(context->state.clip->rect)
                                                  : QRectF(-1e6, -1e6, 2e6, 2e6);
    QPainterPath area = rectPath(everywhere);
    const QPointF along(end.x - start.x, end.y - start.y);
    const qreal length = std::hypot(along.x(), along.y());
    if (length > 0 && (options & (kCGGradientDrawsBeforeStartLocation | kCGGradientDrawsAfterEndLocation)) !=
                          (kCGGradientDrawsBeforeStartLocation | kCGGradientDrawsAfterEndLocation)) {
        // The band between the two ends, widened to the side that is drawn.
        QTransform band;
        band.translate(start.x, start.y);
        band.rotate(std::atan2(along.y(), along.x()) * 180 / M_PI);
        const qreal from = options & kCGGradientDrawsBeforeStartLocation ? -1e6 : 0;
        const qreal to = options & kCGGradientDrawsAfterEndLocation ? 1e6 : length;
        area = area.intersected(band.map(rectPath(QRectF(from, -1e6, to - from, 2e6))));
    }
    draw(context, area.boundingRect(), [&](QPainter& painter) { painter.fillPath(area, fill); }, Space::user,
         Bounds::loose);
}

void CGContextDrawRadialGradient(CGContextRef context, CGGradientRef gradient, CGPoint startCenter, CGFloat startRadius,
                                 CGPoint endCenter, CGFloat endRadius, CGGradientDrawingOptions options)
{
    if (!context || !gradient || endRadius <= 0)
        return;
    QRadialGradient fill(QPointF(endCenter.x, endCenter.y), endRadius, QPointF(startCenter.x, startCenter.y),
                         std::max<CGFloat>(0, startRadius));
    fill.setStops(gradient->stops);
    // Beyond the end circle only when asked; within it always.
    QPainterPath area;
    area.addEllipse(QPointF(endCenter.x, endCenter.y), endRadius, endRadius);
    if (options & kCGGradientDrawsAfterEndLocation) {
        const QRectF everywhere = context->state.clip ? context->userToTarget().inverted().mapRect(context->state.clip->rect)
                                                      : area.boundingRect().adjusted(-1e6, -1e6, 1e6, 1e6);
        area = rectPath(everywhere);
    }
    draw(context, area.boundingRect(), [&](QPainter& painter) { painter.fillPath(area, fill); }, Space::user,
         Bounds::loose);
}

CGContextRef CGBitmapContextCreate(std::size_t width, std::size_t height)
{
    if (width == 0 || height == 0 || width > kCGImageMaxSide || height > kCGImageMaxSide)
        return nullptr;
    auto canvas = platform::Canvas::create(QSize(int(width), int(height)), 1.0, Qt::transparent);
    if (canvas->isNull())
        return nullptr;
    CGContextRef context = new CGContext(std::move(canvas));
    gBitmapContexts.insert(context);
    return context;
}

CGImageRef CGBitmapContextCreateImage(CGContextRef context)
{
    if (!gBitmapContexts.count(context))
        return nullptr;
    QImage pixels = context->canvas->image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    pixels.setDevicePixelRatio(1);
    return new CGImage(std::move(pixels));
}

void CGContextRelease(CGContextRef context)
{
    if (gBitmapContexts.erase(context))
        delete context;
}

struct CGLayer {
    CGSize size;
    std::unique_ptr<CGContext> context;
};

CGRect CGContextGetClipBoundingBox(CGContextRef context)
{
    if (!context)
        return CGRectZero;
    QRectF area;
    if (context->state.clip)
        area = context->state.clip->rect;
    else if (context->canvas)
        area = QRectF(QPointF(), QSizeF(context->canvas->size()));
    else if (context->painter && context->painter->device())
        area = context->targetToPainter.inverted().mapRect(
            QRectF(0, 0, context->painter->device()->width(), context->painter->device()->height()));
    bool invertible = false;
    const QTransform targetToUser = context->userToTarget().inverted(&invertible);
    if (!invertible)
        return CGRectZero;
    const QRectF user = targetToUser.mapRect(area);
    return CGRectMake(user.x(), user.y(), user.width(), user.height());
}

CGFloat CGContextGetDeviceScale(CGContextRef context)
{
    if (!context)
        return 1;
    const qreal ratio = context->canvas ? context->canvas->devicePixelRatio()
                                        : (context->painter && context->painter->device()
                                               ? context->painter->device()->devicePixelRatio()
                                               : 1.0);
    const QTransform toPainter = context->userToTarget() * context->targetToPainter;
    return ratio * std::hypot(toPainter.m11(), toPainter.m12());
}

platform::ContextOrientation platform::contextOrientation(CGContextRef context)
{
    if (!context)
        return ContextOrientation::other;
    const QTransform toTarget = context->userToTarget();
    if (toTarget.type() > QTransform::TxScale || toTarget.m11() <= 0 || toTarget.m22() == 0)
        return ContextOrientation::other;
    return toTarget.m22() < 0 ? ContextOrientation::upright : ContextOrientation::flipped;
}

CGLayerRef CGLayerCreateWithContext(CGContextRef context, CGSize size)
{
    const QSize points(static_cast<int>(std::ceil(size.width)), static_cast<int>(std::ceil(size.height)));
    if (points.isEmpty() || points.width() > kCGImageMaxSide || points.height() > kCGImageMaxSide)
        return nullptr;
    auto canvas = platform::Canvas::create(points, CGContextGetDeviceScale(context), Qt::transparent);
    if (canvas->isNull())
        return nullptr;
    return new CGLayer{size, std::make_unique<CGContext>(std::move(canvas))};
}

CGContextRef CGLayerGetContext(CGLayerRef layer)
{
    return layer ? layer->context.get() : nullptr;
}

CGSize CGLayerGetSize(CGLayerRef layer)
{
    return layer ? layer->size : CGSize{0, 0};
}

void CGContextDrawLayerAtPoint(CGContextRef context, CGPoint point, CGLayerRef layer)
{
    if (!context || !layer)
        return;
    const QImage& pixels = layer->context->canvas->image();
    const QSize points = layer->context->canvas->size();
    const QRectF area(point.x, point.y, points.width(), points.height());
    const QTransform toTarget = context->userToTarget();
    if (toTarget.type() > QTransform::TxScale) {
        draw(context, area, [&](QPainter& painter) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(area, pixels.mirrored());
            forgetState(context);
        });
        return;
    }
    // Upright in target coordinates, so that the image is copied pixel for pixel.
    const QRectF placed = toTarget.mapRect(area);
    draw(context, placed, [&](QPainter& painter) { drawImageResampledOnlyWhenNeeded(painter, placed, pixels); }, Space::target);
}

void CGLayerRelease(CGLayerRef layer)
{
    delete layer;
}

// Attributed text.

namespace {

struct TextStyle {
    QFont font;
    QColor foreground = Qt::black;
    std::optional<QColor> background;
    QColor stroke = Qt::black;
    qreal strokePercent = 0;
};

TextStyle textStyleOf(CFDictionaryRef attributes)
{
    TextStyle style;
    const auto value = [&](CFStringRef key) -> const NSObject* {
        return attributes ? static_cast<const NSObject*>(CFDictionaryGetValue(attributes, key)) : nullptr;
    };
    const auto* font = dynamic_cast<const NSFont*>(value(NSFontAttributeName));
    style.font = QGuiApplication::font();
    if (font && CFStringGetLength(font->fontName()) > 0)
        style.font.setFamily(platform::toQString(font->fontName()));
    style.font.setPixelSize(std::max(1, int(std::lround(font ? font->pointSize() : kNSFontDefaultSize))));
    if (const auto* colour = dynamic_cast<const NSColor*>(value(NSForegroundColorAttributeName)))
        style.foreground = platform::toQColor(colour);
    if (const auto* colour = dynamic_cast<const NSColor*>(value(NSBackgroundColorAttributeName)))
        style.background = platform::toQColor(colour);
    style.stroke = style.foreground;
    if (const auto* colour = dynamic_cast<const NSColor*>(value(NSStrokeColorAttributeName)))
        style.stroke = platform::toQColor(colour);
    if (auto* width = static_cast<CFNumberRef>(const_cast<NSObject*>(value(NSStrokeWidthAttributeName))))
        if (CFGetTypeID(width) == CFNumberGetTypeID())
            CFNumberGetValue(width, kCFNumberDoubleType, &style.strokePercent);
    return style;
}

// The text laid out in lines to the width; no lines for an empty text.
struct AttributedLayout {
    std::unique_ptr<QTextLayout> layout;
    qreal width = 0;    // of the widest line
    qreal height = 0;   // to the last line's descent
};

// A text in a font (laid out to a width, for measures) as the key of what is kept of it.
struct TextKey {
    QFont font;
    QString text;
    CGFloat width = 0;
    bool operator==(const TextKey&) const = default;
};

size_t qHash(const TextKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.font, key.text, key.width);
}

AttributedLayout layOut(const QString& text, const QFont& font, CGFloat width)
{
    AttributedLayout laid;
    laid.layout = std::make_unique<QTextLayout>(QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator), font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WordWrap);
    laid.layout->setTextOption(option);
    const qreal lineWidth = width >= 1e9 ? 1e9 : std::max<CGFloat>(width, 0);
    laid.layout->beginLayout();
    qreal y = 0;
    for (QTextLine line = laid.layout->createLine(); line.isValid(); line = laid.layout->createLine()) {
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, y));
        y += line.height();
        laid.width = std::max(laid.width, line.naturalTextWidth());
        laid.height = line.y() + line.ascent() + line.descent();
    }
    laid.layout->endLayout();
    return laid;
}

}  // namespace

namespace platform {

void addTextLine(QPainterPath& glyphs, QPointF origin, const QFont& font, const QString& text)
{
    constexpr int kKeptLines = 4096;
    thread_local QCache<TextKey, QPainterPath> kept(kKeptLines);
    const TextKey key{font, text};
    const QPainterPath* outline = kept.object(key);
    if (!outline) {
        auto* made = new QPainterPath;
        made->addText(QPointF(0, 0), font, text);
        kept.insert(key, made);
        outline = kept.object(key);
    }
    // Glyph positions are whole 1/64 pixels, the origin cut toward zero.
    const auto snapped = [](qreal value) { return std::trunc(value * 64) / 64; };
    glyphs.addPath(outline->translated(snapped(origin.x()), snapped(origin.y())));
}

}  // namespace platform

CGSize CGAttributedTextMeasure(CFStringRef text, CFDictionaryRef attributes, CGFloat width)
{
    if (!text || CFStringGetLength(text) == 0 || !hasGuiApplication())
        return {};
    // Each thread keeps the last 4,096 sizes it measured, by font, width and text: a code button
    // measures its texts at every redraw.
    constexpr int kKeptSizes = 4096;
    thread_local QCache<TextKey, CGSize> measured(kKeptSizes);
    const TextKey key{textStyleOf(attributes).font, platform::toQString(text), width};
    if (const CGSize* known = measured.object(key))
        return *known;
    const AttributedLayout laid = layOut(key.text, key.font, width);
    const CGSize size = laid.layout->lineCount() == 0 ? CGSize{0, 0}
                                                      : CGSize{std::ceil(laid.width), std::ceil(laid.height + 1)};
    measured.insert(key, new CGSize(size));
    return size;
}

namespace {

// A text laid out in lines to a box's width, centred in it, from the box's top left, y down: the
// glyph runs of its lines and the rectangle they ink, each line's text and baseline start (for
// outlines), and the rectangles of its lines.
struct LaidOutBox {
    struct Line {
        QString text;
        QPointF origin;
    };
    QList<QGlyphRun> runs;
    QRectF ink;
    std::vector<Line> lines;
    QPainterPath backgrounds;
};

// Each thread keeps the last 4,096 texts it laid out, by font, width and text: a code button draws
// its texts again at every redraw, mostly unchanged. The runs and paths are shared, not copied.
LaidOutBox laidOutInBox(const QFont& font, const QString& text, CGFloat width)
{
    constexpr int kKeptTexts = 4096;
    thread_local QCache<TextKey, LaidOutBox> kept(kKeptTexts);
    const TextKey key{font, text, width};
    if (const LaidOutBox* known = kept.object(key))
        return *known;
    const AttributedLayout laid = layOut(text, font, width);
    const qreal boxWidth = std::max<CGFloat>(width, 0);
    // Glyph positions are whole 1/64 pixels, the origin cut toward zero.
    const auto snapped = [](qreal value) { return std::trunc(value * 64) / 64; };
    auto* made = new LaidOutBox;
    for (int i = 0; i < laid.layout->lineCount(); ++i) {
        const QTextLine line = laid.layout->lineAt(i);
        const qreal x = (boxWidth - line.naturalTextWidth()) / 2;
        QString part = text.mid(line.textStart(), line.textLength());
        while (part.endsWith(QLatin1Char('\n')) || part.endsWith(QChar::LineSeparator))
            part.chop(1);
        const QPointF origin(snapped(x), snapped(line.y() + line.ascent()));
        const LaidOutText glyphs = lineOfGlyphs(part, font, origin);
        made->runs.append(glyphs.runs);
        made->ink |= glyphs.ink;
        made->lines.push_back({part, QPointF(x, line.y() + line.ascent())});
        made->backgrounds.addRect(QRectF(x, line.y(), line.naturalTextWidth(), line.height()));
    }
    kept.insert(key, made);
    return *kept.object(key);
}

// The outlines of the glyphs of a laid out text, as QPainterPath::addText gives them.
QPainterPath outlinesOf(const LaidOutBox& laid, const QFont& font)
{
    QPainterPath glyphs;
    for (const LaidOutBox::Line& line : laid.lines)
        platform::addTextLine(glyphs, line.origin, font, line.text);
    return glyphs;
}

}  // namespace

void CGContextDrawAttributedTextInRect(CGContextRef context, CFStringRef text, CFDictionaryRef attributes, CGRect rect)
{
    if (!context || !text || CFStringGetLength(text) == 0 || !hasGuiApplication())
        return;
    const TextStyle style = textStyleOf(attributes);
    const QString string = platform::toQString(text);
    // Laid out in target coordinates, so that the text stays upright whatever the flip.
    const QTransform toTarget = context->userToTarget();
    const QPointF topLeft = toTarget.map(QPointF(rect.origin.x, rect.origin.y + rect.size.height));
    const QPointF topRight = toTarget.map(QPointF(rect.origin.x + rect.size.width, rect.origin.y + rect.size.height));
    const qreal scale = std::hypot(topRight.x() - topLeft.x(), topRight.y() - topLeft.y()) /
                        std::max<CGFloat>(rect.size.width, 1e-9);
    const LaidOutBox laid = laidOutInBox(style.font, string, rect.size.width);
    const QTransform placement = QTransform::fromScale(scale, scale) * QTransform::fromTranslate(topLeft.x(), topLeft.y());
    const qreal strokeWidth = std::abs(style.strokePercent) / 100 * style.font.pixelSize();
    const QRectF bounds = placement.mapRect(laid.ink | laid.backgrounds.boundingRect())
                              .adjusted(-strokeWidth, -strokeWidth, strokeWidth, strokeWidth);
    draw(context, bounds, [&](QPainter& painter) {
        if (style.background)
            painter.fillPath(placement.map(laid.backgrounds), *style.background);
        if (style.strokePercent <= 0) {
            painter.setPen(style.foreground);
            const QTransform before = painter.transform();
            painter.setTransform(placement, true);
            for (const QGlyphRun& run : laid.runs)
                painter.drawGlyphRun(QPointF(0, 0), run);
            painter.setTransform(before);
        }
        if (style.strokePercent != 0) {
            QPainterPathStroker stroker;
            stroker.setWidth(strokeWidth * scale);
            stroker.setJoinStyle(Qt::BevelJoin);
            painter.fillPath(stroker.createStroke(placement.map(outlinesOf(laid, style.font))), style.stroke);
        }
    }, Space::target, Bounds::loose);
}
