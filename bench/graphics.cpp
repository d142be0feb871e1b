// Filled rectangles in two colours under a clip, through a graphics context over a window's
// backing image (y up, the clip set once in a saved state, the drawing flushed at the end), as
// the windows draw. The reference is one bare QPainter drawing the same rectangles at the same
// pixels (y down) into an image of the same size, antialiased and clipped alike. 1,000 rectangles
// is a busy window; the series around it is also timed beside the bare painter in the same run
// (x_bare).
#include "beside_bare.h"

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
const CGRect kClip = CGRectMake(100, 100, 600, 400);

std::vector<CGRect> rectangles(std::int64_t count)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int> x(0, kWidth - 40);
    std::uniform_int_distribution<int> y(0, kHeight - 40);
    std::uniform_int_distribution<int> side(4, 40);
    std::vector<CGRect> made;
    for (std::int64_t i = 0; i < count; ++i)
        made.push_back(CGRectMake(x(random), y(random), side(random), side(random)));
    return made;
}

// y up to y down.
QRectF flipped(CGRect r)
{
    return {r.origin.x, kHeight - r.origin.y - r.size.height, r.size.width, r.size.height};
}

// A window's graphics context drawing the rectangles.
struct Program {
    explicit Program(std::int64_t count) : shapes(rectangles(count)) {}
    ~Program()
    {
        window->close();
        window->release();
    }
    void draw()
    {
        CGContextSaveGState(context);
        CGContextClipToRect(context, kClip);
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            if (i % 2)
                CGContextSetRGBFillColor(context, 0.2, 0.4, 0.8, 1);
            else
                CGContextSetRGBFillColor(context, 0.9, 0.5, 0.1, 1);
            CGContextFillRect(context, shapes[i]);
        }
        CGContextRestoreGState(context);
        CGContextFlush(context);
    }

    NSAutoreleasePool pool;
    std::vector<CGRect> shapes;
    NSWindow* window = new NSWindow(kWidth, kHeight);
    CGContextRef context = NSGraphicsContext::graphicsContextWithWindow(window)->CGContext();
};

struct Bare {
    explicit Bare(std::int64_t count)
    {
        for (const CGRect& r : rectangles(count))
            shapes.push_back(flipped(r));
        image.fill(Qt::white);
    }
    void draw()
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipRect(flipped(kClip));
        for (std::size_t i = 0; i < shapes.size(); ++i)
            painter.fillRect(shapes[i], i % 2 ? blue : orange);
    }

    std::vector<QRectF> shapes;
    const QColor blue = QColor::fromRgbF(0.2, 0.4, 0.8);
    const QColor orange = QColor::fromRgbF(0.9, 0.5, 0.1);
    QImage image{kWidth, kHeight, QImage::Format_ARGB32_Premultiplied};
};

void sizes(benchmark::internal::Benchmark* benchmark)
{
    for (std::int64_t size : {250, 500, 1000, 2000})
        benchmark->Arg(size);
}

void BM_GraphicsContext(benchmark::State& state)
{
    Program program(state.range(0));
    for (auto _ : state)
        program.draw();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GraphicsContext)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_BareQPainter(benchmark::State& state)
{
    Bare bare(state.range(0));
    for (auto _ : state)
        bare.draw();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareQPainter)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_GraphicsContextBesideBare(benchmark::State& state)
{
    Program program(state.range(0));
    Bare bare(state.range(0));
    reportBesideBare(state, [&] { program.draw(); }, [&] { bare.draw(); });
}
BENCHMARK(BM_GraphicsContextBesideBare)->Apply(sizes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    runBenchmarksOffscreen<QGuiApplication>(argc, argv);
    return 0;
}
