// The drag of instances out of a timeline window and its picture.
#include "timeline/window/instance_drag.h"

#include "core/window_types.h"
#include "moviemaking/organiser/organiser_clips_from_timeline.h"
#include "moviemaking/organiser/organiser_window.h"
#include "platform/appkit/color.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/cf/string.h"
#include "platform/toolbox/events.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/instance_drawing.h"
#include "timeline/window/timeline_window_state.h"
#include "ui/windows/window_mouse.h"
#include "ui/port_accessors.h"
#include "ui/windows/window_order.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

constexpr CGFloat kInset = 10;
constexpr SInt16 kRectLimit = 3000;

CGFloat contentHeight(NSWindow* window)
{
    return window ? window->contentRectForFrameRect(window->frame()).size.height : 0;
}

NSPoint pointerOnScreen()
{
    Point global{};
    GetGlobalMouse(&global);
    return NSMakePoint(global.h, platform::mainScreenHeight() - global.v);
}

// Over a live movie organiser with its object, the pointer inside its display area.
WindowRef organiserUnder()
{
    NSWindow* window = KQWindowGetWindowPointerIsOver();
    if (!window || windowType_FB(window) != MOVIE_ORGANISER_WINDOW || !Object_Ptr(window, MOVIE_ORGANISER_WINDOW))
        return nullptr;
    const Movie_Organiser_Window__* organiser = Movie_Organiser_Window__::of(window->windowRef_());
    return organiser && organiser->Mouse_Is_In_Content_Rect() ? window->windowRef_() : nullptr;
}

}  // namespace

// ---- The picture ----

void KQDragInstanceView::Finish_Up_class()
{
    if (finished_already_)
        return;
    finished_already_ = true;
    drag_object_parent_ = nullptr;
    removeFromSuperview();
}

NSRect KQDragInstanceView::get_rect_to_draw_instance() const
{
    const NSSize view = frame().size;
    CGFloat width = 0;
    CGFloat height = 0;
    if (drag_object_parent_ && drag_object_parent_->timelineObject()) {
        const Rect r = drag_object_parent_->instanceRect();
        width = r.right - r.left;
        height = r.bottom - r.top;
    }
    if (width + kInset > view.width - kInset)
        width = view.width - 2 * kInset;
    return NSMakeRect(kInset, view.height - kInset - height, width, height);
}

void KQDragInstanceView::Context_Shadow_offset(CGContextRef context, CGFloat dx, CGFloat dy)
{
    const CFRef<CGColorRef> white = CFRef<CGColorRef>::adopt(CGColorCreateGenericRGB(1, 1, 1, 1));
    CGContextSetShadowWithColor(context, CGSizeMake(dx, dy), 3, white.get());
}

void KQDragInstanceView::draw_instance_being_dragged(CGContextRef context)
{
    if (!context)
        return;
    const NSRect box = get_rect_to_draw_instance();
    CGContextSetRGBFillColor(context, 1, 1, 0, 0.9);
    CGContextFillRect(context, box);
    CGContextSetRGBStrokeColor(context, 0, 0, 0, 0.9);
    Time_Line__* timeline = drag_object_parent_ ? drag_object_parent_->timelineObject() : nullptr;
    if (!timeline)
        return;
    const Rect r = drag_object_parent_->instanceRect();
    const CGFloat timelineHeight = contentHeight(drag_object_parent_->get_timeline());
    CGContextSaveGState(context);
    CGContextTranslateCTM(context, kInset - r.left, r.top + (frame().size.height - timelineHeight) - kInset);
    // The timeline draws in its window's system, whose height it takes from its drawing pass.
    const double flipHeight = timeline->window_state().c_pass_flip_height;
    timeline->window_state().c_pass_flip_height = timelineHeight;
    Draw_An_Instance_NS___Level_2(*timeline, drag_object_parent_->row(), drag_object_parent_->instance(), 1, context);
    timeline->window_state().c_pass_flip_height = flipHeight;
    CGContextRestoreGState(context);

    const SInt32 selected = timeline->Get_Number_Of_Selected_Instances();
    if (selected < 2)
        return;
    const std::string count = "+ " + std::to_string(selected - 1);
    const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(count));
    CGContextSaveGState(context);
    CGContextSetRGBFillColor(context, 1, 0, 0, 1);
    Context_Shadow_offset(context, 0, 0);
    // In the room for details below the picture (at 1.2 × height − y it would fall below the view).
    const CGPoint at = CGPointMake(box.origin.x, std::max<CGFloat>(box.origin.y - 1.2 * box.size.height, 2));
    for (int pass = 0; pass < 10; ++pass)   // over itself, so that the shadow thickens into a halo
        CGContextShowTextAtPoint(context, text.get(), CGTextStyle{12}, at);
    CGContextRestoreGState(context);
}

void KQDragInstanceView::drawRect(NSRect dirtyRect)
{
    NSView::drawRect(dirtyRect);
    NSGraphicsContext* current = NSGraphicsContext::currentContext();
    if (!current)
        return;
    CGContextClearRect(current->CGContext(), NSMakeRect(0, 0, frame().size.width, frame().size.height));   // see-through
    draw_instance_being_dragged(current->CGContext());
}

// ---- The drag ----

KQDragInstances::~KQDragInstances()
{
    Finish_Up_class();
}

Rect KQDragInstances::limit_instance_Rect(Rect r)
{
    const auto limit = [](SInt16 v) { return std::clamp<SInt16>(v, 0, kRectLimit); };
    return Rect{limit(r.top), limit(r.left), limit(r.bottom), limit(r.right)};
}

Time_Line__* KQDragInstances::timelineObject() const
{
    return NSWindow::isLive(timeline_) ? timelineOfWindow(timeline_) : nullptr;
}

Rect KQDragInstances::instanceRect() const
{
    Rect r{};
    if (const Time_Line__* timeline = timelineObject())
        timeline->Get_Instance_rect(row_, instance_, r);
    return limit_instance_Rect(r);
}

NSRect KQDragInstances::get_window_rect() const
{
    if (!timelineObject())
        return NSMakeRect(0, 0, 100, 100);
    const Rect r = instanceRect();
    const CGFloat width = std::clamp<CGFloat>(r.right - r.left, 10, 1500);
    const CGFloat height = r.bottom - r.top;
    return NSMakeRect(-kInset, -kInset, width + 2 * kInset, height + 2 * kInset + space_for_instance_details());
}

KQDragNSWindow::KQDragNSWindow(NSRect contentRect) : NSWindow(contentRect, NSWindowStyleMaskBorderless)
{
    setOpaque(false);
    setLevel(NSFloatingWindowLevel);
}

void KQDragInstances::set_up()
{
    drag_window_ = new KQDragNSWindow(get_window_rect());
    if (!timeline_)
        return;
    drag_window_->setAlphaValue(0);
    drag_window_->orderFront();
    NSWindow* shown = drag_window_;
    dispatch_async_main([shown] {
        if (NSWindow::isLive(shown))
            shown->setAlphaValue(1.0);
    });
    add_display_view();
}

void KQDragInstances::add_display_view()
{
    const NSSize size = drag_window_->contentRectForFrameRect(drag_window_->frame()).size;
    const CFRef<NSView*> content = CFRef<NSView*>::adopt(new NSView(NSMakeRect(0, 0, size.width, size.height)));
    NSWindow_setContentView(drag_window_, content.get());
    display_view_ = new KQDragInstanceView(NSMakeRect(0, 0, size.width, size.height));
    display_view_->remember_parent_NSObject(this);
    content->addSubview(display_view_);
    display_view_->release();   // the content view holds it
}

void KQDragInstances::set_size_between_top_left_of_instance_and_click_point()
{
    if (!timelineObject())
        return;
    const Point local = timelineWindowMouse(timeline_->windowRef_());
    const Rect r = instanceRect();
    size_between_top_left_of_instance_and_click_point_ = NSMakeSize(r.left - local.h, local.v - r.top);
}

NSPoint KQDragInstances::originFor(NSPoint pointer) const
{
    const NSRect picture = display_view_ ? display_view_->get_rect_to_draw_instance() : NSMakeRect(0, 0, 0, 0);
    const CGFloat ix = picture.origin.x;
    const CGFloat iy = picture.origin.y;
    const CGFloat iw = picture.size.width;
    const CGFloat ih = picture.size.height;
    const NSSize offset = size_between_top_left_of_instance_and_click_point_;
    CGFloat x = pointer.x - ix + offset.width;
    CGFloat y = pointer.y - (iy + ih) + offset.height;
    x = std::max(std::min(x, pointer.x - ix), pointer.x - iw - ix);
    y = std::max(std::min(y, pointer.y - iy), pointer.y - ih - iy);
    return NSMakePoint(x, y);
}

void KQDragInstances::handle_dragging()
{
    set_size_between_top_left_of_instance_and_click_point();
    NSPoint last = NSMakePoint(0, 0);
    while (Button_OSX()) {
        const NSPoint pointer = pointerOnScreen();
        if (pointer.x == last.x && pointer.y == last.y)
            continue;
        last = pointer;
        if (drag_window_) {
            drag_window_->setFrameOrigin(originFor(pointer));
            if (display_view_)
                display_view_->setNeedsDisplay(true);
        }
    }
    handle_dragging_deposit();
}

void KQDragInstances::handle_dragging_deposit()
{
    Time_Line__* timeline = timelineObject();
    if (!timeline)
        return;
    if (drag_window_)
        drag_window_->orderOut();   // the picture takes no mouse: the window under it counts
    const WindowRef organiser = organiserUnder();
    if (!organiser)
        return;
    auto* object = static_cast<Movie_Organiser_Class__*>(Object_Ptr(organiser, MOVIE_ORGANISER_WINDOW));
    object->Mark_existing_instances();
    const WindowRef timelineRef = timeline_->windowRef_();
    for (SInt32 row = 1; row <= timeline->Number_Code_Rows(); ++row) {
        if (timeline->Get_Number_Of_Selected_Instances_in_row(row) == 0)
            continue;
        if (Handle_Drag_TimeLine_Instance_to_Movie_Organiser(organiser, timelineRef, row) != 0)
            break;
    }
    MOVIE_ORGANIZER__Update_MO____for___N_E_W___INSTANCES___copied_from_Timeline_to_MO__1004(organiser, timelineRef);
}

void KQDragInstances::Finish_Up_class()
{
    if (finished_already_)
        return;
    finished_already_ = true;
    if (display_view_)
        display_view_->Finish_Up_class();
    display_view_ = nullptr;
    if (drag_window_)
        drag_window_->close();   // released when closed
    drag_window_ = nullptr;
}

void KQDragInstances::create_KQDragInstances(NSWindow* timelineWindow, SInt32 row, SInt32 instance)
{
    const auto drag = std::make_unique<KQDragInstances>(timelineWindow, row, instance);
    drag->set_up();
    drag->set_size_between_top_left_of_instance_and_click_point();
    drag->handle_dragging();
    drag->Finish_Up_class();
}

SInt32 Drag_Instance_Anywhere()
{
    return 0;
}

SInt32 KQ_Drag_Instance_Anywhere_50202(NSWindow* window, SInt32 row, SInt32 instance)
{
    if (!NSWindow::isLive(window) || !timelineOfWindow(window))
        return -1;
    const WindowRef ref = window->windowRef_();
    const Point start = timelineWindowMouse(ref);
    bool moved = false;
    while (!moved && Button_OSX()) {
        const Point now = timelineWindowMouse(ref);
        moved = now.h != start.h || now.v != start.v;
    }
    if (moved)
        KQDragInstances::create_KQDragInstances(window, row, instance);
    return 0;
}
