// A drag over a movie frame of 1920 × 1080 that shows a drawing of 300 objects (arrows, filled
// rectangles and text boxes): each step moves one selected object by the movable interface and
// paints the drawing view over the frame, as the movie view composites it. The reference is one
// bare QPainter pass drawing the same frame, strokes, arrow heads, fills and texts into an image of
// the same size.
#include "drawing/drawing_view.h"
#include "drawing/sketchwork/layer_object.h"
#include "drawing/sketchwork/object_list.h"
#include "drawing/sketchwork/shaped_object.h"
#include "drawing/sketchwork/stroked_line.h"
#include "drawing/sketchwork/text_box.h"
#include "platform/appkit/graphics.h"

#include "program_main.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <random>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kObjects = 300;
constexpr double kStrokeWidth = 3;
const char* const kText = "Corner kick";

enum class Kind { line, shape, text };

struct Placed {
    Kind kind;
    CGPoint from;
    CGPoint to;
};

std::vector<Placed> scene()
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> x(40, kWidth - 200);
    std::uniform_real_distribution<double> y(40, kHeight - 120);
    std::vector<Placed> placed;
    for (int i = 0; i < kObjects; ++i) {
        const CGPoint from{x(random), y(random)};
        placed.push_back({static_cast<Kind>(i % 3), from, {from.x + 120, from.y + 40}});
    }
    return placed;
}

CFRef<ZBFramedObject*> objectOf(const Placed& placed)
{
    const auto colour = CFRef<ZBColor*>::adopt(ZBColor::colorWithRed_green_blue_alpha(1, 0.9, 0, 1));
    if (placed.kind == Kind::line) {
        auto line = CFRef<ZBStrokedLine*>::adopt(ZBStrokedLine::lineWithOriginPoint_destinationPoint_originLineEndingId_destinationLineEndingId(
            placed.from, placed.to, nullptr, CFSTR("Filled Arrow")));
        line->setStrokeWidth(kStrokeWidth);
        line->setStrokeColor(colour.get());
        return CFRef<ZBFramedObject*>::retain(line.get());
    }
    if (placed.kind == Kind::shape) {
        auto shape = CFRef<ZBShapedObject*>::adopt(new ZBShapedObject(CGRectMake(placed.from.x, placed.from.y, 80, 50)));
        shape->fill()->setFillColor(colour.get());
        shape->setStrokeWidth(kStrokeWidth);
        return CFRef<ZBFramedObject*>::retain(shape.get());
    }
    auto box = CFRef<ZBTextBox*>::adopt(new ZBTextBox());
    box->textObject()->setText(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(kText)).get());
    box->setTextColor(colour.get());
    box->setFrame(CGRectMake(placed.from.x, placed.from.y, 140, 30));
    return CFRef<ZBFramedObject*>::retain(box.get());
}

// A grey frame of the movie.
CGImageRef newFrame()
{
    CGContextRef context = CGBitmapContextCreate(kWidth, kHeight);
    CGContextSetRGBFillColor(context, 0.4, 0.45, 0.4, 1);
    CGContextFillRect(context, CGRectMake(0, 0, kWidth, kHeight));
    CGImageRef image = CGBitmapContextCreateImage(context);
    CGContextRelease(context);
    return image;
}

void BM_DrawingOverlayDragStep(benchmark::State& state)
{
    NSAutoreleasePool pool;
    const auto drawing = CFRef<KQDrawing*>::adopt(new KQDrawing());
    drawing->setSize(CGSizeMake(kWidth, kHeight));
    for (const Placed& placed : scene()) {
        const auto object = objectOf(placed);
        drawing->addUserNotTimedDrawingObjects(sketchwork::listOf(object.get()).get());
    }
    const auto view = CFRef<KQDrawingView*>::adopt(new KQDrawingView(NSMakeRect(0, 0, kWidth, kHeight)));
    view->setDrawsBackground(false);
    view->setDrawing(drawing.get());
    ZBVisualFramedObject* dragged = view->drawingLayer()->visualDrawingObjects().front().get();
    view->selectionController()->selectObject_byExtendingSelection(dragged, false);
    auto* movable = dynamic_cast<ZBMovableObjectInterface*>(dragged);
    const auto frame = CFRef<CGImageRef>::adopt(newFrame());
    CGContextRef context = CGBitmapContextCreate(kWidth, kHeight);
    CGContextTranslateCTM(context, 0, kHeight);
    CGContextScaleCTM(context, 1, -1);
    NSGraphicsContext::setCurrentContext(NSGraphicsContext::graphicsContextWithCGContext_flipped(context, true));
    CGPoint point{200, 200};
    movable->startMovingAtPoint(point);
    for (auto _ : state) {
        point.x += 1;
        point.y += 0.5;
        movable->movingAtPoint(point);
        CGContextDrawImage(context, CGRectMake(0, 0, kWidth, kHeight), frame.get());
        view->drawRect(view->bounds());
    }
    movable->endUserMovingAtPoint(point);
    NSGraphicsContext::setCurrentContext(nullptr);
    CGContextRelease(context);
    state.counters["objects"] = kObjects;
}
BENCHMARK(BM_DrawingOverlayDragStep)->Unit(benchmark::kMillisecond);

void BM_BareQPainterSameScene(benchmark::State& state)
{
    const std::vector<Placed> placed = scene();
    QImage frame(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    frame.fill(QColor(102, 115, 102));
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QFont font;
    font.setPixelSize(18);
    const QColor yellow(255, 230, 0);
    double shift = 0;
    for (auto _ : state) {
        shift += 1;
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(font);
        painter.drawImage(0, 0, frame);
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const Placed& p = placed[i];
            const double dx = i == 0 ? shift : 0;
            const QPointF from(p.from.x + dx, p.from.y);
            const QPointF to(p.to.x + dx, p.to.y);
            if (p.kind == Kind::line) {
                painter.setPen(QPen(yellow, kStrokeWidth));
                painter.drawLine(from, to);
                QPainterPath head;
                head.moveTo(to);
                head.lineTo(to + QPointF(-12, 6));
                head.lineTo(to + QPointF(-12, -6));
                head.closeSubpath();
                painter.fillPath(head, yellow);
            } else if (p.kind == Kind::shape) {
                painter.setPen(QPen(Qt::black, kStrokeWidth));
                painter.setBrush(yellow);
                painter.drawRect(QRectF(from, QSizeF(80, 50)));
            } else {
                painter.setPen(yellow);
                painter.drawText(QRectF(from, QSizeF(140, 30)), Qt::AlignLeft | Qt::TextWordWrap, QString::fromUtf8(kText));
            }
        }
    }
    state.counters["objects"] = kObjects;
}
BENCHMARK(BM_BareQPainterSameScene)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runBenchmarksInProgram(argc, argv); }
