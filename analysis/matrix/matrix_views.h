// The views of a matrix window: the drawn views (headers, cell area, totals strips, time range
// bar, organiser strip, resize bars) and the scroll bars. Each finds its matrix through its window
// (MATRIX__matrix_of), so that a view outliving its window's matrix draws nothing. Coordinates
// are flipped (origin top left) in every view and in the content and matrix area views, so that
// frames read as on the platform the layout rules come from. Main thread only.
#pragma once

#include "analysis/matrix/matrix_view.h"
#include "platform/appkit/services/pasteboard.h"
#include "platform/appkit/views/view.h"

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

// A flipped view that draws its part of the matrix of its window. The headers, totals strips,
// cell area, time range bar and organiser strip take the mouse (matrix_mouse.cpp); the headers,
// totals strips and organiser strip start drags and take drops.
class MatrixPartView : public NSView, public NSDraggingDestination, public NSDraggingSource {
public:
    MatrixPartView(NSRect frame, ViewKind kind);
    bool isFlipped() const override { return true; }
    void drawRect(NSRect dirty) override;
    void setFrame(NSRect frame) override;
    void mouseDown(const NSEvent* event) override;
    void mouseDragged(const NSEvent* event) override;
    void mouseUp(const NSEvent* event) override;
    void rightMouseDown(const NSEvent* event) override;
    void resetCursorRects() override;
    ViewKind kind() const { return kind_; }
    MATRIX__View* matrix() const;

    NSDragOperation draggingEntered(const NSDraggingInfo& drag) override { return draggingUpdated(drag); }
    NSDragOperation draggingUpdated(const NSDraggingInfo& drag) override;
    bool performDragOperation(const NSDraggingInfo& drag) override;
    NSDragOperation draggingSourceOperationMaskForLocal(bool isLocal) const override;

private:
    void track_resize(const NSEvent* event, bool started);
    bool is_header() const;
    bool on_column_side() const;
    // Starts the drag of what a header or the organiser strip pressed; returns after the drop.
    void start_drag(const NSEvent* event);

    ViewKind kind_;
    NSPoint press_{};
    NSRect press_cells_{};
    bool pressing_ = false;     // a press that may still become a drag
    SInt32 press_level_ = -1;   // the group level a header drag carries
};

// The drawn views of the matrix area (or the one view) as one image, for a drag from a header of
// the column or row side.
CFRef<CGImageRef> matrix_drag_image(MATRIX__View& matrix, NSView* only, bool row_side);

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
