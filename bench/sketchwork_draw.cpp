// A drawing of 200 objects (lines with arrows, rulers with their texts, freehand splines, filled
// and outlined rectangles, text boxes), 10 of them selected and so casting the blue selection
// shadow, drawn through their visuals into a 1920 × 1080 bitmap at scales 1 and 2. The reference
// is one bare QPainter drawing the same strokes, endings, ticks, fills and texts into an image of
// the same size, the shadows of the selected ones blurred by drawing their coverage small and
// scaling it back up.
#include "drawing/sketchwork/shaped_object.h"
#include "drawing/sketchwork/stroke.h"
#include "drawing/sketchwork/text_box.h"
#include "drawing/sketchwork/visual/text_box_visual.h"
#include "drawing/sketchwork/visual/visual_ruler.h"
#include "drawing/sketchwork/visual/visual_shaped_object.h"
#include "drawing/sketchwork/visual/visual_spline.h"

#include "offscreen_main.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <random>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kObjects = 200;
constexpr int kSelectedEvery = kObjects / 10;
constexpr double kStrokeWidth = 3;

class FixedScale : public ZBVisualFramedObjectDelegate {
public:
    explicit FixedScale(double scale) : scale_(scale) {}
    double scale() const override { return scale_; }

private:
    double scale_;
};

enum class Kind { line, ruler, spline, shape, text };
constexpr int kKinds = 5;
constexpr CGSize kShapeSize{60, 40};
constexpr CGFloat kTextWidth = 140;
constexpr double kTextSize = 18;
const char* const kText = "Corner kick";

// One object's geometry in drawing units: its points (two for lines and rulers, the corner of a
// shape or text box).
struct Shape {
    Kind kind;
    std::vector<CGPoint> points;
    bool selected;
};

std::vector<Shape> shapesFor(double scale)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(40, kWidth / scale - 160);
    std::uniform_real_distribution<double> y(40, kHeight / scale - 160);
    std::uniform_real_distribution<double> step(-15, 25);
    std::vector<Shape> shapes;
    for (int i = 0; i < kObjects; ++i) {
        const Kind kind = static_cast<Kind>(i % kKinds);
        Shape shape{kind, {{x(random), y(random)}}, i % kSelectedEvery == 0};
        const int count = kind == Kind::spline ? 12 : kind == Kind::shape || kind == Kind::text ? 1 : 2;
        while (static_cast<int>(shape.points.size()) < count)
            shape.points.push_back({shape.points.back().x + step(random) + 8, shape.points.back().y + step(random)});
        shapes.push_back(std::move(shape));
    }
    return shapes;
}

CFRef<ZBColor*> strokeColour() { return CFRef<ZBColor*>::adopt(ZBColor::colorWithRed_green_blue_alpha(0.9, 0.2, 0.1, 1)); }

CFRef<ZBVisualFramedObject*> visualOf(const Shape& shape)
{
    CFRef<ZBVisualFramedObject*> visual;
    if (shape.kind == Kind::shape) {
        CFRef<ZBShapedObject*> rectangle =
            CFRef<ZBShapedObject*>::adopt(new ZBShapedObject(CGRect{shape.points[0], kShapeSize}));
        rectangle->fill()->setFillColor(CFRef<ZBColor*>::adopt(ZBColor::colorWithRed_green_blue_alpha(0.1, 0.5, 0.9, 1)).get());
        rectangle->setStrokeWidth(kStrokeWidth);
        rectangle->setStrokeColor(strokeColour().get());
        visual = CFRef<ZBVisualFramedObject*>::adopt(new ZBVisualShapedObject(rectangle.get()));
    } else if (shape.kind == Kind::text) {
        CFRef<ZBTextBox*> box = CFRef<ZBTextBox*>::adopt(new ZBTextBox());
        box->textObject()->setText(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(kText)).get());
        box->setTextColor(strokeColour().get());
        box->setFrame(CGRect{shape.points[0], {kTextWidth, 30}});
        visual = CFRef<ZBVisualFramedObject*>::adopt(new ZBVisualTextBox());
        visual->setDataObject(box.get());
    } else if (shape.kind == Kind::spline) {
        CFRef<ZBStroke*> stroke = CFRef<ZBStroke*>::adopt(new ZBStroke());
        stroke->setStrokeWidth(kStrokeWidth);
        stroke->setStrokeColor(strokeColour().get());
        CFRef<ZBSpline*> spline = CFRef<ZBSpline*>::adopt(
            ZBSpline::splineWithPointsValues_originLineEndingId_destinationLineEndingId_stroke_smooth_scaled(
                shape.points, nullptr, CFSTR("Filled Arrow"), stroke.get(), true, 1));
        visual = CFRef<ZBVisualFramedObject*>::adopt(new ZBVisualSpline(spline.get()));
    } else if (shape.kind == Kind::ruler) {
        CFRef<ZBRuler*> ruler = CFRef<ZBRuler*>::adopt(
            ZBRuler::rulerWithOriginPoint_destinationPoint_ratio(shape.points[0], shape.points[1], 1));
        ruler->setStrokeWidth(kStrokeWidth);
        ruler->setStrokeColor(strokeColour().get());
        ruler->setUserText(CFSTR("10 m"));
        visual = CFRef<ZBVisualFramedObject*>::adopt(new ZBVisualRuler(ruler.get()));
    } else {
        CFRef<ZBStrokedLine*> line = CFRef<ZBStrokedLine*>::adopt(
            ZBStrokedLine::lineWithOriginPoint_destinationPoint_originLineEndingId_destinationLineEndingId(
                shape.points[0], shape.points[1], nullptr, CFSTR("Filled Arrow")));
        line->setStrokeWidth(kStrokeWidth);
        line->setStrokeColor(strokeColour().get());
        visual = CFRef<ZBVisualFramedObject*>::adopt(new ZBVisualStrokedLine(line.get()));
    }
    visual->setSelected(shape.selected);
    return visual;
}

void BM_SketchworkDraw(benchmark::State& state)
{
    NSAutoreleasePool pool;
    const double scale = static_cast<double>(state.range(0));
    FixedScale delegate(scale);
    std::vector<CFRef<ZBVisualFramedObject*>> visuals;
    for (const Shape& shape : shapesFor(scale)) {
        visuals.push_back(visualOf(shape));
        visuals.back()->setDelegate(&delegate);
        visuals.back()->update();
    }
    CGContextRef context = CGBitmapContextCreate(kWidth, kHeight);
    for (auto _ : state) {
        CGContextClearRect(context, CGRectMake(0, 0, kWidth, kHeight));
        for (const CFRef<ZBVisualFramedObject*>& visual : visuals) {
            const CGRect frame = visual->layer()->frame();
            CGContextSaveGState(context);
            CGContextTranslateCTM(context, frame.origin.x, frame.origin.y);
            visual->layer()->renderInContext(context);
            CGContextRestoreGState(context);
        }
    }
    CGContextRelease(context);
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_SketchworkDraw)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The filled arrow at the end of a path, pointing from `from` to `to`, one width per unit.
QPolygonF arrowAt(QPointF from, QPointF to, double width)
{
    const QLineF along(from, to);
    QTransform turn;
    turn.translate(to.x(), to.y());
    turn.rotate(-along.angle());
    turn.scale(width, width);
    return turn.map(QPolygonF({{-4, 2}, {2, 0}, {-4, -2}}));
}

// The path of a shape in pixels, y down, and what is filled at its ends and ticks.
struct BareShape {
    Kind kind = Kind::line;
    QPainterPath stroke;
    QPainterPath fills;
    QPainterPath ticks;
    QPointF textAt;
    QRectF box;   // a shape's or text box's rectangle
    bool selected = false;
};

BareShape bareShapeOf(const Shape& shape, double scale)
{
    BareShape bare;
    bare.kind = shape.kind;
    bare.selected = shape.selected;
    std::vector<QPointF> points;
    for (CGPoint p : shape.points)
        points.push_back({p.x * scale, kHeight - p.y * scale});
    if (shape.kind == Kind::shape || shape.kind == Kind::text) {
        const QSizeF size = shape.kind == Kind::shape ? QSizeF(kShapeSize.width, kShapeSize.height) : QSizeF(kTextWidth, 30);
        bare.box = QRectF(points[0] - QPointF(0, size.height() * scale), size * scale);
        bare.stroke.addRect(bare.box);
        return bare;
    }
    bare.stroke.moveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (shape.kind == Kind::spline)
            bare.stroke.cubicTo(points[i - 1] + (points[i] - points[i - 1]) / 3, points[i] - (points[i] - points[i - 1]) / 3, points[i]);
        else
            bare.stroke.lineTo(points[i]);
    }
    const double width = kStrokeWidth * scale;
    if (shape.kind == Kind::ruler) {
        const QLineF line(points[0], points[1]);
        const QLineF across = line.normalVector().unitVector();
        const QPointF normal = across.p2() - across.p1();
        for (double at : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            const QPointF centre = line.pointAt(at);
            bare.ticks.moveTo(centre + normal * 2.5 * width);
            bare.ticks.lineTo(centre - normal * 2.5 * width);
        }
        bare.textAt = line.center() + normal * 14 * scale;
    } else {
        bare.fills.addPolygon(arrowAt(points[points.size() - 2], points.back(), width));
    }
    return bare;
}

void drawBareShadow(QPainter& painter, const QPainterPath& area)
{
    constexpr int kShrink = 4;
    const QRect box = area.boundingRect().toAlignedRect().adjusted(-10, -10, 10, 10);
    QImage small(box.width() / kShrink + 1, box.height() / kShrink + 1, QImage::Format_ARGB32_Premultiplied);
    small.fill(Qt::transparent);
    {
        QPainter shrunk(&small);
        shrunk.scale(1.0 / kShrink, 1.0 / kShrink);
        shrunk.translate(-box.topLeft());
        shrunk.fillPath(area, Qt::blue);
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(box.topLeft(), QSizeF(small.width() * kShrink, small.height() * kShrink)), small);
}

// A shape filled and outlined, or a text box's text, with the shadow of a selected one.
void drawBareBox(QPainter& painter, const BareShape& shape, const QColor& colour, const QFont& textFont, double width)
{
    if (shape.kind == Kind::text) {
        painter.setFont(textFont);
        painter.setPen(colour);
        painter.drawText(shape.box, Qt::AlignLeft | Qt::TextWordWrap, QString::fromUtf8(kText));
        if (shape.selected) {
            painter.setPen(QPen(Qt::gray, 1));
            painter.drawRect(shape.box);
        }
        return;
    }
    if (shape.selected)
        drawBareShadow(painter, shape.stroke);
    painter.fillRect(shape.box, colour);
    painter.setPen(QPen(QColor::fromRgbF(0.9, 0.2, 0.1), width));
    painter.drawRect(shape.box);
}

void BM_BareQPainter(benchmark::State& state)
{
    const double scale = static_cast<double>(state.range(0));
    std::vector<BareShape> shapes;
    for (const Shape& shape : shapesFor(scale))
        shapes.push_back(bareShapeOf(shape, scale));
    const QColor colour = QColor::fromRgbF(0.9, 0.2, 0.1);
    const QColor fill = QColor::fromRgbF(0.1, 0.5, 0.9);
    QFont font;
    font.setPixelSize(static_cast<int>(12 * scale));
    QFont textFont;
    textFont.setPixelSize(static_cast<int>(kTextSize * scale));
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    const double width = kStrokeWidth * scale;
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(font);
        for (const BareShape& shape : shapes) {
            if (shape.kind == Kind::shape || shape.kind == Kind::text) {
                drawBareBox(painter, shape, shape.kind == Kind::shape ? fill : colour, textFont, width);
                continue;
            }
            QPainterPathStroker stroker;
            stroker.setWidth(width);
            stroker.setJoinStyle(Qt::RoundJoin);
            const QPainterPath area = stroker.createStroke(shape.stroke) + shape.fills;
            if (shape.selected)
                drawBareShadow(painter, area);
            painter.fillPath(area, colour);
            if (shape.kind == Kind::ruler) {
                painter.setPen(QPen(colour, scale));
                painter.drawPath(shape.ticks);
                painter.setPen(Qt::black);
                painter.setFont(font);
                painter.drawText(shape.textAt, QStringLiteral("10 m"));
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_BareQPainter)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    runBenchmarksOffscreen<QGuiApplication>(argc, argv);
    return 0;
}
