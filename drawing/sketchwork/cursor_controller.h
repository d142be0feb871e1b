// The shared set of mouse cursors of the drawing visuals: resize cursors for the knobs, the line,
// link and slice cursors, from the resource folder's pictures, made once for the process. A cursor
// whose picture is missing is null. Main thread only.
#pragma once

#include "drawing/sketchwork/export.h"
#include "platform/appkit/cursor.h"

class SKETCHWORK_EXPORT ZBCursorController : public NSObject {
public:
    // The one controller of the process. Not owned by the caller.
    static ZBCursorController* sharedController();

    // Not owned by the caller.
    NSCursor* leftDiagonalResizeCursor() const { return leftDiagonal_.get(); }
    NSCursor* rightDiagonalResizeCursor() const { return rightDiagonal_.get(); }
    NSCursor* verticalResizeCursor() const { return vertical_.get(); }
    NSCursor* horizontalResizeCursor() const { return horizontal_.get(); }
    NSCursor* allDirectionsResizeCursor() const { return allDirections_.get(); }
    NSCursor* lineCursor() const { return line_.get(); }
    NSCursor* linkCursor() const { return link_.get(); }
    NSCursor* sliceCursor() const { return slice_.get(); }
    NSCursor* defaultCursor() const { return NSCursor::arrowCursor(); }
    NSCursor* resizeLeftRightCursor() const { return NSCursor::resizeLeftRightCursor(); }
    // 0 left diagonal, 1 right diagonal, 2 vertical, 3 horizontal; null for other types.
    NSCursor* cursorByType(int type) const;

    CFTypeID typeID() const override;

private:
    ZBCursorController();

    CFRef<NSCursor*> leftDiagonal_;
    CFRef<NSCursor*> rightDiagonal_;
    CFRef<NSCursor*> vertical_;
    CFRef<NSCursor*> horizontal_;
    CFRef<NSCursor*> allDirections_;
    CFRef<NSCursor*> line_;
    CFRef<NSCursor*> link_;
    CFRef<NSCursor*> slice_;
};
