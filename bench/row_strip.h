// One timeline row's strip as the timeline window lays it out, and what a bare loop draws there with
// QPainter: the strip cleared, each instance in the window boxed, filled and numbered when wide enough.
#pragma once

#include "model/timeline/time_line.h"

#include <QColor>
#include <QPainter>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <vector>

struct RowStrip {
    int top = 0;
    int height = 0;
    double left = 0;        // the x of the view's start
    double perSecond = 0;   // pixels
    int width = 0;          // the window's
    QColor fill;
};

// The strip of a row with at least two instances, at the timeline's view.
inline RowStrip rowStripOf(const Time_Line__& timeline, SInt32 row, int width)
{
    Rect first{};
    Rect second{};
    timeline.Get_Instance_rect(row, 1, first);
    timeline.Get_Instance_rect(row, 2, second);
    const double from = timeline.Get_instance_struct_Handle(row, 1)->start_time;
    const double to = timeline.Get_instance_struct_Handle(row, 2)->start_time;
    const double perSecond = (second.left - first.left) / (to - from);
    RGBColor colour{};
    timeline.Get_Row_Colour_v2(row, colour);
    return {first.top, first.bottom - first.top, first.left - (from - timeline.view_start()) * perSecond, perSecond, width,
            QColor::fromRgb(colour.red >> 8, colour.green >> 8, colour.blue >> 8).lighter(130)};
}

// Draws the row's records (sorted by start, none longer than longest seconds) over a view that
// starts at viewStart.
template <typename Record>
void drawRowStrip(QPainter& painter, const RowStrip& strip, const std::vector<Record>& row, double viewStart,
                  double longest)
{
    const double viewEnd = viewStart + (strip.width - strip.left) / strip.perSecond;
    const auto x = [&](double time) { return static_cast<int>(strip.left + (time - viewStart) * strip.perSecond); };
    painter.fillRect(0, strip.top, strip.width, strip.height, Qt::white);
    const auto first = std::partition_point(row.begin(), row.end(),
                                            [&](const Record& r) { return r.start < viewStart - longest; });
    for (auto record = first; record != row.end() && record->start <= viewEnd; ++record) {
        if (record->end < viewStart)
            continue;
        const QRect box(x(record->start), strip.top, std::max(2, x(record->end) - x(record->start)), strip.height);
        const QRect inner = box.adjusted(1, 1, -1, -1);
        painter.fillRect(box, Qt::black);
        painter.fillRect(inner, strip.fill);
        // As the window does, no text in a box too small for it.
        if (inner.width() <= 7 || inner.height() <= 5)
            continue;
        painter.save();
        painter.setClipRect(inner.adjusted(0, 0, -1, 0));
        painter.drawText(inner.left() + 3, inner.top() + 10, QString::number(record - row.begin() + 1));
        painter.restore();
    }
}
