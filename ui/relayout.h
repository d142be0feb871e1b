// Relayout of a translated view tree: controls grow to fit their new texts, views that now overlap
// are pushed apart horizontally along their anchored side (by the autoresizing mask), views that
// the window's delegate aligns with a moved view follow it, boxes widen to their contents, and the
// window's content is resized to hold everything. Works only on frames; keeps nothing. Main thread.
//
// Left out of collisions: views tagged kNoRelayoutTag (which also keep their size), separator boxes
// and boxes titled kNoRelayoutBoxTitle, scrollers, and views the delegate declines. A predicate
// editor is not relaid out at all.
#pragma once

#include "platform/appkit/geometry.h"

#include <vector>

class NSView;
class NSWindow;

inline constexpr long kNoRelayoutTag = 1337;

// The gap left between two views pushed apart, in points; 8 at start.
extern float g_relayoutGapSize;
void RelayoutSetGapSize_XB(float gap);

// Optional hooks: a window delegate that also derives from this class answers them.
class RelayoutDelegate_XB {
public:
    virtual ~RelayoutDelegate_XB() = default;
    // Whether the view may be moved or resized.
    virtual bool f_shouldRelayoutObject(NSView* view) { return true; }
    // The views that move and size together with the view.
    virtual std::vector<NSView*> f_alignedFriendsOfView(NSView* view) { return {}; }
};

// Mask terms: the left (right) margin is fixed; the width is sizable.
bool HasLeftStrut_XB(const NSView* view);
bool HasRightStrut_XB(const NSView* view);
bool ExpandsHorizontally_XB(const NSView* view);

// Relayout of the view's tree, leaves first; of a window, its content view. Pushing apart stops,
// with a warning, after 100 passes that still moved something (a view squeezed between views
// pushing opposite ways).
void f_relayout(NSView* view);
void f_relayout(NSWindow* window);

// Whether the view takes part in collisions.
bool f_shouldResolveCollision(NSView* view);
// Pushes the two views apart horizontally; true when something moved.
bool f_resolveCollisionWith(NSView* view, NSView* other);
// Grows a control to its content, widens a box to its subviews, and sizes a window's content to
// its content view's subviews.
void f_expandToFitContent(NSView* view);
// The size that holds all subviews: their union's right and top edges, plus 20 (0 for a content
// view).
NSSize f_minFrameSize(NSView* view);

// Resizes the window's content, keeping the frame's top-left corner.
void f_setContentSize(NSWindow* window, NSSize size);
