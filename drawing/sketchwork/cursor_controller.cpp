#include "drawing/sketchwork/cursor_controller.h"

namespace {

constexpr CFTypeID kCursorControllerTypeID = 0x5A424343;   // 'ZBCC'

CFRef<NSCursor*> cursorOfPicture(CFStringRef name, CGFloat hotX, CGFloat hotY)
{
    const NSImage* picture = NSImage::imageNamed(name);
    return picture ? CFRef<NSCursor*>::adopt(new NSCursor(picture, NSMakePoint(hotX, hotY))) : CFRef<NSCursor*>();
}

}  // namespace

ZBCursorController::ZBCursorController()
    : leftDiagonal_(cursorOfPicture(CFSTR("left_diagonal_cursor"), 7, 7)),
      rightDiagonal_(cursorOfPicture(CFSTR("right_diagonal_cursor"), 7, 7)),
      vertical_(cursorOfPicture(CFSTR("vertical_cursor"), 9, 9)),
      horizontal_(cursorOfPicture(CFSTR("horizontal_cursor"), 9, 9)),
      allDirections_(cursorOfPicture(CFSTR("alldirections_cursor"), 9, 9)),
      line_(cursorOfPicture(CFSTR("line_cursor"), 9, 9)),
      link_(cursorOfPicture(CFSTR("link_cursor"), 1, 1)),
      slice_(cursorOfPicture(CFSTR("slice"), 0, 17))
{
}

ZBCursorController* ZBCursorController::sharedController()
{
    static ZBCursorController* const controller = new ZBCursorController();
    return controller;
}

NSCursor* ZBCursorController::cursorByType(int type) const
{
    switch (type) {
    case 0: return leftDiagonalResizeCursor();
    case 1: return rightDiagonalResizeCursor();
    case 2: return verticalResizeCursor();
    case 3: return horizontalResizeCursor();
    default: return nullptr;
    }
}

CFTypeID ZBCursorController::typeID() const { return kCursorControllerTypeID; }
