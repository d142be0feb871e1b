#include "ui/controls/view_frame_components.h"

namespace {

template <class Change>
void changeFrame(NSView* view, Change change)
{
    if (!view)
        return;
    NSRect frame = view->frame();
    change(frame);
    view->setFrame(frame);
}

}  // namespace

CGFloat p_width(const NSView* view) { return view ? view->frame().size.width : 0; }
CGFloat p_height(const NSView* view) { return view ? view->frame().size.height : 0; }
CGFloat p_originX(const NSView* view) { return view ? view->frame().origin.x : 0; }
CGFloat p_originY(const NSView* view) { return view ? view->frame().origin.y : 0; }

void setP_width(NSView* view, CGFloat width)
{
    changeFrame(view, [width](NSRect& frame) { frame.size.width = width; });
}

void setP_height(NSView* view, CGFloat height)
{
    changeFrame(view, [height](NSRect& frame) { frame.size.height = height; });
}

void setP_originX(NSView* view, CGFloat x)
{
    changeFrame(view, [x](NSRect& frame) { frame.origin.x = x; });
}

void setP_originY(NSView* view, CGFloat y)
{
    changeFrame(view, [y](NSRect& frame) { frame.origin.y = y; });
}
