// The repaint of a matrix window 800 high after a recount: 200 label columns by 50 rows,
// counted over the timeline of the recount benchmark (100,000 instances, 4 labels each from 200
// labels in 10 groups). The repaint draws every view of the window (headers with their group
// boxes, cells, totals, organiser strip, time range bar) into an image of the content's size,
// kept from paint to paint as a window's backing image is, as a paint of the window does. The
// reference is one bare QPainter drawing the same visible cells (colour, grid, number), header
// names and totals into an image of the same size. The window is 1280 wide; a series of widths
// (the cells shown grow with it) is also timed beside the bare painter in the same run (x_bare).
#include "beside_bare.h"

#include "analysis/matrix/count_rule.h"
#include "analysis/matrix/matrix_settings.h"
#include "analysis/matrix/matrix_view.h"
#include "analysis/matrix/matrix_window.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/views/view.h"
#include "model/timeline/time_line.h"

#include "offscreen_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <vector>

#include <memory>
#include <random>
#include <string>

namespace {

constexpr SInt32 kRows = 50;
constexpr int kLabels = 200;
constexpr int kInstancesPerRow = 2'000;
constexpr int kLabelsPerInstance = 4;
constexpr SInt16 kWidth = 1280;
constexpr SInt16 kHeight = 800;
constexpr SInt16 kWidths[] = {320, 640, 1280, 2560};

CFRef<CFStringRef> text(const std::string& s) { return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(s)); }

CFRef<CFMutableArrayRef> labelPath(int k)
{
    auto path = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    CFArrayAppendValue(path.get(), text("Label " + std::to_string(k)).get());
    CFArrayAppendValue(path.get(), text("Group " + std::to_string(k / 20)).get());
    return path;
}

struct Fixture {
    Time_Line__ timeline;
    MATRIX__View* matrix = nullptr;
    WindowRef window = nullptr;
    matrix::CountOutput counted;
    SInt16 width = kWidth;
    CGContextRef bitmap = nullptr;   // the window's backing image, drawn anew at each paint

    Fixture()
    {
        NSAutoreleasePool pool;
        reset_all_globals_to_defaults();
        std::mt19937 random(11);
        timeline.set_suppress_change_notices(1);
        timeline.AddNRows(kRows);
        auto owned = std::make_unique<MATRIX__View>();
        for (SInt32 r = 1; r <= kRows; ++r) {
            const auto name = text("Row " + std::to_string(r));
            timeline.Set_Row_Name_cf(r, name.get(), 1);
            owned->add_row(name.get(), nullptr);
            for (int j = 0; j < kInstancesPerRow; ++j) {
                const SInt32 n = timeline.Add_Instance(r, j * 10.0, j * 10.0 + 5, 0, 0);
                const int first = static_cast<int>(random() % kLabels);
                for (int l = 0; l < kLabelsPerInstance; ++l) {
                    auto label = std::make_unique<xLabels_class__>();
                    label->label_type = 1;
                    label->c_LABELS_mut_array = labelPath((first + l * 37) % kLabels);
                    timeline.Get_instance_struct_Handle(r, n)->labels.push_back(std::move(label));
                }
            }
        }
        for (int k = 0; k < kLabels; ++k)
            owned->add_column_with_label(labelPath(k).get());
        matrix::CountInput input;
        input.timeline = std::make_shared<const matrix::FlatTimeline>(matrix::flattenTimeline(timeline, nullptr));
        matrix::compileColumns(input, owned->columns.get());
        matrix::compileRows(input, owned->rows.get());
        matrix::compileMarks(input, owned->select.entries());
        input.start = 0;
        input.end = 1e9;
        counted = matrix::countMatrix(input);
        matrix = owned.get();
        const Rect bounds{40, 0, static_cast<SInt16>(40 + kHeight), kWidth};
        window = MATRIX__window(std::move(owned), CFSTR("Repaint"), &bounds, 150, 80, false);
        resize(kWidth);
    }

    // The headers take the sizes their texts need at the first paint.
    void resize(SInt16 newWidth)
    {
        width = newWidth;
        if (bitmap)
            CGContextRelease(bitmap);
        bitmap = CGBitmapContextCreate(width, kHeight);
        SizeWindow(window, width, kHeight, false);
        install();
        paint();
    }

    ~Fixture()
    {
        CGContextRelease(bitmap);
        DisposeWindow(window);
    }

    // Every shown view at its place, as the window's paint draws them into its backing image
    // (each view's widget clips to itself, so no clip is set here).
    void paint()
    {
        CGContextSaveGState(bitmap);
        CGContextTranslateCTM(bitmap, 0, kHeight);
        CGContextScaleCTM(bitmap, 1, -1);
        NSGraphicsContext::saveGraphicsState();
        NSGraphicsContext::setCurrentContext(NSGraphicsContext::graphicsContextWithCGContext_flipped(bitmap, true));
        draw(matrix->root_control, bitmap);
        NSGraphicsContext::restoreGraphicsState();
        CGContextRestoreGState(bitmap);
    }

    static void draw(NSView* view, CGContextRef context)
    {
        if (view->isHidden())
            return;
        CGContextSaveGState(context);
        CGContextTranslateCTM(context, view->frame().origin.x, view->frame().origin.y);
        view->drawRect(view->bounds());
        for (NSView* sub : view->subviews())
            draw(sub, context);
        CGContextRestoreGState(context);
    }

    // The cells that the cell area shows.
    SInt32 visibleColumns() const { return std::min<SInt32>(kLabels, matrix->info_view->frame().size.width / matrix->column_width + 1); }
    SInt32 visibleRows() const { return std::min<SInt32>(kRows, matrix->info_view->frame().size.height / matrix->row_height + 1); }

    // A finished recount arrives.
    void install()
    {
        matrix->recount_needed = false;
        matrix->counted_rows = kRows;
        matrix->counted_columns = kLabels;
        matrix->values = counted.values;
        matrix->row_totals = counted.row_totals;
    }
};

std::unique_ptr<Fixture>& fixtureSlot()
{
    static std::unique_ptr<Fixture> f;
    return f;
}

Fixture& fixture()
{
    if (!fixtureSlot())
        fixtureSlot() = std::make_unique<Fixture>();
    return *fixtureSlot();
}

void repaint(Fixture& f)
{
    f.install();
    f.paint();
}

// The same picture drawn directly: cell colours, grid, numbers, the label and group names of the
// columns (upright text turned a quarter) in their outlined boxes, the row names in theirs, both
// totals, and each part's outline.
struct Bare {
    explicit Bare(Fixture& fixture) : f(fixture), image(f.width, kHeight, QImage::Format_ARGB32_Premultiplied)
    {
        font.setPointSizeF(10);
    }
    void paint();

    Fixture& f;
    const int cw = f.matrix->column_width, rh = f.matrix->row_height, left = 80, top = 150;
    const int columns = f.visibleColumns(), rows = f.visibleRows();
    const int labelDepth = f.matrix->get_label_size(0), groupDepth = f.matrix->get_label_size(1);
    QImage image;
    QFont font;
    QColor line{0, 0, 0, 40};
};

void Bare::paint()
{
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.fillRect(image.rect(), QColor(136, 136, 136));
        // The boxes filled, then outlined together.
        std::vector<QRectF> boxes;
        for (int c = 0; c < columns; ++c) {
            boxes.emplace_back(left + c * cw, top - labelDepth, cw, labelDepth);
            painter.fillRect(boxes.back(), QColor(220, 220, 220));
            if (c % 20 == 0) {
                boxes.emplace_back(left + c * cw, top - labelDepth - groupDepth, 20 * cw, groupDepth);
                painter.fillRect(boxes.back(), QColor(200, 200, 200));
            }
        }
        for (int r = 0; r < rows; ++r) {
            boxes.emplace_back(0, top + r * rh, left, rh);
            painter.fillRect(boxes.back(), QColor(220, 220, 220));
        }
        for (const QRectF& part : {QRectF(left, 0, columns * cw, top), QRectF(0, top, left, rows * rh),
                                   QRectF(left, top, columns * cw, rows * rh), QRectF(left, top + rows * rh, columns * cw, 25),
                                   QRectF(left + columns * cw, top, 25, rows * rh)})
            boxes.push_back(part.adjusted(0.5, 0.5, -0.5, -0.5));
        // Each outline a ring a point wide around the box's edges, antialiased.
        painter.setRenderHint(QPainter::Antialiasing);
        for (const QRectF& area : boxes) {
            QPainterPath ring;
            ring.addRect(area.adjusted(-0.5, -0.5, 0.5, 0.5));
            ring.addRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
            painter.fillPath(ring, line);
        }
        painter.setRenderHint(QPainter::Antialiasing, false);
        for (int c = 0; c < columns; ++c) {
            painter.save();
            painter.translate(left + c * cw + 3, top - 2);
            painter.rotate(-90);
            painter.drawText(0, 12, QStringLiteral("Label %1").arg(c));
            painter.drawText(62, 12, QStringLiteral("Group %1").arg(c / 20));
            painter.restore();
            painter.drawText(left + c * cw, top + rows * rh + 12, QString::number(f.counted.values[c * kRows]));
        }
        for (int r = 0; r < rows; ++r) {
            painter.drawText(2, top + r * rh + 12, QStringLiteral("Row %1").arg(r + 1));
            painter.drawText(left + columns * cw + 2, top + r * rh + 12, QString::number(f.counted.row_totals[r]));
            for (int c = 0; c < columns; ++c) {
                const QRect cell(left + c * cw, top + r * rh, cw, rh);
                painter.fillRect(cell, QColor(200, 220, 255));
                painter.fillRect(cell.right(), cell.top(), 1, rh, QColor(0, 0, 0, 30));
                painter.fillRect(cell.left(), cell.bottom(), cw, 1, QColor(0, 0, 0, 30));
                painter.drawText(cell, Qt::AlignRight | Qt::AlignVCenter,
                                 QString::number(f.counted.values[std::size_t(c) * kRows + r]));
            }
        }
    }
}

void widths(benchmark::internal::Benchmark* benchmark)
{
    for (SInt16 width : kWidths)
        benchmark->Arg(width);
}

void BM_MatrixWindowRepaintAfterRecount(benchmark::State& state)
{
    Fixture& f = fixture();
    f.resize(static_cast<SInt16>(state.range(0)));
    for (auto _ : state)
        repaint(f);
    state.counters["cells"] = f.visibleColumns() * f.visibleRows();
}
BENCHMARK(BM_MatrixWindowRepaintAfterRecount)->Apply(widths)->Unit(benchmark::kMillisecond);

void BM_BareQPainterSameCells(benchmark::State& state)
{
    Fixture& f = fixture();
    f.resize(static_cast<SInt16>(state.range(0)));
    Bare bare(f);
    for (auto _ : state)
        bare.paint();
    state.counters["cells"] = bare.columns * bare.rows;
}
BENCHMARK(BM_BareQPainterSameCells)->Apply(widths)->Unit(benchmark::kMillisecond);

void BM_MatrixWindowRepaintBesideBare(benchmark::State& state)
{
    Fixture& f = fixture();
    f.resize(static_cast<SInt16>(state.range(0)));
    Bare bare(f);
    reportBesideBare(state, [&] { repaint(f); }, [&] { bare.paint(); }, 11);
    state.counters["cells"] = bare.columns * bare.rows;
}
BENCHMARK(BM_MatrixWindowRepaintBesideBare)->Apply(widths)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    runBenchmarksOffscreen<QApplication>(argc, argv, [] { fixtureSlot().reset(); });
    return 0;
}
