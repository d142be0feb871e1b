// 1,000 filled rectangles in two colours under a clip, through a graphics context over a window's
// backing image (y up, the clip set once in a saved state, the drawing flushed at the end), as
// the windows draw. The reference is one bare QPainter drawing the same rectangles at the same
// pixels (y down) into an image of the same size, antialiased and clipped alike.
#include "platform/appkit/graphics.h"
#include "platform/appkit/views/window.h"

#include "offscreen_main.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <random>
#include <vector>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kRectangles = 1000;
const CGRect kClip = CGRectMake(100, 100, 600, 400);

std::vector<CGRect> rectangles()
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int> x(0, kWidth - 40);
    std::uniform_int_distribution<int> y(0, kHeight - 40);
    std::uniform_int_distribution<int> side(4, 40);
    std::vector<CGRect> made;
    for (int i = 0; i < kRectangles; ++i)
        made.push_back(CGRectMake(x(random), y(random), side(random), side(random)));
    return made;
}

// y up to y down.
QRectF flipped(CGRect r)
{
    return {r.origin.x, kHeight - r.origin.y - r.size.height, r.size.width, r.size.height};
}

void BM_GraphicsContext(benchmark::State& state)
{
    NSAutoreleasePool pool;
    const std::vector<CGRect> shapes = rectangles();
    NSWindow* window = new NSWindow(kWidth, kHeight);
    NSGraphicsContext* graphics = NSGraphicsContext::graphicsContextWithWindow(window);
    CGContextRef context = graphics->CGContext();
    for (auto _ : state) {
        CGContextSaveGState(context);
        CGContextClipToRect(context, kClip);
        for (int i = 0; i < kRectangles; ++i) {
            if (i % 2)
                CGContextSetRGBFillColor(context, 0.2, 0.4, 0.8, 1);
            else
                CGContextSetRGBFillColor(context, 0.9, 0.5, 0.1, 1);
            CGContextFillRect(context, shapes[i]);
        }
        CGContextRestoreGState(context);
        CGContextFlush(context);
    }
    window->close();
    window->release();
    state.SetItemsProcessed(state.iterations() * kRectangles);
}
BENCHMARK(BM_GraphicsContext)->Unit(benchmark::kMicrosecond);

void BM_BareQPainter(benchmark::State& state)
{
    std::vector<QRectF> shapes;
    for (const CGRect& r : rectangles())
        shapes.push_back(flipped(r));
    const QColor blue = QColor::fromRgbF(0.2, 0.4, 0.8);
    const QColor orange = QColor::fromRgbF(0.9, 0.5, 0.1);
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipRect(flipped(kClip));
        for (int i = 0; i < kRectangles; ++i)
            painter.fillRect(shapes[i], i % 2 ? blue : orange);
    }
    state.SetItemsProcessed(state.iterations() * kRectangles);
}
BENCHMARK(BM_BareQPainter)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    runBenchmarksOffscreen<QGuiApplication>(argc, argv);
    return 0;
}
