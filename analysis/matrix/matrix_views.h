// The views of a matrix window: the drawn views (headers, cell area, totals strips, time range
// bar, organiser strip, resize bars) and the scroll bars. Each finds its matrix through its window
// (MATRIX__matrix_of), so that a view outliving its window's matrix draws nothing. Coordinates
// are flipped (origin top left) in every view and in the content and matrix area views, so that
// frames read as on the platform the layout rules come from. Main thread only.
#pragma once

#include "analysis/matrix/matrix_view.h"
#include "platform/appkit/view.h"

#include <functional>

namespace matrix {

enum class ViewKind {
    column_header,
    row_header,
    resize_north,
    resize_west,
    cells,
    row_totals,
    column_totals,
    time_range,
    organiser,
    area,
    content,
};

// A flipped view that draws its part of the matrix of its window.
class MatrixPartView : public NSView {
public:
    MatrixPartView(NSRect frame, ViewKind kind);
    bool isFlipped() const override { return true; }
    void drawRect(NSRect dirty) override;
    void setFrame(NSRect frame) override;
    void mouseDown(const NSEvent* event) override;
    void mouseDragged(const NSEvent* event) override;
    void mouseUp(const NSEvent* event) override;
    void resetCursorRects() override;
    ViewKind kind() const { return kind_; }
    MATRIX__View* matrix() const;

private:
    void track_resize(const NSEvent* event, bool started);

    ViewKind kind_;
    NSPoint press_{};
    NSRect press_cells_{};
};

// A scroll bar from 0 to a maximum, showing a window of `visible` lines: presses before or after
// the knob page by 10, dragging the knob moves the value; every change goes to `action` with the
// part code of the platform (matrix_window.h) or 0 for a knob move.
class ScrollBar : public NSView {
public:
    ScrollBar(NSRect frame, bool horizontal);
    bool isFlipped() const override { return true; }
    void drawRect(NSRect dirty) override;
    void mouseDown(const NSEvent* event) override;
    void mouseDragged(const NSEvent* event) override;

    SInt32 value() const { return value_; }
    void setValue(SInt32 value);
    SInt32 maximum() const { return maximum_; }
    void setMaximum(SInt32 maximum);
    void setVisibleLines(SInt32 lines) { visible_ = lines; }
    std::function<void(SInt16 part, SInt32 value)> action;

private:
    CGRect knob() const;
    CGFloat length() const;
    SInt32 valueAt(CGFloat along) const;

    bool horizontal_;
    SInt32 value_ = 0;
    SInt32 maximum_ = 0;
    SInt32 visible_ = 1;
    CGFloat grab_ = -1;
};

inline constexpr CGFloat kScrollBarThickness = 15;

}  // namespace matrix
