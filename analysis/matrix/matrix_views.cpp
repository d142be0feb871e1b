// The drawn views and scroll bars of a matrix window, and the layout that places every view
// around the cell area.
#include "analysis/matrix/matrix_views.h"

#include "analysis/matrix/matrix_draw_text.h"
#include "analysis/matrix/matrix_settings.h"
#include "analysis/matrix/matrix_window.h"
#include "analysis/matrix/plist_values.h"
#include "core/input_state.h"
#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/event.h"
#include "platform/appkit/graphics.h"
#include "ui/image_utilities.h"

#include <algorithm>
#include <cmath>

using namespace matrix;

namespace {

constexpr CGFloat kDragThreshold = 3;
constexpr CGFloat kDragImageAlpha = 0.6;

CGContextRef current_context()
{
    NSGraphicsContext* context = NSGraphicsContext::currentContext();
    return context ? context->CGContext() : nullptr;
}

void redraw(NSView* view)
{
    if (view)
        view->setNeedsDisplay(true);
}

void set_x(NSView* v, CGFloat x) { v->setFrameOrigin({x, v->frame().origin.y}); }
void set_y(NSView* v, CGFloat y) { v->setFrameOrigin({v->frame().origin.x, y}); }
void set_width(NSView* v, CGFloat w) { v->setFrameSize({std::max<CGFloat>(0, w), v->frame().size.height}); }
void set_height(NSView* v, CGFloat h) { v->setFrameSize({v->frame().size.width, std::max<CGFloat>(0, h)}); }

// The press or drag point in the coordinates of the window's content view (flipped).
NSPoint content_point(const NSView* view, const NSEvent* event)
{
    NSView* root = NSWindow_contentView(view->window());
    return root ? root->convertPoint_fromView(event->locationInWindow(), nullptr) : NSPoint{};
}

}  // namespace

// ---- Drawn views ----

MatrixPartView::MatrixPartView(NSRect frame, ViewKind kind) : NSView(frame), kind_(kind)
{
    if (is_header() || kind_ == ViewKind::organiser) {
        const void* types[] = {kMatrixColumnsDragType, kMatrixRowsDragType, kMatrixTermsDragType};
        NSView_registerForDraggedTypes(this, CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, types, 3, &kCFTypeArrayCallBacks)).get());
    }
}

bool MatrixPartView::is_header() const
{
    return kind_ == ViewKind::column_header || kind_ == ViewKind::row_header || kind_ == ViewKind::column_totals ||
           kind_ == ViewKind::row_totals;
}

bool MatrixPartView::on_column_side() const
{
    return kind_ == ViewKind::column_header || kind_ == ViewKind::column_totals;
}

MATRIX__View* MatrixPartView::matrix() const { return MATRIX__matrix_of(window() ? window()->windowRef_() : nullptr); }

void MatrixPartView::drawRect(NSRect)
{
    MATRIX__View* m = matrix();
    CGContextRef context = current_context();
    if (!m || !context)
        return;
    const CGSize size = bounds().size;
    const bool column_image = m->drawing_column_drag_image, row_image = m->drawing_row_drag_image;
    switch (kind_) {
    case ViewKind::column_header: m->draw_column(context, size, column_image || row_image); break;
    case ViewKind::row_header: m->draw_row(context, size, column_image || row_image); break;
    case ViewKind::cells: m->draw_info(context, size, column_image || row_image, m->selection_changed); break;
    case ViewKind::row_totals:
        if (!column_image)
            m->draw_row_total(context, size, row_image);
        break;
    case ViewKind::column_totals:
        if (!row_image)
            m->draw_column_total(context, size, column_image);
        break;
    case ViewKind::time_range: m->draw_timeline(context, size); break;
    case ViewKind::organiser: m->draw_organiser(context, size); break;
    case ViewKind::area:
    case ViewKind::content:
        fill_rect(context, CGRectMake(0, 0, size.width, size.height), g_MATRIX_background_color);
        break;
    case ViewKind::resize_north:
    case ViewKind::resize_west: break;
    }
}

void MatrixPartView::setFrame(NSRect frame)
{
    const NSSize before = this->frame().size;
    NSView::setFrame(frame);
    if (kind_ == ViewKind::content && (before.width != frame.size.width || before.height != frame.size.height))
        if (MATRIX__View* m = matrix())
            m->resize_all_Views();
}

void MatrixPartView::resetCursorRects()
{
    if (kind_ == ViewKind::resize_north)
        addCursorRect_cursor(bounds(), NSCursor::resizeUpDownCursor());
    else if (kind_ == ViewKind::resize_west)
        addCursorRect_cursor(bounds(), NSCursor::resizeLeftRightCursor());
}

void MatrixPartView::mouseDown(const NSEvent* event)
{
    if (kind_ == ViewKind::resize_north || kind_ == ViewKind::resize_west) {
        track_resize(event, true);
        return;
    }
    MATRIX__View* m = matrix();
    if (!m || !window())
        return;
    window()->makeFirstResponder(nullptr);
    const NSPoint p = convertPoint_fromView(event->locationInWindow(), nullptr);
    const NSEventModifierFlags flags = event->modifierFlags();
    press_ = p;
    pressing_ = false;
    if (is_header()) {
        const bool columns = on_column_side();
        const CGSize size = bounds().size;
        const bool own_header = kind_ == ViewKind::column_header || kind_ == ViewKind::row_header;
        const SInt32 level = own_header ? m->header_group_level_at(columns, p, columns ? size.height : size.width) : -1;
        press_level_ = flags & (NSEventModifierFlagShift | NSEventModifierFlagCommand) ? -1 : level;
        m->header_press(columns, m->header_index_at(columns, p), level, flags);
        pressing_ = true;
    } else if (kind_ == ViewKind::cells) {
        m->cell_press(p, flags);
    } else if (kind_ == ViewKind::time_range) {
        m->time_press(p);
    } else if (kind_ == ViewKind::organiser) {
        if (CFRef<NSMenu*> menu = m->organiser_press(p, flags)) {
            platform::popUpContextMenu_forView(menu.get(), this);
            if ((m = matrix()))
                m->mouse_press_end();
            return;
        }
        pressing_ = m->organiser_pressed;
    }
}

void MatrixPartView::mouseDragged(const NSEvent* event)
{
    if (kind_ == ViewKind::resize_north || kind_ == ViewKind::resize_west) {
        track_resize(event, false);
        return;
    }
    MATRIX__View* m = matrix();
    if (!m)
        return;
    const NSPoint p = convertPoint_fromView(event->locationInWindow(), nullptr);
    if (kind_ == ViewKind::cells)
        m->cell_drag(p, bounds().size);
    else if (kind_ == ViewKind::time_range)
        m->time_drag(p, event->modifierFlags());
    else if (pressing_ && std::hypot(p.x - press_.x, p.y - press_.y) > kDragThreshold)
        start_drag(event);
}

void MatrixPartView::mouseUp(const NSEvent* event)
{
    MATRIX__View* m = matrix();
    if (!m)
        return;
    if (kind_ == ViewKind::resize_north || kind_ == ViewKind::resize_west) {
        if (kind_ == ViewKind::resize_north)
            m->resize_all_Views();
        redraw(m->root_control);
        return;
    }
    const NSPoint p = convertPoint_fromView(event->locationInWindow(), nullptr);
    if (kind_ == ViewKind::time_range) {
        m->time_release(p);
        return;
    }
    if (is_header() && pressing_)
        m->header_release(on_column_side());
    else if (kind_ == ViewKind::organiser && pressing_)
        m->organiser_release();
    pressing_ = false;
    if (is_header() || kind_ == ViewKind::cells || kind_ == ViewKind::organiser)
        m->mouse_press_end();
}

void MatrixPartView::rightMouseDown(const NSEvent* event)
{
    MATRIX__View* m = matrix();
    if (!m || !window() || !(is_header() || kind_ == ViewKind::organiser)) {
        NSView::rightMouseDown(event);
        return;
    }
    window()->makeFirstResponder(nullptr);
    const NSPoint p = convertPoint_fromView(event->locationInWindow(), nullptr);
    CFRef<NSMenu*> menu;
    if (kind_ == ViewKind::organiser) {
        menu = m->organiser_context_menu(p);
    } else {
        const bool columns = on_column_side();
        const CGSize size = bounds().size;
        const SInt32 level = m->header_group_level_at(columns, p, columns ? size.height : size.width);
        menu = m->header_context_menu(columns, m->header_index_at(columns, p), level);
    }
    if (menu)
        platform::popUpContextMenu_forView(menu.get(), this);
}

void MatrixPartView::start_drag(const NSEvent* event)
{
    pressing_ = false;
    MATRIX__View* m = matrix();
    NSPasteboard* board = NSPasteboard::pasteboardWithName(NSDragPboard);
    const bool organiser = kind_ == ViewKind::organiser;
    if (organiser)
        m->put_organiser_drag(board);
    else
        m->put_header_drag(on_column_side(), press_level_, board);
    const CFRef<CGImageRef> image = matrix_drag_image(*m, organiser ? this : nullptr, !on_column_side());
    // The image's top-left corner is the area's (or the strip's own) in this view's coordinates.
    const NSPoint corner = organiser ? NSPoint{0, 0} : NSPoint{-frame().origin.x, -frame().origin.y};
    NSDragRequest request;
    request.view = this;
    request.image = image.get();
    request.imageLocation = NSMakePoint(corner.x, corner.y + (image ? CGImageGetHeight(image.get()) : 0));
    request.event = event;
    request.pasteboard = board;
    request.source = this;
    NSView_dragImage(request);
    // Drop targets are not told when a drag leaves them: every matrix the drag passed over loses
    // its insert lines and highlights when the drag ends.
    for (WindowRef w : MATRIX__windows()) {
        if (MATRIX__View* over = MATRIX__matrix_of(w)) {
            over->header_drag_leave(true);
            over->header_drag_leave(false);
            over->organiser_drag_leave();
        }
    }
    if ((m = matrix()))
        m->mouse_press_end();
}

namespace {

// The modifiers at a drop are exactly the option key: a drag inside its own header copies.
bool onlyOptionHeld()
{
    return Option_Key_Real_Time() && !Shift_Key_Real_Time() && !Command_Key_Real_Time() && !Control_Key_Real_Time();
}

}  // namespace

NSDragOperation MatrixPartView::draggingUpdated(const NSDraggingInfo& drag)
{
    MATRIX__View* m = matrix();
    if (!m)
        return NSDragOperationNone;
    if (kind_ == ViewKind::organiser)
        return m->organiser_drag_over(drag.draggingPasteboard()) ? NSDragOperationCopy : NSDragOperationNone;
    const bool columns = on_column_side();
    const bool own = m->is_own_header_drag(columns);
    const bool copy = own && onlyOptionHeld();
    const NSPoint p = convertPoint_fromView(drag.draggingLocation(), nullptr);
    if (!m->header_drag_over(columns, p, drag.draggingPasteboard(), copy))
        return NSDragOperationNone;
    return own && !copy ? NSDragOperationMove : NSDragOperationCopy;
}

bool MatrixPartView::performDragOperation(const NSDraggingInfo& drag)
{
    MATRIX__View* m = matrix();
    if (!m)
        return false;
    if (kind_ == ViewKind::organiser)
        return m->organiser_drop(convertPoint_fromView(drag.draggingLocation(), nullptr), drag.draggingPasteboard());
    const bool columns = on_column_side();
    return m->header_drop(columns, drag.draggingPasteboard(), m->is_own_header_drag(columns) && onlyOptionHeld());
}

NSDragOperation MatrixPartView::draggingSourceOperationMaskForLocal(bool) const
{
    return NSDragOperationCopy | NSDragOperationMove;
}

CFRef<CGImageRef> matrix::matrix_drag_image(MATRIX__View& m, NSView* only, bool row_side)
{
    NSView* area = only ? only : m.matrix_area;
    if (!area)
        return {};
    const CGSize size = area->bounds().size;
    CGContextRef context = CGBitmapContextCreate(std::size_t(std::max<CGFloat>(1, std::ceil(size.width))),
                                                 std::size_t(std::max<CGFloat>(1, std::ceil(size.height))));
    if (!context)
        return {};
    CGContextTranslateCTM(context, 0, std::ceil(size.height));
    CGContextScaleCTM(context, 1, -1);
    NSGraphicsContext::saveGraphicsState();
    NSGraphicsContext::setCurrentContext(NSGraphicsContext::graphicsContextWithCGContext_flipped(context, true));
    bool& image_flag = only ? m.drawing_organiser_drag_image
                             : (row_side ? m.drawing_row_drag_image : m.drawing_column_drag_image);
    image_flag = true;
    const auto drawView = [context](NSView* view, NSPoint origin) {
        CGContextSaveGState(context);
        CGContextTranslateCTM(context, origin.x, origin.y);
        view->drawRect(view->bounds());
        CGContextRestoreGState(context);
    };
    if (only) {
        drawView(only, {0, 0});
    } else {
        for (NSView* view : area->subviews())
            if (dynamic_cast<MatrixPartView*>(view) && !view->isHidden())
                drawView(view, view->frame().origin);
    }
    image_flag = false;
    NSGraphicsContext::restoreGraphicsState();
    auto drawn = CFRef<CGImageRef>::adopt(CGBitmapContextCreateImage(context));
    CGContextRelease(context);
    if (!drawn)
        return {};
    // Translucent, so that the insert line under the pointer stays visible.
    auto image = CFRef<CGImageRef>::adopt(q_IMAGE_transparent_image_from_image(drawn.get(), kDragImageAlpha));
    return image ? image : drawn;
}

// Moves the cell area's top (north) or left edge (west) with the mouse, its far edge staying,
// within the minimum cell size, the header's text size and the minimum header size.
void MatrixPartView::track_resize(const NSEvent* event, bool started)
{
    MATRIX__View* m = matrix();
    if (!m || !m->info_view)
        return;
    const NSPoint p = content_point(this, event);
    if (started) {
        press_ = p;
        press_cells_ = m->info_view->frame();
        return;
    }
    const bool north = kind_ == ViewKind::resize_north;
    const NSRect i0 = press_cells_;
    const NSRect header = north ? m->column_view->frame() : m->row_view->frame();
    const CGFloat d = north ? press_.y - p.y : press_.x - p.x;
    const CGFloat far = north ? i0.origin.y + i0.size.height : i0.origin.x + i0.size.width;
    CGFloat start = (north ? i0.origin.y : i0.origin.x) - d;
    CGFloat size = (north ? i0.size.height : i0.size.width) + d;
    const CGFloat header_start = north ? header.origin.y : header.origin.x;
    const SInt32 text_size = north ? m->column_header_height : m->row_header_width;
    if (size < g_MATRIX_Minimum_info_size) {
        size = g_MATRIX_Minimum_info_size;
        start = far - size;
    }
    if (text_size > 0 && start - header_start > text_size) {
        start = header_start + text_size;
        size = far - start;
    }
    if (start - header_start < g_MATRIX_Minimum_column_and_row_size) {
        start = header_start + g_MATRIX_Minimum_column_and_row_size;
        size = far - start;
    }
    NSRect frame = i0;
    if (north) {
        frame.origin.y = start;
        frame.size.height = size;
    } else {
        frame.origin.x = start;
        frame.size.width = size;
    }
    m->info_view->setFrame(frame);
    m->update_hiViews_using_InfoView();
}

// ---- Scroll bars ----

ScrollBar::ScrollBar(NSRect frame, bool horizontal) : NSView(frame), horizontal_(horizontal) {}

void ScrollBar::setValue(SInt32 value)
{
    value_ = std::clamp<SInt32>(value, 0, std::max<SInt32>(0, maximum_));
    setNeedsDisplay(true);
}

void ScrollBar::setMaximum(SInt32 maximum)
{
    maximum_ = std::max<SInt32>(0, maximum);
    setValue(value_);
}

CGFloat ScrollBar::length() const { return horizontal_ ? bounds().size.width : bounds().size.height; }

CGRect ScrollBar::knob() const
{
    const CGFloat total = maximum_ + visible_;
    const CGFloat along = std::max<CGFloat>(16, length() * visible_ / std::max<CGFloat>(1, total));
    const CGFloat room = length() - along;
    const CGFloat at = maximum_ > 0 ? room * value_ / maximum_ : 0;
    const CGFloat thick = horizontal_ ? bounds().size.height : bounds().size.width;
    return horizontal_ ? CGRectMake(at, 2, along, thick - 4) : CGRectMake(2, at, thick - 4, along);
}

SInt32 ScrollBar::valueAt(CGFloat along) const
{
    const CGRect k = knob();
    const CGFloat room = length() - (horizontal_ ? k.size.width : k.size.height);
    if (room <= 0)
        return 0;
    return static_cast<SInt32>(std::lround(std::clamp<CGFloat>(along / room, 0, 1) * maximum_));
}

void ScrollBar::drawRect(NSRect)
{
    CGContextRef context = current_context();
    if (!context)
        return;
    const CGSize size = bounds().size;
    fill_rect(context, CGRectMake(0, 0, size.width, size.height), 0.92f, 0.92f, 0.92f);
    fill_rect(context, knob(), 0.55f, 0.55f, 0.55f);
}

void ScrollBar::mouseDown(const NSEvent* event)
{
    const NSPoint p = convertPoint_fromView(event->locationInWindow(), nullptr);
    const CGFloat along = horizontal_ ? p.x : p.y;
    const CGRect k = knob();
    const CGFloat knob_start = horizontal_ ? k.origin.x : k.origin.y;
    const CGFloat knob_end = knob_start + (horizontal_ ? k.size.width : k.size.height);
    grab_ = -1;
    if (along < knob_start) {
        if (action)
            action(kMatrixScrollPageUp, value_ - 10);
    } else if (along > knob_end) {
        if (action)
            action(kMatrixScrollPageDown, value_ + 10);
    } else {
        grab_ = along - knob_start;
    }
}

void ScrollBar::mouseDragged(const NSEvent* event)
{
    if (grab_ < 0)
        return;
    const NSPoint p = convertPoint_fromView(event->locationInWindow(), nullptr);
    const SInt32 v = valueAt((horizontal_ ? p.x : p.y) - grab_);
    if (v != value_ && action)
        action(0, v);
}

// ---- Layout ----

void MATRIX__View::resize_all_Views()
{
    if (!root_control || !info_view || !matrix_area)
        return;
    const NSRect R = root_control->frame(), D = matrix_area->frame();
    NSRect I = info_view->frame();
    const float Wt = row_total_width, Ht = column_total_height, M = g_MATRIX_Minimum_info_size;
    const SInt32 nc = num_columns(), nr = num_rows();
    float width = R.size.width - Wt - 35 - I.origin.x - D.origin.x;
    if (g_MATRIX_limit_matrix_size && width > (nc + 1) * column_width)
        width = (nc + 1) * column_width;
    float height = R.size.height - Ht - 77 - I.origin.y - D.origin.y;
    if (g_MATRIX_limit_matrix_size && height > (nr + 1) * row_height)
        height = (nr + 1) * row_height;
    I.size = {std::max(width, M), std::max(height, M)};
    if (NSWindow* w = NSWindow::fromWindowRef(window))
        w->setContentMinSize({M + Wt + 35 + I.origin.x + D.origin.x, M + Ht + 77 + I.origin.y + D.origin.y});
    info_view->setFrame(I);
    if (time_range_view) {
        time_range_view->setFrame({{0, R.size.height - time_range_view->frame().size.height},
                                   {R.size.width, time_range_view->frame().size.height}});
    }
    if (organiser_view)
        set_width(organiser_view, R.size.width);
    matrix_area->setFrameSize({R.size.width, (time_range_view ? time_range_view->frame().origin.y : R.size.height) - D.origin.y});
    set_width(column_view, I.size.width);
    set_width(resize_north_view, I.size.width);
    set_height(row_view, I.size.height);
    set_height(resize_west_view, I.size.height);
    set_x(row_scroll_bar, I.origin.x + I.size.width + Wt + D.origin.x);
    set_height(row_scroll_bar, I.size.height);
    set_width(column_scroll_bar, I.size.width);
    set_y(column_scroll_bar, I.origin.y + I.size.height + Ht + D.origin.y);
    row_total_view->setFrame({{I.origin.x + I.size.width, row_total_view->frame().origin.y}, {Wt, I.size.height}});
    column_total_view->setFrame({{column_total_view->frame().origin.x, I.origin.y + I.size.height}, {I.size.width, Ht}});
    set_Horizontal_ScrollBar();
    set_Vertical_ScrollBar();
    redraw(row_view);
    redraw(column_view);
    update_hiViews_using_InfoView();
}

void MATRIX__View::update_hiViews_using_InfoView()
{
    if (!info_view)
        return;
    const NSRect I = info_view->frame();
    const NSRect D = matrix_area ? matrix_area->frame() : NSRect{};
    const CGFloat X = I.origin.x + D.origin.x, Y = I.origin.y + D.origin.y;
    if (matrix_area && root_control)
        matrix_area->setFrameSize({root_control->frame().size.width,
                                   (time_range_view ? time_range_view->frame().origin.y : root_control->frame().size.height) -
                                       D.origin.y});
    if (column_view)
        column_view->setFrame({{I.origin.x, column_view->frame().origin.y},
                               {I.size.width, I.origin.y - column_view->frame().origin.y}});
    if (resize_north_view)
        resize_north_view->setFrame({{X, Y - resize_north_view->frame().size.height / 2},
                                     {I.size.width, resize_north_view->frame().size.height}});
    if (resize_west_view)
        resize_west_view->setFrame({{X - resize_west_view->frame().size.width / 2, Y},
                                    {resize_west_view->frame().size.width, I.size.height}});
    if (row_scroll_bar)
        row_scroll_bar->setFrame({{row_scroll_bar->frame().origin.x, Y}, {row_scroll_bar->frame().size.width, I.size.height}});
    if (column_scroll_bar)
        column_scroll_bar->setFrame({{X, column_scroll_bar->frame().origin.y}, {I.size.width, column_scroll_bar->frame().size.height}});
    if (row_view)
        row_view->setFrame({{row_view->frame().origin.x, I.origin.y}, {I.origin.x - row_view->frame().origin.x, I.size.height}});
    if (row_total_view)
        row_total_view->setFrame({{row_total_view->frame().origin.x, I.origin.y}, {row_total_view->frame().size.width, I.size.height}});
    if (column_total_view)
        column_total_view->setFrame({{I.origin.x, column_total_view->frame().origin.y},
                                     {I.size.width, column_total_view->frame().size.height}});
    set_Horizontal_ScrollBar();
    set_Vertical_ScrollBar();
}

namespace {

// The largest first visible line: lines − visible + 1 (truncated), 0 when negative.
SInt32 scroll_maximum(SInt32 lines, CGFloat extent, SInt32 cell)
{
    if (cell <= 0)
        return 0;
    const float maximum = static_cast<float>(lines) - static_cast<float>(extent) / cell + 1;
    return maximum > 0 ? static_cast<SInt32>(maximum) : 0;
}

void set_scroll_bar(ScrollBar* bar, SInt32 lines, CGFloat extent, SInt32 cell)
{
    if (!bar)
        return;
    bar->setMaximum(scroll_maximum(lines, extent, cell));
    bar->setVisibleLines(cell > 0 ? static_cast<SInt32>(extent / cell) : 1);
    bar->setHidden(bar->maximum() <= 0);
}

}  // namespace

void MATRIX__View::set_Horizontal_ScrollBar()
{
    if (info_view)
        set_scroll_bar(column_scroll_bar, num_columns(), info_view->bounds().size.width, column_width);
}

void MATRIX__View::set_Vertical_ScrollBar()
{
    if (info_view)
        set_scroll_bar(row_scroll_bar, num_rows(), info_view->bounds().size.height, row_height);
}

SInt32 MATRIX__View::maximum_window_size_required() const
{
    if (!root_control || !info_view)
        return 0;
    const NSRect R = root_control->frame(), B = info_view->bounds();
    const auto fit = [](SInt32 lines, SInt32 cell, CGFloat root, CGFloat cells) {
        const auto size = static_cast<SInt16>(static_cast<SInt32>((lines + 1) * cell + root - cells));
        return size > static_cast<SInt16>(root) ? size : static_cast<SInt16>(root);
    };
    const UInt16 width = static_cast<UInt16>(fit(num_columns(), column_width, R.size.width, B.size.width));
    const UInt16 height = static_cast<UInt16>(fit(num_rows(), row_height, R.size.height, B.size.height));
    return static_cast<SInt32>((static_cast<UInt32>(width) << 16) | height);
}
